#pragma once

#include "core/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <memory>
#include <utility>
#include <variant>
#include <vector>

class QDebug;

namespace vosk::packet {

// The kinds a packet field can have. Each database type maps onto one (docs/packets.md).
enum class FieldType : quint8 {
    String, // CHAR/VARCHAR: QString, size in characters
    SmallInt, // SMALLINT: qint64
    Integer, // INTEGER: qint64
    BigInt, // BIGINT: qint64
    Float, // FLOAT/DOUBLE PRECISION: double
    Numeric, // NUMERIC/DECIMAL: vosk::Decimal with the field's scale
    Date, // DATE: QDate
    Time, // TIME: QTime
    DateTime, // TIMESTAMP: QDateTime (wall clock, carried as Qt::UTC)
    Boolean, // BOOLEAN: bool
    Memo, // BLOB SUB_TYPE TEXT: QString
    Blob, // BLOB SUB_TYPE BINARY: QByteArray
    Dataset, // nested detail rows: DatasetPtr
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // characters for strings, 0 otherwise
    int scale = 0; // decimals for Numeric
    bool required = false;
    bool key = false;
    bool readOnly = false;
    QList<FieldDef> fields; // the nested dataset's fields, for FieldType::Dataset
};

struct Dataset;
using DatasetPtr = std::shared_ptr<Dataset>;

// std::monostate is null; an empty QString is an empty text, not null.
using Value = std::variant<std::monostate, bool, qint64, double, vosk::Decimal, QString, QByteArray,
    QDate, QTime, QDateTime, DatasetPtr>;

inline bool isNull(const Value &v)
{
    return std::holds_alternative<std::monostate>(v);
}

using Row = std::vector<Value>;

// Position of a field in `fields`, its name matched regardless of case; -1 when absent.
int indexOfField(const QList<FieldDef> &fields, const QString &name);

struct Dataset
{
    QList<FieldDef> fields;
    std::vector<Row> rows;

    // Position of a field, its name matched regardless of case; -1 when absent.
    int indexOf(const QString &name) const;
    // The nested table in field `name` of row `row`; null when the row, the field or the table
    // is absent.
    const Dataset *nested(size_t row, const QString &name) const;
};

enum class Change : quint8 { Insert, Modify, Delete };

struct Delta;
using DeltaPtr = std::shared_ptr<Delta>;

struct DeltaRow
{
    Change change = Change::Insert;
    Row original; // values as read (empty for an insert)
    Row current; // values to write (empty for a delete)
    std::vector<bool> changed; // per field: written by this change (inserts: every non-null field)
    // Changes of nested detail rows, by the position of their dataset field.
    std::vector<std::pair<int, DeltaPtr>> details;
};

struct Delta
{
    QList<FieldDef> fields;
    std::vector<DeltaRow> rows;

    int indexOf(const QString &name) const;
};

// Named parameters of a provider call or a statement.
using Params = std::vector<std::pair<QString, Value>>;

// Deep equality: nested datasets and deltas compare by content, not by pointer; date-times
// by their date and time of day (packets carry the clock reading, not the zone).
bool operator==(const Value &a, const Value &b);
bool operator==(const FieldDef &a, const FieldDef &b);
bool operator==(const Dataset &a, const Dataset &b);
bool operator==(const DeltaRow &a, const DeltaRow &b);
bool operator==(const Delta &a, const Delta &b);

// Readable forms for tests and logs (PacketText.cpp). toText gives a plain, locale-free
// rendering: "" for null, '.' as the decimal separator, ISO dates, blobs in hex.
QString toText(const Value &value);
QString fieldTypeName(FieldType type);
QString changeName(Change change);
QDebug operator<<(QDebug debug, const Value &value);
QDebug operator<<(QDebug debug, const FieldDef &field);
QDebug operator<<(QDebug debug, const Dataset &dataset);
QDebug operator<<(QDebug debug, const DeltaRow &row);
QDebug operator<<(QDebug debug, const Delta &delta);

} // namespace vosk::packet
