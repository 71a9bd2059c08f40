/*
 * Stores a dataset column by column in compact form and converts it back to Dataset and Value.
 * Each column keeps one 64-bit cell per row, plus a null bit and an aside bit. Fixed-size kinds
 * pack the value into the cell. Texts and bytes go to a shared byte arena, with the cell holding
 * offset and length, and nested datasets become tables in m_nested, with the cell as their index.
 * A value that does not fit its column's form is kept whole in m_aside, again indexed by the cell.
 * setValue is the path by which values enter after a row is appended, and value, row, toDataset
 * and writeCell decode cells back.
 */
#include "packet/Table.h"

#include "packet/CborWriter.h"
#include "packet/PacketCbor.h"
#include "packet/PacketCodec.h"
#include "packet/TableColumn.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vosk::packet {

using namespace cbor;

CellKind cellKindOf(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return CellKind::Text;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
        return CellKind::Integer;
    case FieldType::Float:
        return CellKind::Float;
    case FieldType::Numeric:
        return CellKind::Numeric;
    case FieldType::Date:
        return CellKind::Date;
    case FieldType::Time:
        return CellKind::Time;
    case FieldType::DateTime:
        return CellKind::DateTime;
    case FieldType::Boolean:
        return CellKind::Boolean;
    case FieldType::Blob:
        return CellKind::Bytes;
    case FieldType::Dataset:
        return CellKind::Nested;
    }
    // Reached only for a value outside the enumerators listed.
    return CellKind::Integer;
}

namespace {

// The empty text as the packet reader gives it: empty, not null.
const QString &emptyText()
{
    static const QString empty = QString::fromUtf8("", 0);
    return empty;
}

bool utcClock(const QDateTime &dt)
{
    // Only valid UTC date-times are packed into cells. Others, such as local times, go aside and
    // keep their time spec.
    return dt.isValid() && dt.timeSpec() == Qt::UTC;
}

} // namespace

Table::Table() = default;

// Columns take their kind and scale from the fields; the table starts with no rows.
Table::Table(QList<FieldDef> fields)
    : m_fields(std::move(fields))
{
    m_columns.resize(size_t(m_fields.size()));
    for (int i = 0; i < m_fields.size(); ++i) {
        m_columns[size_t(i)].kind = cellKindOf(m_fields.at(i).type);
        m_columns[size_t(i)].scale = m_fields.at(i).scale;
    }
}

Table::Table(const Table &other)
    : m_fields(other.m_fields)
    , m_columns(other.m_columns)
    , m_rows(other.m_rows)
    , m_arena(other.m_arena)
    , m_aside(other.m_aside)
{
    // Nested tables are copied deeply, so the copy shares none with the original; empty slots stay
    // empty.
    m_nested.reserve(other.m_nested.size());
    for (const auto &t : other.m_nested)
        m_nested.push_back(t ? std::make_unique<Table>(*t) : nullptr);
}

Table::Table(Table &&other) noexcept = default;
Table &Table::operator=(Table &&other) noexcept = default;
Table::~Table() = default;

Table &Table::operator=(const Table &other)
{
    // Copying into a temporary and moving it in leaves this table unchanged if the copy throws.
    if (this != &other)
        *this = Table(other);
    return *this;
}

int Table::indexOf(const QString &name) const
{
    return indexOfField(m_fields, name);
}

bool Table::isNull(qsizetype row, int column) const
{
    return bitAt(m_columns[size_t(column)].nulls, row);
}

QString Table::textOf(const Column &c, qint64 cell) const
{
    const qint64 length = cellLength(cell);
    // A zero length returns at once, without touching the arena or the cache.
    if (length == 0)
        return emptyText();
    if (!c.cache.entries)
        c.cache.entries = std::make_unique<Column::Cache>();
    Column::Cache &cache = *c.cache.entries;
    // The slot comes from the cell's offset bits mixed with its length and masked to the cache
    // size. A slot holding another cell is refilled, so repeated reads of one text decode it once.
    Column::Cached &slot = cache[size_t((cell >> lengthBits) ^ length) & (cache.size() - 1)];
    if (slot.cell != cell) {
        slot.text = QString::fromUtf8(m_arena.at(cellOffset(cell)), length);
        slot.cell = cell;
    }
    return slot.text;
}

