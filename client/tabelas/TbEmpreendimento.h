/*
 * Names tb_empreendimento and its columns as constant Latin-1 strings whose text equals their
 * identifier. The undertaking window's main dataset reads these columns. Several groups share
 * suffixes with tb_config's columns, and the three administration values pair with the
 * undertaking's three local-administration sheets.
 */
#pragma once

#include <QLatin1String>

// tb_empreendimento: the undertakings (cdsCadastro of the undertaking window).
// Its columns named in other headers: peri_nr_ano, peri_nr_mes, peri_nr_ordem (tb_periodo).
namespace vosk::tb_empreendimento {

inline constexpr QLatin1String Tabela("tb_empreendimento");
// The undertaking's code (tb_empresa's column of this name is the company's).
inline constexpr QLatin1String empr_nr_codigo("empr_nr_codigo");
inline constexpr QLatin1String empr_tx_descricao("empr_tx_descricao");
// The company's code held by the undertaking, distinct from empr_nr_codigo, its own key.
inline constexpr QLatin1String empr_nr_codigo_empresa("empr_nr_codigo_empresa");
inline constexpr QLatin1String empr_nm_responsavel("empr_nm_responsavel");
inline constexpr QLatin1String empr_tx_operador("empr_tx_operador");
// Social charges and BDI each come as an in_ column plus pr_ and pr_..._lici percentages. A second
// social-charge pair follows further down as empr_in_encargo_social2 and empr_pr_encargo_social2.
inline constexpr QLatin1String empr_in_encargo_social("empr_in_encargo_social");
inline constexpr QLatin1String empr_pr_encargo_social("empr_pr_encargo_social");
inline constexpr QLatin1String empr_pr_encargo_social_lici("empr_pr_encargo_social_lici");
inline constexpr QLatin1String empr_in_bdi("empr_in_bdi");
inline constexpr QLatin1String empr_pr_bdi("empr_pr_bdi");
inline constexpr QLatin1String empr_pr_bdi_lici("empr_pr_bdi_lici");
inline constexpr QLatin1String empr_dt_cadastro("empr_dt_cadastro");
inline constexpr QLatin1String empr_dt_proposta("empr_dt_proposta");
// The value columns from direct cost to gross cost keep the undertaking's computed totals.
inline constexpr QLatin1String empr_vl_custo_direto("empr_vl_custo_direto");
inline constexpr QLatin1String empr_vl_admin_central("empr_vl_admin_central");
inline constexpr QLatin1String empr_vl_admin_obra("empr_vl_admin_obra");
inline constexpr QLatin1String empr_vl_encargo_fiscal("empr_vl_encargo_fiscal");
inline constexpr QLatin1String empr_vl_lucro("empr_vl_lucro");
inline constexpr QLatin1String empr_vl_faturamento("empr_vl_faturamento");
inline constexpr QLatin1String empr_vl_custo_bruto("empr_vl_custo_bruto");
inline constexpr QLatin1String empr_tx_observacao("empr_tx_observacao");
inline constexpr QLatin1String empr_nr_licitacao("empr_nr_licitacao");
// The category totals: this prefix and the categories' suffixes (calc's CategoriasTotais).
inline constexpr QLatin1String PrefixoCategorias("empr");
inline constexpr QLatin1String empr_vl_total_equipamento("empr_vl_total_equipamento");
inline constexpr QLatin1String empr_vl_total_material("empr_vl_total_material");
inline constexpr QLatin1String empr_vl_total_maodeobra("empr_vl_total_maodeobra");
inline constexpr QLatin1String empr_vl_total_encargosocial("empr_vl_total_encargosocial");
inline constexpr QLatin1String empr_vl_total_terceiro("empr_vl_total_terceiro");
inline constexpr QLatin1String empr_vl_total_outros("empr_vl_total_outros");
// An in_ and nr_ pair for the schedule period.
inline constexpr QLatin1String empr_in_periodo_cronograma("empr_in_periodo_cronograma");
inline constexpr QLatin1String empr_nr_periodo_cronograma("empr_nr_periodo_cronograma");
inline constexpr QLatin1String empr_in_imported("empr_in_imported");
// Same suffixes as tb_config's conf_pr_subitem_maior to conf_pr_peso_item_maior.
inline constexpr QLatin1String empr_pr_subitem_maior("empr_pr_subitem_maior");
inline constexpr QLatin1String empr_pr_subitem_menor("empr_pr_subitem_menor");
inline constexpr QLatin1String empr_pr_total_maior("empr_pr_total_maior");
inline constexpr QLatin1String empr_pr_total_menor("empr_pr_total_menor");
inline constexpr QLatin1String empr_pr_peso_item_maior("empr_pr_peso_item_maior");
inline constexpr QLatin1String empr_in_calculo_automatico("empr_in_calculo_automatico");
// Same suffixes as tb_config's conf_in_calculo_transporte and conf_in_calculo_refeicao.
inline constexpr QLatin1String empr_in_calculo_transporte("empr_in_calculo_transporte");
inline constexpr QLatin1String empr_in_calculo_refeicao("empr_in_calculo_refeicao");
inline constexpr QLatin1String empr_pr_taxa_fiscalizacao("empr_pr_taxa_fiscalizacao");
inline constexpr QLatin1String empr_in_encargo_social2("empr_in_encargo_social2");
inline constexpr QLatin1String empr_pr_encargo_social2("empr_pr_encargo_social2");
// One value for each local-administration sheet, _01 to _03, matching
// tb_empreendimento_adm_local_01 to _03.
inline constexpr QLatin1String empr_vl_admin_local_01("empr_vl_admin_local_01");
inline constexpr QLatin1String empr_vl_admin_local_02("empr_vl_admin_local_02");
inline constexpr QLatin1String empr_vl_admin_local_03("empr_vl_admin_local_03");
// empr_vl_total_hh and empr_vl_total_hh2 come as a pair, like the two social-charge pairs.
inline constexpr QLatin1String empr_vl_total_hh("empr_vl_total_hh");
inline constexpr QLatin1String empr_vl_total_hh2("empr_vl_total_hh2");
// The save counter: raised by each save, which finds the undertaking by it (another user's save
// since this copy was read leaves it none to find).
inline constexpr QLatin1String empr_nr_versao("empr_nr_versao");

} // namespace vosk::tb_empreendimento
