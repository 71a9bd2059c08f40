#pragma once

#include <QLatin1String>

// tb_insumo_preco: an input's price in a period.
// Its columns named in other headers: font_sg_fonte (tb_fonte); insu_nr_codigo (tb_insumo);
// peri_nr_ano, peri_nr_mes, peri_nr_ordem (tb_periodo); forn_nr_codigo (tb_fornecedor).
namespace vosk::tb_insumo_preco {

inline constexpr QLatin1String Tabela("tb_insumo_preco");
inline constexpr QLatin1String inpr_vl_desvio_padrao("inpr_vl_desvio_padrao");
inline constexpr QLatin1String inpr_vl_media_aritimetica("inpr_vl_media_aritimetica");
inline constexpr QLatin1String inpr_vl_limite_inferior("inpr_vl_limite_inferior");
inline constexpr QLatin1String inpr_vl_limite_superior("inpr_vl_limite_superior");
inline constexpr QLatin1String inpr_vl_previsto("inpr_vl_previsto");
inline constexpr QLatin1String inpr_vl_adotado("inpr_vl_adotado");
inline constexpr QLatin1String inpr_dt_revisao("inpr_dt_revisao");
inline constexpr QLatin1String inpr_nm_responsavel("inpr_nm_responsavel");
inline constexpr QLatin1String inpr_in_coleta("inpr_in_coleta");
inline constexpr QLatin1String inpr_dt_publicacao("inpr_dt_publicacao");
inline constexpr QLatin1String inpr_in_cesta_basica("inpr_in_cesta_basica");

} // namespace vosk::tb_insumo_preco
