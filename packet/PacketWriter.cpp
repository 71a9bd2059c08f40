#include "packet/CborWriter.h"
#include "packet/PacketCbor.h"
#include "packet/PacketCodec.h"

#include <QCborStreamWriter>

#include <algorithm>
#include <bit>

namespace vosk::packet {

using namespace cbor;

namespace {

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

template<class W> void writeDecimal(W &w, const vosk::Decimal &d)
{
    w.append(QCborTag(tagDecimal));
    w.startArray(2);
    w.append(qint64(-d.escala));
    w.append(d.unidades);
    w.endArray();
}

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
    if (a.index() != b.index() || std::holds_alternative<DatasetPtr>(a))
        return false;
    if (const auto *da = std::get_if<double>(&a))
        return std::bit_cast<quint64>(*da) == std::bit_cast<quint64>(std::get<double>(b));
    return a == b;
}

// A modified row's current values repeat most of its originals: a cell the change did not
// touch is the original's bytes copied, not written again. `marks` is scratch for the
// originals' places, reused from row to row.
void writeRows(CborWriter &w, const DeltaRow &row, std::vector<qsizetype> &marks)
{
    const bool modify = row.change == Change::Modify;
    marks.clear();
    w.startArray(quint64(row.original.size()));
    for (const Value &v : row.original) {
        if (modify)
            marks.push_back(w.size());
        writeItem(w, v);
    }
    if (modify)
        marks.push_back(w.size());
    w.startArray(quint64(row.current.size()));
    const size_t repeatable = modify ? std::min(row.original.size(), row.changed.size()) : 0;
    size_t from = 0; // the run of repeated cells not copied yet: [from, i)
    for (size_t i = 0; i < row.current.size(); ++i) {
        const Value &v = row.current[i];
        if (i < repeatable && !row.changed[i] && sameBytes(v, row.original[i]))
            continue;
        if (from < i)
            w.repeat(marks[from], marks[i] - marks[from]);
        writeItem(w, v);
        from = i + 1;
    }
    const size_t end = std::min(row.current.size(), repeatable);
    if (from < end)
        w.repeat(marks[from], marks[end] - marks[from]);
}

void writeRows(QCborStreamWriter &w, const DeltaRow &row, std::vector<qsizetype> &)
{
    writeRow(w, row.original);
    writeRow(w, row.current);
}

template<class W> void writeDeltaRow(W &w, const DeltaRow &row, std::vector<qsizetype> &marks)
{
    w.startArray(5);
    w.append(quint64(row.change));
    writeRows(w, row, marks);
    w.startArray(quint64(row.changed.size()));
    for (bool c : row.changed)
        w.append(c);
    w.endArray();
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
