/*
 * Names tb_config and its columns as constant Latin-1 strings whose text equals their identifier.
 * Code that uses these constants follows a renamed column by changing the string here.
 */
#pragma once

#include <QLatin1String>

// tb_config: the installation's configuration row.
namespace vosk::tb_config {

inline constexpr QLatin1String Tabela("tb_config");
inline constexpr QLatin1String conf_sg_fonte_padrao("conf_sg_fonte_padrao");
inline constexpr QLatin1String conf_sg_indice_1("conf_sg_indice_1");
inline constexpr QLatin1String conf_sg_indice_2("conf_sg_indice_2");
inline constexpr QLatin1String conf_nr_empresa_padrao("conf_nr_empresa_padrao");
// The _fechado and _aberto columns each form an ano, mes, ordem triple, the same three parts as
// tb_periodo's peri_nr_ano, peri_nr_mes and peri_nr_ordem.
inline constexpr QLatin1String conf_nr_ano_fechado("conf_nr_ano_fechado");
inline constexpr QLatin1String conf_nr_mes_fechado("conf_nr_mes_fechado");
inline constexpr QLatin1String conf_nr_ordem_fechado("conf_nr_ordem_fechado");
inline constexpr QLatin1String conf_nr_ano_aberto("conf_nr_ano_aberto");
inline constexpr QLatin1String conf_nr_mes_aberto("conf_nr_mes_aberto");
inline constexpr QLatin1String conf_nr_ordem_aberto("conf_nr_ordem_aberto");
inline constexpr QLatin1String conf_tx_bases_estaticas("conf_tx_bases_estaticas");
// These five conf_pr_ columns share their suffixes with tb_empreendimento's empr_pr_subitem_maior
// to empr_pr_peso_item_maior.
inline constexpr QLatin1String conf_pr_subitem_maior("conf_pr_subitem_maior");
inline constexpr QLatin1String conf_pr_subitem_menor("conf_pr_subitem_menor");
inline constexpr QLatin1String conf_pr_total_maior("conf_pr_total_maior");
inline constexpr QLatin1String conf_pr_total_menor("conf_pr_total_menor");
inline constexpr QLatin1String conf_pr_peso_item_maior("conf_pr_peso_item_maior");
inline constexpr QLatin1String conf_pr_tributacao("conf_pr_tributacao");
inline constexpr QLatin1String conf_pr_part_empr_transporte("conf_pr_part_empr_transporte");
inline constexpr QLatin1String conf_pr_part_empr_almoco("conf_pr_part_empr_almoco");
// Same suffixes as tb_empreendimento's empr_in_calculo_transporte and empr_in_calculo_refeicao.
inline constexpr QLatin1String conf_in_calculo_transporte("conf_in_calculo_transporte");
inline constexpr QLatin1String conf_in_calculo_refeicao("conf_in_calculo_refeicao");
// From here the columns come in sg_fonte and nr_codigo pairs, one pair per item, like
// comp_sg_fonte and comp_nr_codigo in tb_composicao. The two parts of a pair are read together.
inline constexpr QLatin1String conf_sg_fonte_transporte("conf_sg_fonte_transporte");
inline constexpr QLatin1String conf_nr_codigo_transporte("conf_nr_codigo_transporte");
inline constexpr QLatin1String conf_sg_fonte_refeicao("conf_sg_fonte_refeicao");
inline constexpr QLatin1String conf_nr_codigo_refeicao("conf_nr_codigo_refeicao");
inline constexpr QLatin1String conf_sg_fonte_sal_servente("conf_sg_fonte_sal_servente");
inline constexpr QLatin1String conf_nr_codigo_sal_servente("conf_nr_codigo_sal_servente");
inline constexpr QLatin1String conf_sg_fonte_sal_profissional("conf_sg_fonte_sal_profissional");
inline constexpr QLatin1String conf_nr_codigo_sal_profissional("conf_nr_codigo_sal_profissional");
inline constexpr QLatin1String conf_sg_fonte_seguro("conf_sg_fonte_seguro");
inline constexpr QLatin1String conf_nr_codigo_seguro("conf_nr_codigo_seguro");
inline constexpr QLatin1String conf_sg_fonte_epi("conf_sg_fonte_epi");
inline constexpr QLatin1String conf_nr_codigo_epi("conf_nr_codigo_epi");
inline constexpr QLatin1String conf_sg_fonte_admissionais("conf_sg_fonte_admissionais");
inline constexpr QLatin1String conf_nr_codigo_admissionais("conf_nr_codigo_admissionais");
inline constexpr QLatin1String conf_sg_fonte_cesta("conf_sg_fonte_cesta");
inline constexpr QLatin1String conf_nr_codigo_cesta("conf_nr_codigo_cesta");

} // namespace vosk::tb_config
