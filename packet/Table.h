#pragma once

#include "packet/Blocks.h"
#include "packet/Packet.h"

#include <QByteArrayView>

#include <memory>
#include <vector>

namespace vosk::packet {

class CborWriter;

// The rows of a dataset held column by column (docs/packets.md, "Row store"): per column one
// 64-bit cell per row (integers, NUMERIC units at the field's scale, days, milliseconds,
// moments, doubles, booleans; texts and blobs as a place in one byte arena, where equal texts
// of a column share their bytes) and one bit per row for null. A value that does not fit its
// column's type (a packet may hold any value in any field) is kept aside as it came, so every
// value reads back exactly as it was stored. A QString, QDate or QDateTime is made only when
// a value is read.
//
// A table is used from one thread at a time: reading a text goes through a small cache.
class Table
{
public:
    Table();
    explicit Table(QList<FieldDef> fields);
    Table(const Table &other);
    Table(Table &&other) noexcept;
    Table &operator=(const Table &other);
    Table &operator=(Table &&other) noexcept;
    ~Table();

    const QList<FieldDef> &fields() const { return m_fields; }
    int columnCount() const { return int(m_fields.size()); }
    qsizetype rowCount() const { return m_rows; }
    // Position of a field, its name matched regardless of case; -1 when absent.
    int indexOf(const QString &name) const;

    bool isNull(qsizetype row, int column) const;
    Value value(qsizetype row, int column) const;
    Row row(qsizetype row) const;

    // The cell as its column keeps it, for comparisons that need no Value: the integer of an
    // integer, NUMERIC (units at the field's scale), date (days since 1970-01-01), time (ms)
    // or date-time (ms since 1970-01-01) column; false when the cell is null or holds a value
    // of another kind.
    bool integerAt(qsizetype row, int column, qint64 *value) const;
    // The UTF-8 bytes of a text held by a String or Memo column; false as above.
    bool utf8At(qsizetype row, int column, QByteArrayView *utf8) const;

    // Whether value(row, column) equals `value` and is written as the same bytes, told
    // without making the value (false when unsure).
    bool readsBackAs(qsizetype row, int column, const Value &value) const;
    // Writes the cell as writeValue writes value(row, column), most kinds without making the
    // value.
    void writeCell(CborWriter &writer, qsizetype row, int column) const;

    // A new row with every value null; its index.
    qsizetype appendRow();
    qsizetype appendRow(const Row &values);
    void setValue(qsizetype row, int column, const Value &value);
    void setRow(qsizetype row, const Row &values);
    void reserve(qsizetype rows);

    // The nested dataset of a Dataset field's cell (null when the cell is null); `takeNested`
    // leaves the cell null.
    const Table *nestedAt(qsizetype row, int column) const;
    std::unique_ptr<Table> takeNested(qsizetype row, int column);

    Dataset toDataset() const;
    static Table fromDataset(const Dataset &dataset);

    // Bytes held: cells, bitmaps, arena and the values kept aside (nested tables included).
    qsizetype bytesUsed() const;

private:
    friend class Decoder;
    struct Column;

    static bool fixedCell(const Column &c, const Value &value, qint64 *cell);
    // Whether the cell already holds exactly `value`, as it would store it.
    bool holds(const Column &c, qsizetype row, const Value &value) const;
    void place(Column &c, qsizetype row, const Value &value);
    void keepAside(Column &c, qsizetype row, Value value);
    qint64 storeBytes(QByteArrayView bytes);
    QString textOf(const Column &c, qint64 cell) const;

    QList<FieldDef> m_fields;
    std::vector<Column> m_columns;
    qsizetype m_rows = 0;
    ByteArena m_arena; // UTF-8 texts and blob bytes
    std::vector<Value> m_aside; // values that do not fit their column
    std::vector<std::unique_ptr<Table>> m_nested;
};

// Deep equality, value by value (as Dataset compares).
bool operator==(const Table &a, const Table &b);

} // namespace vosk::packet
