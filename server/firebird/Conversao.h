#pragma once

// Internal: a packet value taken as the kind a parameter needs. Each gives nothing when the
// value cannot be read as that kind (or does not fit), so the caller names the parameter.

#include "packet/Packet.h"

#include <optional>

namespace vosk::fb::interno {

// Whole numbers; fractions round half away from zero.
std::optional<qint64> comoInteiro(const packet::Value &v);
// Exact at the scale; more decimals round half away from zero (the rule for NUMERIC columns).
std::optional<Decimal> comoDecimal(const packet::Value &v, int escala);
std::optional<double> comoReal(const packet::Value &v);
std::optional<bool> comoLogico(const packet::Value &v);
std::optional<QDate> comoData(const packet::Value &v);
std::optional<QTime> comoHora(const packet::Value &v);
// Date and time as the wall clock reads them, whatever the value's zone.
std::optional<std::pair<QDate, QTime>> comoMomento(const packet::Value &v);
// Numbers, dates and flags written as the database would write them.
std::optional<QString> comoTexto(const packet::Value &v);

} // namespace vosk::fb::interno
