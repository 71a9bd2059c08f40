#pragma once

#include <QVariant>

namespace vosk {

// Rounds half away from zero to `decimais` places. The value times 10^N goes through its
// 15-significant-digit decimal text first, so binary noise (2.675 * 100 = 267.4999...) does
// not decide the half. Integers of every width and exact decimals (vosk::Decimal) are numbers;
// only null, empty and non-numeric values give 0.
double Arredondar(const QVariant &valor, int decimais);
double Arredondar(double valor, int decimais);

// The value as a double: 0 for null, empty, text, date, boolean; every numeric kind converted.
double ValorNumerico(const QVariant &valor);

// The default when the value is null, invalid or an empty string; otherwise the value.
QVariant SeNulo(const QVariant &valor, const QVariant &padrao);

} // namespace vosk
