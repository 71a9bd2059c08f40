/*
 * Converts between field types and their names in the XML data-packet form, and between dates and
 * times and the texts that form uses. nomeDoTipo and tipoDoNome are not exact inverses: the reader
 * accepts more names than the writer produces, and several names map onto one type. The date and
 * time writers emit fixed compact forms. The readers accept those forms, and also hyphenated dates
 * and a point before the milliseconds.
 */
#include "packet/PacketXmlFormato.h"

#include <QRegularExpression>

namespace vosk::packet::xml {

QString nomeDoTipo(FieldType type)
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
    case FieldType::Memo:
    case FieldType::Blob:
        return QStringLiteral("bin.hex");
    case FieldType::Dataset:
        return QStringLiteral("nested");
    }
    // Reached only for a value outside the enumerators listed, and the caller then gets an empty
    // name.
    return QString();
}

bool tipoDoNome(const QString &fieldtype, const QString &subtype, FieldType *type)
{
    struct Nome
    {
        const char *nome;
        FieldType tipo;
    };
    // Unsigned names widen to the next larger signed type, so "ui2" becomes Integer and "ui4"
    // becomes BigInt. Both "string" and "string.uni" read as String.
    static constexpr Nome nomes[]
        = {{"string", FieldType::String}, {"string.uni", FieldType::String},
            {"i1", FieldType::SmallInt}, {"ui1", FieldType::SmallInt}, {"i2", FieldType::SmallInt},
            {"ui2", FieldType::Integer}, {"i4", FieldType::Integer}, {"ui4", FieldType::BigInt},
            {"i8", FieldType::BigInt}, {"r8", FieldType::Float}, {"fixed", FieldType::Numeric},
            {"fixedFMT", FieldType::Numeric}, {"date", FieldType::Date}, {"time", FieldType::Time},
            {"dateTime", FieldType::DateTime}, {"SQLdateTime", FieldType::DateTime},
            {"boolean", FieldType::Boolean}, {"nested", FieldType::Dataset}};
    // bin.hex is settled before the table because its type depends on SUBTYPE. "Text" or
    // "WideText", in any case, gives Memo; any other subtype, empty included, gives Blob.
    if (fieldtype.compare(QLatin1String("bin.hex"), Qt::CaseInsensitive) == 0) {
        const bool texto = subtype.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0
            || subtype.compare(QLatin1String("WideText"), Qt::CaseInsensitive) == 0;
        *type = texto ? FieldType::Memo : FieldType::Blob;
        return true;
    }
    // Names match without regard to case, so "DATETIME" reads as DateTime.
    for (const auto &[nome, tipo] : nomes) {
        if (fieldtype.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) {
            *type = tipo;
            return true;
        }
    }
    return false;
}

QString textoData(const QDate &data)
{
    return data.toString(QStringLiteral("yyyyMMdd"));
}

QString textoHora(const QTime &hora)
{
    return hora.toString(QStringLiteral("hh:mm:sszzz"));
}

QString textoDataHora(const QDateTime &data)
{
    return textoData(data.date()) + QLatin1Char('T') + textoHora(data.time());
}

bool lerData(const QString &texto, QDate *data)
{
    // Hyphens are optional, so both "20240131" and "2024-01-31" match. The pattern only checks
    // digit counts; isValid rejects a month 13 or a 30 February.
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-?(\\d{2})-?(\\d{2})$"));
    const auto m = re.match(texto.trimmed());
    if (!m.hasMatch())
        return false;
    *data = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return data->isValid();
}

// "hh:mm:ss" with the milliseconds right after the seconds ("14:30:05007") or after a point.
bool lerHora(const QString &texto, QTime *hora)
{
    // For "14:30:05007" the captures are 14, 30, 05 and 007, giving 7 ms. Without milliseconds the
    // fourth capture is empty and toInt gives 0.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{2}):(\\d{2}):(\\d{2})(?:\\.?(\\d{3}))?$"));
    const auto m = re.match(texto.trimmed());
    if (!m.hasMatch())
        return false;
    *hora = QTime(
        m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    return hora->isValid();
}

bool lerDataHora(const QString &texto, QDateTime *dataHora)
{
    const QString t = texto.trimmed();
    // Text with no "T" is a date alone and keeps midnight from the initial hora. A "T" requires a
    // valid time after it.
    const qsizetype separador = t.indexOf(QLatin1Char('T'));
    QDate data;
    QTime hora(0, 0);
    if (!lerData(separador < 0 ? t : t.left(separador), &data))
        return false;
    if (separador >= 0 && !lerHora(t.mid(separador + 1), &hora))
        return false;
    *dataHora = QDateTime(data, hora);
    return true;
}

} // namespace vosk::packet::xml
