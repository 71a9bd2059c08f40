/*
 * Names the columns of an equipment input's per-period row as shared Latin-1 constants. The names
 * use two prefixes, ipeq_ and ineq_, and each is kept as written, so a search on one prefix does
 * not find every column. Another input is referenced through the font_sg_fonte_comb and
 * insu_nr_codigo_comb pair.
 */
#pragma once

#include <QLatin1String>

// tb_insumo_preco_equipamento: an equipment input's technical values and hourly costs in a period.
// Its columns named in other headers: font_sg_fonte (tb_fonte); insu_nr_codigo (tb_insumo);
// peri_nr_ano, peri_nr_mes, peri_nr_ordem (tb_periodo).
namespace vosk::tb_insumo_preco_equipamento {

inline constexpr QLatin1String Tabela("tb_insumo_preco_equipamento");
inline constexpr QLatin1String ipeq_vl_produtivo("ipeq_vl_produtivo");
inline constexpr QLatin1String ipeq_vl_improdutivo("ipeq_vl_improdutivo");
inline constexpr QLatin1String ineq_vl_potencia("ineq_vl_potencia");
inline constexpr QLatin1String ineq_nr_vida_util("ineq_nr_vida_util");
inline constexpr QLatin1String ineq_nr_horas_trab_ano("ineq_nr_horas_trab_ano");
inline constexpr QLatin1String ineq_vl_coef_manutencao("ineq_vl_coef_manutencao");
inline constexpr QLatin1String ineq_vl_residual("ineq_vl_residual");
// Together with insu_nr_codigo_comb, forms the source-and-number key of another input, mirroring
// the pair font_sg_fonte and insu_nr_codigo.
inline constexpr QLatin1String font_sg_fonte_comb("font_sg_fonte_comb");
inline constexpr QLatin1String insu_nr_codigo_comb("insu_nr_codigo_comb");
inline constexpr QLatin1String ineq_pr_uso_material("ineq_pr_uso_material");
inline constexpr QLatin1String ipeq_vl_aquisicao("ipeq_vl_aquisicao");
inline constexpr QLatin1String ipeq_vl_depreciacao("ipeq_vl_depreciacao");
inline constexpr QLatin1String ipeq_vl_juros("ipeq_vl_juros");
inline constexpr QLatin1String ipeq_vl_manutencao("ipeq_vl_manutencao");
inline constexpr QLatin1String ipeq_vl_material("ipeq_vl_material");
inline constexpr QLatin1String ipeq_vl_pessoal("ipeq_vl_pessoal");
inline constexpr QLatin1String ipeq_in_imp_seguro("ipeq_in_imp_seguro");

} // namespace vosk::tb_insumo_preco_equipamento
