#pragma once

// Internal: the columns of a Firebird message (a statement's parameters or its output row)
// and the conversion of their values to and from packet values.

#include "packet/Packet.h"
#include "server/firebird/Conjunto.h"

#include <cstring>
#include <vector>

namespace vosk::packet {
class DatasetWriter;
}

namespace Firebird {
class IAttachment;
class IMessageMetadata;
class ITransaction;
} // namespace Firebird

namespace vosk::fb::interno {

struct Coluna
{
    QString nome; // the alias, as the database returns it
    QString campo; // the table's column behind it, when there is one (an input's, as
                   // Statement::nomearColunas names it: the engine leaves it empty)
    unsigned tipo = 0;
    int escala = 0; // Firebird's: negative for decimals
    unsigned comprimento = 0;
    int subtipo = 0;
    unsigned conjunto = 0; // character set id
    unsigned deslocamento = 0;
    unsigned deslocamentoNulo = 0;
    bool anulavel = true;
};

// The column's value as it lies in the message, and its null indicator.
template<class T> T valorEm(const unsigned char *mensagem, const Coluna &c)
{
    T valor;
    std::memcpy(&valor, mensagem + c.deslocamento, sizeof valor);
    return valor;
}

inline bool ehNulo(const unsigned char *mensagem, const Coluna &c)
{
    short indicador;
    std::memcpy(&indicador, mensagem + c.deslocamentoNulo, sizeof indicador);
    return indicador != 0;
}

std::vector<Coluna> colunasDe(Firebird::IMessageMetadata *meta);
packet::FieldDef campoDe(const Coluna &coluna);

// Characters a text column holds, and the set its bytes are in.
int caracteresDe(const Coluna &coluna);
Conjunto conjuntoDe(const Coluna &coluna);
bool ehOctetos(const Coluna &coluna);

// Where blobs are read and written.
struct Contexto
{
    Firebird::IAttachment *anexo = nullptr;
    Firebird::ITransaction *transacao = nullptr;
};

packet::Value lerValor(const Coluna &coluna, const unsigned char *mensagem, const Contexto &ctx);
// lerValor's value into a packet, written without building it where the column allows.
void escreverValor(packet::DatasetWriter &escritor, const Coluna &coluna,
    const unsigned char *mensagem, const Contexto &ctx);
// `rotulo` names the parameter in error messages.
void gravarValor(const Coluna &coluna, const packet::Value &valor, unsigned char *mensagem,
    const Contexto &ctx, const QString &rotulo);

QByteArray lerBlob(const Contexto &ctx, const void *id);
void gravarBlob(const Contexto &ctx, const QByteArray &dados, void *id);

} // namespace vosk::fb::interno
