#pragma once

#include "client/budget/calc/NumeroItem.h"

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>

class QDebug;

namespace vosk::budget {

// One row of a hierarchical sheet as the numbering sees it. `id` is the row code the window
// finds the row by (`orca_nr_codigo`, `bdii_nr_codigo`); it never changes.
struct LinhaPlanilha
{
    QString numero; // 11 characters
    bool grupo = false; // budget: 'G'; BDI and local administration: a row without unit
    bool oculta = false; // hidden under a collapsed group (ORCA_IN_IDENTACAO 'E')
    int id = 0;

    friend bool operator==(const LinhaPlanilha &, const LinhaPlanilha &) = default;
};

using Planilha = QList<LinhaPlanilha>;

// Result of a sheet command: every row (hidden ones included) in item-number order.
// Every command refuses, with the warning naming the group, a change that would push a counter
// past its largest value (99 at level 1, 999 below): a number is never given twice nor made
// longer than 11 characters.
struct ResultadoPlanilha
{
    Planilha linhas;
    QString aviso; // warning to show (OK button); the sheet is then unchanged
    int idAtual = -1; // row the cursor goes to; -1 for none
};

QDebug operator<<(QDebug debug, const LinhaPlanilha &linha);

// The rows in item-number order (stable for equal numbers).
Planilha OrdenarPlanilha(Planilha linhas);

// The rows a save drops from `linhas` (in item-number order): those in `semTexto` (no
// description and no unit) with no row kept under them. A group row with rows kept under it stays
// whatever its text: dropping it would put its rows under the row before it.
QSet<int> LinhasDescartadas(const Planilha &linhas, const QSet<int> &semTexto);

// Renumbers every row, hidden ones included, from the levels and the order of the rows: gaps and
// repeats disappear. A row is never put more than one level below the row before it, so the
// result always reads back with consistent levels.
ResultadoPlanilha RenumerarPlanilha(const Planilha &linhas);

// Tells, one number at a time in the order of the numbers, whether a sheet is numbered as
// RenumerarPlanilha numbers it (so renumbering it would change no number): each number must be
// the one the renumbering gives its row. False from the first number that is not, and for a
// number that is not 11 digits.
class ConferenciaNumeracao
{
public:
    bool seguir(const QString &numero);

private:
    ContadoresItem m_contadores {};
    int m_anterior = 0; // the level of the number before
};

// Renumbers only the blocks of the level-1 rows whose counter is in `grupos` (each as a full
// renumbering numbers it, its level-1 row keeping its counter); every other row keeps its
// number. A sheet numbered throughout whose change moved no level-1 row gets the numbers a full
// renumbering gives. A sheet with a row without number, not starting with a level-1 row, or with
// a row whose level-1 row it lacks, is renumbered whole.
ResultadoPlanilha RenumerarGrupos(const Planilha &linhas, const QSet<int> &grupos);

// Shifts the row numbered `numero` and everything after it inside its parent (following
// siblings with their sub-items) by one place at that row's level.
ResultadoPlanilha DeslocarItens(const Planilha &linhas, const QString &numero);

// New row `nova` (its number is chosen here) with the cursor on `idAtual`: an empty sheet gets
// 01000000000; on a level-1 row the group's first sub-item; on the last visible row its next
// sibling; elsewhere the current row's own number, the current row and its followers shifting.
ResultadoPlanilha InserirItem(const Planilha &linhas, int idAtual, LinhaPlanilha nova);

// Deletes the row (a group with its sub-items) and renumbers the sheet.
ResultadoPlanilha ExcluirItem(const Planilha &linhas, int id);

// Outdent: the row becomes the next sibling of its former parent and the siblings that followed
// it become its sub-items. The budget window makes the outdented row a group itself.
ResultadoPlanilha VoltarNivel(const Planilha &linhas, int id);

// Indent: the row with its sub-items becomes the last sub-item of the group just above it.
ResultadoPlanilha AvancarNivel(const Planilha &linhas, int id);

// Exchange the row's block with the block above (below): a group with the nearest visible row
// of its level, an item with the item next to it.
ResultadoPlanilha SubirItem(const Planilha &linhas, int id);
ResultadoPlanilha BaixarItem(const Planilha &linhas, int id);

// The number that puts a row after every sub-item of the group: the group's prefix, "99" and
// zeros up to 11 characters (01002 -> 01002990000).
QString NumeroMovidoParaGrupo(const QString &numeroGrupo);

// Moves an item row into another group of level 1 to 3 as its last sub-item, hidden when that
// group is collapsed, and renumbers the sheet.
ResultadoPlanilha MoverParaGrupo(const Planilha &linhas, int id, int idGrupo, bool grupoRecolhido);

// Frees the number 01 for a new first group (the command "Administração Local"): every row,
// hidden ones included, has its level-1 counter raised by one; refused when a row is numbered 99.
ResultadoPlanilha LiberarPrimeiroGrupo(const Planilha &linhas);

} // namespace vosk::budget

Q_DECLARE_METATYPE(vosk::budget::LinhaPlanilha)
