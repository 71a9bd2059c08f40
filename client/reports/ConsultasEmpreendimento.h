#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The SQL texts of the budget reports of an undertaking, in the dialect of the database kind
// (`firebird`, else SQL Server's names and EXEC calls). Codes are numbers written by the
// program; a price source goes in through QuotedStr. Nothing typed is pasted into a text.
namespace vosk::reports::consultas {

// The undertaking record, and the company of its header.
QString Empreendimento(qint64 empreendimento);
QString Empresa(qint64 empresa);
// The totals row of a work; `compacto`: without the blank after the comma (the undertaking's
// sheet heading).
QString TotaisObra(qint64 empreendimento, qint64 obra, bool firebird, bool compacto = false);
// One row per work with its totals (the undertaking's summary).
QString ResumoEmpreendimento(qint64 empreendimento, bool firebird);
// The budget rows of every work, and of one work.
QString PlanilhaEmpreendimento(qint64 empreendimento, bool firebird);
QString PlanilhaObra(qint64 empreendimento, qint64 obra, bool firebird);
// The analytic compositions of the undertaking's services limited by `filtro` (every one
// when it is empty).
QString ComposicoesEmpreendimento(qint64 empreendimento, const QString &filtro, bool firebird);
// The synthetic composition of one service, through the view and through the procedure.
QString ComposicaoServicoVista(
    qint64 empreendimento, const QString &fonte, qint64 servico, bool firebird);
QString ComposicaoServico(
    qint64 empreendimento, const QString &fonte, qint64 servico, bool firebird);
// The synthetic compositions of every service of the undertaking through the view, by service
// (source, code), then each service's rows in the procedure's order (kind, description, item
// source and code).
QString ComposicoesServicos(qint64 empreendimento, bool firebird);
// The analytic compositions of a work's services.
QString ComposicoesObra(qint64 empreendimento, qint64 obra, bool firebird);
// The undertaking's services with their groups, and those of its budget rows by total.
QString ServicosEmpreendimento(qint64 empreendimento);
QString CurvaServicosEmpreendimento(qint64 empreendimento);
// A work's services with their groups, and those of its budget rows by total.
QString ServicosObra(qint64 empreendimento, qint64 obra, bool firebird);
QString CurvaServicosObra(qint64 empreendimento, qint64 obra);
// The undertaking's inputs, and by total.
QString InsumosEmpreendimento(qint64 empreendimento);
QString CurvaInsumosEmpreendimento(qint64 empreendimento);
// A work's inputs, and by total.
QString InsumosObra(qint64 empreendimento, qint64 obra);
QString CurvaInsumosObra(qint64 empreendimento, qint64 obra);
// The works, a work's stored schedule rows and its budget rows.
QString Obras(qint64 empreendimento);
QString CronogramaObra(qint64 empreendimento, qint64 obra, bool firebird);
QString OrcamentoObra(qint64 empreendimento, qint64 obra, bool firebird);
// The cost-model sheets: BDI, hourly and monthly social charges, local administration 1 to 3
// (rows with a total above 0).
QString PlanilhaBDI(qint64 empreendimento);
QString EncargoSocial(qint64 empreendimento, bool firebird);
QString EncargoSocial2(qint64 empreendimento, bool firebird);
QString AdminLocal(int planilha, qint64 empreendimento, bool firebird);

// The selection of the undertaking's composition list. With "Seleção" chosen: the checked
// sources (while the source list is enabled and one is checked), else the chosen services
// ("00012/DUVAK") grouped by source in the order each source first appears; otherwise, and
// with nothing chosen, empty. An entry whose code is not a number is left out.
struct SelecaoComposicoes
{
    bool selecao = false;
    bool fontesHabilitadas = false;
    QStringList fontesMarcadas;
    QStringList servicos;
};
QString FiltroSelecao(const SelecaoComposicoes &selecao);

// The service of a selection entry "00012/DUVAK": false when the code is not a number.
bool LerEntradaServico(const QString &entrada, qint64 &codigo, QString &fonte);

// The report window's own reads: the undertakings its search looks in; an undertaking with
// its period; its works, each marked chosen ("DBcheck"), by code; the price sources of its
// services; its services as the service search offers them.
QStringList LocalizarEmpreendimentos();
QString EmpreendimentoComPeriodo(qint64 empreendimento);
QString ObrasMarcadas(qint64 empreendimento);
QString FontesServicos(qint64 empreendimento);
QString LocalizarServicos(qint64 empreendimento);

// Counting the undertaking's services of a group, and a group's subgroups.
QString ContagemServicosGrupo(qint64 empreendimento, qint64 grupo);
QString SubgruposServico(qint64 grupo);

} // namespace vosk::reports::consultas
