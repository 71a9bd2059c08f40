/*
 * Names the applied-scripts table and its columns as constant Latin-1 strings, each one defined
 * once for all translation units.
 */
#pragma once

#include <QLatin1String>

// tb_atualizacao: the database scripts already applied.
namespace vosk::tb_atualizacao {

inline constexpr QLatin1String Tabela("tb_atualizacao");
inline constexpr QLatin1String atua_in_atualizacao("atua_in_atualizacao");
inline constexpr QLatin1String atua_nr_versao("atua_nr_versao");
inline constexpr QLatin1String atua_dt_versao("atua_dt_versao");
inline constexpr QLatin1String atua_dt_atualizacao("atua_dt_atualizacao");

} // namespace vosk::tb_atualizacao
