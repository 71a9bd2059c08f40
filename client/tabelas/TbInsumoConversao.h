#pragma once

#include <QLatin1String>

// tb_insumo_conversao: the code an input had in a legacy source.
// Its columns named in other headers: font_sg_fonte_ant, insu_nr_codigo (tb_insumo); font_sg_fonte
// (tb_fonte).
namespace vosk::tb_insumo_conversao {

inline constexpr QLatin1String Tabela("tb_insumo_conversao");
inline constexpr QLatin1String insu_cd_insumo_ant("insu_cd_insumo_ant");
inline constexpr QLatin1String incv_dt_conversao("incv_dt_conversao");

} // namespace vosk::tb_insumo_conversao
