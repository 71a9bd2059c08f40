#pragma once

#include "client/budget/calc/ChaveItem.h"
#include "client/budget/calc/PrecoOrcamento.h"

#include <QHash>
#include <QList>

#include <functional>
#include <optional>

namespace vosk::budget {

// A pair of the undertaking's freight sheet (cdsEmpreendimentoFrete) with the unit costs of its
// two inputs (Custo1, Custo2: the undertaking's own cost of the input, else its adopted price in
// the reference period; empty when the side is not filled or has no price).
struct ParFrete
{
    ChaveItem insumo1; // FONT_SG_FONTE_1, INSU_NR_CODIGO_1
    ChaveItem insumo2; // FONT_SG_FONTE_2, INSU_NR_CODIGO_2
    int obra = 0; // OBRA_NR_CODIGO: the work of the budget row the pair prices
    int linhaOrcamento = 0; // ORCA_NR_CODIGO: that row's code
    std::optional<double> custo1;
    std::optional<double> custo2;
};

// The two inputs of a freight pair: what makes it one (the sheet's key).
struct InsumosFrete
{
    ChaveItem insumo1;
    ChaveItem insumo2;

    friend bool operator==(const InsumosFrete &, const InsumosFrete &) = default;
};

// The freight model's pairs the undertaking's sheet lacks, to be appended to it: in the model's
// order, each once. The pairs the sheet has, and the ones the model no longer has, stay as they
// are.
QList<InsumosFrete> ParesFaltantes(
    const QList<InsumosFrete> &modelo, const QList<InsumosFrete> &planilha);

// One side of a freight pair as a sheet shows it: the input's description, unit and unit cost.
struct LadoFrete
{
    QString descricao;
    QString unidade;
    double custo = 0;

    friend bool operator==(const LadoFrete &, const LadoFrete &) = default;
};

// Which input a side of a freight pair takes its cost from: the undertaking's own input when it
// holds one (`doEmpreendimento`, by source and code), else the price base's at the reference
// period (`daBase`, asked only then; none for a caller without a base). Nothing when the side is
// not filled (no source, or code not above 0) or neither knows the input. The source is compared
// without its blanks. The undertaking window, its budget's copy and the freight model window
// all take a side's cost here.
std::optional<LadoFrete> LadoDoFrete(const ChaveItem &insumo,
    const QHash<ChaveItem, LadoFrete> &doEmpreendimento,
    const std::function<std::optional<LadoFrete>(const ChaveItem &)> &daBase = {});

// CustoFrete of the undertaking's sheet: the first cost minus the second when both are above 0,
// else 0; a negative freight is kept.
double CustoFrete(std::optional<double> custo1, std::optional<double> custo2);

// CustoFrete of the freight model window: empty unless both costs are above 0.
std::optional<double> CustoFreteModelo(std::optional<double> custo1, std::optional<double> custo2);

// The freight figures of the rows of kind 'F' of a work (PrecoItemFrete), by row code: the
// first pair of the sheet linked to the row gives the freight per unit and, as quantity, the
// undertaking's total quantity of its second input (insu_qn_total; 0 when the undertaking has
// no such input). The quantity already holds every work's multiplier (PrecificarLinhaOrcamento
// does not multiply it again).
QHash<int, FreteLinha> FretesDaObra(
    const QList<ParFrete> &pares, int obra, const QHash<ChaveItem, double> &quantidadeInsumos);

} // namespace vosk::budget
