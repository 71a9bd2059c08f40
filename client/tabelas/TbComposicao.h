#pragma once

#include <QLatin1String>

// tb_composicao: the synthetic composition of a service's price row.
// Its columns named in other headers: font_sg_fonte (tb_fonte); serv_nr_codigo (tb_servico);
// peri_nr_ano, peri_nr_mes, peri_nr_ordem (tb_periodo).
namespace vosk::tb_composicao {

inline constexpr QLatin1String Tabela("tb_composicao");
inline constexpr QLatin1String comp_sg_fonte("comp_sg_fonte");
inline constexpr QLatin1String comp_nr_codigo("comp_nr_codigo");
inline constexpr QLatin1String comp_in_tipo("comp_in_tipo");
inline constexpr QLatin1String comp_qn_quantidade("comp_qn_quantidade");
inline constexpr QLatin1String comp_vl_produtividade("comp_vl_produtividade");
inline constexpr QLatin1String comp_vl_improdutividade("comp_vl_improdutividade");
inline constexpr QLatin1String comp_in_insumo("comp_in_insumo");
inline constexpr QLatin1String comp_vl_custo_unitario("comp_vl_custo_unitario");
inline constexpr QLatin1String comp_vl_custo_encargo("comp_vl_custo_encargo");
inline constexpr QLatin1String comp_vl_custo_produtivo("comp_vl_custo_produtivo");
inline constexpr QLatin1String comp_vl_custo_improdutivo("comp_vl_custo_improdutivo");
inline constexpr QLatin1String comp_vl_custo_total("comp_vl_custo_total");
inline constexpr QLatin1String comp_vl_total_encargo("comp_vl_total_encargo");

} // namespace vosk::tb_composicao
