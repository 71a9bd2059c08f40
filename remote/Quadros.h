#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>

class QCborValue;
class QIODevice;

namespace vosk::remote {

// A message on the wire: a 4-byte big-endian length, then that many bytes holding one CBOR item.
inline constexpr qint64 TamanhoCabecalho = 4;
inline constexpr qint64 LimitePadraoRequisicao = qint64(64) * 1024 * 1024;
inline constexpr qint64 LimitePadraoResposta = qint64(512) * 1024 * 1024;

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
