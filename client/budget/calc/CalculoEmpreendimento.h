#pragma once

#include "client/budget/calc/BaseReferencia.h"
#include "client/budget/calc/Empreendimento.h"
#include "client/budget/calc/ServicosEmpreendimento.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The whole calculation of an undertaking (CalcularEmpreendimento), its options and the paths
// beside it: the substitution of the legacy sources and the inconsistency check.
namespace vosk::budget {

// The options of a run ("Opções de Cálculo"). A run without the dialog takes the defaults.
struct OpcoesCalculo
{
    // "Cálculo da Curva ABC": the inputs of the services of each work's rows are accumulated
    // into the undertaking's and the work's inputs.
    bool curvaABC = true;
    // The works ticked in the dialog, in its order (ObrasDosItens); empty: every work, and
    // then the services and inputs no row uses any more are deleted.
    QList<int> obrasSelecionadas;
    int obraAtual = 0; // the work current in the window: its empty rows are deleted
    QString usuario; // UsuarioLogin: the responsible written on inputs
    QDateTime agora; // the date written on inputs and copied services
};

// The text line of a progress step: a text, or what builds it when it is shown (a run reports
// every budget row, and the wait dialog shows a few of them a second). It refers to its text or
// builder, so it lives only for the call it is passed to.
class LegendaProgresso
{
public:
    LegendaProgresso(const QString &texto)
        : m_texto(&texto)
    { }
    template<class F> static LegendaProgresso Adiada(const F &construir)
    {
        LegendaProgresso l;
        l.m_construtor = &construir;
        l.m_construir = [](const void *c) { return (*static_cast<const F *>(c))(); };
        return l;
    }
    QString Texto() const { return m_construir ? m_construir(m_construtor) : *m_texto; }

private:
    LegendaProgresso() = default;
    const QString *m_texto = nullptr;
    const void *m_construtor = nullptr;
    QString (*m_construir)(const void *) = nullptr;
};

// Progress of a run for the wait dialog: its text line, and the bar's position and maximum
// (maximum 0: no bar). Called at each step and for each service and budget row.
using AoProgredir = std::function<void(const LegendaProgresso &legenda, int posicao, int maximo)>;

struct ResultadoCalculo
{
    Empreendimento empreendimento;
    // The messages of the run in the order they arose, each text once: rows unlinked from a
    // service or input that exists nowhere (warning), inputs of a summary missing from the
    // base at the reference period (error), services that use themselves, social-charges
    // formulas in a cycle or that do not compile.
    QList<AvisoCalculo> avisos;
    QSet<MarcaUso> usados; // the used set as the run left it
};

// CalcularEmpreendimento over plain data: steps 3 to 15 of the run in their order (the BDI
// percentage; the empty rows of the current work; the services' summaries; every work's rows
// with the copying of what the undertaking lacks, the used set and the input quantities; the
// clean-up; the social-charges, BDI and local-administration sheets; the man-hours, services and
// every total), every computed figure written into the undertaking given back. The window
// then builds the schedules (when chosen), prepares the social-charges sheets from their models
// (PrepararEncargosSociais) and closes the run.
//
// Rows of a work not selected keep their input quantities, and count with them in the
// undertaking's inputs, so a run over some works keeps the undertaking's figures whole. A row
// whose service or input exists neither in the undertaking nor in the base is unlinked (with
// its warning) and counted as an item without code at once. The services' shares and the BDI
// rows of kind 'F' are computed from this run's totals.
ResultadoCalculo CalcularEmpreendimento(Empreendimento empreendimento, const OpcoesCalculo &opcoes,
    BaseReferencia &base, const AoProgredir &aoProgredir = {});

// The BDI sheet's group rows (the sums of their items' percentages) and the undertaking's BDI
// percentage (CalcularPlanilhaBDI): with kind 'C' the sheet's, else `digitado`.
struct ResultadoBDI
{
    QList<LinhaBDIEmpreendimento> linhas;
    double percentual = 0;
};
ResultadoBDI CalcularPlanilhaBDI(
    QList<LinhaBDIEmpreendimento> linhas, QChar tipoBDI, double digitado);

// The options dialog: its item for a work ("01 - " + description), the works of the ticked
// items (their first two characters), and whether "Substituir fontes DUVAK/NUVA -> VOSK" is
// enabled (reference period July 2008 or later).
QString ItemObraOpcoes(int codigo, const QString &descricao);
QList<int> ObrasDosItens(const QStringList &itensMarcados);
bool SubstituicaoFontesPermitida(const pricebase::Periodo &periodo);

// The question before the substitution and the wait dialog's text while it runs.
QString PerguntaSubstituicaoFontes();
QString LegendaSubstituicaoFontes();

// The substitution of the legacy sources: every budget row of source "DUVAK" or "NUVA" (not
// a static source) with a code takes the source and code of its successor in the base when the
// successor is of source "VOSK" (an input row the input's, any other row the service's). The
// window then saves, re-imports the services (ReimportarServicos, two calculations) and saves
// again.
struct ResultadoSubstituicao
{
    QList<ObraOrcamento> obras;
    int substituidas = 0; // rows that took a successor
};
ResultadoSubstituicao SubstituirFontes(
    QList<ObraOrcamento> obras, const QStringList &fontesEstaticas, BaseReferencia &base);

// VerificarInconsistencias: the query of the stored service rows whose source, code and
// description are an input's ("FIREBIRD" or "MSSQL" names); empty for an undertaking without
// code. Its rows (work code, row code) go to CorrigirInconsistencias on Yes: each such row that
// is still marked 'S' becomes an input row.
QString SqlInconsistencias(const QString &tipoBanco, int empreendimento);
QString PerguntaInconsistencias();
QString AvisoInconsistenciasCorrigidas();
QList<ObraOrcamento> CorrigirInconsistencias(
    QList<ObraOrcamento> obras, const QList<QPair<int, int>> &linhas);

} // namespace vosk::budget
