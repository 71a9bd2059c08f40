/*
 * Translates field types to XML fieldtype names and back, and writes and reads the text forms of
 * dates, times and date-times used in XML packets. Writing gives one name per type, while reading
 * accepts several aliases per type. The readers accept the forms the writers produce and some
 * looser ones too.
 */
#include "packet/PacketXmlFormat.h"

#include <QRegularExpression>

namespace vosk::packet::xml {

QString typeName(FieldType type)
{
    switch (type) {
    case FieldType::String:
        return QStringLiteral("string");
    case FieldType::SmallInt:
        return QStringLiteral("i2");
    case FieldType::Integer:
        return QStringLiteral("i4");
    case FieldType::BigInt:
        return QStringLiteral("i8");
    case FieldType::Float:
        return QStringLiteral("r8");
    case FieldType::Numeric:
        return QStringLiteral("fixed");
    case FieldType::Date:
        return QStringLiteral("date");
    case FieldType::Time:
        return QStringLiteral("time");
    case FieldType::DateTime:
        return QStringLiteral("dateTime");
    case FieldType::Boolean:
        return QStringLiteral("boolean");
    // Memo and Blob share one name, so the name alone does not tell them apart; on reading,
    // typeFromName decides by the subtype.
    case FieldType::Memo:
    case FieldType::Blob:
        return QStringLiteral("bin.hex");
    case FieldType::Dataset:
        return QStringLiteral("nested");
    }
    return QString();
}

bool typeFromName(const QString &fieldtype, const QString &subtype, FieldType *type)
{
    struct Name
    {
        const char *name;
        FieldType entryType;
    };
    // Unsigned names map to the next wider signed type so their whole range fits: ui1 to SmallInt,
    // ui2 to Integer, ui4 to BigInt.
    static constexpr Name names[]
        = {{"string", FieldType::String}, {"string.uni", FieldType::String},
            {"i1", FieldType::SmallInt}, {"ui1", FieldType::SmallInt}, {"i2", FieldType::SmallInt},
            {"ui2", FieldType::Integer}, {"i4", FieldType::Integer}, {"ui4", FieldType::BigInt},
            {"i8", FieldType::BigInt}, {"r8", FieldType::Float}, {"fixed", FieldType::Numeric},
            {"fixedFMT", FieldType::Numeric}, {"date", FieldType::Date}, {"time", FieldType::Time},
            {"dateTime", FieldType::DateTime}, {"SQLdateTime", FieldType::DateTime},
            {"boolean", FieldType::Boolean}, {"nested", FieldType::Dataset}};
    // bin.hex is decided by the subtype. Text or WideText, in any case, gives Memo; anything else,
    // an empty subtype included, gives Blob.
    if (fieldtype.compare(QLatin1String("bin.hex"), Qt::CaseInsensitive) == 0) {
        const bool text = subtype.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0
            || subtype.compare(QLatin1String("WideText"), Qt::CaseInsensitive) == 0;
        *type = text ? FieldType::Memo : FieldType::Blob;
        return true;
    }
    for (const auto &[name, entryType] : names) {
        // Names match ignoring case.
        if (fieldtype.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            *type = entryType;
            return true;
        }
    }
    // An unknown name gives false and leaves *type untouched.
    return false;
}

QString dateText(const QDate &date)
{
    // Eight digits with no separators, a form readDate accepts.
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString timeText(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm:sszzz"));
}

QString dateTimeText(const QDateTime &date)
{
    return dateText(date.date()) + QLatin1Char('T') + timeText(date.time());
}

bool readDate(const QString &text, QDate *date)
{
    // Dashes are optional, so both the separated and the eight-digit forms match; the numbers are
    // then checked as a calendar date.
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-?(\\d{2})-?(\\d{2})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    *date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // *date is assigned before the check, so on false it may hold an invalid date.
    return date->isValid();
}

// "hh:mm:ss" with the milliseconds right after the seconds ("14:30:05007") or after a point.
bool readTime(const QString &text, QTime *time)
{
    // Without the millisecond group, captured(4) is empty and gives 0.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{2}):(\\d{2}):(\\d{2})(?:\\.?(\\d{3}))?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    *time = QTime(
        m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    return time->isValid();
}

bool readDateTime(const QString &text, QDateTime *dateTime)
{
    const QString t = text.trimmed();
    // Without a T the whole text is a date and the time is midnight.
    const qsizetype separator = t.indexOf(QLatin1Char('T'));
    QDate date;
    QTime time(0, 0);
    if (!readDate(separator < 0 ? t : t.left(separator), &date))
        return false;
    if (separator >= 0 && !readTime(t.mid(separator + 1), &time))
        return false;
    *dateTime = QDateTime(date, time);
    return true;
}

} // namespace vosk::packet::xml
