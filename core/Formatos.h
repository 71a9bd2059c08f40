#pragma once

#include "core/Decimal.h"

#include <QDateTime>
#include <QString>

namespace vosk {

// Display texts of numbers and dates in the Brazilian form: "1.234,50", "31/12/2024".

// A number through a mask of the display-format kind: '0' a digit always written, '#' a digit
// written when significant, '.' the decimal point, ',' anywhere in the integer part turns on
// thousands grouping, text in quotes copied; up to three sections "positive;negative;zero".
// Writes ',' as the decimal separator and '.' between thousands.
QString formatarNumero(double valor, const QString &mascara);
QString formatarDecimal(const Decimal &valor, const QString &mascara);

// A date or time through a mask of the display-format kind ("dd/mm/yyyy", "mmmm/yyyy",
// "hh:nn"): 'm' after 'h' is the minute, 'n' always the minute; month names in Portuguese.
QString formatarDataHora(const QDateTime &valor, const QString &mascara);

} // namespace vosk
