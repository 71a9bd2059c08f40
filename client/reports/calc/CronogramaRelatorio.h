#pragma once

#include "client/budget/calc/Cronograma.h"

#include <QList>
#include <QString>

#include <optional>

// The physical-financial schedule as the schedule reports print it: the stored schedule rows
// turned into one row per budget row with a column group per period (the pivot), the pages of
// five periods, the column captions, the bars and the totals of a page.
namespace vosk::reports {

// A budget row as the schedule report reads it.
struct LinhaOrcamentoCronograma
{
    int codigo = 0; // orca_nr_codigo
    QString item; // 11 characters
    QString descricao;
    QString unidade;
    QString tipo; // "G" or "I"
    double total = 0; // orca_vl_total_venda
    double percentual = 0; // orca_pr_item
};

// The six columns of one period of a pivot row. Values the stored rows leave empty are empty.
struct PeriodoPivo
{
    int periodo = 0; // cron_nr_periodo_NN
    std::optional<int> inicio;
    std::optional<int> duracao;
    std::optional<double> valor; // cron_vl_execucao_NN
    std::optional<double> percentual; // cron_pr_execucao_NN: of the row
    std::optional<double> percentualObra; // cron_pr_obra_NN

    friend bool operator==(const PeriodoPivo &, const PeriodoPivo &) = default;
};

struct LinhaPivo
{
    int codigo = 0;
    QString item; // dotted (the undertaking's: the work code in front)
    QString descricao;
    QString unidade;
    QString tipo;
    double total = 0;
    double percentual = 0;
    QList<PeriodoPivo> periodos; // index p - 1

    friend bool operator==(const LinhaPivo &, const LinhaPivo &) = default;
};

// A work's schedule over its own `periodos` periods: every budget row, each period from its
// stored row: a row with a value above 0 whole; one without value, or with 0 or less, its
// period number and zeros (no duration); a missing one the period number and zeros.
QList<LinhaPivo> PivoCronogramaObra(const QList<LinhaOrcamentoCronograma> &linhas,
    const QList<budget::CronogramaGravado> &gravados, int periodos);

// A work as the undertaking's schedule reads it.
struct ObraPivo
{
    int codigo = 0;
    QString descricao;
    double valor = 0; // obra_vl_faturamento
    int inicio = 1; // obra_nr_periodo_inicio: the undertaking period of its period 1
    int periodos = 1; // obra_nr_periodo_cronograma
    QList<LinhaOrcamentoCronograma> linhas;
    QList<budget::CronogramaGravado> gravados;
};

struct PivoEmpreendimento
{
    QList<LinhaPivo> linhas;
    QList<double> valores; // executed per undertaking period
    QList<double> percentuais; // of the undertaking's value per period
    QList<int> obrasSemCronograma; // works without stored rows: left out, in their order
};

// The undertaking's schedule over its `periodos` periods: for each work with stored rows a work
// row (code "99" + the work's code, item the work's code, its value and share of `valor`) with
// its simple totals, then its budget rows, each work's period s in the undertaking's period
// start + s - 1. A work's periods beyond the undertaking's last (or before its first) have no
// column: they are left out, figures and all. The percentages per period are the values'
// shares of `valor` as the undertaking's grid gives them (budget::PercentuaisPeriodos): the
// rounding residue in the last period with a share when the values add up to `valor`; without
// schedules every percentage stays 0, and an undertaking of value 0 gives its last period 100.
PivoEmpreendimento PivoCronogramaEmpreendimento(
    const QList<ObraPivo> &obras, int periodos, double valor);

// The first periods of the pages: 1, 6, 11, ... one per five periods (at least one page).
QList<int> PeriodosIniciais(int periodos);

// The caption of a period column: the number and the unit's suffix ("3º MÊS", "2ª SEMANA",
// "1N/Identificado" for an unknown unit); empty past the last period.
QString TituloPeriodo(int periodo, int periodos, QChar unidade);

// Sub-units of a period by which a bar's start and duration are divided: 'S' 7, 'M' 30,
// 'Q' 15, 'D' 24, any other 1.
int DivisorBarra(QChar unidade);

// Geometry of a schedule page, in millimetres from the band's left edge.
inline constexpr double OrigemColunaPeriodo = 124.619;
inline constexpr double LarguraColunaPeriodo = 28.575;
inline constexpr double EscalaPeriodo = 28.31; // one period

// A group's bar in column `coluna` (0 to 4): left edge and width; width 0 without duration.
struct BarraPeriodo
{
    double esquerda = 0;
    double largura = 0;
};
BarraPeriodo BarraCronograma(
    int coluna, std::optional<int> inicio, std::optional<int> duracao, QChar unidade);

// Which rows a schedule prints. The work's: groups always, items with "SubItem". The
// undertaking's: a work row with "Obra", any group with "Item" or "SubItem", items with
// "SubItem".
enum class NivelCronograma { Obra, Item, SubItem };
bool LinhaCronogramaVisivel(
    bool empreendimento, NivelCronograma nivel, const QString &tipo, const QString &item);

// The totals of an undertaking schedule page from `periodoInicial`: per column (0 to 4, while
// the period exists) the period's value and percentage and the running sums from period 1.
struct TotalColuna
{
    double valor = 0;
    double percentual = 0;
    double valorAcumulado = 0;
    double percentualAcumulado = 0;
};
QList<TotalColuna> TotaisPaginaCronograma(
    const QList<double> &valores, const QList<double> &percentuais, int periodoInicial);

} // namespace vosk::reports
