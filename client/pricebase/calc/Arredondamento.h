#pragma once

#include "client/pricebase/calc/DinheiroExato.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

// The rounding steps of the pricing code, each named by its scale and mode.
namespace vosk::pricebase {

namespace detalhe {

// The whole number nearest to y, halves away from zero, when the fraction of y is clearly off
// one half: Arredondar judges the half on the 15-digit text of y, which moves y onto one half
// only from within 1e-13 of it. False, with nothing written, where the text must decide.
// Inline, as the pricing rounds every figure it sums and the text is seldom needed.
inline bool InteiroLongeDaMetade(double y, double &inteiro)
{
    const double a = std::fabs(y);
    if (!(a < 1e13))
        return false;
    // Truncation is the floor here, and exact.
    const double piso = static_cast<double>(static_cast<qint64>(a));
    const double d = a - (piso + 0.5); // exact: both terms are close
    if (!(std::fabs(d) > std::max(a, 1.0) * 1e-13))
        return false;
    inteiro = std::copysign(d > 0 ? piso + 1.0 : piso, y);
    return true;
}

// The same where y lies exactly on one half, which its 15-digit text leaves there (one half
// is a point of that grid): away from zero, as Arredondar rounds it. Prices times quantities
// often land there, so the text is spared for them too.
inline bool InteiroSemTexto(double y, double &inteiro)
{
    if (InteiroLongeDaMetade(y, inteiro))
        return true;
    const double a = std::fabs(y);
    if (!(a < 1e13))
        return false;
    const double piso = static_cast<double>(static_cast<qint64>(a));
    if (a - (piso + 0.5) != 0)
        return false;
    inteiro = std::copysign(piso + 1.0, y);
    return true;
}

double R2Pelo15Digitos(double valor);
double R2Pelo15Digitos(double valor, Decimal &exato, const char *campo);
double R4Pelo15Digitos(double valor);

} // namespace detalhe

// Money to 2 decimals, half away from zero (Arredondar).
inline double R2(double valor)
{
    double inteiro;
    return detalhe::InteiroSemTexto(valor * 100.0, inteiro) ? inteiro / 100.0
                                                            : detalhe::R2Pelo15Digitos(valor);
}
// The same, with the result as its exact Decimal too (what DinheiroExato would read back from
// it); ValorForaDaColuna naming `campo` where the money column cannot hold it.
inline double R2(double valor, Decimal &exato, const char *campo)
{
    double inteiro;
    if (detalhe::InteiroSemTexto(valor * 100.0, inteiro)) {
        exato = {static_cast<qint64>(inteiro), EscalaDinheiro}; // exact: below 1e13
        return inteiro / 100.0;
    }
    return detalhe::R2Pelo15Digitos(valor, exato, campo);
}
// Quantities to 4 decimals, half away from zero (Arredondar); also the scale of the
// 4-decimal quantity columns a value is stored in.
inline double R4(double valor)
{
    double inteiro;
    return detalhe::InteiroLongeDaMetade(valor * 10000.0, inteiro)
        ? inteiro / 10000.0
        : detalhe::R4Pelo15Digitos(valor);
}
// The 4-decimal money precision that a quotient takes before it is rounded to cents:
// ties go to the even digit, judged on the 15-digit text of the value.
double MoedaQuatroCasas(double valor);

} // namespace vosk::pricebase
