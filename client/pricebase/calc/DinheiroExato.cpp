/*
 * Builds ValorForaDaColuna with MensagemNaoCabe's text and throws it from the two noreturn helpers
 * that the inline money checks of the header call when a figure or a sum does not fit its column.
 */
#include "client/pricebase/calc/DinheiroExato.h"

namespace vosk::pricebase {

ValorForaDaColuna::ValorForaDaColuna(double valor, const char *campo)
    : Erro(MensagemNaoCabe(valor, QString::fromUtf8(campo)))
    , valor(valor)
    , campo(QString::fromUtf8(campo))
{ }

namespace detalhe {

void ForaDaColuna(double valor, const char *campo)
{
    throw ValorForaDaColuna(valor, campo);
}

void SomaForaDaColuna(const Decimal &soma, const Decimal &parcela, const char *campo)
{
    // The exact sum did not fit, so the figure reported is the doubles' sum; SubtrairDinheiro
    // passes the parcel negated, so there it is the difference.
    throw ValorForaDaColuna(soma.toDouble() + parcela.toDouble(), campo);
}

} // namespace detalhe

} // namespace vosk::pricebase
