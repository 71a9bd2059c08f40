#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "client/pricebase/calc/BuscaPreco.h"
#include "client/pricebase/calc/CustoItem.h"
#include "client/pricebase/calc/DinheiroExato.h"

#include <QList>
#include <QString>

#include <optional>

// Pricing of one service in one period from its composition (MontarComposicaoAnalitica): the
// synthetic rows with their costs, the analytic rows with auxiliary services expanded, the
// category totals with the residue and the zero-price rules.
namespace vosk::pricebase {

// A synthetic row with its costs. Columns it fills: comp_in_insumo := insumo;
// comp_vl_custo_unitario := custoAdotado (input rows) or custo.unitario (auxiliary services);
// comp_vl_custo_encargo := custo.unitario; comp_vl_custo_produtivo/improdutivo :=
// custo.produtivo/improdutivo; comp_vl_custo_total := custo.totalSemEncargo;
// comp_vl_total_encargo := custo.total.
struct LinhaPrecificada
{
    LinhaComposicao linha;
    PrecoItem preco; // input rows: the input priced in P (description, unit, kind)
    QChar insumo; // comp_in_insumo ('O' for auxiliary services and unknown inputs)
    double custoAdotado = 0;
    CustoLinha custo;
    bool semPreco = false; // the zero-price rule
};

// An analytic row (tb_composicao_resumo) with its costs.
struct LinhaResumo
{
    ChaveItem insumo; // font_sg_fonte_insu, insu_nr_codigo
    QChar tipo; // comp_in_insumo
    QuantidadesResumo quantidades;
    PrecoItem preco;
    CustoLinha custo;
};

struct ResultadoComposicao
{
    QList<LinhaPrecificada> linhas; // in the composition's order
    QList<LinhaResumo> resumo; // ordered by source and code
    TotaisServico totais; // what the price row receives
    bool semPreco = false; // some row had no price: every total is 0
    // Not empty when the composition cannot be priced (a service that uses itself, a crew
    // production of 0, a cost past what its column holds): the message for the user; the price
    // row must then stay as it was.
    QString erro;
    // A cost past what its column holds (`erro` says so too): nothing of it can be stored.
    std::optional<ValorForaDaColuna> foraDaColuna;
};

// Prices `preco` (the composition of `servico` in period P, perhaps still being edited).
ResultadoComposicao MontarComposicaoAnalitica(const BasePrecos &base, const ChaveItem &servico,
    const PrecoServico &preco, const Periodo &p, Variante variante);
// The same with the input prices of P (and its variant) kept in `cache`, which many
// compositions of one period may share.
ResultadoComposicao MontarComposicaoAnalitica(const BasePrecos &base, const ChaveItem &servico,
    const PrecoServico &preco, CachePrecos &cache);
// The same written over `resultado`, whose lists keep their storage for the next composition
// (a run pricing many of them then allocates none of its rows after the first few).
void MontarComposicaoAnalitica(const BasePrecos &base, const ChaveItem &servico,
    const PrecoServico &preco, CachePrecos &cache, ResultadoComposicao &resultado);

} // namespace vosk::pricebase

Q_DECLARE_TYPEINFO(vosk::pricebase::LinhaPrecificada, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vosk::pricebase::LinhaResumo, Q_RELOCATABLE_TYPE);
