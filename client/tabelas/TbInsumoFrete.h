#pragma once

#include <QLatin1String>

// tb_insumo_frete: the model's freight pairs; tb_empreendimento_frete (the undertaking's,
// cdsEmpreendimentoFrete) has these with the undertaking's code, the work and the budget row.
// Its columns named in other headers: empr_nr_codigo (tb_empreendimento); obra_nr_codigo
// (tb_empreendimento_obra); orca_nr_codigo (tb_empreendimento_obra_orca).
namespace vosk::tb_insumo_frete {

inline constexpr QLatin1String Tabela("tb_insumo_frete");
inline constexpr QLatin1String font_sg_fonte_1("font_sg_fonte_1");
inline constexpr QLatin1String insu_nr_codigo_1("insu_nr_codigo_1");
inline constexpr QLatin1String font_sg_fonte_2("font_sg_fonte_2");
inline constexpr QLatin1String insu_nr_codigo_2("insu_nr_codigo_2");

} // namespace vosk::tb_insumo_frete
