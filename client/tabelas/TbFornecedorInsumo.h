#pragma once

#include <QLatin1String>

// tb_fornecedor_insumo: a supplier's inputs.
// Its columns named in other headers: forn_nr_codigo (tb_fornecedor); font_sg_fonte (tb_fonte);
// insu_nr_codigo (tb_insumo).
namespace vosk::tb_fornecedor_insumo {

inline constexpr QLatin1String Tabela("tb_fornecedor_insumo");
inline constexpr QLatin1String frin_tx_codigo("frin_tx_codigo");
inline constexpr QLatin1String frin_sg_unidade_coleta("frin_sg_unidade_coleta");
inline constexpr QLatin1String frin_vl_fator_conversao("frin_vl_fator_conversao");

} // namespace vosk::tb_fornecedor_insumo
