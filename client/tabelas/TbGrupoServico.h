/*
 * Names the columns of the service group tree, a smaller set than the input tree's, with no
 * structure or type column.
 */
#pragma once

#include <QLatin1String>

// tb_grupo_servico: the service group tree.
namespace vosk::tb_grupo_servico {

inline constexpr QLatin1String Tabela("tb_grupo_servico");
// The group key that tb_servico and tb_empreendimento_servico list as coming from this table.
inline constexpr QLatin1String gpsv_nr_codigo("gpsv_nr_codigo");
inline constexpr QLatin1String gpsv_nr_codigo_pai("gpsv_nr_codigo_pai");
inline constexpr QLatin1String gpsv_tx_descricao("gpsv_tx_descricao");
inline constexpr QLatin1String gpsv_tx_descricao_tree("gpsv_tx_descricao_tree");

} // namespace vosk::tb_grupo_servico