Value Table::value(qsizetype row, int column) const
{
    const Column &c = m_columns[size_t(column)];
    if (bitAt(c.nulls, row))
        return {};
    const qint64 cell = c.cells[size_t(row)];
    // An aside bit means the cell is an index into m_aside, and the column kind is ignored.
    if (bitAt(c.aside, row))
        return m_aside[size_t(cell)];
    switch (c.kind) {
    case CellKind::Integer:
        return cell;
    case CellKind::Numeric:
        // The cell holds the unscaled units, e.g. 12345 with scale 2 for 123.45, matching the
        // [-scale, units] form writeCell emits.
        return vosk::Decimal {cell, c.scale};
    case CellKind::Float:
        return std::bit_cast<double>(cell);
    case CellKind::Date:
        // Dates are stored as day counts from epochJulianDay.
        return QDate::fromJulianDay(cell + epochJulianDay);
    case CellKind::Time:
        return QTime::fromMSecsSinceStartOfDay(int(cell));
    case CellKind::DateTime: {
        // Uses floor division so instants before the epoch land in the right day. For example, a
        // cell of -1 gives days -1 and msPerDay - 1 milliseconds: the last millisecond of the
        // previous day.
        const qint64 days = cell >= 0 ? cell / msPerDay : -((-cell + msPerDay - 1) / msPerDay);
        return QDateTime(QDate::fromJulianDay(days + epochJulianDay),
            QTime::fromMSecsSinceStartOfDay(int(cell - days * msPerDay)), Qt::UTC);
    }
    case CellKind::Boolean:
        return cell != 0;
    case CellKind::Text:
        return textOf(c, cell);
    case CellKind::Bytes:
        return QByteArray(m_arena.at(cellOffset(cell)), cellLength(cell));
    case CellKind::Nested:
        // Each read builds a new Dataset from the nested table.
        return std::make_shared<Dataset>(m_nested[size_t(cell)]->toDataset());
    }
    return {};
}

Row Table::row(qsizetype row) const
{
    Row r;
    r.reserve(m_columns.size());
    for (int i = 0; i < columnCount(); ++i)
        r.push_back(value(row, i));
    return r;
}

bool Table::integerAt(qsizetype row, int column, qint64 *value) const
{
    const Column &c = m_columns[size_t(column)];
    // Kinds whose cell is not an integer are refused. Numeric gives its units, Date its day count,
    // Time and DateTime milliseconds, and Boolean 0 or 1.
    switch (c.kind) {
    case CellKind::Float:
    case CellKind::Text:
    case CellKind::Bytes:
    case CellKind::Nested:
        return false;
    default:
        break;
    }
    // Null and aside cells have no integer in the cell.
    if (bitAt(c.nulls, row) || bitAt(c.aside, row))
        return false;
    *value = c.cells[size_t(row)];
    return true;
}

bool Table::utf8At(qsizetype row, int column, QByteArrayView *utf8) const
{
    const Column &c = m_columns[size_t(column)];
    // Only text stored in the arena has bytes to view.
    if (c.kind != CellKind::Text || bitAt(c.nulls, row) || bitAt(c.aside, row))
        return false;
    const qint64 cell = c.cells[size_t(row)];
    *utf8 = QByteArrayView(m_arena.at(cellOffset(cell)), cellLength(cell));
    return true;
}

qsizetype Table::appendRow()
{
    const qsizetype row = m_rows++;
    for (Column &c : m_columns) {
        // Each column gains a zero cell marked null, so a new row reads as all null until it is
        // set.
        c.cells.push_back(0);
        setBit(c.nulls, row, true);
    }
    return row;
}

qsizetype Table::appendRow(const Row &values)
{
    const qsizetype row = appendRow();
    setRow(row, values);
    return row;
}

