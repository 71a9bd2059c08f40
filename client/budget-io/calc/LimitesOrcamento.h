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

// The budget row codes the schedule keeps for the two total rows it stores for every work
// (8888 "TOTAL SIMPLES", 9999 "TOTAL ACUMULADO", budget::CodigoTotalSimples and
// CodigoTotalAcumulado): a budget row of either code would share its schedule rows' key with
// them. No budget row a file brings takes them.
bool CodigoDeTotalCronograma(qint64 codigo);
// The reason a budget row of such a code is refused, after where the file brings it ("seu
// membro Orcamento.dat traz na linha 3, em orca_cd_item"): " o código 8888, e os códigos 8888 e
// 9999 são os das linhas de total do cronograma ..."
QString MotivoCodigoDeTotal(const QString &onde, qint64 codigo);

// The budget rows a file may bring, in all its works: at most 6,144. Opened, calculated (a
// contractor's undertaking also when its user first opens it, restructured) and saved by one
// request with every calculated row in it, an undertaking's rows cost the client about a third
// of a millisecond of CPU each with their texts at their longest, beside their schedule's
// cells (MaximoCelulasCronograma), where the aim is 5 s from the open to the save and 500 MiB
// (bench_cronograma, docs/performance.md): the 32,768 a contractor file once brought (its row
// codes, a SMALLINT from 0 up, give 32,766 but for the total rows' codes) took 9.7 s over eight
// periods; 16,384 with their texts at their longest took 7.1 s over seven, and their save of
// 64.1 MiB passed the request the server receives; 8,192 took 5.8 s over fifteen. The largest
// file within this bound and the cells' takes 3.6 s and 281 MiB. A real budget is some
// thousands of items.
inline constexpr qint64 MaximoLinhasOrcamento = 6144;
inline constexpr qint64 MaximoLinhasOrcamentoGaruv = MaximoLinhasOrcamento;
// A note (an undertaking's or a work's, a memo the window shows whole and the reports print):
// at most 65,536 characters, some thirty pages.
inline constexpr qint64 MaximoCaracteresObservacao = 65536;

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

// A row of Orcamento.dat: its code 0 to 32,767 (a SMALLINT from 0 up), never empty, and none of
// the total rows' (CodigoDeTotalCronograma, checked apart); on a row with a unit (an item: the
// mapping keeps its figures) the quantity and the cost and sale prices from 0 up.
QList<LimiteCampo> LimitesOrcamentoGaruv(bool comUnidade);
// The budget row a row of Cronograma.dat belongs to: 0 to 32,767, never empty.
LimiteCampo LimiteItemCronogramaGaruv();

// The figures of a contractor file that are never below 0, each taken as it is (-0.01 is
// refused). The file brings no deduction (a negative quantity is refused on every item), so no
// total or share of it is negative either, and every share, a part of a whole whose parts are
// all from 0 up, is at most 100 % of it. Obra.dat: the BDI, the social charges and the work's
// totals (direct and indirect cost, taxes, billing).
QList<LimiteCampo> FigurasObraGaruv();
// A row of Orcamento.dat, a group's as an item's: its quantity, cost and sale prices, total and
// index from 0 up; its share of the budget 0 to 100.
QList<LimiteCampo> FigurasOrcamentoGaruv();
// A row of Cronograma.dat: the value executed in the period from 0 up; the share of its budget
// row executed in the period and the share of the work, 0 to 100.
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
// A work's code: 1 to 99. The undertaking's schedule page numbers each row with its work's two
// digits first ("03.001.002"), and orders its rows by that number: a work of code 100 is shown
// and ordered as another's. So an undertaking holds 99 works at most: each costs the client some
// 0.5 ms from the open to the save however small it is, and 2,000 works without budget rows
// over one period, within what the schedule holds, took 1.2 s (bench_cronograma).
inline constexpr qint64 MaximoCodigoObra = 99;
// A work (qryEmpreendimentoObra): its code (1 to MaximoCodigoObra, never empty), its start and its
// count of periods, 1 to MaximoPeriodosCronograma (empty: the import gives it what a new work
// takes).
QList<LimiteCampo> LimitesObraTroca();
// A stored schedule row of a work (qryEmpreendimentoObraCronograma): its period, 1 to
// MaximoPeriodosCronograma and never empty; its start and duration, 0 to
// MaximoSubunidadesCronograma.
QList<LimiteCampo> LimitesCronogramaTroca();

// The figures of an exchange file that no budget holds below 0. A work (qryEmpreendimentoObra):
// its multiplier, the count of the work's units its rows are priced for (every total of the
// work is its unit's times it).
QList<LimiteCampo> FigurasObraTroca();

// The shares an exchange file brings, each a part of a whole, as this system's own budgets hold
// them (the reader takes back every file the export writes). A row of a schedule takes its
// shares of its budget row period by period as the user types them: 0 to 100, never past the
// whole, which the grid refuses. The others the calculation and the schedule compute: a budget
// row's share of the work's direct cost (orca_pr_item), a group's share executed in a period
// and a row's share of the work's value in a period (cron_pr_obra). Each is rounded to its
// decimals and the rounding of a work's rows is given to one of them (the first item, the last
// period), which can take it a little below 0; a row's share of the work in a period is a share
// of the sale value, which the last period completes to the row's share of the direct cost,
// below 0 on a row whose BDI is above the work's. None passes the whole either way: -100 to
// 100. A work carrying a deduction (a budget row whose quantity or total is below 0, which the
// sheet takes) has none of these bounds: the deduction's own shares are below 0 and the rows
// beside it pass 100 together (a row of 200 beside a deduction of -100 is 200 % of the work),
// only the shares typed in its schedule staying 0 to 100.
enum class LinhaCronogramaTroca {
    Item, // a budget row with no rows under it
    Grupo, // a group row, computed from its items
    Total // 8888 or 9999, the work's total rows
};
// A budget row (qryEmpreendimentoObraOrcamento) of a work with or without a deduction.
QList<LimiteCampo> FigurasOrcamentoTroca(bool deducao);
// A stored schedule row of a work (qryEmpreendimentoObraCronograma), its shares. Its value is
// not held: a deduction's is negative.
QList<LimiteCampo> FigurasCronogramaTroca(LinhaCronogramaTroca linha, bool deducao);

