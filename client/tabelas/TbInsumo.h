/*
 * Names the input table's columns as shared Latin-1 constants. An input's key is its source, from
 * tb_fonte's header, plus insu_nr_codigo.
 */
#pragma once

#include <QLatin1String>

// tb_insumo: the inputs.
// Its columns named in other headers: font_sg_fonte (tb_fonte); gpin_nr_codigo (tb_grupo_insumo).
namespace vosk::tb_insumo {

inline constexpr QLatin1String Tabela("tb_insumo");
// Cited as this table's column by the price, supplier, conversion and undertaking headers.
inline constexpr QLatin1String insu_nr_codigo("insu_nr_codigo");
inline constexpr QLatin1String insu_tx_descricao("insu_tx_descricao");
inline constexpr QLatin1String insu_tx_descricao_coleta("insu_tx_descricao_coleta");
inline constexpr QLatin1String insu_sg_unidade("insu_sg_unidade");
inline constexpr QLatin1String insu_sg_unidade_coleta("insu_sg_unidade_coleta");
inline constexpr QLatin1String insu_vl_fator_conversao("insu_vl_fator_conversao");
inline constexpr QLatin1String insu_in_cesta_basica("insu_in_cesta_basica");
inline constexpr QLatin1String insu_tx_responsavel("insu_tx_responsavel");
inline constexpr QLatin1String insu_dt_ult_revisao("insu_dt_ult_revisao");
inline constexpr QLatin1String insu_dt_cadastro("insu_dt_cadastro");
inline constexpr QLatin1String insu_in_desativado("insu_in_desativado");
// Defined only here, although tb_servico, tb_insumo_conversao and tb_servico_conversao also list
// it and cite this table for it. It pairs with insu_nr_codigo_ant.
inline constexpr QLatin1String font_sg_fonte_ant("font_sg_fonte_ant");
inline constexpr QLatin1String insu_nr_codigo_ant("insu_nr_codigo_ant");

} // namespace vosk::tb_insumo
