#include "core/Decimal.h"

#include "core/DigitosNumeric.h"
#include "core/Erro.h"
#include "core/Formatos.h"
#include "core/Numeros.h"

#include <QDebug>

#include <cmath>
#include <limits>

namespace vosk {

namespace {

qint64 potencia10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// fromDouble without text. Arredondar (core/Numeros) multiplies by 10^scale, writes the product
// with 15 significant digits and reads it back (to drop the product's binary noise), then
// rounds half away from zero; fromDouble wrote that result with the scale's decimals and read
// the digits. Below LimiteDireto every step is done here exactly on the double's binary
// digits, so the units are the very ones the text gives.
constexpr int MaiorEscalaDireta = 18;
constexpr double LimiteDireto = 1e15; // the 15 digits then hold the whole part and more

// 10^0 .. 10^18: every one exact in a double and in an unsigned 64-bit integer.
constexpr quint64 Potencias10[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL,
    10000000ULL, 100000000ULL, 1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL,
    10000000000000ULL, 100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL,
    100000000000000000ULL, 1000000000000000000ULL};

// a in [0.25, 1e15) written with 15 significant digits and read back: the digits are the
// exact value of a times 10^k (k puts the 15th digit in the units) rounded to a whole number,
// computed in 128 bits from a's 53-bit significand; the decimal read back is that number over
// 10^k, which one correctly rounded division gives. How a tie at the 15th digit is broken does
// not matter: to change the units below, the value would have to lie exactly half a 15th-digit
// step from a half unit, a number that is not a binary fraction, so no double holds it.
double quinzeDigitos(double a)
{
    int e = -1; // a in [10^e, 10^(e+1))
    while (e < 14 && a >= double(Potencias10[e + 1]))
        ++e;
    const int k = 14 - e; // 0 .. 15
    int expoente = 0;
    const double fracao = std::frexp(a, &expoente); // a = fracao * 2^expoente, fracao in [0.5, 1)
    const quint64 significando = quint64(std::ldexp(fracao, 53));
    const int deslocamento = 53 - expoente; // a = significando / 2^deslocamento, here > 0
    const unsigned __int128 produto = (unsigned __int128)significando * Potencias10[k];
    unsigned __int128 digitos = produto >> deslocamento;
    const unsigned __int128 resto = produto - (digitos << deslocamento);
    if (resto >= ((unsigned __int128)1 << (deslocamento - 1)))
        ++digitos;
    return double(quint64(digitos)) / double(Potencias10[k]);
}

// The product (the value times 10^scale, |produto| < LimiteDireto) rounded as Arredondar
// rounds it, as whole units.
qint64 unidadesArredondadas(double produto)
{
    const double a = std::fabs(produto);
    if (a < 0.25) // 15 digits cannot bring it to a half
        return 0;
    const double x = quinzeDigitos(a);
    double inteiro = std::trunc(x);
    if (x - inteiro >= 0.5)
        inteiro += 1.0;
    const qint64 unidades = qint64(inteiro);
    return produto < 0 ? -unidades : unidades;
}

QString NaoCabe(const QString &valor, int escala)
{
    return QStringLiteral("O valor %1 passa do maior número que o sistema guarda com %2 casas "
                          "decimais.")
        .arg(valor, QString::number(escala));
}

} // namespace

double Decimal::toDouble() const
{
    // The double nearest the value, as its text would read: below 2^53 the units and the power
    // of ten are exact doubles, and one division rounds their exact quotient correctly.
    constexpr qint64 Exato = qint64(1) << 53;
    if (escala >= 0 && escala <= MaiorEscalaDireta && unidades > -Exato && unidades < Exato)
        return double(unidades) / double(Potencias10[escala]);
    return toString().toDouble();
}

QString Decimal::toString() const
{
    const bool negativo = unidades < 0;
    const quint64 absoluto = negativo ? quint64(0) - quint64(unidades) : quint64(unidades);
    QString digitos = QString::number(absoluto);
    if (escala > 0) {
        if (digitos.size() <= escala)
            digitos = QString(escala - digitos.size() + 1, QLatin1Char('0')) + digitos;
        digitos.insert(digitos.size() - escala, QLatin1Char('.'));
    }
    return negativo ? QLatin1Char('-') + digitos : digitos;
}

bool Decimal::fromString(const QString &texto, int escala, Decimal *resultado)
{
    QString t = texto.trimmed();
    if (t.isEmpty() || escala < 0 || escala > 18)
        return false;
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativo = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const int ponto = t.indexOf(QLatin1Char('.'));
    QString inteira = ponto < 0 ? t : t.left(ponto);
    QString fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
    if (inteira.isEmpty() && fracao.isEmpty())
        return false;
    for (const QChar c : inteira + fracao) {
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    }
    // Digits beyond the scale round the last kept digit half away from zero.
    bool arredondaParaCima = false;
    if (fracao.size() > escala) {
        arredondaParaCima = fracao.at(escala) >= QLatin1Char('5');
        fracao.truncate(escala);
    }
    fracao = fracao.leftJustified(escala, QLatin1Char('0'));
    const QString todos = (inteira + fracao).isEmpty() ? QStringLiteral("0") : inteira + fracao;
    bool ok = false;
    quint64 valor = todos.toULongLong(&ok);
    if (!ok)
        return false;
    if (arredondaParaCima)
        ++valor;
    // The negative side holds one more unit than the positive one.
    const quint64 maximo = quint64(std::numeric_limits<qint64>::max()) + (negativo ? 1 : 0);
    if (valor > maximo)
        return false;
    resultado->unidades = negativo ? qint64(quint64(0) - valor) : qint64(valor);
    resultado->escala = escala;
    return true;
}

bool Decimal::fromDouble(double valor, int escala, Decimal *resultado)
{
    Decimal d;
    d.escala = escala;
    if (std::isnan(valor)) {
        *resultado = d;
        return true;
    }
    if (std::isinf(valor))
        return false;
    if (escala >= 0 && escala <= MaiorEscalaDireta) {
        const double produto = valor * double(Potencias10[escala]);
        if (std::fabs(produto) < LimiteDireto) {
            d.unidades = unidadesArredondadas(produto);
            *resultado = d;
            return true;
        }
    }
    const double arredondado = Arredondar(valor, escala);
    if (!Decimal::fromString(QString::number(arredondado, 'f', escala), escala, &d))
        return false;
    *resultado = d;
    return true;
}

Decimal Decimal::fromDouble(double valor, int escala)
{
    Decimal d;
    if (!fromDouble(valor, escala, &d))
        throw Erro(NaoCabe(QString::number(valor, 'g', 17), escala));
    return d;
}

bool Decimal::comEscala(int novaEscala, Decimal *resultado) const
{
    Decimal d;
    d.escala = novaEscala;
    if (novaEscala >= escala) {
        const int passos = novaEscala - escala;
        if (unidades != 0
            && (passos > 18 || __builtin_mul_overflow(unidades, potencia10(passos), &d.unidades)))
            return false;
        *resultado = d;
        return true;
    }
    const qint64 divisor = potencia10(escala - novaEscala);
    qint64 q = unidades / divisor;
    const qint64 r = unidades % divisor;
    if (r * 2 >= divisor)
        ++q;
    else if (r * 2 <= -divisor)
        --q;
    d.unidades = q;
    *resultado = d;
    return true;
}

Decimal Decimal::comEscala(int novaEscala) const
{
    Decimal d;
    if (!comEscala(novaEscala, &d))
        throw Erro(NaoCabe(toString(), novaEscala));
    return d;
}

QString MensagemNaoCabe(double valor, const QString &campo)
{
    return QStringLiteral("O valor %1 passa do maior que o campo '%2' guarda; nada foi gravado.")
        .arg(formatarNumero(valor, QStringLiteral("#,##0.####")), campo);
}

bool CabeNosDigitosNumeric(const Decimal &valor)
{
    constexpr qint64 maior = qint64(Potencias10[DigitosNumeric] - 1);
    return valor.unidades >= -maior && valor.unidades <= maior;
}

QDebug operator<<(QDebug debug, const Decimal &valor)
{
    QDebugStateSaver guarda(debug);
    debug.nospace() << "Decimal(" << valor.toString() << ", scale " << valor.escala << ')';
    return debug;
}

} // namespace vosk
