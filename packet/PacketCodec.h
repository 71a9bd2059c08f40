#pragma once

#include "packet/Packet.h"

#include <QByteArrayView>

#include <memory>

class QCborStreamWriter;

namespace vosk::packet {

class CborWriter;
class Decoder;
class Table;

// The CBOR form of packets (docs/packets.md). The write functions append one data item to a
// stream, so a message can carry packets among its other items. Reading accepts untrusted
// bytes: anything that is not a well-formed packet gives false and a message for the user,
// "Pacote de dados inválido: ...", and leaves the output unspecified.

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

// One packet as the whole of a byte array; decoding refuses bytes left after the item.
QByteArray encodeValue(const Value &value);
QByteArray encodeDataset(const Dataset &dataset);
QByteArray encodeDelta(const Delta &delta);
QByteArray encodeParams(const Params &params);

bool decodeValue(QByteArrayView bytes, Value *value, QString *error);
bool decodeDataset(QByteArrayView bytes, Dataset *dataset, QString *error);
// A dataset packet into the row store (Table.h): the form a client dataset keeps.
bool decodeTable(QByteArrayView bytes, Table *table, QString *error);
bool decodeDelta(QByteArrayView bytes, Delta *delta, QString *error);
bool decodeParams(QByteArrayView bytes, Params *params, QString *error);

// A dataset packet read in slices as they arrive, each cut between two rows (the parts of a
// streamed answer, docs/protocol.md): the first begins with the dataset's head, the last
// ends with the dataset.
class TableReader
{
public:
    TableReader();
    ~TableReader();
    TableReader(const TableReader &) = delete;
    TableReader &operator=(const TableReader &) = delete;

    bool read(QByteArrayView slice, QString *error);
    // No more slices: false when the packet is not complete.
    bool finish(QString *error);
    qsizetype rowCount() const;
    Table take();

private:
    struct State;
    std::unique_ptr<State> d;
};

// Nesting deeper than this (datasets in rows, nested field lists, nested deltas) is refused.
inline constexpr int maxDepth = 32;

} // namespace vosk::packet
