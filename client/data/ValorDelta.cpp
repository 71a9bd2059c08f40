#include "client/data/ValorDelta.h"

#include "packet/CborWriter.h"
#include "packet/PacketCodec.h"

#include <QtEndian>

namespace vosk::data {

QCborValue valorDelta(const packet::Delta &delta)
{
    return valorDelta([&delta](packet::CborWriter &w) { packet::writeDelta(w, delta); });
}

QCborValue valorDelta(const std::function<void(packet::CborWriter &)> &escrever)
{
    constexpr int cabeca = 9; // a byte string's head with its length in 8 bytes
    QByteArray bytes;
    packet::CborWriter w(bytes);
    w.append(QCborTag(QCborKnownTags::EncodedCbor));
    const qsizetype inicio = bytes.size();
    bytes.append(cabeca, '\0');
    escrever(w);
    char *p = bytes.data() + inicio;
    p[0] = char(0x40 | 27); // major type 2 (bytes), length in the next 8 bytes
    qToBigEndian(quint64(bytes.size() - inicio - cabeca), p + 1);
    return QCborValue::fromCbor(bytes);
}

} // namespace vosk::data
