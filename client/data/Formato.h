#pragma once

#include "core/Formatos.h"
#include "packet/Packet.h"

namespace vosk::data {

// Display and edit texts of field values, in the Brazilian form (core/Formatos.h has the masks).
using vosk::formatarDataHora;
using vosk::formatarDecimal;
using vosk::formatarNumero;

// The plain text of a value: numbers with ',' and every decimal of their scale, dates
// "dd/MM/yyyy", date-times "dd/MM/yyyy hh:mm:ss", booleans "True"/"False" as the field shows
// them, null as "".
QString textoSimples(const packet::Value &valor);

// The value through the mask (numbers and dates); textoSimples when the mask is empty.
QString formatarValor(const packet::Value &valor, const QString &mascara);

} // namespace vosk::data
