/*
 * Names the price-source table and its three columns.
 */
#pragma once

#include <QLatin1String>

// tb_fonte: the price sources.
namespace vosk::tb_fonte {

inline constexpr QLatin1String Tabela("tb_fonte");
// The source code that the input, service, price and undertaking headers list beside
// insu_nr_codigo or serv_nr_codigo as part of their keys.
inline constexpr QLatin1String font_sg_fonte("font_sg_fonte");
inline constexpr QLatin1String font_tx_descricao("font_tx_descricao");
inline constexpr QLatin1String font_in_referencia("font_in_referencia");

} // namespace vosk::tb_fonte
