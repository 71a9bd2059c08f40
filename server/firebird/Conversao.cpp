/*
 * Turns a packet::Value variant into the concrete kind that a Firebird parameter needs, returning
 * nullopt instead of throwing when the value is of the wrong kind or does not fit. Each function
 * dispatches with std::visit over an overload set built by Visitante, and a generic lambda turns
 * every unhandled alternative into nullopt. comoInteiro goes through comoDecimal at scale 0, and
 * comoData and comoHora reuse comoMomento, so the number, text and date rules are shared.
 */
#include "server/firebird/Conversao.h"

#include <cmath>
#include <limits>

namespace vosk::fb::interno {

namespace {

// Merges the given lambdas into one callable that has all of their operator() overloads, so
// std::visit picks the best match for each alternative.
template<class... F> struct Visitante : F...
{
    using F::operator()...;
};

// 10^n for n in 0..18.
qint64 potencia10(int n)
{
    // Multiplies n times; an n above 18 would overflow qint64, and an n of zero or below gives 1.
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

std::optional<Decimal> reescalar(const Decimal &d, int escala)
{
    // Scales outside 0..18 are refused, for the target and for the source alike, because 10^19
    // exceeds qint64.
    if (escala < 0 || escala > 18 || d.escala < 0 || d.escala > 18)
        return std::nullopt;
    // Only raising the scale multiplies the units, so only then is overflow checked, before
    // multiplying: 5 at scale 0 raised to scale 2 becomes 500 units, and a value whose product
    // would pass the qint64 limits is refused. Lowering the scale is not checked here.
    if (escala > d.escala) {
        const qint64 fator = potencia10(escala - d.escala);
        if (d.unidades > std::numeric_limits<qint64>::max() / fator
            || d.unidades < std::numeric_limits<qint64>::min() / fator)
            return std::nullopt;
    }
    return d.comEscala(escala);
}

// The check compares the scaled magnitude, so 1e17 at scale 2 gives 1e19 and is refused; NaN and
// infinities are refused as well.
std::optional<Decimal> deReal(double v, int escala)
{
    // Beyond 9.2e18 units the value does not fit; fromDouble would give 0.
    if (!std::isfinite(v) || std::fabs(v) * double(potencia10(escala)) >= 9.2e18)
        return std::nullopt;
    return Decimal::fromDouble(v, escala);
}

std::optional<Decimal> deTexto(const QString &t, int escala)
{
    Decimal d;
    // Text is parsed directly at the target scale, and any failure of fromString becomes nullopt.
    if (!Decimal::fromString(t, escala, &d))
        return std::nullopt;
    return d;
}

} // namespace

std::optional<Decimal> comoDecimal(const packet::Value &v, int escala)
{
    return std::visit(Visitante {
                          [&](qint64 i) {
                              // An integer is a Decimal with no decimals, rescaled up to the
                              // target, so 7 at scale 2 becomes 700 units.
                              return reescalar(Decimal {i, 0}, escala);
                          },
                          [&](bool b) {
                              // A flag counts as 1 or 0.
                              return reescalar(Decimal {b ? 1 : 0, 0}, escala);
                          },
                          [&](double d) { return deReal(d, escala); },
                          [&](const Decimal &d) { return reescalar(d, escala); },
                          [&](const QString &t) { return deTexto(t, escala); },
                          [](const auto &) { return std::optional<Decimal>(); },
                      },
        v);
}

std::optional<qint64> comoInteiro(const packet::Value &v)
{
    // Going through comoDecimal at scale 0 gives whole numbers the same parsing and rounding as
    // NUMERIC values; at scale 0 the units are the integer itself.
    const std::optional<Decimal> d = comoDecimal(v, 0);
    if (!d)
        return std::nullopt;
    return d->unidades;
}

std::optional<double> comoReal(const packet::Value &v)
{
    return std::visit(Visitante {
                          [](qint64 i) { return std::optional<double>(double(i)); },
                          [](bool b) { return std::optional<double>(b ? 1.0 : 0.0); },
                          [](double d) { return std::optional<double>(d); },
                          [](const Decimal &d) { return std::optional<double>(d.toDouble()); },
                          [](const QString &t) {
                              // A comma is turned into a point on a copy of the text before
                              // parsing, so "3,5" reads as 3.5; text that still fails to parse
                              // gives nullopt.
                              bool ok = false;
                              const double d = QString(t)
                                                   .replace(QLatin1Char(','), QLatin1Char('.'))
                                                   .trimmed()
                                                   .toDouble(&ok);
                              return ok ? std::optional<double>(d) : std::nullopt;
                          },
                          [](const auto &) { return std::optional<double>(); },
                      },
        v);
}

std::optional<bool> comoLogico(const packet::Value &v)
{
    return std::visit(Visitante {
                          [](bool b) { return std::optional<bool>(b); },
                          [](qint64 i) { return std::optional<bool>(i != 0); },
                          [](const QString &t) {
                              // Only TRUE, FALSE, 1 and 0 are accepted, in any case and with
                              // surrounding spaces; "yes" gives nullopt.
                              const QString n = t.trimmed().toUpper();
                              if (n == QLatin1String("TRUE") || n == QLatin1String("1"))
                                  return std::optional<bool>(true);
                              if (n == QLatin1String("FALSE") || n == QLatin1String("0"))
                                  return std::optional<bool>(false);
                              return std::optional<bool>();
                          },
                          [](const auto &) { return std::optional<bool>(); },
                      },
        v);
}

std::optional<std::pair<QDate, QTime>> comoMomento(const packet::Value &v)
{
    using Momento = std::optional<std::pair<QDate, QTime>>;
    return std::visit(Visitante {
                          [](const QDateTime &m) {
                              // The date and time are taken as the QDateTime reads them, with no
                              // zone conversion.
                              return m.isValid() ? Momento({m.date(), m.time()}) : Momento();
                          },
                          [](const QDate &d) {
                              // A bare date is taken as that day at midnight.
                              return d.isValid() ? Momento({d, QTime(0, 0)}) : Momento();
                          },
                          [](const QString &t) {
                              // An ISO date-time with milliseconds is tried first; if that fails,
                              // the text is read as a bare ISO date at midnight.
                              QDateTime m = QDateTime::fromString(t.trimmed(), Qt::ISODateWithMs);
                              if (!m.isValid())
                                  m = QDateTime(
                                      QDate::fromString(t.trimmed(), Qt::ISODate), QTime(0, 0));
                              return m.isValid() ? Momento({m.date(), m.time()}) : Momento();
                          },
                          [](const auto &) { return Momento(); },
                      },
        v);
}

std::optional<QDate> comoData(const packet::Value &v)
{
    const auto m = comoMomento(v);
    if (!m)
        return std::nullopt;
    return m->first;
}

std::optional<QTime> comoHora(const packet::Value &v)
{
    // A QTime, or text that parses as a time alone, is taken directly because comoMomento would
    // reject it; anything else uses the time part of a date-time, so a bare date gives midnight.
    if (const QTime *h = std::get_if<QTime>(&v))
        return h->isValid() ? std::optional<QTime>(*h) : std::nullopt;
    if (const QString *t = std::get_if<QString>(&v)) {
        const QTime h = QTime::fromString(t->trimmed(), Qt::ISODateWithMs);
        return h.isValid() ? std::optional<QTime>(h) : std::nullopt;
    }
    const auto m = comoMomento(v);
    if (!m)
        return std::nullopt;
    return m->second;
}

std::optional<QString> comoTexto(const packet::Value &v)
{
    return std::visit(
        Visitante {
            [](const QString &t) { return std::optional<QString>(t); },
            [](qint64 i) { return std::optional<QString>(QString::number(i)); },
            [](bool b) {
                return std::optional<QString>(b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            },
            [](double d) { return std::optional<QString>(QString::number(d, 'g', 17)); },
            [](const Decimal &d) { return std::optional<QString>(d.toString()); },
            [](const QDate &d) { return std::optional<QString>(d.toString(Qt::ISODate)); },
            [](const QTime &h) {
                // Times always carry milliseconds, as in 09:05:00.000.
                return std::optional<QString>(h.toString(QStringLiteral("HH:mm:ss.zzz")));
            },
            [](const QDateTime &m) {
                // A date-time joins the ISO date and the time with a space rather than "T".
                return std::optional<QString>(m.date().toString(Qt::ISODate) + QLatin1Char(' ')
                    + m.time().toString(QStringLiteral("HH:mm:ss.zzz")));
            },
            [](const auto &) { return std::optional<QString>(); },
        },
        v);
}

} // namespace vosk::fb::interno
