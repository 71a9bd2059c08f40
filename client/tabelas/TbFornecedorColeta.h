#pragma once

#include <QLatin1String>

// tb_fornecedor_coleta: a supplier's own items of an electronic collection.
// Its columns named in other headers: forn_nr_codigo (tb_fornecedor).
namespace vosk::tb_fornecedor_coleta {

inline constexpr QLatin1String Tabela("tb_fornecedor_coleta");
inline constexpr QLatin1String frcl_tx_codigo("frcl_tx_codigo");
inline constexpr QLatin1String frcl_tx_descricao("frcl_tx_descricao");
inline constexpr QLatin1String frcl_sg_unidade("frcl_sg_unidade");
inline constexpr QLatin1String frcl_vl_unitario("frcl_vl_unitario");

} // namespace vosk::tb_fornecedor_coleta
