#pragma once

#include "packet/Packet.h"

namespace vosk::packet {

class Table;

// The file form of a dataset: the CBOR self-describe tag (bytes D9 D9 F7) followed by the
// dataset's CBOR form with the BLAKE2b-256 digest of its bytes, nothing after it
// (docs/packets.md). Decoding checks the digest and refuses altered content; files written
// before the digest (the dataset right after the tag) still read.
QByteArray encodeFile(const Dataset &dataset);
bool decodeFile(const QByteArray &bytes, Dataset *dataset, QString *error);
bool decodeFile(const QByteArray &bytes, Table *table, QString *error); // into the row store

// True when the bytes start as a packet file does.
bool looksLikePacketFile(const QByteArray &bytes);
// True when they start as a packet file with its digest does (the form encodeFile writes), not
// as one written before the digest existed.
bool carriesDigest(const QByteArray &bytes);

// Writes atomically: an existing file is replaced only once the new one is complete. A path
// that is not core's EhDestinoComum (a FIFO, a device, a name in /proc, /sys or /dev) is refused
// with MensagemDestinoEspecial, nothing written (saveXml likewise).
bool saveFile(const QString &path, const Dataset &dataset, QString *error = nullptr);
bool loadFile(const QString &path, Dataset *dataset, QString *error = nullptr);

} // namespace vosk::packet
