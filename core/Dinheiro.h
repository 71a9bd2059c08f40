#pragma once

#include "core/Decimal.h"

#include <QString>

// Money and percentages: exact sums and quotients of fixed-point values, and the one text the
// windows and reports show money in. A computed double enters through Decimal::fromDouble
// (half away from zero, as Arredondar) and leaves through Decimal::toDouble.
namespace vosk {

// Exact sums at the larger of the two scales; they throw vosk::Erro where the result does not
// fit, never wrap. A default Decimal (0 at scale 0) starts a sum at any scale.
Decimal &operator+=(Decimal &a, const Decimal &b);
Decimal &operator-=(Decimal &a, const Decimal &b);
Decimal operator+(Decimal a, const Decimal &b);
Decimal operator-(Decimal a, const Decimal &b);

// n / d at `escala`, rounded half away from zero on the exact quotient (no double on the way);
// throws vosk::Erro when d is 0 or the quotient does not fit.
Decimal Quociente(const Decimal &n, const Decimal &d, int escala);

// Money as the windows and reports show it: "1.234,56", "-0,01"; formatarNumero's rounding.
QString formatarDinheiro(double valor);

} // namespace vosk
