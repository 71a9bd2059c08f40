/*
 * Names a work's budget-row columns as shared Latin-1 constants, plus Nivel, which the window
 * computes rather than reads from storage. Prices and totals come in two parallel sets, one ending
 * in _lici and one without. The two sets match suffix by suffix: preco_custo, preco_venda,
 * total_custo, total_venda, pr_item and pr_bdi.
 */
#pragma once

#include <QLatin1String>

// tb_empreendimento_obra_orca: a work's budget rows (cdsOrcamento).
// Its columns named in other headers: empr_nr_codigo (tb_empreendimento); obra_nr_codigo
// (tb_empreendimento_obra); font_sg_fonte (tb_fonte); serv_nr_codigo (tb_servico).
namespace vosk::tb_empreendimento_obra_orca {

inline constexpr QLatin1String Tabela("tb_empreendimento_obra_orca");
// The row key. tb_empreendimento_obra_cron and tb_empreendimento_frete both list orca_nr_codigo as
// this table's column.
inline constexpr QLatin1String orca_nr_codigo("orca_nr_codigo");
// The item number, which tb_empreendimento_obra_servico and tb_empreendimento_servico also list as
// taken from this table.
inline constexpr QLatin1String orca_nr_item("orca_nr_item");
inline constexpr QLatin1String orca_tx_descricao("orca_tx_descricao");
inline constexpr QLatin1String orca_sg_unidade("orca_sg_unidade");
inline constexpr QLatin1String orca_qn_quantidade("orca_qn_quantidade");
inline constexpr QLatin1String orca_qn_quantidade_unico("orca_qn_quantidade_unico");
inline constexpr QLatin1String orca_vl_preco_custo_lici("orca_vl_preco_custo_lici");
inline constexpr QLatin1String orca_vl_preco_venda_lici("orca_vl_preco_venda_lici");
inline constexpr QLatin1String orca_vl_total_custo_lici("orca_vl_total_custo_lici");
inline constexpr QLatin1String orca_vl_total_venda_lici("orca_vl_total_venda_lici");
inline constexpr QLatin1String orca_pr_item_lici("orca_pr_item_lici");
inline constexpr QLatin1String orca_pr_bdi_lici("orca_pr_bdi_lici"); // a '%' row's share
inline constexpr QLatin1String orca_vl_preco_custo("orca_vl_preco_custo");
inline constexpr QLatin1String orca_vl_preco_venda("orca_vl_preco_venda");
inline constexpr QLatin1String orca_vl_total_custo("orca_vl_total_custo");
inline constexpr QLatin1String orca_vl_total_venda("orca_vl_total_venda");
// The _unico totals, like orca_qn_quantidade_unico, have no _lici partner, so the two sets are not
// the same size.
inline constexpr QLatin1String orca_vl_total_custo_unico("orca_vl_total_custo_unico");
inline constexpr QLatin1String orca_vl_total_venda_unico("orca_vl_total_venda_unico");
inline constexpr QLatin1String orca_pr_bdi("orca_pr_bdi");
inline constexpr QLatin1String orca_pr_item("orca_pr_item");
inline constexpr QLatin1String orca_in_item("orca_in_item"); // "G" group, "I" item
inline constexpr QLatin1String orca_in_tipo_valor("orca_in_tipo_valor");
inline constexpr QLatin1String orca_in_identacao("orca_in_identacao");
inline constexpr QLatin1String orca_in_serv_insu("orca_in_serv_insu"); // "S" or "I"
// Calculated by the window: the row's level.
inline constexpr QLatin1String Nivel("Nivel");

} // namespace vosk::tb_empreendimento_obra_orca
