/*
 * Builds readable text for packet data: enum names, a value's plain text, and QDebug dumps of
 * values, field definitions, datasets and deltas. The dump operators nest. A Value holding a
 * dataset prints through the Dataset operator, which prints its rows with writeRow, whose cells
 * print through the Value operator again. A DeltaRow prints its detail deltas through the Delta
 * operator. Each operator saves the stream's state before switching to nospace, so the caller's
 * spacing comes back once it returns.
 */
#include "packet/Packet.h"

#include <QDebug>
#include <QDebugStateSaver>

namespace vosk::packet {

// A value outside the listed enumerators falls through the switch and comes back as its number,
// for example FieldType(42).
QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::String:
        return QStringLiteral("String");
    case FieldType::SmallInt:
        return QStringLiteral("SmallInt");
    case FieldType::Integer:
        return QStringLiteral("Integer");
    case FieldType::BigInt:
        return QStringLiteral("BigInt");
    case FieldType::Float:
        return QStringLiteral("Float");
    case FieldType::Numeric:
        return QStringLiteral("Numeric");
    case FieldType::Date:
        return QStringLiteral("Date");
    case FieldType::Time:
        return QStringLiteral("Time");
    case FieldType::DateTime:
        return QStringLiteral("DateTime");
    case FieldType::Boolean:
        return QStringLiteral("Boolean");
    case FieldType::Memo:
        return QStringLiteral("Memo");
    case FieldType::Blob:
        return QStringLiteral("Blob");
    case FieldType::Dataset:
        return QStringLiteral("Dataset");
    }
    return QStringLiteral("FieldType(%1)").arg(int(type));
}

QString changeName(Change change)
{
    switch (change) {
    case Change::Insert:
        return QStringLiteral("Insert");
    case Change::Modify:
        return QStringLiteral("Modify");
    case Change::Delete:
        return QStringLiteral("Delete");
    }
    return QStringLiteral("Change(%1)").arg(int(change));
}

// Null gives an empty text and a double its shortest form that reads back the same. A blob gives
// lowercase hex digits, and a date-time its ISO date and time joined by T with no zone. A nested
// dataset gives a row-count text, or an empty one when its pointer is null.
QString toText(const Value &value)
{
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            // Each branch is chosen at compile time for one alternative of Value; the final else
            // takes the one left, the dataset pointer.
            if constexpr (std::is_same_v<T, std::monostate>)
                return QString();
            else if constexpr (std::is_same_v<T, bool>)
                return v ? QStringLiteral("true") : QStringLiteral("false");
            else if constexpr (std::is_same_v<T, qint64>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, double>)
                return QString::number(v, 'g', QLocale::FloatingPointShortest);
            else if constexpr (std::is_same_v<T, vosk::Decimal>)
                return v.toString();
            else if constexpr (std::is_same_v<T, QString>)
                return v;
            else if constexpr (std::is_same_v<T, QByteArray>)
                return QString::fromLatin1(v.toHex());
            else if constexpr (std::is_same_v<T, QDate>)
                return v.toString(Qt::ISODate);
            else if constexpr (std::is_same_v<T, QTime>)
                return v.toString(Qt::ISODateWithMs);
            else if constexpr (std::is_same_v<T, QDateTime>)
                return v.date().toString(Qt::ISODate) + QLatin1Char('T')
                    + v.time().toString(Qt::ISODateWithMs);
            else
                return v ? QStringLiteral("(%1 linhas)").arg(v->rows.size()) : QString();
        },
        value);
}

// Null prints as null, a text as QDebug prints strings, and a nested dataset through its own
// operator. Every other value prints as its kind and its text, such as int(7).
QDebug operator<<(QDebug debug, const Value &value)
{
    QDebugStateSaver saver(debug);
    debug.nospace();
    if (isNull(value))
        return debug << "null";
    if (const auto *d = std::get_if<DatasetPtr>(&value))
        return *d ? debug << **d : debug << "Dataset(nullptr)";
    if (const auto *s = std::get_if<QString>(&value))
        return debug << *s;
    // Indexed by the variant's alternative index, so its order has to follow the alternatives of
    // Value; the null and dataset entries are not reached, since both cases return above.
    static const char *const names[] = {"null", "bool", "int", "double", "decimal", "text", "blob",
        "date", "time", "datetime", "dataset"};
    return debug << names[value.index()] << '(' << qPrintable(toText(value)) << ')';
}

// Only the attributes that are set are written: a zero size or scale and false flags are left out.
// Nested fields print through this same operator, one by one.
QDebug operator<<(QDebug debug, const FieldDef &field)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "FieldDef(" << field.name << ' ' << qPrintable(fieldTypeName(field.type));
    if (field.size)
        debug << " size=" << field.size;
    if (field.scale)
        debug << " scale=" << field.scale;
    if (field.required)
        debug << " required";
    if (field.key)
        debug << " key";
    if (field.readOnly)
        debug << " readOnly";
    if (!field.fields.isEmpty())
        debug << ' ' << field.fields;
    return debug << ')';
}

namespace {

void writeRow(QDebug &debug, const Row &row)
{
    debug << '[';
    for (size_t i = 0; i < row.size(); ++i)
        debug << (i ? ", " : "") << row[i];
    debug << ']';
}

} // namespace

QDebug operator<<(QDebug debug, const Dataset &dataset)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "Dataset(" << dataset.fields << " rows=";
    // Rows follow one another with no separator between their brackets.
    for (const Row &row : dataset.rows)
        writeRow(debug, row);
    return debug << ')';
}

QDebug operator<<(QDebug debug, const DeltaRow &row)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "DeltaRow(" << qPrintable(changeName(row.change)) << " original=";
    writeRow(debug, row.original);
    debug << " current=";
    writeRow(debug, row.current);
    debug << " changed=";
    // One digit per changed flag, so flags {true, false, true} print as 101.
    for (bool c : row.changed)
        debug << (c ? '1' : '0');
    // Each detail is the nested delta at its position; a null pointer prints as nullptr.
    for (const auto &[position, detail] : row.details) {
        debug << " detail#" << position << '=';
        if (detail)
            debug << *detail;
        else
            debug << "nullptr";
    }
    return debug << ')';
}

QDebug operator<<(QDebug debug, const Delta &delta)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "Delta(" << delta.fields << " rows=";
    for (const DeltaRow &row : delta.rows)
        debug << row;
    return debug << ')';
}

} // namespace vosk::packet