void Table::setRow(qsizetype row, const Row &values)
{
    // Values beyond the column count are ignored, and columns without a value become null.
    for (int i = 0; i < columnCount(); ++i)
        setValue(row, i, size_t(i) < values.size() ? values[size_t(i)] : Value());
}

void Table::reserve(qsizetype rows)
{
    size_t nested = 0;
    for (Column &c : m_columns) {
        c.cells.reserve(rows);
        nested += c.kind == CellKind::Nested;
    }
    // Each nested column may add one table per row.
    if (nested > 0)
        m_nested.reserve(size_t(rows) * nested);
}

qint64 Table::storeBytes(QByteArrayView bytes)
{
    return bytesCell(m_arena.store(bytes), bytes.size());
}

void Table::keepAside(Column &c, qsizetype row, Value value)
{
    c.cells[size_t(row)] = qint64(m_aside.size());
    m_aside.push_back(std::move(value));
    setBit(c.aside, row, true);
}

// The 64-bit cell of a value in a column of a fixed-size kind; false when the value does not
// fit it (or the column keeps its values elsewhere).
bool Table::fixedCell(const Column &c, const Value &value, qint64 *cell)
{
    switch (c.kind) {
    case CellKind::Integer:
        if (const auto *i = std::get_if<qint64>(&value))
            return *cell = *i, true;
        break;
    case CellKind::Numeric:
        // A decimal of another scale goes aside rather than being rescaled.
        if (const auto *d = std::get_if<vosk::Decimal>(&value); d && d->escala == c.scale)
            return *cell = d->unidades, true;
        break;
    case CellKind::Float:
        if (const auto *d = std::get_if<double>(&value))
            return *cell = std::bit_cast<qint64>(*d), true;
        break;
    case CellKind::Date:
        if (const auto *d = std::get_if<QDate>(&value); d && d->isValid())
            return *cell = d->toJulianDay() - epochJulianDay, true;
        break;
    case CellKind::Time:
        if (const auto *t = std::get_if<QTime>(&value); t && t->isValid())
            return *cell = t->msecsSinceStartOfDay(), true;
        break;
    case CellKind::DateTime:
        if (const auto *dt = std::get_if<QDateTime>(&value); dt && utcClock(*dt))
            return *cell = (dt->date().toJulianDay() - epochJulianDay) * msPerDay
                       + dt->time().msecsSinceStartOfDay(),
                   true;
        break;
    case CellKind::Boolean:
        if (const auto *b = std::get_if<bool>(&value))
            return *cell = *b ? 1 : 0, true;
        break;
    default:
        break;
    }
    return false;
}

void Table::place(Column &c, qsizetype row, const Value &value)
{
    qint64 &cell = c.cells[size_t(row)];
    switch (c.kind) {
    case CellKind::Text:
        if (const auto *s = std::get_if<QString>(&value)) {
            const QByteArray utf8 = s->toUtf8();
            // Text longer than a cell can record, or an arena end within one block of
            // maxCellOffset, sends the value aside instead.
            if (utf8.size() <= maxCellLength
                && m_arena.end() <= maxCellOffset - ByteArena::blockSize)
                return void(cell = storeBytes(utf8));
        }
        break;
    case CellKind::Bytes:
        if (const auto *b = std::get_if<QByteArray>(&value)) {
            if (b->size() <= maxCellLength && m_arena.end() <= maxCellOffset - ByteArena::blockSize)
                return void(cell = storeBytes(*b));
        }
        break;
    case CellKind::Nested:
        if (const auto *d = std::get_if<DatasetPtr>(&value); d && *d) {
            cell = qint64(m_nested.size());
            // The nested dataset is converted into its own table, and the cell becomes its index
            // in m_nested.
            m_nested.push_back(std::make_unique<Table>(fromDataset(**d)));
            return;
        }
        break;
    default:
        if (fixedCell(c, value, &cell))
            return;
        break;
    }
    // Anything not placed above, such as a QString in an Integer column or a null DatasetPtr, is
    // kept whole.
    keepAside(c, row, value);
}

