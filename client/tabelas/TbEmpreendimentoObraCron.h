#pragma once

#include <QLatin1String>

// tb_empreendimento_obra_cron: a work's stored schedule rows (cdsEmpreendimentoObraCronograma).
// Its columns named in other headers: empr_nr_codigo (tb_empreendimento); obra_nr_codigo
// (tb_empreendimento_obra); orca_nr_codigo (tb_empreendimento_obra_orca).
namespace vosk::tb_empreendimento_obra_cron {

inline constexpr QLatin1String Tabela("tb_empreendimento_obra_cron");
inline constexpr QLatin1String cron_nr_periodo("cron_nr_periodo");
inline constexpr QLatin1String cron_nr_inicio("cron_nr_inicio");
inline constexpr QLatin1String cron_nr_duracao("cron_nr_duracao");
inline constexpr QLatin1String cron_pr_execucao("cron_pr_execucao");
inline constexpr QLatin1String cron_vl_execucao("cron_vl_execucao");
inline constexpr QLatin1String cron_pr_obra("cron_pr_obra");

} // namespace vosk::tb_empreendimento_obra_cron
