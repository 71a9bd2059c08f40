#pragma once

#include "packet/Packet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <functional>
#include <vector>

namespace vosk::packet {

// Writes a dataset packet value by value, for a producer with no Dataset in hand (the
// database layer, writing rows as it fetches them): the bytes encodeDataset gives for the same
// rows. Usage: begin(fields); for each row, beginRow(), one value per field in order, endRow();
// end(). A Dataset field's value is another dataset: beginDataset(fields), its rows,
// endDataset().
//
// A large packet can leave in parts: with setParts, once a row ends (of the dataset or of a
// nested one, at any depth) with `partSize` bytes or more since the current part began, `part`
// takes them. The rows' lists open at that moment are then of indefinite length
// (docs/packets.md), so the parts, in order, are the packet.
class DatasetWriter
{
public:
    // Bytes go to the end of `out`.
    explicit DatasetWriter(QByteArray &out);

    // `part(out, start)` takes the bytes of `out` from `start` on and returns where the next
    // part starts in `out` (it may replace the buffer, keeping room for a frame's head).
    using Part = std::function<qsizetype(QByteArray &out, qsizetype start)>;
    void setParts(qsizetype partSize, Part part);
    // The size of the parts from the next one on.
    void setPartSize(qsizetype partSize) { m_partSize = partSize; }
    // Where the current part starts in `out` (the whole packet while no part has left).
    qsizetype partStart() const { return m_partStart; }
    bool inParts() const { return m_inParts; }

    // A whole dataset: begin, its rows, end.
    void write(const Dataset &dataset);

    void begin(const QList<FieldDef> &fields);
    void beginRow();
    void endRow();
    void end();
    qint64 rowCount() const { return m_topRows; }
    // The packet's bytes so far, the parts that left included.
    qint64 bytesWritten() const { return m_partsBytes + m_out.size() - m_partStart; }

    // A Dataset field's value: the nested dataset with its own rows.
    void beginDataset(const QList<FieldDef> &fields);
    void endDataset();

    void null();
    void boolean(bool b);
    void integer(qint64 n);
    // A NUMERIC value: its units at the scale (0 to 18).
    void decimal(qint64 units, int scale);
    void real(double d);
    void date(qint64 daysSinceEpoch); // days since 1970-01-01
    void time(qint64 ms); // milliseconds since midnight
    void moment(qint64 daysSinceEpoch, qint64 ms); // a date and a time of day
    void text(QStringView text);
    // A text given as WIN1252 bytes, written as UTF-8 without a QString on the way.
    void textWin1252(const char *bytes, qsizetype size);
    void bytes(QByteArrayView bytes);
    // Any value, as writeValue writes it.
    void value(const Value &value);

private:
    struct Level
    {
        qsizetype rowsMark = 0; // where the rows' list head was left room for
        quint64 rows = 0;
        int fields = 0;
        bool indefinite = false;
    };

    void openRows(int fields);
    void closeRows();
    void openListsToIndefinite();

    QByteArray &m_out;
    std::vector<Level> m_levels;
    qint64 m_topRows = 0;
    qsizetype m_partSize = 0;
    Part m_part;
    qsizetype m_partStart;
    qint64 m_partsBytes = 0;
    bool m_inParts = false;
};

} // namespace vosk::packet
