#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class QCborValue;
class QIODevice;

namespace vosk::remote {

// A message on the wire: a 4-byte big-endian length, then that many bytes holding one CBOR item.
inline constexpr qint64 TamanhoCabecalho = 4;
// The body of a request the server takes once logged in, unless its MaxRequisicao says otherwise
// (it tells its own at the login: docs/protocol.md).
inline constexpr qint64 LimitePadraoRequisicao = qint64(64) * 1024 * 1024;
inline constexpr qint64 LimitePadraoResposta = qint64(512) * 1024 * 1024;

// Whether a frame of `tamanhoQuadro` bytes, its length included, passes `limite`, the bytes of a
// body its receiver takes: the rule LeitorQuadros holds a declared length to, told by the sender
// before it sends.
inline bool quadroExcede(qint64 tamanhoQuadro, qint64 limite)
{
    return tamanhoQuadro - TamanhoCabecalho > limite;
}

// "70254112 bytes (67,0 MiB)": a size as a refusal gives it, the bytes the setting takes and a
// measure one reads at a glance.
QString textoBytes(qint64 bytes);
// What the user does about a message of `bytes` (its body) past the server's limit: "peça ao
// administrador do servidor que aumente o limite, com MaxRequisicao=70254112 (ou mais) na seção
// [SERVIDOR] de vosk_svr.ini".
QString comoAumentarLimiteRequisicao(qint64 bytes);

// The whole frame (length and CBOR) of one message. Throws ErroChamada when the encoded message
// does not fit the 32-bit length.
QByteArray montarQuadro(const QCborValue &mensagem);

// Cuts frames out of the bytes read from a socket, whatever the pieces they arrive in.
// A frame whose declared length passes the limit can't be skipped safely: the reader stops
// for good and reports it.
class LeitorQuadros
{
public:
    enum class Estado { Incompleto, Pronto, Excedido };

    explicit LeitorQuadros(qint64 limite);

    void acrescentar(const QByteArray &dados);
    // Reads what `origem` has ready of the frame being read straight into the buffer, which
    // takes the frame's size from its head: a large frame is neither copied nor regrown.
    void lerDe(QIODevice &origem);
    // Pronto: `corpo` holds the next frame's body (the buffer itself when the frame is all it
    // holds, so a large answer is not copied). Incompleto: more bytes are needed.
    // Excedido: a frame declared `tamanhoDeclarado()` bytes, above the limit.
    Estado proximo(QByteArray &corpo);
    // A body read and no longer held by anyone: the next large frame is read into its memory
    // (already mapped by the system) instead of a new buffer.
    void devolver(QByteArray &&corpo);

    qint64 limite() const { return m_limite; }
    // Takes effect from the next frame (the one being read keeps the limit it was checked by).
    void definirLimite(qint64 limite) { m_limite = limite; }
    qint64 tamanhoDeclarado() const { return m_tamanhoDeclarado; }
    qint64 pendentes() const { return m_buffer.size() - m_inicio; }

private:
    void descartarConsumidos();
    void reservar(qint64 total);

    QByteArray m_buffer;
    QByteArray m_devolvido;
    qint64 m_inicio = 0;
    qint64 m_limite;
    qint64 m_tamanhoDeclarado = -1;
    bool m_excedido = false;
};

} // namespace vosk::remote
