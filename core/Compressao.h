#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

namespace vosk {

inline constexpr qint64 LimiteDescompactacaoPadrao = qint64(512) * 1024 * 1024;

// The whole buffer as one zlib stream (RFC 1950) at compression level 9.
QByteArray Compactar(const QByteArray &dados);

// The bytes of one zlib stream. Throws vosk::Erro when the data are corrupt, truncated,
// followed by anything else, or would grow beyond `limite` bytes.
QByteArray Descompactar(const QByteArray &dados, qint64 limite = LimiteDescompactacaoPadrao);

// Streams: the source is read whole from its start; the compressed bytes are written at the
// target's current position (the target is not rewound).
void Compactar(QIODevice &origem, QIODevice &destino);

// Streams: the source is read whole from its start and the result written at the target's
// current position; the target is then rewound to 0. An empty source leaves the target
// unchanged but rewound. On an error nothing is written.
void Descompactar(
    QIODevice &origem, QIODevice &destino, qint64 limite = LimiteDescompactacaoPadrao);

} // namespace vosk
