/*
 * Converts between packet Values and QVariant, and checks which Value alternative each field type
 * holds. fromVariant turns a null or invalid QVariant into a null Value at once; otherwise it
 * dispatches on the field type to one helper per kind of target. Each helper gives nothing instead
 * of a lossy or failed conversion. toVariant goes the other way and checks nothing.
 */
#include "packet/PacketVariant.h"

#include <cmath>
#include <limits>

namespace vosk::packet {

namespace {

// A double must be finite, whole and inside the qint64 range as a double, from -2^63 up to but not
// including 2^63. So 3.0 gives 3, while 3.5 or infinity give nothing.
std::optional<Value> toInteger(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2233720368547758e18
            || d >= 9.2233720368547758e18)
            return std::nullopt;
        return Value(qint64(d));
    }
    // A Decimal is accepted only when taking it to scale 0 and back to its own scale gives the
    // same value, so one with a fraction gives nothing; the result is the units at scale 0.
    if (v.metaType() == QMetaType::fromType<vosk::Decimal>()) {
        const vosk::Decimal d = v.value<vosk::Decimal>();
        const vosk::Decimal whole = d.comEscala(0);
        vosk::Decimal back;
        if (!whole.comEscala(d.escala, &back) || back != d)
            return std::nullopt;
        return Value(whole.unidades);
    }
    // A text is trimmed first, so " 42 " gives 42; other types use QVariant's own conversion and
    // its ok flag.
    bool ok = false;
    const qint64 i = v.metaType().id() == QMetaType::QString
        ? v.toString().trimmed().toLongLong(&ok)
        : v.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Value(i);
}

// Every path ends at the field's scale, or gives nothing when the Decimal conversion fails.
std::optional<Value> toNumeric(const QVariant &v, int scale)
{
    vosk::Decimal d;
    if (v.metaType() == QMetaType::fromType<vosk::Decimal>()) {
        if (!v.value<vosk::Decimal>().comEscala(scale, &d))
            return std::nullopt;
        return Value(d);
    }
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double x = v.toDouble();
        if (!std::isfinite(x) || !vosk::Decimal::fromDouble(x, scale, &d))
            return std::nullopt;
        return Value(d);
    }
    // Integer types go through their digits, not a double, so large 64-bit values keep every
    // digit.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        if (!vosk::Decimal::fromString(v.toString(), scale, &d))
            return std::nullopt;
        return Value(d);
    default:
        break;
    }
    // Anything else is tried as text, for example a QString holding "12.5".
    if (!v.canConvert<QString>() || !vosk::Decimal::fromString(v.toString(), scale, &d))
        return std::nullopt;
    return Value(d);
}

// A Decimal is taken as its nearest double; other types need QVariant to report success.
std::optional<Value> toReal(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<vosk::Decimal>())
        return Value(v.value<vosk::Decimal>().toDouble());
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return Value(d);
}

// Used for dates and times: a text that converts to an invalid date or time gives nothing rather
// than an invalid value.
template<typename T> std::optional<Value> converted(const QVariant &v)
{
    if (!v.canConvert<T>())
        return std::nullopt;
    const T t = v.value<T>();
    if (!t.isValid())
        return std::nullopt;
    return Value(t);
}

// A text accepts only true, false, 1 or 0, ignoring case and surrounding space, so "yes" gives
// nothing. Other types convert as QVariant::toBool does, when QVariant can convert them at all.
std::optional<Value> toBoolean(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
            return Value(true);
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
            return Value(false);
        return std::nullopt;
    }
    if (!v.canConvert<bool>())
        return std::nullopt;
    return Value(v.toBool());
}

} // namespace

// Only the alternative is checked, not its range: a qint64 too large for SmallInt still fits. A
// type outside the enum gives false.
bool fitsType(const Value &value, FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return isNull(value) || std::holds_alternative<QString>(value);
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
        return isNull(value) || std::holds_alternative<qint64>(value);
    case FieldType::Float:
        return isNull(value) || std::holds_alternative<double>(value);
    case FieldType::Numeric:
        return isNull(value) || std::holds_alternative<vosk::Decimal>(value);
    case FieldType::Date:
        return isNull(value) || std::holds_alternative<QDate>(value);
    case FieldType::Time:
        return isNull(value) || std::holds_alternative<QTime>(value);
    case FieldType::DateTime:
        return isNull(value) || std::holds_alternative<QDateTime>(value);
    case FieldType::Boolean:
        return isNull(value) || std::holds_alternative<bool>(value);
    case FieldType::Blob:
        return isNull(value) || std::holds_alternative<QByteArray>(value);
    case FieldType::Dataset:
        return isNull(value) || std::holds_alternative<DatasetPtr>(value);
    }
    return false;
}

QVariant toVariant(const Value &value)
{
    return std::visit(
        [](const auto &v) -> QVariant {
            using T = std::decay_t<decltype(v)>;
            // qint64 is stored as qlonglong explicitly; every other alternative, DatasetPtr
            // included, is wrapped as its own metatype.
            if constexpr (std::is_same_v<T, std::monostate>)
                return QVariant();
            else if constexpr (std::is_same_v<T, qint64>)
                return QVariant(qlonglong(v));
            else
                return QVariant::fromValue(v);
        },
        value);
}

std::optional<Value> fromVariant(const QVariant &variant, FieldType type, int scale)
{
    // Null comes back as a null Value, not as nothing: only a failed conversion gives nothing.
    if (!variant.isValid() || variant.isNull())
        return Value();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        if (!variant.canConvert<QString>())
            return std::nullopt;
        return Value(variant.toString());
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
        return toInteger(variant);
    case FieldType::Float:
        return toReal(variant);
    case FieldType::Numeric:
        return toNumeric(variant, scale);
    case FieldType::Date:
        return converted<QDate>(variant);
    case FieldType::Time:
        return converted<QTime>(variant);
    case FieldType::DateTime:
        return converted<QDateTime>(variant);
    case FieldType::Boolean:
        return toBoolean(variant);
    case FieldType::Blob:
        if (!variant.canConvert<QByteArray>())
            return std::nullopt;
        return Value(variant.toByteArray());
    case FieldType::Dataset:
        // Only a QVariant holding exactly a DatasetPtr is taken; no conversion is tried.
        if (variant.metaType() != QMetaType::fromType<DatasetPtr>())
            return std::nullopt;
        return Value(variant.value<DatasetPtr>());
    }
    return std::nullopt;
}

} // namespace vosk::packet
