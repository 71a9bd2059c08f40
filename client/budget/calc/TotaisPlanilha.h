#pragma once

#include "client/budget/calc/ChaveItem.h"
#include "client/budget/calc/PrecoOrcamento.h"

#include <QChar>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

#include <array>
#include <optional>

namespace vosk::budget {

// An input of the undertaking (cdsEmpreendimentoInsumo) or of a work
// (cdsEmpreendimentoObraInsumo): its quantities and costs from the calculation, its line value
// and share computed by the totals.
struct InsumoOrcamento
{
    QString fonte; // font_sg_fonte
    int codigo = 0; // insu_nr_codigo
    QChar tipo; // insu_in_tipo: 'E' equipment, 'M' material, 'P' labour, 'S' services, else other
    double quantidade = 0; // insu_qn_total
    double custoUnitario = 0; // insu_vl_custo_unitario
    double quantidadeProdutiva = 0; // insu_qn_produtiva
    double custoProdutivo = 0; // insu_vl_custo_produtivo
    double quantidadeImprodutiva = 0; // insu_qn_improdutiva
    double custoImprodutivo = 0; // insu_vl_custo_improdutivo
    double total = 0; // insu_vl_total
    double percentual = 0; // insu_pr_total: share of the direct cost, per cent
    QString descricao {}; // insu_tx_descricao
    QString unidade {}; // insu_sg_unidade
    QString responsavel {}; // insu_tx_responsavel (the undertaking's inputs)
    QDateTime ultimaRevisao {}; // insu_dt_ult_revisao (the undertaking's inputs)

    friend bool operator==(const InsumoOrcamento &, const InsumoOrcamento &) = default;
};

// A service of a work (cdsEmpreendimentoObraServico): the work's copy of an undertaking
// service and its totals over the work's rows.
struct ServicoObra
{
    ChaveItem chave; // font_sg_fonte, serv_nr_codigo
    QString descricao {}; // serv_tx_descricao
    QString unidade {}; // serv_sg_unidade
    double custoUnitario = 0; // serv_vl_custo_unitario
    QString numeroItem; // orca_nr_item: the first row of the work that uses it
    double quantidadeTotal = 0; // serv_qn_total
    double valorTotal = 0; // serv_vl_total
    double percentualTotal = 0; // serv_pr_total: share of the work's direct cost, per cent

    friend bool operator==(const ServicoObra &, const ServicoObra &) = default;
};

QDebug operator<<(QDebug debug, const InsumoOrcamento &insumo);

// The category sums of a list of inputs (TotaisCategoria).
struct TotaisCategoria
{
    double equipamento = 0; // _vl_total_equipamento
    double material = 0; // _vl_total_material
    double maoDeObra = 0; // _vl_total_maodeobra
    double encargoSocial = 0; // _vl_total_encargosocial
    double terceiro = 0; // _vl_total_terceiro
    double outros = 0; // _vl_total_outros
    double total = 0;

    friend bool operator==(const TotaisCategoria &, const TotaisCategoria &) = default;
};

QDebug operator<<(QDebug debug, const TotaisCategoria &totais);

// A work (cdsObra) with its budget rows, services and inputs.
struct ObraOrcamento
{
    int codigo = 0; // obra_nr_codigo
    std::optional<int> fator; // obra_nr_fator_multiplicador; a full run writes an empty one as 1
    double areaConstruida = 0; // obra_vl_area_construida
    QList<LinhaOrcamento> linhas; // every budget row, hidden ones included, in item order
    QList<InsumoOrcamento> insumos; // the work's inputs
    QList<ServicoObra> servicos {}; // the work's services
    QHash<int, FreteLinha> fretes; // freight pairs linked to rows of this work (FretesDaObra)

