#pragma once

#include <QLatin1String>

// tb_composicao_resumo: the analytic composition of a service's price row.
// Its columns named in other headers: font_sg_fonte (tb_fonte); serv_nr_codigo (tb_servico);
// peri_nr_ano, peri_nr_mes, peri_nr_ordem (tb_periodo); insu_nr_codigo (tb_insumo); comp_in_insumo,
// comp_vl_custo_unitario, comp_vl_custo_encargo, comp_vl_custo_produtivo,
// comp_vl_custo_improdutivo, comp_vl_custo_total, comp_vl_total_encargo (tb_composicao).
namespace vosk::tb_composicao_resumo {

inline constexpr QLatin1String Tabela("tb_composicao_resumo");
inline constexpr QLatin1String font_sg_fonte_insu("font_sg_fonte_insu");
inline constexpr QLatin1String insu_qn_quantidade("insu_qn_quantidade");
inline constexpr QLatin1String insu_qn_produtiva("insu_qn_produtiva");
inline constexpr QLatin1String insu_qn_improdutiva("insu_qn_improdutiva");

} // namespace vosk::tb_composicao_resumo
