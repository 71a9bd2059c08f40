#pragma once

#include "client/budget/calc/NumeracaoItens.h"

#include <QHash>
#include <QSet>

#include <QString>
#include <optional>

namespace vosk::data {
class ClientDataSet;
struct RowStore;
} // namespace vosk::data

namespace vosk::budget {

// The budget sheet's rows (`cdsOrcamento` of the current work) as the numbering commands see
// them, and the commands' results written back. The rows' own events are the caller's to keep
// quiet (the undertaking document's batch, EmLote).

// Every row of the current work, rows under collapsed groups included, in item order (equal
// numbers in the order the cursor shows them without its filter). The sheet's filtered cursor,
// ordered by the number and not being edited, has its rows read off the work's row store, the
// cursor left where it is; otherwise the filter is taken off for the walk and put back.
Planilha LerPlanilha(data::ClientDataSet &cdsOrcamento);

// Writes a command's result: the new numbers, the marks of rows hidden under a collapsed group
// ('E'; a row shown again gets '-' as a group, no mark as an item), rows absent from the result
// deleted. The cursor goes to the row `resultado.idAtual`; when that row is hidden or none is
// given, a filtered cursor goes to its first row and another stays. Only rows that change are
// edited; a result that changes no row is told from the row store, and only the cursor moves.
void AplicarPlanilha(data::ClientDataSet &cdsOrcamento, const ResultadoPlanilha &resultado);

// The highest row code of the work, every row counted (0 for none), those deleted and not yet
// saved too: a new row never takes the code of one the save will delete, whose schedule rows
// the database deletes with it.
int MaiorCodigoLinha(data::ClientDataSet &cdsOrcamento);

// Collapses (`recolher`) or expands the group row `codigo`: the group takes '+' or '-'; every
// row of its block is hidden ('E'), or shown again with sub-groups expanded ('-') and items
// without mark. The cursor returns to the group.
void AlternarGrupo(data::ClientDataSet &cdsOrcamento, int codigo, bool recolher);

// The codes of the rows whose description and unit are both blank (every row counted; read off
// the row store when the dataset is not being edited).
QSet<int> LinhasSemTexto(data::ClientDataSet &cdsOrcamento);

// Whether a row of the work was inserted or deleted, or its number, kind, mark, description or
// unit changed, since the rows were read or last saved (a change only in figures is none).
bool EstruturaAlterada(const data::ClientDataSet &cdsOrcamento);
// The same of a work's rows where they lie (the sheet of a work not open).
bool EstruturaAlterada(const data::RowStore &orcamento);

// The rows of each work the works' rows `cdsObra` have reached (every work once the undertaking
// was read), by work code: the store `cdsOrcamento` shows for that work. Read where they lie:
// no cursor moves.
QHash<int, const data::RowStore *> PlanilhasDasObras(
    const data::ClientDataSet &cdsObra, const data::ClientDataSet &cdsOrcamento);

// The level-1 counters of the groups whose rows were inserted, deleted or changed in number,
// kind, mark, description or unit since the rows were read or last saved (a changed number
// counts the group it left and the one it joined); none when a level-1 row was inserted,
// deleted or numbered anew (the groups after it move: the whole sheet is numbered again).
std::optional<QSet<int>> GruposAlterados(const data::ClientDataSet &cdsOrcamento);

// Whether the change log of the undertaking's rows `empreendimento` (its nested rows at every
// depth) deletes a row, or inserts one below the works (a budget, schedule, input or service
// row of a work).
bool ExcluiOuInsereAbaixoDasObras(const data::RowStore &empreendimento);
// Whether it deletes or inserts a row at any depth, the undertaking's own row included.
bool ExcluiOuInsere(const data::RowStore &empreendimento);

// Moves the cursor to the row of that code among the rows shown; false when it is not shown.
bool IrParaLinha(data::ClientDataSet &cdsOrcamento, int codigo);

} // namespace vosk::budget
