#pragma once

#include "client/budget/calc/PrecoOrcamento.h"

#include <QList>
#include <QString>

#include <optional>

namespace vosk::budget {

// The physical-financial schedule: which share of each budget row's value is executed in each
// period of the undertaking's time line. Each work keeps stored rows (one per budget row and
// period of the work, plus its two total rows); the work grid and the undertaking grid are
// built from them.

inline constexpr int CodigoTotalSimples = 8888; // the period's value of the work's items
inline constexpr int CodigoTotalAcumulado = 9999; // the running sums from period 1
inline constexpr char NumeroTotalSimples[] = "88888888888";
inline constexpr char NumeroTotalAcumulado[] = "99999999999";
inline constexpr char DescricaoTotalSimples[] = "TOTAL SIMPLES ===>>";
inline constexpr char DescricaoTotalAcumulado[] = "TOTAL ACUMULADO ===>>";

// The code of a new budget row after the largest code `maior` of its work: the next one up that
// is not a schedule total row's (8888, 9999), whose stored rows would share their key.
int CodigoLinhaSeguinte(int maior);

// Sub-units of one period of a time unit ('H' hours 60, 'D' days 24, 'S' weeks 7, 'Q' fortnights
// 15, 'M' months 30, 'T' quarters 3, 'E' semesters 6, 'A' years 12): the default duration of a
// row in a period; 0 for any other letter.
int SubunidadesPeriodo(QChar unidade);

// The shares of a whole (a work's or the undertaking's value) that the amounts executed in its
// periods make, as both the schedule grids and the printed schedules give them: each
// Arredondar(amount / whole x 100, 2). When the amounts make up the whole to the cent, the
// rounding residue goes to the last period with a share, so they add up to 100; a period
// without any never gets one (no -0,01 % in a month without work), and the shares of amounts
// that cover only part of the whole are left as they are. A whole that is not above 0 gives
// every period 0 but the last, which takes 100, so the running total still ends at 100.
QList<double> PercentuaisPeriodos(const QList<double> &valores, double todo);

// A stored schedule row (tb_empreendimento_obra_cron) of one work. A period without percentage
// is stored with its five values empty; the total rows carry only the value and the percentage
// of the work.
struct CronogramaGravado
{
    int orcamento = 0; // orca_nr_codigo, or 8888 / 9999
    int periodo = 0; // cron_nr_periodo: 1 to the work's count
    std::optional<int> inicio; // cron_nr_inicio, in sub-units
    std::optional<int> duracao; // cron_nr_duracao
    std::optional<double> percentual; // cron_pr_execucao: of the row's value
    std::optional<double> valor; // cron_vl_execucao
    std::optional<double> percentualObra; // cron_pr_obra: of the work's value

    friend bool operator==(const CronogramaGravado &, const CronogramaGravado &) = default;
};

// A stored row as it is posted: a budget row's period whose percentage is empty or 0 keeps none
// of its five values (all empty); the total rows are kept as they are.
CronogramaGravado NormalizarGravado(CronogramaGravado g);

// The six fields of one period of a grid row.
struct CelulaCronograma
{
    std::optional<int> periodo; // the work's period number (NN on the total rows)
    std::optional<int> inicio;
    std::optional<int> duracao;
    std::optional<double> valor;
    std::optional<double> percentual;
    std::optional<double> percentualObra;

    friend bool operator==(const CelulaCronograma &, const CelulaCronograma &) = default;
};

// A row of the work grid (cdsCronograma) or of the undertaking grid (cdsCronogramaEmp).
struct LinhaCronograma
{
    int obra = 0; // the undertaking grid's work (0 on its total rows)
    std::optional<int> orcamento; // budget row code, 8888 / 9999; empty on a work row
    QString numero; // 11 characters (13 on the undertaking grid: the work's two digits first)
    QString descricao;
    QString unidade;
    QChar tipo; // 'G' group (and work row), 'I' item; null on the total rows
    int nivel = 0;
    double valor = 0; // the row's sale total (the work's value on a work row)
    double percentual = 0; // its share of the work (of the undertaking on a work row)
    QChar identacao; // the budget sheet's collapse mark
    QList<CelulaCronograma> periodos; // index p - 1

    friend bool operator==(const LinhaCronograma &, const LinhaCronograma &) = default;
};

// A work as its schedule sees it.
struct ObraCronograma
{
    int codigo = 0;
    QString descricao;
    int inicio = 1; // obra_nr_periodo_inicio: the undertaking period of its period 1
    int periodos = 1; // obra_nr_periodo_cronograma (below 1 reads as 1)
    double valor = 0; // obra_vl_faturamento
    QList<LinhaOrcamento> linhas; // every budget row, in item order
    QList<CronogramaGravado> gravados; // its stored rows, in any order
};

struct CronogramaObra
{
    QList<LinhaCronograma> linhas; // in item order, the two total rows last
    // Every stored row of the work, by budget row code and period: one per budget row and
    // period of the work and the two total rows; rows of later periods and of budget rows that
    // no longer exist are gone.
    QList<CronogramaGravado> gravados;
};

// The work grid: every budget row with its stored periods (a row without any gets its whole
// value in period 1), each row completed (percentages to 100, values to its sale total,
// percentages of the work to its share, the last period absorbing what is missing), the group
// rows computed from their items and the two total rows.
CronogramaObra MontarCronogramaObra(const ObraCronograma &obra, QChar unidadeTempo);

// A percentage typed into `periodo` of the row `indice` of a built work grid (empty clears
// it). Refused (the message returned, nothing changed) when it is negative, when the row's
// percentages of the periods before the last would pass 100, or, typed into the last period,
// would not make 100.
// Otherwise the row is completed (a group's percentages spread first to every row below it,
// each completed), the groups outside that subtree and the total rows computed again and the
// stored rows written; an empty text is returned.
QString AlterarPercentualCronograma(CronogramaObra &cronograma, qsizetype indice, int periodo,
    std::optional<double> percentual, double valorObra, QChar unidadeTempo);

// A start or duration typed into `periodo` of the row `indice` (any whole number, or empty)
// and written back into its stored row as a post writes it: a period without percentage keeps
// neither. The total rows take nothing.
void AlterarInicioDuracaoCronograma(CronogramaObra &cronograma, qsizetype indice, int periodo,
    std::optional<int> inicio, std::optional<int> duracao);

struct CronogramaEmpreendimento
{
    QList<LinhaCronograma> linhas; // works and their rows in item order, the total rows last
    QList<QList<CronogramaGravado>> gravados; // per work: its stored rows, missing ones created
};

// The undertaking grid over its `periodos` periods: a row per work and per budget row of each
// work, a work's period k in the undertaking's period (start + k - 1); the work and group rows
// computed from their items as percentages of the undertaking's value, and the two total rows.
// Periods of a work beyond the undertaking's count have no column.
CronogramaEmpreendimento MontarCronogramaEmpreendimento(
    const QList<ObraCronograma> &obras, int periodos, double valor, QChar unidadeTempo);

} // namespace vosk::budget
