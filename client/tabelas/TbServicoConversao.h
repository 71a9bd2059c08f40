#pragma once

#include <QLatin1String>

// tb_servico_conversao: the code a service had in a legacy source.
// Its columns named in other headers: font_sg_fonte_ant (tb_insumo); font_sg_fonte (tb_fonte);
// serv_nr_codigo (tb_servico).
namespace vosk::tb_servico_conversao {

inline constexpr QLatin1String Tabela("tb_servico_conversao");
inline constexpr QLatin1String comp_cd_composicao_ant("comp_cd_composicao_ant");
inline constexpr QLatin1String svcv_dt_coversao("svcv_dt_coversao");

} // namespace vosk::tb_servico_conversao
