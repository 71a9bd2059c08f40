#pragma once

#include <QLatin1String>

// tb_fornecedor_insumo_preco: the prices a supplier gave for an input.
// Its columns named in other headers: forn_nr_codigo (tb_fornecedor); font_sg_fonte (tb_fonte);
// insu_nr_codigo (tb_insumo); peri_nr_ano, peri_nr_mes, peri_nr_ordem (tb_periodo).
namespace vosk::tb_fornecedor_insumo_preco {

inline constexpr QLatin1String Tabela("tb_fornecedor_insumo_preco");
inline constexpr QLatin1String frip_in_tipo_coleta("frip_in_tipo_coleta");
inline constexpr QLatin1String frip_vl_unitario("frip_vl_unitario");
inline constexpr QLatin1String frip_dt_coleta("frip_dt_coleta");

} // namespace vosk::tb_fornecedor_insumo_preco
