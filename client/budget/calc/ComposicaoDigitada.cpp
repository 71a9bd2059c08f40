/*
 * Decides whether a typed composition item is refused, looking it up in the base as a service for
 * kind 'S' and as an input for any other kind.
 */
#include "client/budget/calc/ComposicaoDigitada.h"

#include "client/pricebase/calc/RegrasCatalogo.h"

namespace vosk::budget {

QString RecusaItemComposicao(QChar tipo, const ChaveItem &item, bool proprio, BaseReferencia &base,
    const pricebase::Periodo &periodo)
{
    if (item.codigo <= 0 || proprio)
        return {};
    const bool naBase = tipo == u'S' ? base.Servico(item) != nullptr : base.Insumo(item) != nullptr;
    return naBase ? QString() : pricebase::MensagemItemSemPreco(tipo, periodo);
}

} // namespace vosk::budget
