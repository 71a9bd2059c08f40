/*
 * Turns packet values into text in the Brazilian form. textoSimples gives the plain text of each
 * kind of value. formatarValor sends numbers and dates through a mask using the core formatters
 * and falls back to textoSimples for everything else.
 */
#include "client/data/Formato.h"

namespace vosk::data {

QString textoSimples(const packet::Value &valor)
{
    if (const auto *d = std::get_if<double>(&valor))
        return QString::number(*d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    if (const auto *c = std::get_if<Decimal>(&valor))
        return c->toString().replace(QLatin1Char('.'), QLatin1Char(','));
    if (const auto *d = std::get_if<QDate>(&valor))
        return d->toString(QStringLiteral("dd/MM/yyyy"));
    if (const auto *t = std::get_if<QTime>(&valor))
        return t->toString(QStringLiteral("hh:mm:ss"));
    if (const auto *d = std::get_if<QDateTime>(&valor))
        return d->toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (const auto *b = std::get_if<bool>(&valor))
        return *b ? QStringLiteral("True") : QStringLiteral("False");
    // A nested dataset has no text of its own and shows a fixed placeholder.
    if (std::holds_alternative<packet::DatasetPtr>(valor))
        return QStringLiteral("(DataSet)");
    // Texts, integers and null end here.
    return packet::toText(valor);
}

QString formatarValor(const packet::Value &valor, const QString &mascara)
{
    // A null is never passed through a mask.
    if (mascara.isEmpty() || packet::isNull(valor))
        return textoSimples(valor);
    if (const auto *c = std::get_if<Decimal>(&valor))
        return formatarDecimal(*c, mascara);
    // Integers go through the decimal formatter at scale 0, so decimal masks also work on them.
    if (const auto *i = std::get_if<qint64>(&valor))
        return formatarDecimal(Decimal {*i, 0}, mascara);
    if (const auto *d = std::get_if<double>(&valor))
        return formatarNumero(*d, mascara);
    // A date is given midnight so that date-time masks apply to it.
    if (const auto *d = std::get_if<QDate>(&valor))
        return formatarDataHora(QDateTime(*d, QTime(0, 0)), mascara);
    if (const auto *d = std::get_if<QDateTime>(&valor))
        return formatarDataHora(*d, mascara);
    // A time alone is placed on 30/12/1899 so that the date-time formatter can apply the mask.
    if (const auto *t = std::get_if<QTime>(&valor))
        return formatarDataHora(QDateTime(QDate(1899, 12, 30), *t), mascara);
    // Texts and booleans ignore the mask.
    return textoSimples(valor);
}

} // namespace vosk::data
