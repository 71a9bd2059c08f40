/*
 * Reads, converts and compares packet::Value for fields. textoParaValor turns text typed in
 * Brazilian notation into a typed value, and converterPara turns any value into a field's type,
 * both throwing Erro with a message naming the field on input they refuse. compararValores orders
 * any two values: nulls first, then numbers of every kind together by value, then the other kinds.
 * Texts are ordered without accent or case first. The paraX helpers convert between kinds.
 */
#include "client/data/Valores.h"

#include "core/Erro.h"

#include <QLocale>

#include <cmath>
#include <cstring>

namespace vosk::data {

using packet::FieldType;
using packet::Value;

namespace {

// Latin-1 letters with accents map to their base letter; others stay.
QChar dobrar(QChar c)
{
    const ushort u = c.unicode();
    // Only code points 0xC0 to 0xFF are looked up, by their offset from 0xC0; an entry holding one
    // of the five marker characters tested below leaves the character as it was.
    if (u < 0xC0 || u > 0xFF)
        return c;
    static const char tabela[] = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    const char base = tabela[u - 0xC0];
    return (base == '*' || base == '/' || base == 'T' || base == 't' || base == 's') ? c
                                                                                     : QChar(base);
}

// A character as texts are compared: without its accent, in lower case (plain ASCII without
// Unicode's tables).
QChar comparavel(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII is lowered by adding 32 to A–Z, without Qt's Unicode tables; other characters are
    // folded and then lowered by QChar.
    if (u < 0x80)
        return QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
    return dobrar(c).toLower();
}

int sinal(qint64 d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

int compararDouble(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

int compararDecimais(const Decimal &a, const Decimal &b)
{
    // With one scale the units compare directly; otherwise both are rescaled to the larger scale.
    // 1.5 as {15, 1} and 1.50 as {150, 2} both become 150 at scale 2 and compare equal.
    if (a.escala == b.escala)
        return sinal(a.unidades < b.unidades ? -1 : (a.unidades > b.unidades ? 1 : 0));
    const int escala = std::max(a.escala, b.escala);
    Decimal x;
    Decimal y;
    // Rescaling can overflow only far beyond NUMERIC(18); fall back on doubles there.
    if (a.comEscala(escala, &x) && b.comEscala(escala, &y))
        return x.unidades < y.unidades ? -1 : (x.unidades > y.unidades ? 1 : 0);
    return compararDouble(a.toDouble(), b.toDouble());
}

int ordemDoTipo(const Value &v)
{
    if (packet::isNull(v))
        return 0;
    if (ehNumero(v))
        return 1;
    // Nulls rank first and every numeric kind shares one rank, so mixed numbers compare by value;
    // each other kind ranks by its place in the variant, offset past those two.
    return int(v.index()) + 10;
}

bool lerNumeroBrasileiro(QString texto, double *saida)
{
    texto = texto.trimmed();
    texto.remove(QLatin1Char(' '));
    // A comma marks the decimal separator, which makes dots thousands separators: "1.234,56" reads
    // as 1234.56. Without a comma, "1.5" reads as 1.5, and spaces are dropped, so "1 000" reads as
    // 1000.
    if (texto.contains(QLatin1Char(','))) {
        texto.remove(QLatin1Char('.'));
        texto.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double d = texto.toDouble(&ok);
    // A text that reads as infinity or NaN is refused, and saida is left untouched.
    if (ok && std::isfinite(d))
        *saida = d;
    return ok && std::isfinite(d);
}

QString normalizarDecimal(QString texto)
{
    texto = texto.trimmed();
    texto.remove(QLatin1Char(' '));
    // Unlike lerNumeroBrasileiro, this leaves the comma in place for Decimal::fromString.
    if (texto.contains(QLatin1Char(',')))
        texto.remove(QLatin1Char('.'));
    return texto;
}

QDate lerData(const QString &texto)
{
    const QString t = texto.trimmed();
    for (const char *formato : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "yyyy-MM-dd"}) {
        QDate d = QDate::fromString(t, QLatin1String(formato));
        if (d.isValid()) {
            // With two-digit years Qt reads a year in the 1900s, and those before 1950 move a
            // century on: "01/02/30" gives 2030, while "01/02/75" stays 1975.
            if (QLatin1String(formato) == QLatin1String("dd/MM/yy") && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

QDateTime lerDataHora(const QString &texto)
{
    const QString t = texto.trimmed();
    for (const char *formato :
        {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm:ss"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(formato));
        if (d.isValid())
            return d;
    }
    // A text with a date alone reads as that date at midnight.
    const QDate d = lerData(t);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

[[noreturn]] void invalido(const QString &campo, const QString &texto)
{
    throw Erro(QStringLiteral("'%1' não é um valor válido para o campo '%2'.").arg(texto, campo));
}

} // namespace

int compararTextos(const QString &a, const QString &b, bool semCaixa)
{
    const qsizetype n = std::min(a.size(), b.size());
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    // The common beginning (texts sorted together often share a long one) passed four
    // characters at a time.
    qsizetype i = 0;
    // Each memcpy reads four QChars as one 64-bit word; a word that differs stops this pass, and
    // the loop below finds the character within it.
    for (; i + 4 <= n; i += 4) {
        quint64 x, y;
        std::memcpy(&x, pa + i, sizeof x);
        std::memcpy(&y, pb + i, sizeof y);
        if (x != y)
            break;
    }
    for (; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        // Characters that differ raw may still be equal once folded, as 'C' and 'c'; only a folded
        // difference decides the order here.
        const QChar lx = comparavel(pa[i]);
        const QChar ly = comparavel(pb[i]);
        if (lx != ly)
            return lx < ly ? -1 : 1;
    }
    // Texts that are equal when folded put the shorter one first.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // Same folded text and same length: with semCaixa, only a case-insensitive match is equal;
    // otherwise code units break the tie, so "Casa" comes before "casa".
    if (semCaixa)
        return a.compare(b, Qt::CaseInsensitive) == 0 ? 0 : (a.toLower() < b.toLower() ? -1 : 1);
    return a == b ? 0 : (a < b ? -1 : 1);
}

bool comecaCom(const QString &texto, const QString &prefixo, bool semCaixa)
{
    if (prefixo.size() > texto.size())
        return false;
    // Zero only when the text's first prefix.size() characters match the prefix exactly, or
    // ignoring case with semCaixa; a difference of accent alone never matches.
    return compararTextos(texto.left(prefixo.size()), prefixo, semCaixa) == 0;
}

bool ehNumero(const Value &v)
{
    return std::holds_alternative<qint64>(v) || std::holds_alternative<double>(v)
        || std::holds_alternative<Decimal>(v);
}

double decimalParaDouble(const Decimal &d)
{
    // Units and a power of ten both exact in a double: their quotient, rounded once, is the
    // double nearest the decimal, the one its text reads as (Decimal::toDouble), without
    // writing and reading the text.
    static constexpr double potencias[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
        1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // 2^53: up to it, every integer is exact in a double.
    constexpr qint64 exato = qint64(1) << 53;
    // {12345, 2} gives 12345 / 1e2 = 123.45.
    if (d.escala >= 0 && d.escala <= 22 && d.unidades >= -exato && d.unidades <= exato)
        return double(d.unidades) / potencias[d.escala];
    return d.toDouble();
}

double paraDouble(const Value &v)
{
    if (const auto *i = std::get_if<qint64>(&v))
        return double(*i);
    if (const auto *d = std::get_if<double>(&v))
        return *d;
    if (const auto *c = std::get_if<Decimal>(&v))
        return decimalParaDouble(*c);
    if (const auto *b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    if (const auto *s = std::get_if<QString>(&v)) {
        double d = 0;
        // Text that does not read as a number counts as 0.
        return lerNumeroBrasileiro(*s, &d) ? d : 0;
    }
    return 0;
}

qint64 paraInteiro(const Value &v)
{
    if (const auto *i = std::get_if<qint64>(&v))
        return *i;
    if (const auto *c = std::get_if<Decimal>(&v))
        return c->comEscala(0).unidades;
    // A whole number half away from zero, as Arredondar(x, 0); past 64 bits refused, never
    // wrapped.
    return Decimal::fromDouble(paraDouble(v), 0).unidades;
}

Decimal paraDecimal(const Value &v, int escala)
{
    if (const auto *c = std::get_if<Decimal>(&v))
        return c->comEscala(escala);
    if (const auto *i = std::get_if<qint64>(&v))
        return Decimal {*i, 0}.comEscala(escala);
    return Decimal::fromDouble(paraDouble(v), escala);
}

bool paraDecimal(const Value &v, int escala, Decimal *resultado)
{
    if (const auto *c = std::get_if<Decimal>(&v))
        return c->comEscala(escala, resultado);
    if (const auto *i = std::get_if<qint64>(&v))
        return Decimal {*i, 0}.comEscala(escala, resultado);
    return Decimal::fromDouble(paraDouble(v), escala, resultado);
}

bool paraLogico(const Value &v)
{
    if (const auto *b = std::get_if<bool>(&v))
        return *b;
    if (const auto *s = std::get_if<QString>(&v)) {
        // Only these five spellings are true, so "N", "NAO" and empty text are false.
        const QString t = s->trimmed().toUpper();
        return t == QLatin1String("S") || t == QLatin1String("T") || t == QLatin1String("TRUE")
            || t == QLatin1String("SIM") || t == QLatin1String("1");
    }
    // Numbers are true when nonzero; dates, times, bytes and null are false.
    return ehNumero(v) && paraDouble(v) != 0;
}

QDateTime paraDataHora(const Value &v)
{
    if (const auto *d = std::get_if<QDateTime>(&v))
        return *d;
    if (const auto *d = std::get_if<QDate>(&v))
        return QDateTime(*d, QTime(0, 0));
    // A time alone is given 1899-12-30 as its date.
    if (const auto *t = std::get_if<QTime>(&v))
        return QDateTime(QDate(1899, 12, 30), *t);
    if (const auto *s = std::get_if<QString>(&v))
        return lerDataHora(*s);
    return {};
}

int compararValores(const Value &a, const Value &b, bool semCaixa)
{
    // The common cases first: two values of one kind.
    if (a.index() == b.index()) {
        // Fast path for a pair of one kind; decimals of different scales go on to compararDecimais
        // below.
        if (const auto *x = std::get_if<QString>(&a))
            return compararTextos(*x, std::get<QString>(b), semCaixa);
        if (const auto *x = std::get_if<qint64>(&a)) {
            const qint64 y = std::get<qint64>(b);
            return *x < y ? -1 : (*x > y ? 1 : 0);
        }
        if (const auto *x = std::get_if<Decimal>(&a);
            x && x->escala == std::get<Decimal>(b).escala) {
            const qint64 y = std::get<Decimal>(b).unidades;
            return x->unidades < y ? -1 : (x->unidades > y ? 1 : 0);
        }
    }
    const int ta = ordemDoTipo(a);
    const int tb = ordemDoTipo(b);
    if (ta != tb)
        return ta < tb ? -1 : 1;
    if (ta == 0)
        return 0;
    if (ta == 1) {
        if (std::holds_alternative<qint64>(a) && std::holds_alternative<qint64>(b)) {
            const qint64 x = std::get<qint64>(a), y = std::get<qint64>(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // If either is a double, both are compared as doubles. Otherwise a qint64 is taken at
        // scale 0: 2 against {150, 2} rescales to 200 against 150 and gives 1.
        if (std::holds_alternative<double>(a) || std::holds_alternative<double>(b))
            return compararDouble(paraDouble(a), paraDouble(b));
        return compararDecimais(
            paraDecimal(a, std::holds_alternative<Decimal>(a) ? std::get<Decimal>(a).escala : 0),
            paraDecimal(b, std::holds_alternative<Decimal>(b) ? std::get<Decimal>(b).escala : 0));
    }
    if (const auto *s = std::get_if<QString>(&a))
        return compararTextos(*s, std::get<QString>(b), semCaixa);
    if (const auto *d = std::get_if<QDate>(&a)) {
        const QDate &e = std::get<QDate>(b);
        return *d < e ? -1 : (e < *d ? 1 : 0);
    }
    if (const auto *d = std::get_if<QTime>(&a)) {
        const QTime &e = std::get<QTime>(b);
        return *d < e ? -1 : (e < *d ? 1 : 0);
    }
    if (const auto *d = std::get_if<QDateTime>(&a)) {
        const QDateTime &e = std::get<QDateTime>(b);
        // Ordered by the pair of date and time each value holds.
        const auto x = std::pair(d->date(), d->time());
        const auto y = std::pair(e.date(), e.time());
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (const auto *x = std::get_if<bool>(&a))
        return int(*x) - int(std::get<bool>(b));
    if (const auto *x = std::get_if<QByteArray>(&a))
        return x->compare(std::get<QByteArray>(b));
    return 0;
}

Value converterPara(FieldType tipo, int escala, const Value &valor, const QString &campo)
{
    if (packet::isNull(valor))
        return {};
    // Text for a non-text field is read as typed input, by the same rules as textoParaValor.
    if (const auto *s = std::get_if<QString>(&valor);
        s && tipo != FieldType::String && tipo != FieldType::Memo)
        return textoParaValor(tipo, escala, *s, campo);
    switch (tipo) {
    case FieldType::String:
    case FieldType::Memo:
        if (std::holds_alternative<QString>(valor))
            return valor;
        return packet::toText(valor);
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
        // Integer fields accept only numbers and bools; other kinds throw with the value's text.
        if (!ehNumero(valor) && !std::holds_alternative<bool>(valor))
            invalido(campo, packet::toText(valor));
        return paraInteiro(valor);
    case FieldType::Float:
        if (!ehNumero(valor) && !std::holds_alternative<bool>(valor))
            invalido(campo, packet::toText(valor));
        return paraDouble(valor);
    case FieldType::Numeric: {
        if (!ehNumero(valor))
            invalido(campo, packet::toText(valor));
        Decimal d;
        // A value the scale cannot hold throws the message that it does not fit, quoting the value
        // as a double.
        if (!paraDecimal(valor, escala, &d))
            throw Erro(MensagemNaoCabe(paraDouble(valor), campo));
        return d;
    }
    case FieldType::Boolean:
        return paraLogico(valor);
    case FieldType::Date: {
        const QDateTime d = paraDataHora(valor);
        if (!d.isValid())
            invalido(campo, packet::toText(valor));
        return d.date();
    }
    case FieldType::Time: {
        // A QTime is kept as it is; other kinds go through paraDataHora, so a date alone yields
        // midnight.
        if (std::holds_alternative<QTime>(valor))
            return valor;
        const QDateTime d = paraDataHora(valor);
        if (!d.isValid())
            invalido(campo, packet::toText(valor));
        return d.time();
    }
    case FieldType::DateTime: {
        const QDateTime d = paraDataHora(valor);
        if (!d.isValid())
            invalido(campo, packet::toText(valor));
        return d;
    }
    case FieldType::Blob:
        if (const auto *b = std::get_if<QByteArray>(&valor))
            return *b;
        // Any value that is not already bytes is stored as the UTF-8 of its text.
        return packet::toText(valor).toUtf8();
    case FieldType::Dataset:
        return valor;
    }
    return valor;
}

Value textoParaValor(FieldType tipo, int escala, const QString &texto, const QString &campo)
{
    if (tipo == FieldType::String || tipo == FieldType::Memo)
        return texto;
    // Blank text for a non-text field is null, not an error.
    if (texto.trimmed().isEmpty())
        return {};
    switch (tipo) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: {
        double d = 0;
        // "1.234,00" reads as 1234 and is accepted; "12,5" reads as 12.5, is not whole and is
        // refused.
        if (!lerNumeroBrasileiro(texto, &d) || d != std::floor(d))
            invalido(campo, texto);
        // 2^63: past it no 64-bit integer holds the number, which must never wrap.
        if (std::fabs(d) >= 9223372036854775808.0)
            throw Erro(MensagemNaoCabe(d, campo));
        // Exact: d is whole and below 2^63 in magnitude.
        return qint64(d);
    }
    case FieldType::Float: {
        double d = 0;
        if (!lerNumeroBrasileiro(texto, &d))
            invalido(campo, texto);
        return d;
    }
    case FieldType::Numeric: {
        // Decimal::fromString gets the text with spaces and thousands dots removed; only when it
        // fails is the text read again as a plain number, to tell too large from invalid.
        const QString t = normalizarDecimal(texto);
        Decimal exato;
        // Decimals beyond the scale round half away from zero.
        if (Decimal::fromString(t, escala, &exato))
            return exato;
        // A number all the same, past what the column holds: said so, never called invalid.
        if (double d = 0; lerNumeroBrasileiro(texto, &d))
            throw Erro(MensagemNaoCabe(d, campo));
        invalido(campo, texto);
    }
    case FieldType::Boolean:
        return paraLogico(texto);
    case FieldType::Date: {
        const QDate d = lerData(texto);
        if (!d.isValid())
            invalido(campo, texto);
        return d;
    }
    case FieldType::Time: {
        // Formats are tried in order and the first valid one wins.
        for (const char *formato : {"hh:mm:ss", "hh:mm", "h:mm"}) {
            const QTime t = QTime::fromString(texto.trimmed(), QLatin1String(formato));
            if (t.isValid())
                return t;
        }
        invalido(campo, texto);
    }
    case FieldType::DateTime: {
        const QDateTime d = lerDataHora(texto);
        if (!d.isValid())
            invalido(campo, texto);
        return d;
    }
    case FieldType::Blob:
        return texto.toUtf8();
    default:
        break;
    }
    // Any kind not handled above, Dataset among them, refuses every text.
    invalido(campo, texto);
}

} // namespace vosk::data
