#pragma once

#include <QLatin1String>

// tb_insumo_preco_equip_mao: the crew of an equipment in a period.
// Its columns named in other headers: font_sg_fonte (tb_fonte); insu_nr_codigo (tb_insumo);
// peri_nr_ano, peri_nr_mes, peri_nr_ordem (tb_periodo).
namespace vosk::tb_insumo_preco_equip_mao {

inline constexpr QLatin1String Tabela("tb_insumo_preco_equip_mao");
inline constexpr QLatin1String font_sg_fonte_maodeobra("font_sg_fonte_maodeobra");
inline constexpr QLatin1String insu_nr_codigo_maodeobra("insu_nr_codigo_maodeobra");
inline constexpr QLatin1String inem_qn_quantidade("inem_qn_quantidade");

} // namespace vosk::tb_insumo_preco_equip_mao
