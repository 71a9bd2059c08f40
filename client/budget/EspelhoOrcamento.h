#pragma once

#include "client/budget/calc/TotaisPlanilha.h"

#include <QSet>

namespace vosk::data {
class ClientDataSet;
}

namespace vosk::budget {

struct ConjuntosEmpreendimento;

// The budget of the undertaking window as the calculations see it (`Orcamento`), read from the
// undertaking's datasets and written back to them. The window keeps one copy beside its
// datasets, so a typed quantity is priced and totalled without reading every row again; what it
// writes back is only what changed.

// The current row of `cdsOrcamento`.
LinhaOrcamento LerLinhaOrcamento(const data::ClientDataSet &cdsOrcamento);

// Writes into the current row (inserting or editing) the fields of `depois` that differ from
// `antes`. A group row's source, code, unit, quantities and prices are written empty.
void EscreverLinhaOrcamento(
    data::ClientDataSet &cdsOrcamento, const LinhaOrcamento &antes, const LinhaOrcamento &depois);

// Every budget row of the current work, rows under collapsed groups included, in item order.
// The display filter is lifted while they are read; the cursor stays where it was.
QList<LinhaOrcamento> LerLinhasObra(data::ClientDataSet &cdsOrcamento);

// The current work's rows brought to `linhas` (matched by row code): the rows that differ
// written, the rows absent from them deleted, rows under collapsed groups included. `atuais`,
// when given, are the work's rows as the dataset holds them (read and not written since), which
// spares reading them again.
void EscreverLinhasObra(data::ClientDataSet &cdsOrcamento, const QList<LinhaOrcamento> &linhas,
    const QList<LinhaOrcamento> *atuais = nullptr);

// The current work with its rows and inputs (its freight pairs are the freight sheet's).
ObraOrcamento LerObra(const ConjuntosEmpreendimento &c);

// The undertaking's own figures (BDI, social charges, local administration, totals) into
// `orcamento`, its works and inputs left alone.
void LerFigurasEmpreendimento(const ConjuntosEmpreendimento &c, Orcamento &orcamento);

// The whole budget: every work (the works' cursor comes back to the current one), the
// undertaking's inputs and services' unit costs, the works with '%' rows. `bdi` is the
// percentage the sale prices take (PercentualBDI).
Orcamento LerOrcamento(const ConjuntosEmpreendimento &c, double bdi);
// The same, with the rows of the works in `emDia` taken from `anterior` (a copy known to agree
// with those sheets) instead of read again.
Orcamento LerOrcamento(const ConjuntosEmpreendimento &c, double bdi, const Orcamento &anterior,
    const QSet<int> &emDia);

// Writes what differs between `antes` and `depois` (the same works, rows and inputs in the same
// order): the undertaking's totals, each work's totals, rows and inputs. The undertaking is put
// into edit; the works' cursor and the current row come back where they were. The caller keeps
// the rows' own events quiet meanwhile.
void EscreverOrcamento(
    const ConjuntosEmpreendimento &c, const Orcamento &antes, const Orcamento &depois);

// Whether a row read as `antes` is written as `depois`: it changed, or it is an item whose figures
// were stored empty.
bool LinhaAEscrever(const LinhaOrcamento &antes, const LinhaOrcamento &depois);

// The copy once written: no item's figures are empty any more.
void FigurasEscritas(Orcamento &orcamento);

// A row as its fields hold it once written (EscreverLinhaOrcamento): every figure at its
// column's scale, rounded as the data layer rounds a number into a NUMERIC, a group's unit prices
// empty (read as 0), no item's figure empty.
LinhaOrcamento LinhaComoGravada(LinhaOrcamento linha);

// An input as its fields hold it once written: quantities and the share at 4 decimals, costs and
// total at 2, rounded as LinhaComoGravada rounds.
InsumoOrcamento InsumoComoGravado(InsumoOrcamento insumo);

// Where a work is in the budget (-1 when absent), and a row in its work.
int IndiceObra(const Orcamento &orcamento, int obra);
int IndiceLinha(const ObraOrcamento &obra, int codigo);

// The row put into its work's rows (replacing the row of the same code, else in number order).
void GuardarLinha(ObraOrcamento &obra, const LinhaOrcamento &linha);

} // namespace vosk::budget
