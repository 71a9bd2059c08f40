#pragma once

#include <QCborValue>
#include <QString>

class QByteArray;

namespace vosk::remote {

// What a peer may send inside one message. The frame length already bounds the bytes; these
// bound the work and the memory the decoded tree costs.
struct LimitesCbor
{
    int profundidade = 32; // arrays, maps and tags inside one another
    qint64 elementos = 100'000; // items in the whole message
};

struct CborLido
{
    QCborValue valor;
    QString erro; // empty when `valor` holds the one item the bytes encode
};

// Decodes exactly one CBOR item (no trailing bytes) within the limits. Never recurses deeper than
// `limites.profundidade`.
CborLido lerCbor(const QByteArray &dados, const LimitesCbor &limites);

// A request's map read in one pass, in time linear in its size: the keys "call" and "args"
// only, each at most once, and no map anywhere inside the values (arguments are plain values).
struct MapaRequisicao
{
    QCborValue chamada; // undefined when absent
    QCborValue args; // undefined when absent
    QString erro; // why the bytes are not such a map
};
MapaRequisicao lerMapaRequisicao(const QByteArray &dados, const LimitesCbor &limites);

} // namespace vosk::remote
