#include "client/pricebase/calc/Arredondamento.h"

#include "core/Numeros.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace vosk::pricebase {

namespace {

enum class Lado { Abaixo, Metade, Acima, Incerto };

// Powers of ten from 1e-15 to 1e13, as the compiler rounds the literals: the grid steps and
// the decade bounds of the values LadoDaMetade judges.
constexpr int MenorPotencia = -15;
constexpr double Potencias[]
    = {1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2,
        1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13};

double Potencia(int expoente)
{
    return Potencias[expoente - MenorPotencia];
}

// The step of the 15-digit grid around `a` (0.1 <= a < 1e13): 1e-14 of its decade.
double PassoDaGrade(double a)
{
    int expoente = -1;
    while (Potencia(expoente + 1) <= a)
        ++expoente;
    return Potencia(expoente - 14);
}

// The whole part of `a`, for 0 <= a < 1e13: there truncating to an integer is the floor, and
// exact, and far cheaper than std::floor on the baseline instruction set.
double Piso(double a)
{
    return static_cast<double>(static_cast<qint64>(a));
}

// Which side of one half the fraction of `a` (not negative) falls on once `a` is written as
// 15-digit text, as Arredondar does, without writing the text. One half is a point of the
// 15-digit grid (a < 1e13), so the text moves `a` onto it only from within half a grid step,
// and never across it from farther away. Very large values and the edge of half a step are
// left to the text.
Lado LadoDaMetade(double a)
{
    if (!(a < 1e13))
        return Lado::Incerto;
    const double inteiro = Piso(a);
    const double d = a - (inteiro + 0.5); // exact: both terms are close
    if (std::fabs(d) > std::max(a, 1.0) * 1e-13)
        return d > 0 ? Lado::Acima : Lado::Abaixo;
    // Here a is within 1e-13 of a half, so well above 0.1, the foot of the table.
    if (!(a >= 0.1))
        return Lado::Incerto;
    const double passo = PassoDaGrade(a);
    if (std::fabs(d) < 0.49 * passo)
        return Lado::Metade;
    if (std::fabs(d) > 0.51 * passo)
        return d > 0 ? Lado::Acima : Lado::Abaixo;
    return Lado::Incerto;
}

double Escala(int decimais)
{
    return decimais == 2 ? 100.0 : decimais == 4 ? 10000.0 : std::pow(10.0, decimais);
}

// The whole number Arredondar takes valor x 10^decimais to, when the short test can tell it
// (then below 1e13); false where the text must decide.
bool InteiroMetadeParaLonge(double valor, int decimais, double &inteiro)
{
    const double y = valor * Escala(decimais);
    const double a = std::fabs(y);
    const Lado lado = LadoDaMetade(a);
    if (lado == Lado::Incerto || !std::isfinite(y))
        return false;
    inteiro = std::copysign(Piso(a) + (lado == Lado::Abaixo ? 0.0 : 1.0), y);
    return true;
}

// Arredondar, with the text written only where the short test cannot tell.
double MetadeParaLonge(double valor, int decimais)
{
    double inteiro;
    if (!InteiroMetadeParaLonge(valor, decimais, inteiro))
        return Arredondar(valor, decimais);
    return inteiro / Escala(decimais);
}

} // namespace

namespace detalhe {

double R2Pelo15Digitos(double valor)
{
    return MetadeParaLonge(valor, 2);
}

double R2Pelo15Digitos(double valor, Decimal &exato, const char *campo)
{
    double inteiro;
    if (!InteiroMetadeParaLonge(valor, EscalaDinheiro, inteiro)) {
        const double arredondado = Arredondar(valor, EscalaDinheiro);
        exato = DinheiroExato(arredondado, campo);
        return arredondado;
    }
    exato = {static_cast<qint64>(inteiro), EscalaDinheiro}; // exact: below 1e13
    return inteiro / 100.0;
}

double R4Pelo15Digitos(double valor)
{
    return MetadeParaLonge(valor, 4);
}

} // namespace detalhe

double MoedaQuatroCasas(double valor)
{
    if (!std::isfinite(valor))
        return 0.0;
    const double y = valor * 10000.0;
    const double a = std::fabs(y);
    switch (LadoDaMetade(a)) {
    case Lado::Abaixo:
        return std::copysign(Piso(a), y) / 10000.0;
    case Lado::Acima:
        return std::copysign(Piso(a) + 1.0, y) / 10000.0;
    case Lado::Metade: {
        const double inteiro = Piso(a);
        const bool par = std::fmod(inteiro, 2.0) == 0.0;
        return std::copysign(par ? inteiro : inteiro + 1.0, y) / 10000.0;
    }
    case Lado::Incerto:
        break;
    }
    // rint rounds in the default mode, to nearest with ties to even.
    return std::rint(QString::number(y, 'g', 15).toDouble()) / 10000.0;
}

} // namespace vosk::pricebase
