#pragma once

#include "client/budget/calc/BaseReferencia.h"

#include "client/pricebase/calc/BasePrecos.h"

#include <QString>

namespace vosk::budget {

// A composition row typed on one of the undertaking's services, as the price base's services
// window accepts one: the kind is "I" (an input) or "S" (an auxiliary service), refused in the
// same words otherwise (pricebase::RecusaTipoComposicao).

// Why the item typed on such a row is refused: neither the undertaking holds it (`proprio`) nor
// the price base has it at the reference period; the message is the services window's for an
// item without a price in that period. Empty when it is accepted, and for a code of 0 or less
// (nothing typed yet).
QString RecusaItemComposicao(QChar tipo, const ChaveItem &item, bool proprio, BaseReferencia &base,
    const pricebase::Periodo &periodo);

} // namespace vosk::budget
