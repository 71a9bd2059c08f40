/*
 * Encodes values, datasets, deltas and parameter lists as CBOR. Each item layout is written once
 * as a template over the writer, so QCborStreamWriter and the byte-level CborWriter produce the
 * same structure. The CborWriter overloads write decimals and flag arrays into one reserved
 * stretch. They also copy a modified row's unchanged current cells from the bytes of its
 * originals, found by offsets recorded while writing them. DeltaWriter streams a delta without
 * building it: begin opens the rows array, then each row comes from deleteRow, insertRow,
 * modifyRow or row, and each detail counted in a row starts with detail.
 */
#include "packet/CborWriter.h"
#include "packet/DeltaWriter.h"
#include "packet/PacketCbor.h"
#include "packet/PacketCodec.h"
#include "packet/Table.h"

#include <QCborStreamWriter>

#include <algorithm>
#include <bit>

namespace vosk::packet {

using namespace cbor;

namespace {

// The enums are written as their integer values, so reordering them would change the encoded form.
static_assert(int(FieldType::String) == 0 && int(FieldType::Dataset) == 12,
    "the CBOR form numbers the field types in this order");
static_assert(int(Change::Insert) == 0 && int(Change::Delete) == 2,
    "the CBOR form numbers the changes in this order");

qint64 daysSinceEpoch(const QDate &date)
{
    return date.toJulianDay() - epochJulianDay;
}

template<class W> void writeItem(W &w, const Value &value);
template<class W> void deltaItem(W &w, const Delta &delta);
template<class W> void datasetItem(W &w, const Dataset &dataset);

// An invalid date, time or date-time is written as CBOR null rather than as a tagged number.
template<class W> void writeDate(W &w, const QDate &date)
{
    if (!date.isValid())
        return w.append(nullptr);
    w.append(QCborTag(tagDays));
    w.append(daysSinceEpoch(date));
}

template<class W> void writeTime(W &w, const QTime &time)
{
    if (!time.isValid())
        return w.append(nullptr);
    w.append(QCborTag(tagTime));
    w.append(qint64(time.msecsSinceStartOfDay()));
}

template<class W> void writeDateTime(W &w, const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return w.append(nullptr);
    w.append(QCborTag(tagDateTime));
    w.startArray(2);
    w.append(daysSinceEpoch(dateTime.date()));
    w.append(qint64(dateTime.time().msecsSinceStartOfDay()));
    w.endArray();
}

// The exponent is minus the scale, followed by the units: scale 2 with units 12345 is written as
// the tagged array [-2, 12345].
template<class W> void writeDecimal(W &w, const vosk::Decimal &d)
{
    w.append(QCborTag(tagDecimal));
    w.startArray(2);
    w.append(qint64(-d.escala));
    w.append(d.unidades);
    w.endArray();
}

// The same bytes in one stretch of the output: a packet's money cells are many.
int signedHeadAt(char *p, qint64 n)
{
    // CBOR keeps a negative n as major type 1 with argument -1-n, so -3 is written as major type 1
    // with 2. For the lowest qint64 this gives 2^63-1 without overflow.
    return n >= 0 ? CborWriter::headAt(p, 0, quint64(n))
                  : CborWriter::headAt(p, 1, quint64(-1 - n));
}

void writeDecimal(CborWriter &w, const vosk::Decimal &d)
{
    // Room for four heads: the tag, the two-element array head and the two integers.
    char *p = w.reserve(4 * CborWriter::maxHeadSize);
    p += CborWriter::headAt(p, 6, quint64(tagDecimal));
    p += CborWriter::headAt(p, 4, 2);
    p += signedHeadAt(p, -qint64(d.escala));
    p += signedHeadAt(p, d.unidades);
    w.advance(p);
}

// Each field is a six-element array: name, type number, size, scale, a bitmask of the required,
// key and read-only flags, and its nested field list. That list is written by recursion and is
// empty for plain fields.
template<class W> void writeFieldList(W &w, const QList<FieldDef> &fields)
{
    w.startArray(quint64(fields.size()));
    for (const FieldDef &c : fields) {
        w.startArray(6);
        w.append(c.name);
        w.append(quint64(c.type));
        w.append(qint64(c.size));
        w.append(qint64(c.scale));
        w.append((c.required ? flagRequired : 0) | (c.key ? flagKey : 0)
            | (c.readOnly ? flagReadOnly : 0));
        writeFieldList(w, c.fields);
        w.endArray();
    }
    w.endArray();
}

template<class W> void writeRow(W &w, const Row &row)
{
    w.startArray(quint64(row.size()));
    for (const Value &v : row)
        writeItem(w, v);
    w.endArray();
}

// Whether two values are written as the same bytes, told without writing them: doubles by
// their bits (0.0 and -0.0 compare equal), nested datasets never (they compare by content).
bool sameBytes(const Value &a, const Value &b)
{
    // Values of different alternatives never share bytes, so a cell whose kind changed is always
    // written.
    if (a.index() != b.index() || std::holds_alternative<DatasetPtr>(a))
        return false;
    if (const auto *da = std::get_if<double>(&a))
        return std::bit_cast<quint64>(*da) == std::bit_cast<quint64>(std::get<double>(b));
    return a == b;
}

// A modified row's current values repeat most of its originals: a cell the change did not
// touch is the original's bytes copied, not written again. `marks` holds the originals'
// places and their end; `same(i)` tells whether cell `i` is written as the original's.
template<class Same>
void writeCurrent(CborWriter &w, const Row &current, const std::vector<qsizetype> &marks,
    size_t repeatable, Same same)
{
    // Example: originals at offsets 10, 12 and 15 with end 20, where cells 0 and 2 are the same
    // and cell 1 is changed. Cell 1 first copies [10, 12) and then writes itself; after the loop
    // [15, 20) is copied. marks must hold repeatable + 1 offsets, and cells at or past repeatable
    // are always written.
    w.startArray(quint64(current.size()));
    size_t from = 0; // the run of repeated cells not copied yet: [from, i)
    for (size_t i = 0; i < current.size(); ++i) {
        if (i < repeatable && same(i))
            continue;
        if (from < i)
            w.repeat(marks[from], marks[i] - marks[from]);
        writeItem(w, current[i]);
        from = i + 1;
    }
    // A run of same cells reaching the last repeatable cell is still pending after the loop.
    const size_t end = std::min(current.size(), repeatable);
    if (from < end)
        w.repeat(marks[from], marks[end] - marks[from]);
}

// `marks` is scratch for the originals' places, reused from row to row.
void writeRows(CborWriter &w, const DeltaRow &row, std::vector<qsizetype> &marks)
{
    // Only a modified row records offsets; insert and delete rows write their current cells in
    // full.
    const bool modify = row.change == Change::Modify;
    marks.clear();
    w.startArray(quint64(row.original.size()));
    for (const Value &v : row.original) {
        if (modify)
            marks.push_back(w.size());
        writeItem(w, v);
    }
    if (!modify)
        return writeRow(w, row.current);
    // The end offset closes the last original, so its length can be taken.
    marks.push_back(w.size());
    // repeatable is bounded by both the originals and the flags, so same(i) never indexes past
    // either.
    writeCurrent(w, row.current, marks, std::min(row.original.size(), row.changed.size()),
        [&](size_t i) { return !row.changed[i] && sameBytes(row.current[i], row.original[i]); });
}

// The stream writer cannot copy earlier bytes, so both rows are written in full.
void writeRows(QCborStreamWriter &w, const DeltaRow &row, std::vector<qsizetype> &)
{
    writeRow(w, row.original);
    writeRow(w, row.current);
}

void writeFlags(QCborStreamWriter &w, const std::vector<bool> &flags)
{
    w.startArray(quint64(flags.size()));
    for (bool c : flags)
        w.append(c);
    w.endArray();
}

// The flags in one stretch of the output.
void writeFlags(CborWriter &w, const std::vector<bool> &flags)
{
    // 0xF5 and 0xF4 are CBOR true and false, one byte per flag after the array head.
    char *p = w.reserve(CborWriter::maxHeadSize + qsizetype(flags.size()));
    p += CborWriter::headAt(p, 4, quint64(flags.size()));
    for (bool c : flags)
        *p++ = char(c ? 0xF5 : 0xF4);
    w.advance(p);
}

template<class W> void writeDeltaRow(W &w, const DeltaRow &row, std::vector<qsizetype> &marks)
{
    // The five items are the change number, the original row, the current row, the changed flags
    // and the details. Each detail is a pair of a position and a nested delta or null.
    w.startArray(5);
    w.append(quint64(row.change));
    writeRows(w, row, marks);
    writeFlags(w, row.changed);
    w.startArray(quint64(row.details.size()));
    for (const auto &[position, detail] : row.details) {
        w.startArray(2);
        w.append(qint64(position));
        if (detail)
            deltaItem(w, *detail);
        else
            w.append(nullptr);
        w.endArray();
    }
    w.endArray();
    w.endArray();
}

template<class W> void writeItem(W &w, const Value &value)
{
    std::visit(
        [&w](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                w.append(nullptr);
            else if constexpr (
                std::is_same_v<T,
                    bool> || std::is_same_v<T, qint64> || std::is_same_v<T, double> || std::is_same_v<T, QString> || std::is_same_v<T, QByteArray>)
                w.append(v);
            else if constexpr (std::is_same_v<T, vosk::Decimal>)
                writeDecimal(w, v);
            else if constexpr (std::is_same_v<T, QDate>)
                writeDate(w, v);
            else if constexpr (std::is_same_v<T, QTime>)
                writeTime(w, v);
            else if constexpr (std::is_same_v<T, QDateTime>)
                writeDateTime(w, v);
            else if (v)
                datasetItem(w, *v);
            else
                w.append(nullptr);
        },
        value);
}

template<class W> void datasetItem(W &w, const Dataset &dataset)
{
    w.append(QCborTag(tagDataset));
    w.startArray(2);
    writeFieldList(w, dataset.fields);
    w.startArray(quint64(dataset.rows.size()));
    for (const Row &row : dataset.rows)
        writeRow(w, row);
    w.endArray();
    w.endArray();
}

template<class W> void deltaItem(W &w, const Delta &delta)
{
    w.append(QCborTag(tagDelta));
    w.startArray(2);
    writeFieldList(w, delta.fields);
    w.startArray(quint64(delta.rows.size()));
    // One scratch vector serves all rows of this delta; a nested delta in a detail gets its own.
    std::vector<qsizetype> marks;
    for (const DeltaRow &row : delta.rows)
        writeDeltaRow(w, row, marks);
    w.endArray();
    w.endArray();
}

template<class W> void paramsItem(W &w, const Params &params)
{
    w.append(QCborTag(tagParams));
    w.startArray(quint64(params.size()));
    for (const auto &[name, v] : params) {
        w.startArray(2);
        w.append(name);
        writeItem(w, v);
        w.endArray();
    }
    w.endArray();
}

// The whole-array forms write through CborWriter: the same bytes, without a QIODevice.
template<typename Function> QByteArray encodeWith(Function write)
{
    QByteArray bytes;
    CborWriter w(bytes);
    write(w);
    return bytes;
}

} // namespace

void writeValue(QCborStreamWriter &w, const Value &v)
{
    writeItem(w, v);
}

void writeValue(CborWriter &w, const Value &v)
{
    writeItem(w, v);
}

void writeDataset(QCborStreamWriter &w, const Dataset &d)
{
    datasetItem(w, d);
}

void writeDataset(CborWriter &w, const Dataset &d)
{
    datasetItem(w, d);
}

void writeFields(CborWriter &w, const QList<FieldDef> &fields)
{
    writeFieldList(w, fields);
}

void writeDelta(QCborStreamWriter &w, const Delta &d)
{
    deltaItem(w, d);
}

void writeDelta(CborWriter &w, const Delta &d)
{
    deltaItem(w, d);
}

void writeParams(QCborStreamWriter &w, const Params &p)
{
    paramsItem(w, p);
}

void writeParams(CborWriter &w, const Params &p)
{
    paramsItem(w, p);
}

// Opens a delta whose rows array announces rows items, so exactly that many rows must follow
// through the row methods.
void DeltaWriter::begin(const QList<FieldDef> &fields, qsizetype rows)
{
    m_w.append(QCborTag(tagDelta));
    m_w.startArray(2);
    writeFieldList(m_w, fields);
    m_w.startArray(quint64(rows));
}

int DeltaWriter::writeOriginals(const Originals &original, const std::vector<int> &nulled)
{
    // Originals come either as a Row or as a row of a table. nulled lists the columns written as
    // null and is walked once in step with i, so it must be ascending.
    const int n = original.values ? int(original.values->size()) : original.table->columnCount();
    m_marks.clear();
    m_w.startArray(quint64(n));
    auto skip = nulled.begin();
    for (int i = 0; i < n; ++i) {
        // An offset is recorded before every cell and once at the end, for writeCurrent to copy
        // from.
        m_marks.push_back(m_w.size());
        if (skip != nulled.end() && *skip == i) {
            m_w.append(nullptr);
            ++skip;
        } else if (original.values) {
            writeItem(m_w, (*original.values)[size_t(i)]);
        } else {
            original.table->writeCell(m_w, original.row, i);
        }
    }
    m_marks.push_back(m_w.size());
    return n;
}

// The changed flags and the head of the details, in one stretch of the output.
void DeltaWriter::writeChanged(qsizetype details)
{
    const qsizetype n = qsizetype(m_changed.size());
    // Room for both array heads and one byte per flag. The details array is only opened here; its
    // items follow from the caller.
    char *p = m_w.reserve(2 * CborWriter::maxHeadSize + n);
    p += CborWriter::headAt(p, 4, quint64(n));
    for (const char c : m_changed)
        *p++ = char(c ? 0xF5 : 0xF4);
    p += CborWriter::headAt(p, 4, quint64(details));
    m_w.advance(p);
}

void DeltaWriter::deleteRow(
    const Originals &original, const std::vector<int> &nulled, qsizetype details)
{
    m_w.startArray(5);
    m_w.append(quint64(Change::Delete));
    // A deleted row has no current cells and no changed flag set.
    m_changed.assign(size_t(writeOriginals(original, nulled)), false);
    m_w.startArray(0);
    writeChanged(details);
}

void DeltaWriter::insertRow(const Row &current, const std::vector<int> &nulled, qsizetype details)
{
    m_w.startArray(5);
    m_w.append(quint64(Change::Insert));
    m_w.startArray(0);
    m_w.startArray(quint64(current.size()));
    m_changed.assign(current.size(), false);
    auto skip = nulled.begin();
    for (size_t i = 0; i < current.size(); ++i) {
        if (skip != nulled.end() && size_t(*skip) == i) {
            m_w.append(nullptr);
            ++skip;
            continue;
        }
        writeItem(m_w, current[i]);
        // An inserted cell counts as changed when it is not null; nulled cells stay unchanged.
        m_changed[i] = !isNull(current[i]);
    }
    writeChanged(details);
}

void DeltaWriter::modifyRow(const Originals &original, const Row &current,
    const std::vector<int> &nulled, qsizetype details)
{
    m_w.startArray(5);
    m_w.append(quint64(Change::Modify));
    const size_t n = size_t(writeOriginals(original, nulled));
    m_changed.assign(n, false);
    m_same.assign(n, true); // nulled cells are null on both sides
    auto skip = nulled.begin();
    // With table originals, written marks the cells the current row holds values for. The other
    // cells keep the table's value, so their original bytes are copied.
    const std::vector<char> *written = original.values ? nullptr : original.written;
    for (size_t i = 0; i < n && i < current.size(); ++i) {
        if (skip != nulled.end() && size_t(*skip) == i) {
            ++skip;
            continue;
        }
        if (written && (i >= written->size() || !(*written)[i]))
            continue; // the table's own value
        const Value &v = current[i];
        // A value the table reads back as equal is treated as unchanged, and its original bytes
        // are copied.
        if (!original.values && original.table->readsBackAs(original.row, int(i), v))
            continue;
        const Value o
            = original.values ? (*original.values)[i] : original.table->value(original.row, int(i));
        // changed compares values, while same also needs identical bytes. So equal values with
        // different encodings are written again but not flagged.
        m_changed[i] = !(v == o);
        m_same[i] = !m_changed[i] && sameBytes(v, o);
    }
    // Cells of current past n are written fresh, since only the first n can repeat.
    writeCurrent(m_w, current, m_marks, n, [&](size_t i) { return bool(m_same[i]); });
    writeChanged(details);
}

void DeltaWriter::row(const DeltaRow &row)
{
    // A prebuilt DeltaRow goes through the generic path and reuses this writer's offsets.
    writeDeltaRow(m_w, row, m_marks);
}

void DeltaWriter::detail(int position)
{
    // Opens a detail pair and writes its position; the nested delta or a null must follow as the
    // second item.
    m_w.startArray(2);
    m_w.append(qint64(position));
}

QByteArray encodeValue(const Value &v)
{
    return encodeWith([&](CborWriter &w) { writeItem(w, v); });
}

QByteArray encodeDataset(const Dataset &d)
{
    return encodeWith([&](CborWriter &w) { datasetItem(w, d); });
}

QByteArray encodeDelta(const Delta &d)
{
    return encodeWith([&](CborWriter &w) { deltaItem(w, d); });
}

QByteArray encodeParams(const Params &p)
{
    return encodeWith([&](CborWriter &w) { paramsItem(w, p); });
}

} // namespace vosk::packet
