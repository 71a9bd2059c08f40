/*
 * Names the index table and its two columns.
 */
#pragma once

#include <QLatin1String>

// tb_indice: the indices.
namespace vosk::tb_indice {

inline constexpr QLatin1String Tabela("tb_indice");
// The key that tb_indice_periodo pairs with the three period columns.
inline constexpr QLatin1String indi_nr_codigo("indi_nr_codigo");
inline constexpr QLatin1String indi_tx_descricao("indi_tx_descricao");

} // namespace vosk::tb_indice
