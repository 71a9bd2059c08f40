#pragma once

#include "packet/Packet.h"

class QCborStreamReader;
class QCborStreamWriter;

namespace vosk::packet {

class CborWriter;

// The CBOR form of packets (docs/packets.md). The write functions append one data item to a
// stream, so a message can carry packets among its other items; the read functions take one
// item from the stream. Reading accepts untrusted bytes: anything that is not a well-formed
// packet gives false and a message for the user, "Pacote de dados inválido: ...", and leaves
// the output unspecified.

void writeValue(QCborStreamWriter &writer, const Value &value);
void writeDataset(QCborStreamWriter &writer, const Dataset &dataset);
void writeDelta(QCborStreamWriter &writer, const Delta &delta);
void writeParams(QCborStreamWriter &writer, const Params &params);

// The same items through the direct writer (CborWriter.h), for large packets. writeFields is
// the field list of a dataset, for a writer that streams the rows after it.
void writeValue(CborWriter &writer, const Value &value);
void writeDataset(CborWriter &writer, const Dataset &dataset);
void writeDelta(CborWriter &writer, const Delta &delta);
void writeParams(CborWriter &writer, const Params &params);
void writeFields(CborWriter &writer, const QList<FieldDef> &fields);

bool readValue(QCborStreamReader &reader, Value *value, QString *error);
bool readDataset(QCborStreamReader &reader, Dataset *dataset, QString *error);
bool readDelta(QCborStreamReader &reader, Delta *delta, QString *error);
bool readParams(QCborStreamReader &reader, Params *params, QString *error);

// One packet as the whole of a byte array; decoding refuses bytes left after the item.
QByteArray encodeValue(const Value &value);
QByteArray encodeDataset(const Dataset &dataset);
QByteArray encodeDelta(const Delta &delta);
QByteArray encodeParams(const Params &params);

bool decodeValue(const QByteArray &bytes, Value *value, QString *error);
bool decodeDataset(const QByteArray &bytes, Dataset *dataset, QString *error);
bool decodeDelta(const QByteArray &bytes, Delta *delta, QString *error);
bool decodeParams(const QByteArray &bytes, Params *params, QString *error);

// Nesting deeper than this (datasets in rows, nested field lists, nested deltas) is refused.
inline constexpr int maxDepth = 32;

} // namespace vosk::packet
