/*
 * Writes a dataset packet straight into a byte array as values arrive. The packet is a tag and a
 * list of two: the field list, then the rows' list, whose head is left as room and filled in when
 * the rows end. m_levels holds one entry per open rows' list, for the top dataset and each nested
 * one, with its row count. With parts set, a row end may hand the bytes so far to the part
 * callback, after every open list turns indefinite, so that its later close writes a break byte
 * instead of a count.
 */
#include "packet/DatasetWriter.h"

#include "core/Win1252.h"
#include "packet/CborWriter.h"
#include "packet/PacketCbor.h"
#include "packet/PacketCodec.h"

#include <array>
#include <cstring>

namespace vosk::packet {

using namespace cbor;

namespace {

constexpr int majorText = 3;
constexpr char indefiniteArray = char(0x9F);
constexpr char breakByte = char(0xFF);
// Must equal CborWriter::maxHeadSize, because openListsToIndefinite removes the rest of the room
// openList left.
constexpr qsizetype listRoom = 9; // CborWriter::openList's room for a head

// The UTF-8 bytes of each WIN1252 byte.
struct Utf8OfWin1252
{
    std::array<std::array<char, 3>, 256> bytes {};
    std::array<quint8, 256> size {};
};

Utf8OfWin1252 buildTable()
{
    Utf8OfWin1252 t;
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        // Each byte is decoded alone with DeWin1252, and size records how many of its three table
        // bytes the UTF-8 form uses.
        const QByteArray utf8 = DeWin1252(QByteArrayView(&c, 1)).toUtf8();
        t.size[size_t(b)] = quint8(utf8.size());
        std::copy(utf8.begin(), utf8.end(), t.bytes[size_t(b)].begin());
    }
    return t;
}

const Utf8OfWin1252 &win1252Table()
{
    // Built once, on first use. The initialization of a function-local static is thread-safe in
    // C++.
    static const Utf8OfWin1252 table = buildTable();
    return table;
}

} // namespace

DatasetWriter::DatasetWriter(QByteArray &out)
    : m_out(out)
    , m_partStart(out.size())
{ }

void DatasetWriter::setParts(qsizetype partSize, Part part)
{
    m_partSize = partSize;
    m_part = std::move(part);
}

void DatasetWriter::openRows(int fields)
{
    CborWriter w(m_out);
    m_levels.push_back({w.openList(), 0, fields, false});
}

void DatasetWriter::closeRows()
{
    const Level level = m_levels.back();
    m_levels.pop_back();
    // Closes the innermost level. A list turned indefinite by a part ends with a break byte; any
    // other list gets its counted head.
    if (level.indefinite)
        m_out.append(breakByte);
    else
        CborWriter(m_out).closeList(level.rowsMark, level.rows);
}

void DatasetWriter::write(const Dataset &dataset)
{
    begin(dataset.fields);
    for (const Row &row : dataset.rows) {
        beginRow();
        for (const Value &v : row)
            value(v);
        endRow();
    }
    end();
}

void DatasetWriter::begin(const QList<FieldDef> &fields)
{
    beginDataset(fields);
}

void DatasetWriter::beginDataset(const QList<FieldDef> &fields)
{
    CborWriter w(m_out);
    w.append(QCborTag(tagDataset));
    // The dataset's own list always has two items, the fields and the rows, so only the rows' list
    // needs room for a later head.
    w.startArray(2);
    writeFields(w, fields);
    openRows(int(fields.size()));
}

void DatasetWriter::endDataset()
{
    closeRows();
}

void DatasetWriter::end()
{
    closeRows();
}

void DatasetWriter::beginRow()
{
    Level &level = m_levels.back();
    // Counts a row of the innermost open dataset. The caller must then write exactly `fields`
    // values.
    ++level.rows;
    CborWriter(m_out).startArray(quint64(level.fields));
}

