/*
 * Names the columns of the input group tree, in which each row points to its parent through
 * gpin_nr_codigo_pai.
 */
#pragma once

#include <QLatin1String>

// tb_grupo_insumo: the input group tree.
namespace vosk::tb_grupo_insumo {

inline constexpr QLatin1String Tabela("tb_grupo_insumo");
// The group key that tb_insumo lists as coming from this table.
inline constexpr QLatin1String gpin_nr_codigo("gpin_nr_codigo");
inline constexpr QLatin1String gpin_nr_codigo_pai("gpin_nr_codigo_pai");
inline constexpr QLatin1String gpin_tx_descricao("gpin_tx_descricao");
inline constexpr QLatin1String gpin_tx_estrutura("gpin_tx_estrutura");
inline constexpr QLatin1String gpin_in_tipo("gpin_in_tipo");
inline constexpr QLatin1String gpin_tx_descricao_tree("gpin_tx_descricao_tree");

} // namespace vosk::tb_grupo_insumo
