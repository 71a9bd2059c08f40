#pragma once

#include "client/budget/calc/BaseReferencia.h"
#include "client/budget/calc/TotaisPlanilha.h"

#include "client/pricebase/calc/BasePrecos.h"

#include <QList>
#include <QString>
#include <QStringList>

// The monetary update of an undertaking (AtualizacaoMonetaria): the undertaking moves to another
// closed period; inputs the price base prices there take their adopted price, every other price
// is corrected by the ratio of an index between the two periods. The window then calculates the
// undertaking unattended; the changes stay pending until it is saved.
namespace vosk::budget {

// A value of an index in a period (cdsIndicePeriodo: peri_nr_ano, peri_nr_mes, peri_nr_ordem,
// idpr_vl_indice).
struct ValorIndice
{
    pricebase::Periodo periodo;
    double valor = 0;
};

// The factor, or the error message (Mensagem: error, OK) when it cannot be had.
struct FatorAtualizacao
{
    double fator = 0;
    QString erro;
};

// The dialog's confirmation (btnOKClick): the warning when no index or no destination period is
// chosen (the focus goes back to that field), else an empty text.
QString ValidarEscolhaAtualizacao(bool indiceEscolhido, bool destinoEscolhido);

// The period as the undertaking's Referencia shows it: "março/2024-1"; empty unless the year,
// the month and the order are all above 0.
QString TextoReferencia(const pricebase::Periodo &periodo);

// F = (D - O) / O + 1, O and D being the index's values in the origin and destination periods.
// A period without a value gives "Não existe um valor cadastrado para o índice <...> no período
// <...>.", an origin value of 0 its own message: nothing is to be changed then.
FatorAtualizacao CalcularFatorAtualizacao(const QList<ValorIndice> &valores, const QString &indice,
    const pricebase::Periodo &origem, const pricebase::Periodo &destino);

// The inputs whose prices the destination period is asked for (every kind but '9'), for the
// window to read them at once (BaseServidor::Precarregar) before AtualizarPrecos.
QList<ChaveItem> InsumosAtualizaveis(const QList<InsumoOrcamento> &insumos);

// An undertaking input in the destination period (`destino`: what the base gives there, null
// when it has no price there). Priced there (and not of kind '9'): the unit cost takes the
// adopted price; an equipment input (kind 'E') takes the period's productive and unproductive
// costs, 0 each when the period has no equipment price for it; any other input, of a static
// source too, has those two corrected by the factor. Not priced there: the three costs
// corrected by the factor, except for a static source, which keeps them. Correcting is cost x F
// rounded to 2 decimals.
InsumoOrcamento AtualizarInsumo(InsumoOrcamento insumo, const InsumoBase *destino, double fator,
    const QStringList &fontesEstaticas);

// An item priced by hand (an item row without source, of value kind 'V'): its cost x F rounded
// to 2 decimals. Any other row is returned as it is.
LinhaOrcamento AtualizarLinha(LinhaOrcamento linha, double fator);

// Every input of the undertaking and every budget row of every work, rows under collapsed
// groups included, updated to the destination period that `destino` answers for.
Orcamento AtualizarPrecos(
    Orcamento orcamento, double fator, const QStringList &fontesEstaticas, BaseReferencia &destino);

} // namespace vosk::budget
