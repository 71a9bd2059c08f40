#pragma once

#include "client/budget-io/calc/MapeamentoGaruv.h"

#include <QList>
#include <QSet>
#include <QString>

#include <limits>
#include <optional>

// What a budget holds, as the readers of files that come from elsewhere (the exchange file, the
// contractor file) hold the values they bring to it. Plain functions over plain data.
namespace vosk::budgetio {

// A value of a file as a refusal names it: "13", "1e+300", "NaN", "infinito", "12.50".
QString TextoDoValor(const QVariant &valor);

// An undertaking's code: 1 to 2,147,483,647 (its INTEGER key; the window never gives 0 or less,
// and the gap query of new codes counts on that).
inline constexpr qint64 MaiorCodigoEmpreendimento = 2147483647;
bool CodigoEmpreendimentoValido(qint64 codigo);
// The refusal of a code that is not one ("o código do empreendimento do arquivo (0) não é um
// código de empreendimento válido."); `qual` names where it came from, `codigo` is null when
// the file leaves it empty.
QString MotivoCodigoInvalido(const QString &qual, const QVariant &codigo);

// The schedule's periods a budget holds: at most 999 (a contractor's schedule counts weeks at
// the finest, and 999 weeks are over nineteen years).
inline constexpr int MaximoPeriodosCronograma = 999;
// A start or a duration within a period, in its sub-units: 0 to 9,999, the four figures the
// schedule grid shows.
inline constexpr int MaximoSubunidadesCronograma = 9999;

// A whole number as a file brings it: an integer of any width, or a real or an exact decimal
// whose fraction is zero (3.00, 902.0, as a contractor's system may declare a count or a code);
// nothing for a fraction, an infinity, a NaN, a text or an empty value.
std::optional<qint64> NumeroInteiro(const QVariant &valor);

// The rows of a contractor file's members, past which the file is refused: the undertaking it
// makes is stored by one request to the server, which takes at most 64 MiB
// (remote::LimitePadraoRequisicao, the server's MaxRequisicao by default). A budget row of the
// file goes to the server as at most about 1 KiB (a description of 250 characters of 3 bytes
// each in UTF-8, and its figures), a schedule row as at most about 70 bytes: the largest file,
// 32,768 budget rows (a row code is a SMALLINT from 0 up) and 262,144 schedule rows (eight
// periods for each budget row), makes a request of 49.5 MiB. The tests build that request and
// hold it to the limit.
inline constexpr qint64 MaximoLinhasOrcamentoGaruv = 32768;
inline constexpr qint64 MaximoLinhasCronogramaGaruv = 262144;
// The work's notes (a memo, copied to the undertaking's and to its work's): at most 65,536
// characters, some thirty pages.
inline constexpr qint64 MaximoCaracteresObservacaoGaruv = 65536;

// No largest value: a figure the column's own bounds hold.
inline constexpr qint64 SemMaximo = std::numeric_limits<qint64>::max();

// The whole numbers a field of a file may bring.
struct LimiteCampo
{
    QString campo; // the file's name for it, lower case
    qint64 minimo = 0;
    qint64 maximo = 0;
    QString descricao; // what it is, for the user: "o mês de referência"
    bool obrigatorio = false; // an empty value is refused too
    // A figure taken as it is (a quantity, a price: 0 to SemMaximo refuses -0.01); otherwise a
    // whole number, read as the mapping rounds it (halves to even).
    bool real = false;
};

// Obra.dat: the reference year (1 to 9,999) and month (1 to 12), the schedule's periods (1 to
// MaximoPeriodosCronograma); none may be empty.
QList<LimiteCampo> LimitesObraGaruv();
// A row of Cronograma.dat in a schedule of `periodos` periods: its period (1 to `periodos`,
// never empty), start and duration (0 to MaximoSubunidadesCronograma, read as the mapping
// rounds them: halves to even).
QList<LimiteCampo> LimitesCronogramaGaruv(qint64 periodos);

// A row of Orcamento.dat: its code 0 to 32,767 (a SMALLINT from 0 up), never empty; on a row with
// a unit (an item: the mapping keeps its figures) the quantity and the cost and sale prices from
// 0 up.
QList<LimiteCampo> LimitesOrcamentoGaruv(bool comUnidade);
// The budget row a row of Cronograma.dat belongs to: 0 to 32,767, never empty.
LimiteCampo LimiteItemCronogramaGaruv();

// The figures of a contractor file that are never below 0, each taken as it is (-0.01 is
// refused). The file brings no deduction (a negative quantity is refused on every item), so no
// total or share of it is negative either. Obra.dat: the BDI, the social charges and the
// work's totals (direct and indirect cost, taxes, billing).
QList<LimiteCampo> FigurasObraGaruv();
// A row of Orcamento.dat, a group's as an item's: its quantity, cost and sale prices, total,
// share of the budget and index.
QList<LimiteCampo> FigurasOrcamentoGaruv();
// A row of Cronograma.dat: the share of its budget row executed in the period, the value
// executed and the share of the work.
QList<LimiteCampo> FigurasCronogramaGaruv();

// The schedule rows' budget rows (`cronograma`: each row's code, empty when it is blank or not
// a whole number) against the codes of the budget's rows (`itens`): the position (from 0) of
// the first that is none of them, or -1 when each is one. With `totais`, the schedule's own
// total rows (8888 and 9999, which the stored schedule keeps for each work) stand without a
// budget row.
qsizetype CronogramaSemItem(
    const QSet<qint64> &itens, const QList<std::optional<qint64>> &cronograma, bool totais);

// Where a row of a member is, as a refusal names it: "seu membro Obra.dat traz" (`linha` 0, the
// member's only row) or "seu membro Cronograma.dat traz na linha 2,".
QString OndeNoMembro(const QString &membro, qsizetype linha);

// The first field of the row past its limits, as the reason of the refusal: "seu membro
// Obra.dat traz em obra_nr_mes_ref o valor 13, e o mês de referência vai de 1 a 12." (with
// "na linha N," for a member of several rows: `linha` from 1, 0 for the member's only row); an
// empty text when every field is within them.
QString ForaDosLimites(const RegistroGaruv &registro, const QList<LimiteCampo> &limites,
    const QString &membro, qsizetype linha);

// The exchange file (.VSK) held to the same bounds, table by table. Its header
// (tb_empreendimento): the reference year (1 to 9,999) and month (1 to 12) and the schedule's
// periods (1 to MaximoPeriodosCronograma), none of them empty.
QList<LimiteCampo> LimitesEmpreendimentoTroca();
// A work (qryEmpreendimentoObra): its start and its count of periods, 1 to
// MaximoPeriodosCronograma (empty: the import gives it what a new work takes).
QList<LimiteCampo> LimitesObraTroca();
// A stored schedule row of a work (qryEmpreendimentoObraCronograma): its period, 1 to
// MaximoPeriodosCronograma and never empty; its start and duration, 0 to
// MaximoSubunidadesCronograma.
QList<LimiteCampo> LimitesCronogramaTroca();

// The figures of an exchange file that no budget holds below 0. A work (qryEmpreendimentoObra):
// its multiplier, the count of the work's units its rows are priced for (every total of the
// work is its unit's times it).
QList<LimiteCampo> FigurasObraTroca();
// A stored schedule row of a work: the share of its budget row executed in the period (the
// schedule grid refuses a negative one). Its value is not held: a deduction's is negative.
QList<LimiteCampo> FigurasCronogramaTroca();

// The first field of the row past its limits, as the reason of the refusal, in the terms of a
// table of the file: "a linha 1 da tabela tb_empreendimento traz na coluna
// empr_nr_periodo_cronograma o valor 32767, e o prazo de execução, em períodos do cronograma,
// vai de 1 a 999." (`linha` from 1; `onde` follows the table's name: " da obra 02"); an empty
// text when every field is within them.
QString ForaDosLimitesTabela(const QVariantHash &registro, const QList<LimiteCampo> &limites,
    const QString &tabela, qsizetype linha, const QString &onde = QString());

// What a schedule holds: a cell for each budget row in each period (a work's stored rows, the
// grids of the work's and of the undertaking's schedule pages, the calculation's schedule step),
// built for every user who opens the schedule and stored row by row. A real budget's schedule
// is some thousands of items over a few years of months, or weeks: 5,000 rows over 48 months,
// or 2,000 over two and a half years of weeks, are under 250,000 cells. A work's schedule holds
// at most 262,144 cells (eight periods for each of the 32,768 budget rows a contractor file
// brings at most, as many as its schedule member may bring), and so does the undertaking's,
// the budget rows of every work over its periods, which holds each work's. Past that a file
// was stored whose schedule took minutes and gigabytes to build; within it the largest is
// opened and built in seconds (bench_cronograma, docs/performance.md).
inline constexpr qint64 MaximoCelulasCronograma = 262144;

// The budget rows of every work of an exchange file: at most 32,768, as many as a contractor file
// brings. Calculated, an undertaking is saved by one request, every calculated row in it (some
// 600 bytes each, beside its schedule's cells): 262,144 rows over one period were read and stored,
// then their calculation took 11 s and 1.4 GiB and its save passed the request the server
// receives, the user told only that the connection was lost. Within it the largest file is
// calculated and its schedule built in seconds, and saved (bench_cronograma).
inline constexpr qint64 MaximoLinhasOrcamentoTroca = 32768;

// The reason an undertaking of `linhas` budget rows in all its works is refused, past
// MaximoLinhasOrcamentoTroca; empty within it.
QString ForaDasLinhasOrcamento(qint64 linhas);

enum class EscopoCronograma { Obra, Empreendimento };

// The reason a schedule of `linhas` budget rows over `periodos` periods is refused, past
// MaximoCelulasCronograma: "o cronograma da obra 02 teria 262737 células (263 linhas do
// orçamento em 999 períodos), e o cronograma de uma obra vai até 262144 células, ..."; `qual`
// names the schedule ("da obra 02", "do empreendimento"). Empty when it is within the bound.
QString ForaDoCronograma(
    EscopoCronograma escopo, const QString &qual, qint64 linhas, qint64 periodos);

// The periods a work of an exchange file takes once imported (ImportarEmpreendimento): its own
// count when the undertaking's `periodos` hold it from its start, else (a start or count empty
// or out of them) the undertaking's.
qint64 PeriodosObraImportada(const QVariant &inicio, const QVariant &periodosObra, qint64 periodos);

} // namespace vosk::budgetio
