#pragma once

#include <QString>

// The columns of tb_empreendimento_obra_cron (a work's stored schedule rows,
// cdsEmpreendimentoObraCronograma), kept by hand beside the table's script.
namespace vosk::budget::campos::cronograma {

inline const QString Empreendimento = QStringLiteral("empr_nr_codigo");
inline const QString Obra = QStringLiteral("obra_nr_codigo");
inline const QString Orcamento = QStringLiteral("orca_nr_codigo");
inline const QString Periodo = QStringLiteral("cron_nr_periodo");
inline const QString Inicio = QStringLiteral("cron_nr_inicio");
inline const QString Duracao = QStringLiteral("cron_nr_duracao");
inline const QString PercentualExecucao = QStringLiteral("cron_pr_execucao");
inline const QString ValorExecucao = QStringLiteral("cron_vl_execucao");
inline const QString PercentualObra = QStringLiteral("cron_pr_obra");

} // namespace vosk::budget::campos::cronograma
