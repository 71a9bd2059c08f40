/*
 * Names the service table's columns as shared Latin-1 constants. A service's key is the tb_fonte
 * source plus serv_nr_codigo, and its group comes from tb_grupo_servico's gpsv_nr_codigo.
 */
#pragma once

#include <QLatin1String>

// tb_servico: the services.
// Its columns named in other headers: font_sg_fonte (tb_fonte); gpsv_nr_codigo (tb_grupo_servico);
// font_sg_fonte_ant (tb_insumo).
namespace vosk::tb_servico {

inline constexpr QLatin1String Tabela("tb_servico");
// Cited as this table's column by the price, conversion and undertaking headers.
inline constexpr QLatin1String serv_nr_codigo("serv_nr_codigo");
inline constexpr QLatin1String serv_tx_descricao("serv_tx_descricao");
inline constexpr QLatin1String serv_sg_unidade("serv_sg_unidade");
inline constexpr QLatin1String serv_dt_criacao("serv_dt_criacao");
inline constexpr QLatin1String serv_nr_nivel("serv_nr_nivel");
inline constexpr QLatin1String serv_tx_descricao_complementar("serv_tx_descricao_complementar");
inline constexpr QLatin1String serv_dt_ult_revisao("serv_dt_ult_revisao");
inline constexpr QLatin1String serv_in_desativado("serv_in_desativado");
// Pairs with font_sg_fonte_ant, which this table takes from tb_insumo's header, in the same way
// insu_nr_codigo_ant does there.
inline constexpr QLatin1String serv_nr_codigo_ant("serv_nr_codigo_ant");

} // namespace vosk::tb_servico