// The first field of the row past its limits, as the reason of the refusal, in the terms of a
// table of the file: "a linha 1 da tabela tb_empreendimento traz na coluna
// empr_nr_periodo_cronograma o valor 32767, e o prazo de execução, em períodos do cronograma,
// vai de 1 a 999." (`linha` from 1; `onde` follows the table's name: " da obra 02"); an empty
// text when every field is within them.
QString ForaDosLimitesTabela(const QVariantHash &registro, const QList<LimiteCampo> &limites,
    const QString &tabela, qsizetype linha, const QString &onde = QString());

// What a schedule holds, built for every user who opens it and whenever the undertaking is
// calculated with its schedule, and stored row by row. Each work stores a row for each of its
// budget rows and for each of its two total rows (8888 "TOTAL SIMPLES" and 9999 "TOTAL
// ACUMULADO") in each of its periods, and its page's grid shows them; the undertaking's page
// builds its grid over the undertaking's periods, a row for each work, for each budget row of
// every work and for its own two total rows. A cell is one of those rows in one period.
struct ObraCronogramaContada
{
    qint64 linhas = 0; // budget rows
    qint64 periodos = 0; // the work's periods (as the import gives them: PeriodosObraImportada)
};
struct CelulasCronograma
{
    qint64 obras = 0; // every work's stored rows
    qint64 grade = 0; // the undertaking's grid
    qint64 total() const { return obras + grade; }
};
// A work's cells: (its budget rows + 2) x its periods.
qint64 CelulasCronogramaObra(qint64 linhas, qint64 periodos);
// An undertaking's: every work's, and (works + every work's budget rows + 2) x `periodos`.
CelulasCronograma ContarCelulasCronograma(
    const QList<ObraCronogramaContada> &obras, qint64 periodos);

// The cells an undertaking's schedule holds at most. Each costs the client some 8 us of CPU from
// the open to the save, beside the budget rows' (MaximoLinhasOrcamento): a file of 1,000 works
// without rows over 999 periods (3 million cells, where a bound of the budget rows' cells alone
// saw 999) took 56 s and 1.3 GiB to calculate and its save could never be stored; 64 such works
// (193,806 cells) take 1.6 s. A real budget's schedule is some thousands of items over a few
// years of months, or weeks: 2,000 rows over 48 months (192,240 cells), or 1,000 over 98 weeks.
inline constexpr qint64 MaximoCelulasCronograma = 196608;

// The schedule rows of a contractor file's schedule member, past which the file is refused
// before its values are made: one for each budget row in each of the work's periods, which are
// fewer than half the cells of its undertaking's schedule (its budget rows and its total rows
// stored, and the undertaking's grid of as many). The undertaking it makes is stored by one
// request to the server, which takes at most 64 MiB (remote::LimitePadraoRequisicao, the
// server's MaxRequisicao by default): a budget row goes to the server as at most about 1 KiB (a
// description of 250 characters of 3 bytes each in UTF-8, and its figures), a schedule row as
// at most about 70 bytes. The tests build the request of the largest file and hold it to the
// limit.
inline constexpr qint64 MaximoLinhasCronogramaGaruv = MaximoCelulasCronograma / 2;

// The budget rows of every work of an exchange file: at most MaximoLinhasOrcamento, as many as a
// contractor file brings. Calculated, an undertaking is saved by one request, every calculated
// row in it (some 600 bytes each, beside its schedule's cells): 262,144 rows over one period were
// read and stored, then their calculation took 11 s and 1.4 GiB and its save passed the request
// the server receives, the user told only that the connection was lost.
inline constexpr qint64 MaximoLinhasOrcamentoTroca = MaximoLinhasOrcamento;

// The reason an undertaking of `linhas` budget rows in all its works is refused, past
// MaximoLinhasOrcamentoTroca; empty within it.
QString ForaDasLinhasOrcamento(qint64 linhas);

// The reason an undertaking's schedule (its works, each with its budget rows and periods, over
// `periodos` of the undertaking's) is refused, past MaximoCelulasCronograma: "o cronograma do
// empreendimento teria 196803 células: 97902 nas linhas que sua obra guarda (...) e 98901 na
// grade do empreendimento (...); o cronograma de um empreendimento vai até 196608 células, ...";
// empty within it.
QString ForaDoCronograma(const QList<ObraCronogramaContada> &obras, qint64 periodos);

// The periods a work of an exchange file takes once imported (ImportarEmpreendimento): its own
// count when the undertaking's `periodos` hold it from its start, else (a start or count empty
// or out of them) the undertaking's.
qint64 PeriodosObraImportada(const QVariant &inicio, const QVariant &periodosObra, qint64 periodos);

} // namespace vosk::budgetio