namespace {

// Whether UTF-8 bytes hold the text: ASCII and two-byte sequences decoded in place and
// compared unit by unit (UTF-8 is never shorter than the UTF-16 it decodes to); at any other
// sequence, the whole text through Qt's comparison.
bool mesmoTexto(QByteArrayView utf8, QStringView texto)
{
    if (utf8.size() < texto.size())
        return false;
    const auto *b = reinterpret_cast<const uchar *>(utf8.data());
    const uchar *fim = b + utf8.size();
    const char16_t *u = texto.utf16();
    const char16_t *fimTexto = u + texto.size();
    while (b < fim) {
        if (u == fimTexto)
            return false;
        if (*b < 0x80) {
            if (*b++ != *u++)
                return false;
        } else if (*b >= 0xC2 && *b < 0xE0 && fim - b >= 2 && (b[1] & 0xC0) == 0x80) {
            if (char16_t(((b[0] & 0x1F) << 6) | (b[1] & 0x3F)) != *u++)
                return false;
            b += 2;
        } else {
            // Three- and four-byte sequences and invalid bytes go to the full comparison.
            return QAnyStringView::equal(QUtf8StringView(utf8), texto);
        }
    }
    // Both sides must run out together.
    return u == fimTexto;
}

} // namespace

bool Table::holds(const Column &c, qsizetype row, const Value &value) const
{
    // Aside values never count as equal, so setValue always replaces them.
    if (bitAt(c.aside, row))
        return false;
    if (bitAt(c.nulls, row))
        return std::holds_alternative<std::monostate>(value);
    const qint64 cell = c.cells[size_t(row)];
    const auto bytes = [&] {
        return QByteArrayView(
            cellLength(cell) ? m_arena.at(cellOffset(cell)) : "", cellLength(cell));
    };
    switch (c.kind) {
    case CellKind::Text:
        if (const auto *t = std::get_if<QString>(&value))
            return mesmoTexto(bytes(), *t);
        return false;
    case CellKind::Bytes:
        if (const auto *b = std::get_if<QByteArray>(&value))
            return bytes() == QByteArrayView(*b);
        return false;
    case CellKind::Nested:
        return false; // a nested set is stored again
    default: {
        qint64 held = 0;
        // The value is packed as the column would pack it and compared with the stored cell; a
        // value that would go aside never matches.
        return fixedCell(c, value, &held) && held == cell;
    }
    }
}

bool Table::readsBackAs(qsizetype row, int column, const Value &value) const
{
    // A text that begins with a byte order mark reads back without it.
    if (const auto *t = std::get_if<QString>(&value); t && t->startsWith(QChar(0xFEFF)))
        return false;
    return holds(m_columns[size_t(column)], row, value);
}

void Table::setValue(qsizetype row, int column, const Value &value)
{
    Column &c = m_columns[size_t(column)];
    // A cell left as it was (most of a merged row's) keeps its place: no text stored again.
    if (holds(c, row, value))
        return;
    qint64 &cell = c.cells[size_t(row)];
    // What the cell held apart from it goes now.
    if (bitAt(c.aside, row)) {
        // The aside slot is cleared but kept in m_aside, so the indexes of other cells stay valid.
        m_aside[size_t(cell)] = Value();
        setBit(c.aside, row, false);
    } else if (c.kind == CellKind::Nested && !bitAt(c.nulls, row)) {
        // A replaced nested table is freed, but its slot stays so other cells' indexes keep
        // pointing right.
        m_nested[size_t(cell)].reset();
    }
    // The cell is zeroed before place, so a null cell always holds 0.
    cell = 0;
    const bool null = std::holds_alternative<std::monostate>(value);
    setBit(c.nulls, row, null);
    if (!null)
        place(c, row, value);
}

