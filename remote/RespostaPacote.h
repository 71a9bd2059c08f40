#pragma once

#include "packet/DatasetWriter.h"

#include <QByteArray>

namespace vosk::remote {

// Where the frames of an answer go, in order: the connection's socket.
class SaidaQuadros
{
public:
    virtual ~SaidaQuadros();
    // Throws ErroConexao when no more frames can go (the peer left, or stopped reading).
    virtual void enviar(QByteArray quadro) = 0;
};

// The answer of a call that answers a data packet, written as its rows are produced
// (docs/protocol.md, "Packets in parts"). Up to `primeiraParte` bytes it is the one frame
// {"result": [24(packet)]}; past it the packet leaves in frames {"part": h'...'}, the first of
// about `primeiraParte` bytes and the others of about `tamanhoParte`, each sent as soon as it
// is full, and the last slice ends the answer as the result. The packet's bytes are written
// straight into the frames: never copied, never held whole.
class RespostaPacote
{
public:
    RespostaPacote(SaidaQuadros &saida, qsizetype tamanhoParte, qsizetype primeiraParte = 0);

    packet::DatasetWriter &escritor() { return m_escritor; }
    // After the packet's end: its last frame.
    void terminar();

private:
    qsizetype parte(QByteArray &quadro, qsizetype inicio);

    SaidaQuadros &m_saida;
    qsizetype m_tamanhoParte;
    QByteArray m_quadro;
    packet::DatasetWriter m_escritor;
};

// The size of the parts of a large answer. The first is smaller: the client begins reading
// the rows while the server fetches the next ones, instead of waiting for a full part.
inline constexpr qsizetype TamanhoPartePadrao = 256 * 1024;
inline constexpr qsizetype TamanhoPrimeiraParte = 32 * 1024;

} // namespace vosk::remote