    double custoBruto = 0; // obra_vl_custo_bruto: total cost of the rows not of kind '%'
    double custoDiretoUnico = 0; // obra_vl_custo_direto_unico
    double faturamentoUnico = 0; // obra_vl_faturamento_unicio
    double custoDireto = 0; // obra_vl_custo_direto
    double faturamento = 0; // obra_vl_faturamento
    double percentual = 0; // obra_pr_total: share of the undertaking's direct cost
    double custoMetro2 = 0; // obra_vl_custo_metro2
    double precoMetro2 = 0; // obra_vl_preco_metro2
    TotaisCategoria categorias; // obra_vl_total_equipamento ... _outros
};

// The undertaking as its totals see it.
struct Orcamento
{
    double bdi = 0; // PercentualBDI (empr_pr_bdi as the BDI sheet settled it)
    double encargoSocial = 0; // empr_pr_encargo_social: labour inputs' charges, per cent
    std::array<double, 3> adminLocal {}; // empr_vl_admin_local_01 to _03
    double encargosComplementares = 0; // TEC for the rows of kind 'E'
    QHash<ChaveItem, double> custoServicos; // serv_vl_custo_unitario of the undertaking's services
    QList<ObraOrcamento> obras; // in code order
    QList<InsumoOrcamento> insumos; // the undertaking's inputs
    QList<int> obrasPercentuais; // ObrasPercentuais: codes of the works with a '%' row

    double custoBruto = 0; // empr_vl_custo_bruto
    double custoDireto = 0; // empr_vl_custo_direto
    double faturamento = 0; // empr_vl_faturamento
    TotaisCategoria categorias; // empr_vl_total_equipamento ... _outros
};

// ObrasPercentuais: the codes of the works that hold a row of kind '%', in their order.
QList<int> ObrasComPercentual(const QList<ObraOrcamento> &obras);

// The price context of the rows of a work: the undertaking's figures, the work's multiplier and
// freight pairs.
ContextoPreco ContextoDaObra(const Orcamento &orcamento, const ObraOrcamento &obra);

// CalcularTotaisPlanilha. Every budget row of every work counts, hidden ones included.
// Full run (`todasObras`): two passes over the works; each item row priced again (a service row
// takes the undertaking service's unit cost, then PrecificarLinhaOrcamento), the work's sums, and
// the rounding residue of each work put on a row of that work (the largest sale total among its
// rows with a fractional per-unit quantity, else its last item row) so that the work's totals
// are round2(unit value x multiplier); pass 1 builds the gross direct cost that the '%' rows of
// pass 2 are priced from. Partial run: the work `obraAtual`'s gross direct cost, then its sums
// and those of the works with '%' rows re-added from their rows; only the '%' rows are priced
// again, from the new gross direct cost (as the full run prices them).
// Both then give the shares and group totals of every work (the share residue to the first item
// and its groups), the inputs' line values, shares and categories (TotalizarInsumos), the works'
// shares, categories and cost and price per m2.
Orcamento CalcularTotaisPlanilha(Orcamento orcamento, bool todasObras, int obraAtual = 0);

// Shares and group totals of one work from its rows, last to first: an item's share is
// round2(its per-unit cost / the work's per-unit direct cost x 100); a group of level 1 to 3
// takes the sums of its block's items (per-unit and total cost and sale, share); when the shares
// do not add up to 100 the difference goes to the first item row and to each of its groups.
QList<LinhaOrcamento> TotalizarGruposOrcamento(
    QList<LinhaOrcamento> linhas, double custoDiretoUnico);

// The line value of an input (insu_vl_total): labour round2(quantity x cost x (1 + charges / 100));
// equipment round2(quantity x cost + productive quantity x cost + unproductive quantity x cost);
// any other kind round2(quantity x cost).
double ValorTotalInsumo(const InsumoOrcamento &insumo, double encargoSocial);

struct ResultadoInsumos
{
    QList<InsumoOrcamento> insumos;
    TotaisCategoria categorias;
};

// Line values, shares (round2 of total / direct cost x 100, at most 100 stored; the residue to
// 100 goes to the input of the largest share, unless that would make its share negative) and
// category sums of a list of inputs; labour splits into its cost and its charges; what the
// inputs miss of the direct cost is "other".
ResultadoInsumos TotalizarInsumos(
    QList<InsumoOrcamento> insumos, double custoDireto, double encargoSocial);

} // namespace vosk::budget

Q_DECLARE_METATYPE(vosk::budget::InsumoOrcamento)
Q_DECLARE_METATYPE(vosk::budget::TotaisCategoria)
