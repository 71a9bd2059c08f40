/*
 * Holds the column names of the undertaking record as string constants. The record feeds the
 * totals through Orcamento (BDI, social charges and the three local-administration values) and
 * holds their results: gross and direct cost, sale total and category sums.
 */
#pragma once

#include <QString>

// The columns of tb_empreendimento (the undertaking record, cdsCadastro of the undertaking
// window), kept by hand beside the table's script.
namespace vosk::budget::campos::empreendimento {

inline const QString Codigo = QStringLiteral("empr_nr_codigo");
inline const QString Descricao = QStringLiteral("empr_tx_descricao");
inline const QString CodigoEmpresa = QStringLiteral("empr_nr_codigo_empresa");
inline const QString Responsavel = QStringLiteral("empr_nm_responsavel");
inline const QString Operador = QStringLiteral("empr_tx_operador");
inline const QString TipoEncargoSocial = QStringLiteral("empr_in_encargo_social");
// The labour inputs' charge rate, per cent, read into Orcamento::encargoSocial. ValorTotalInsumo
// multiplies a labour line by (1 + this / 100), so a rate of 80 turns a line of 100.00 into
// 180.00.
inline const QString EncargoSocial = QStringLiteral("empr_pr_encargo_social");
inline const QString EncargoSocialLicitacao = QStringLiteral("empr_pr_encargo_social_lici");
inline const QString TipoBDI = QStringLiteral("empr_in_bdi");
// Orcamento::bdi holds this value as the BDI sheet settled it.
inline const QString BDI = QStringLiteral("empr_pr_bdi");
inline const QString BDILicitacao = QStringLiteral("empr_pr_bdi_lici");
inline const QString DataCadastro = QStringLiteral("empr_dt_cadastro");
inline const QString DataProposta = QStringLiteral("empr_dt_proposta");
inline const QString CustoDireto = QStringLiteral("empr_vl_custo_direto");
inline const QString AdminCentral = QStringLiteral("empr_vl_admin_central");
inline const QString AdminObra = QStringLiteral("empr_vl_admin_obra");
inline const QString EncargoFiscal = QStringLiteral("empr_vl_encargo_fiscal");
inline const QString Lucro = QStringLiteral("empr_vl_lucro");
inline const QString Faturamento = QStringLiteral("empr_vl_faturamento");
// Pairs with Orcamento::custoBruto, which CalcularTotaisPlanilha fills; CustoDireto and
// Faturamento above pair with custoDireto and faturamento.
inline const QString CustoBruto = QStringLiteral("empr_vl_custo_bruto");
// Ano, Mes and Ordem are peri_ columns that name the undertaking's period, not empr_ values.
inline const QString Ano = QStringLiteral("peri_nr_ano");
inline const QString Mes = QStringLiteral("peri_nr_mes");
inline const QString Ordem = QStringLiteral("peri_nr_ordem");
inline const QString Observacao = QStringLiteral("empr_tx_observacao");
inline const QString Licitacao = QStringLiteral("empr_nr_licitacao");
// The category totals: this prefix and the categories' suffixes (calc's CategoriasTotais).
inline const QString PrefixoCategorias = QStringLiteral("empr");
// Each of these six columns equals PrefixoCategorias followed by a TotaisCategoria suffix, for
// example "empr" + "_vl_total_equipamento". Change them together with the prefix so that names
// built from it still match.
inline const QString TotalEquipamento = QStringLiteral("empr_vl_total_equipamento");
inline const QString TotalMaterial = QStringLiteral("empr_vl_total_material");
inline const QString TotalMaoDeObra = QStringLiteral("empr_vl_total_maodeobra");
inline const QString TotalEncargoSocial = QStringLiteral("empr_vl_total_encargosocial");
inline const QString TotalTerceiro = QStringLiteral("empr_vl_total_terceiro");
// Per TotalizarInsumos, this also takes the part of the direct cost that the inputs do not cover.
inline const QString TotalOutros = QStringLiteral("empr_vl_total_outros");
inline const QString UnidadeCronograma = QStringLiteral("empr_in_periodo_cronograma");
inline const QString PeriodosCronograma = QStringLiteral("empr_nr_periodo_cronograma");
inline const QString Importado = QStringLiteral("empr_in_imported");
inline const QString SubitemMaior = QStringLiteral("empr_pr_subitem_maior");
inline const QString SubitemMenor = QStringLiteral("empr_pr_subitem_menor");
inline const QString TotalMaior = QStringLiteral("empr_pr_total_maior");
inline const QString TotalMenor = QStringLiteral("empr_pr_total_menor");
inline const QString PesoItemMaior = QStringLiteral("empr_pr_peso_item_maior");
inline const QString CalculoAutomatico = QStringLiteral("empr_in_calculo_automatico");
inline const QString CalculoTransporte = QStringLiteral("empr_in_calculo_transporte");
inline const QString CalculoRefeicao = QStringLiteral("empr_in_calculo_refeicao");
inline const QString TaxaFiscalizacao = QStringLiteral("empr_pr_taxa_fiscalizacao");
inline const QString TipoEncargoSocial2 = QStringLiteral("empr_in_encargo_social2");
inline const QString EncargoSocial2 = QStringLiteral("empr_pr_encargo_social2");
// The three values go into Orcamento::adminLocal at indices 0 to 2 for _01 to _03, one per
// local-administration sheet.
inline const QString AdminLocal01 = QStringLiteral("empr_vl_admin_local_01");
inline const QString AdminLocal02 = QStringLiteral("empr_vl_admin_local_02");
inline const QString AdminLocal03 = QStringLiteral("empr_vl_admin_local_03");
inline const QString TotalHH = QStringLiteral("empr_vl_total_hh");
inline const QString TotalHH2 = QStringLiteral("empr_vl_total_hh2");

} // namespace vosk::budget::campos::empreendimento
