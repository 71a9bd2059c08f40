#pragma once

#include <QLatin1String>

// tb_indice_periodo: an index's value in a period.
// Its columns named in other headers: indi_nr_codigo (tb_indice); peri_nr_ano, peri_nr_mes,
// peri_nr_ordem (tb_periodo).
namespace vosk::tb_indice_periodo {

inline constexpr QLatin1String Tabela("tb_indice_periodo");
inline constexpr QLatin1String idpr_vl_indice("idpr_vl_indice");

} // namespace vosk::tb_indice_periodo
