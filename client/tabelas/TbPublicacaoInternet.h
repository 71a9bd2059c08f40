#pragma once

#include <QLatin1String>

// tb_publicacao_internet: the published price-base packages.
// Its columns named in other headers: peri_nr_ano, peri_nr_mes, peri_nr_ordem (tb_periodo).
namespace vosk::tb_publicacao_internet {

inline constexpr QLatin1String Tabela("tb_publicacao_internet");
inline constexpr QLatin1String pubi_nr_anexo("pubi_nr_anexo");
inline constexpr QLatin1String pubi_dt_publicacao("pubi_dt_publicacao");
inline constexpr QLatin1String pubi_dt_atualizacao("pubi_dt_atualizacao");
inline constexpr QLatin1String pubi_tx_sha256("pubi_tx_sha256");

} // namespace vosk::tb_publicacao_internet
