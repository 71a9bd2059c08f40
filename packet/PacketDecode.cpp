/*
 * Turns whole byte arrays into packets through Decoder, and reads one dataset packet that arrives
 * in slices. Each decode function wraps one Decoder over the bytes, runs a single read, then
 * requires the decoder to be finished, and copies the decoder's message on failure. Datasets are
 * read into the Table row store. TableReader keeps the table and the row cursor in State across
 * slices: the head is read once, rows follow until the dataset closes, and finish reports whether
 * that point was reached.
 */
#include "packet/Decoder.h"
#include "packet/PacketCodec.h"
#include "packet/Table.h"

namespace vosk::packet {

namespace {

// finished() is asked only after a successful read, so a failed read keeps its own message; either
// failure yields decoder.error.
template<typename Function> bool decodeWith(QByteArrayView bytes, QString *error, Function read)
{
    Decoder decoder(bytes);
    const bool ok = read(decoder) && decoder.finished();
    if (!ok && error)
        *error = decoder.error;
    return ok;
}

} // namespace

bool decodeValue(QByteArrayView bytes, Value *value, QString *error)
{
    return decodeWith(bytes, error, [&](Decoder &d) { return d.value(value, 0); });
}

bool decodeTable(QByteArrayView bytes, Table *table, QString *error)
{
    return decodeWith(bytes, error, [&](Decoder &d) { return d.table(table, 0); });
}

// Reads into the row store and converts afterwards; on failure *dataset is left untouched.
bool decodeDataset(QByteArrayView bytes, Dataset *dataset, QString *error)
{
    Table table;
    if (!decodeTable(bytes, &table, error))
        return false;
    *dataset = table.toDataset();
    return true;
}

bool decodeDelta(QByteArrayView bytes, Delta *delta, QString *error)
{
    return decodeWith(bytes, error, [&](Decoder &d) { return d.delta(delta, 0); });
}

bool decodeParams(QByteArrayView bytes, Params *params, QString *error)
{
    return decodeWith(bytes, error, [&](Decoder &d) { return d.params(params); });
}

struct TableReader::State
{
    Table table;
    Decoder::Rows rows;
    bool head = false;
    bool done = false;
};

TableReader::TableReader()
    : d(std::make_unique<State>())
{ }

TableReader::~TableReader() = default;

// Each slice gets a fresh Decoder; only the table and the Rows cursor carry over from one slice to
// the next.
bool TableReader::read(QByteArrayView slice, QString *error)
{
    Decoder decoder(slice);
    bool ok = true;
    if (d->done) {
        ok = decoder.finished();
    } else {
        // head is set only when the head parsed, so no rows are read until it has.
        if (!d->head) {
            ok = decoder.tableHead(&d->table, &d->rows, 0);
            d->head = ok;
        }
        ok = ok && decoder.someRows(&d->table, &d->rows, 0);
        // After the rows' list, nothing: the dataset's own list of two ends with it.
        d->done = ok && d->rows.ended && !d->rows.openDataset;
        // Once the dataset closes, nothing may follow in this slice, and every later slice must
        // also satisfy finished().
        ok = ok && (!d->done || decoder.finished());
    }
    if (!ok && error)
        *error = decoder.error;
    return ok;
}

bool TableReader::finish(QString *error)
{
    if (d->done)
        return true;
    // The message says whether the head was seen, so a packet cut inside its rows reads
    // differently from one that never began.
    if (error)
        *error = QStringLiteral("Pacote de dados inválido: os dados terminam antes de %1.")
                     .arg(d->head ? QStringLiteral("as linhas de um dataset")
                                  : QStringLiteral("um dataset"));
    return false;
}

qsizetype TableReader::rowCount() const
{
    return d->table.rowCount();
}

Table TableReader::take()
{
    return std::move(d->table);
}

} // namespace vosk::packet
