#pragma once

#include <QtGlobal>

// The rounding steps of the pricing code, each named by its scale and mode.
namespace vosk::pricebase {

// Money to 2 decimals, half away from zero (Arredondar).
double R2(double valor);
// Quantities to 4 decimals, half away from zero (Arredondar); also the scale of the
// 4-decimal quantity columns a value is stored in.
double R4(double valor);
// The 4-decimal money precision that a quotient takes before it is rounded to cents:
// ties go to the even digit, judged on the 15-digit text of the value.
double MoedaQuatroCasas(double valor);

// Whole cents of a value already at 2 decimals, so sums and comparisons are exact.
qint64 Centavos(double valor);
double DeCentavos(qint64 centavos);

} // namespace vosk::pricebase
