#pragma once

#include "core/Formatos.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace vosk::reports {

// A value's text through a display format in the Brazilian form ("##,##0.00" prints
// 1.234,50; "dd/mm/yyyy"; "mmmm/yyyy"). Without a format: numbers with ',' and their own
// decimals, dates "dd/mm/yyyy", date-times "dd/mm/yyyy hh:nn:ss". Null prints empty.
QString formatValue(const QVariant &value, const QString &format);
// The same with the format's number mask already read (`mask` is `format` read as one).
QString formatValue(const QVariant &value, const QString &format, const MascaraNumero &mask);

// True for a number equal to zero (blank-when-zero items).
bool isZero(const QVariant &value);

// True for the integer kinds.
bool isInteger(const QVariant &value);

// The value as a double (0 for null and non-numbers).
double toDouble(const QVariant &value);

// The value as an exact decimal: a decimal as it is, an integer at scale 0, a double as
// formatarNumero shows it (its 15 significant digits); nothing for null and non-numbers.
std::optional<Decimal> toDecimal(const QVariant &value);

} // namespace vosk::reports
