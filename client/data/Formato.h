#pragma once

#include "packet/Packet.h"

namespace vosk::data {

// Display and edit texts of field values, in the Brazilian form: "1.234,50", "31/12/2024".

// A number through a mask of the display-format kind: '0' a digit always written, '#' a digit
// written when significant, '.' the decimal point, ',' anywhere in the integer part turns on
// thousands grouping, text in quotes copied; up to three sections "positive;negative;zero".
// Writes ',' as the decimal separator and '.' between thousands.
QString formatarNumero(double valor, const QString &mascara);
QString formatarDecimal(const Decimal &valor, const QString &mascara);

// A date or time through a mask of the display-format kind ("dd/mm/yyyy", "mmmm/yyyy",
// "hh:nn"): 'm' after 'h' is the minute, 'n' always the minute; month names in Portuguese.
QString formatarDataHora(const QDateTime &valor, const QString &mascara);

// The plain text of a value: numbers with ',' and every decimal of their scale, dates
// "dd/MM/yyyy", date-times "dd/MM/yyyy hh:mm:ss", booleans "True"/"False" as the field shows
// them, null as "".
QString textoSimples(const packet::Value &valor);

// The value through the mask (numbers and dates); textoSimples when the mask is empty.
QString formatarValor(const packet::Value &valor, const QString &mascara);

} // namespace vosk::data