void Table::writeCell(CborWriter &w, qsizetype row, int column) const
{
    const Column &c = m_columns[size_t(column)];
    if (bitAt(c.nulls, row))
        return w.append(nullptr);
    const qint64 cell = c.cells[size_t(row)];
    if (!bitAt(c.aside, row)) {
        switch (c.kind) {
        case CellKind::Integer:
            return w.append(cell);
        case CellKind::Numeric:
            w.append(QCborTag(tagDecimal));
            w.startArray(2);
            // The decimal is written as the array [-scale, units] under the decimal tag.
            w.append(qint64(-c.scale));
            return w.append(cell);
        case CellKind::Float:
            return w.append(std::bit_cast<double>(cell));
        case CellKind::Boolean:
            return w.append(cell != 0);
        case CellKind::Date:
            // A date outside the range the tag form is used for falls through to writeValue.
            if (cell < minDays || cell > maxDays)
                break;
            w.append(QCborTag(tagDays));
            return w.append(cell);
        case CellKind::Time:
            if (cell < 0 || cell >= msPerDay)
                break;
            w.append(QCborTag(tagTime));
            return w.append(cell);
        case CellKind::Text: {
            // ASCII reads back as the same bytes; other texts go through the QString.
            const qint64 length = cellLength(cell);
            const char *bytes = length ? m_arena.at(cellOffset(cell)) : "";
            // ASCII bytes are written directly; any other text goes through the QString from
            // value.
            if (std::all_of(bytes, bytes + length, [](char b) { return uchar(b) < 0x80; }))
                return w.appendUtf8(QByteArrayView(bytes, length));
            break;
        }
        default:
            break;
        }
    }
    // Aside cells, and every case that broke out above, are written from the decoded Value.
    writeValue(w, value(row, column));
}

const Table *Table::nestedAt(qsizetype row, int column) const
{
    const Column &c = m_columns[size_t(column)];
    if (c.kind != CellKind::Nested || bitAt(c.nulls, row) || bitAt(c.aside, row))
        return nullptr;
    // The table stays owned here; the pointer is null if the table was taken.
    return m_nested[size_t(c.cells[size_t(row)])].get();
}

std::unique_ptr<Table> Table::takeNested(qsizetype row, int column)
{
    Column &c = m_columns[size_t(column)];
    if (c.kind != CellKind::Nested || bitAt(c.nulls, row) || bitAt(c.aside, row))
        return nullptr;
    // The table is moved out, leaving an empty slot in m_nested. The cell becomes null, so
    // setValue will not reset that slot again.
    std::unique_ptr<Table> t = std::move(m_nested[size_t(c.cells[size_t(row)])]);
    c.cells[size_t(row)] = 0;
    setBit(c.nulls, row, true);
    return t;
}

Dataset Table::toDataset() const
{
    Dataset d;
    d.fields = m_fields;
    d.rows.reserve(size_t(m_rows));
    for (qsizetype r = 0; r < m_rows; ++r)
        d.rows.push_back(row(r));
    return d;
}

Table Table::fromDataset(const Dataset &dataset)
{
    Table t(dataset.fields);
    t.reserve(qsizetype(dataset.rows.size()));
    for (const Row &r : dataset.rows)
        t.appendRow(r);
    return t;
}

qsizetype Table::bytesUsed() const
{
    // Estimates the size from container capacities, counting nested tables recursively.
    qsizetype n = sizeof(Table) + qsizetype(m_arena.capacity())
        + qsizetype(m_aside.capacity() * sizeof(Value));
    for (const Column &c : m_columns)
        n += qsizetype(sizeof(Column) + size_t(c.cells.capacity()) * sizeof(qint64)
            + (c.nulls.capacity() + c.aside.capacity()) * sizeof(quint64));
    for (const auto &t : m_nested)
        n += t ? t->bytesUsed() : 0;
    return n;
}

bool operator==(const Table &a, const Table &b)
{
    if (a.fields() != b.fields() || a.rowCount() != b.rowCount())
        return false;
    for (qsizetype r = 0; r < a.rowCount(); ++r) {
        for (int c = 0; c < a.columnCount(); ++c) {
            // Compares through value, so a value held aside in one table and packed in the other
            // compares equal when the two Values are equal.
            if (!(a.value(r, c) == b.value(r, c)))
                return false;
        }
    }
    return true;
}

} // namespace vosk::packet
