#pragma once

#include "core/Decimal.h"

namespace vosk {

// The digits a NUMERIC column of the database holds, decimals included: every one of the schema
// is NUMERIC(18,2) or NUMERIC(18,4), 18 being the most the database declares. The column's
// 64-bit storage would hold 19, and the engine checks no more than that storage. The file
// readers and the server hold every NUMERIC value to it.
inline constexpr int DigitosNumeric = 18;

// Whether the fixed-point value has at most DigitosNumeric digits, decimals included.
bool CabeNosDigitosNumeric(const Decimal &valor);

} // namespace vosk
