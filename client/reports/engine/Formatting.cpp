#include "client/reports/engine/Formatting.h"

#include "core/Formatos.h"

#include <QDateTime>

namespace vosk::reports {

bool isInteger(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

namespace {

bool isFloat(const QVariant &v)
{
    return v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float;
}

QString withComma(QString text)
{
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

QString formatValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Only numeric values pay for reading the format as a number mask; dates, booleans and text
    // get an empty mask, which the three-argument form never uses for them.
    const bool number
        = value.metaType() == QMetaType::fromType<Decimal>() || isInteger(value) || isFloat(value);
    return formatValue(value, format, number ? MascaraNumero(format) : MascaraNumero());
}

QString formatValue(const QVariant &value, const QString &format, const MascaraNumero &mask)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Decimal>()) {
        const Decimal d = value.value<Decimal>();
        // Without a format a decimal prints its own digits, with the decimal point turned into a
        // comma.
        return format.isEmpty() ? withComma(d.toString()) : formatarDecimal(d, mask);
    }
    if (isInteger(value)) {
        const Decimal d {value.toLongLong(), 0};
        // An integer at scale 0 has no decimal point, so no comma replacement is needed.
        return format.isEmpty() ? d.toString() : formatarDecimal(d, mask);
    }
    if (isFloat(value)) {
        // Fifteen significant digits with 'g' keep the binary noise of a double out of the text:
        // 0.1 prints "0,1".
        return format.isEmpty() ? withComma(QString::number(value.toDouble(), 'g', 15))
                                : formatarNumero(value.toDouble(), mask);
    }
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return formatarDataHora(QDateTime(value.toDate(), QTime(0, 0)),
            format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format);
    case QMetaType::QDateTime:
        return formatarDataHora(
            value.toDateTime(), format.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : format);
    case QMetaType::QTime:
        // A bare time is put on the date 30/12/1899 so that formatarDataHora always gets a full
        // date-time.
        return formatarDataHora(QDateTime(QDate(1899, 12, 30), value.toTime()),
            format.isEmpty() ? QStringLiteral("hh:nn:ss") : format);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

double toDouble(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toDouble();
    if (isInteger(value) || isFloat(value))
        return value.toDouble();
    return 0;
}

std::optional<Decimal> toDecimal(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>();
    if (isInteger(value))
        return Decimal {value.toLongLong(), 0};
    Decimal d;
    // A double that decimalComoDigitado cannot read as a decimal gives nothing, like a non-number.
    if (isFloat(value) && decimalComoDigitado(value.toDouble(), &d))
        return d;
    return std::nullopt;
}

bool isZero(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().unidades == 0;
    if (isInteger(value))
        return value.toLongLong() == 0;
    if (isFloat(value))
        return value.toDouble() == 0;
    return false;
}

} // namespace vosk::reports
