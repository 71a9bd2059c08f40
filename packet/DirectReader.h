#pragma once

#include <QByteArrayView>

namespace vosk::packet {

struct Dataset;

// Decodes a dataset packet, as the whole of `bytes`, straight from the bytes: the common
// packet, with definite lengths and valid UTF-8, costs no stream call per item. It takes on
// itself only what it can read exactly as the stream reader does: false (the output then
// unspecified) for anything wrong or merely unusual (indefinite lengths, an unknown tag, a
// text Qt would refuse ...), and decodeDataset reads those bytes again through
// QCborStreamReader, which accepts or refuses them with its message.
bool readDatasetDirect(QByteArrayView bytes, Dataset *dataset);

} // namespace vosk::packet