void DatasetWriter::endRow()
{
    if (m_levels.size() == 1)
        ++m_topRows;
    // Checked only at a row end, so a part ends after a complete row, though a nested row's end
    // may leave its outer row open. Example: with partSize 65536 and 70000 bytes since the part
    // began, 70000 is added to m_partsBytes and the callback gives the next start.
    if (m_part && m_out.size() - m_partStart >= m_partSize) {
        openListsToIndefinite();
        m_inParts = true;
        m_partsBytes += m_out.size() - m_partStart;
        m_partStart = m_part(m_out, m_partStart);
    }
}

// Before a part leaves, the rows' lists still open, of the dataset and of the nested ones the
// part ends in, turn indefinite: their lengths will be known only at their ends, after the
// part has left. The innermost first, so the places of the outer ones hold.
void DatasetWriter::openListsToIndefinite()
{
    for (auto level = m_levels.rbegin(); level != m_levels.rend(); ++level) {
        if (level->indefinite)
            continue;
        // Removing this room shifts only the bytes after it. Outer marks lie before inner ones, so
        // their places still hold. A level already indefinite had its room removed earlier and is
        // skipped.
        char *mark = m_out.data() + level->rowsMark;
        mark[0] = indefiniteArray;
        m_out.remove(level->rowsMark + 1, listRoom - 1);
        level->indefinite = true;
    }
}

void DatasetWriter::null()
{
    CborWriter(m_out).append(nullptr);
}

void DatasetWriter::boolean(bool b)
{
    CborWriter(m_out).append(b);
}

void DatasetWriter::integer(qint64 n)
{
    CborWriter(m_out).append(n);
}

void DatasetWriter::decimal(qint64 units, int scale)
{
    CborWriter w(m_out);
    w.append(QCborTag(tagDecimal));
    w.startArray(2);
    // The exponent is minus the scale. Example: 12.50 at scale 2 is written as [-2, 1250].
    w.append(qint64(-scale));
    w.append(units);
}

void DatasetWriter::real(double d)
{
    CborWriter(m_out).append(d);
}

void DatasetWriter::date(qint64 daysSinceEpoch)
{
    CborWriter w(m_out);
    w.append(QCborTag(tagDays));
    w.append(daysSinceEpoch);
}

void DatasetWriter::time(qint64 ms)
{
    CborWriter w(m_out);
    w.append(QCborTag(tagTime));
    w.append(ms);
}

void DatasetWriter::moment(qint64 daysSinceEpoch, qint64 ms)
{
    CborWriter w(m_out);
    w.append(QCborTag(tagDateTime));
    w.startArray(2);
    w.append(daysSinceEpoch);
    w.append(ms);
}

void DatasetWriter::text(QStringView text)
{
    CborWriter(m_out).append(text);
}

void DatasetWriter::textWin1252(const char *bytes, qsizetype size)
{
    const Utf8OfWin1252 &t = win1252Table();
    const auto *b = reinterpret_cast<const uchar *>(bytes);
    qsizetype length = 0;
    // A first pass sums the UTF-8 length so that the head can be written before the bytes.
    for (qsizetype i = 0; i < size; ++i)
        length += t.size[b[i]];
    CborWriter w(m_out);
    w.head(majorText, quint64(length));
    char *p = w.reserve(length + 2); // each byte writes up to three; the last may go over
    for (qsizetype i = 0; i < size; ++i) {
        const auto &u = t.bytes[b[i]];
        p[0] = u[0];
        // A byte from 0x80 up copies all three table bytes whatever its size. p then advances by
        // the real size, so a spare byte is overwritten by the next character, and advance() drops
        // the last one.
        if (b[i] >= 0x80) {
            p[1] = u[1];
            p[2] = u[2];
        }
        p += t.size[b[i]];
    }
    w.advance(p);
}

void DatasetWriter::bytes(QByteArrayView bytes)
{
    CborWriter(m_out).append(bytes.toByteArray());
}

void DatasetWriter::value(const Value &value)
{
    CborWriter w(m_out);
    writeValue(w, value);
}

} // namespace vosk::packet
