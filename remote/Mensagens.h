#pragma once

#include "remote/LeitorCbor.h"

#include <QCborArray>
#include <QCborValue>
#include <QString>

#include <optional>

class QByteArray;

namespace vosk::remote {

// {"call": metodo, "args": [...]}
QCborValue montarRequisicao(const QString &metodo, const QCborArray &args);
// {"result": [...]}: the return value and the out parameters, in order
QCborValue montarResultado(const QCborArray &resultado);
// {"error": text}: the text the user is shown
QCborValue montarErro(const QString &mensagem);

struct Requisicao
{
    QString metodo;
    QCborArray args;
    QString erro; // "Requisição inválida: ..." when the message is not a request
    bool valida() const { return erro.isEmpty(); }
};

Requisicao lerRequisicao(const QByteArray &corpo, const LimitesCbor &limites = {});

struct Resposta
{
    QCborArray resultado;
    QString erro; // the server's error text, when the call failed
    bool falhou = false;
    bool valida = true; // false: the bytes are not an answer of this protocol
};

Resposta lerResposta(const QByteArray &corpo, const LimitesCbor &limites);

// A data packet travels as a byte string holding the encoded packet, marked with tag 24
// (encoded CBOR data item). `bytesDoPacote` also takes the plain byte string; it gives nothing
// for any other kind of value.
QCborValue valorPacote(const QByteArray &pacote);
std::optional<QByteArray> bytesDoPacote(const QCborValue &valor);

// The bytes in front of a packet's byte string in an answer's body: {"result": [24( for the
// packet (or its last part) and {"part": for a part.
const QByteArray &inicioResultadoPacote();
const QByteArray &inicioParte();

// When `corpo` is exactly {"result": [24(packet)]}, as RespostaPacote writes it, cuts it down
// to the packet's bytes in place and gives true; otherwise leaves it alone.
bool pacoteDaResposta(QByteArray &corpo);
// The same for {"part": h'...'}, a part of a packet answered in parts.
bool parteDaResposta(QByteArray &corpo);

} // namespace vosk::remote
