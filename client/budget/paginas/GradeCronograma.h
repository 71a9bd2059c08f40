#pragma once

#include "client/budget/calc/Cronograma.h"
#include "packet/Packet.h"

#include <QList>
#include <QString>

namespace vosk::data {
class ClientDataSet;
}

namespace vosk::budget {

// The schedule grids of the undertaking window (the work's and the undertaking's pages): their
// datasets made in memory from the builders' rows, and their columns.

// The two digits of a period in the grid's field names ("01").
QString SufixoPeriodo(int periodo);

// The rows of a grid as the dataset holds them: the row fields (the work's code first on the
// undertaking grid), then six fields per period.
packet::Dataset DadosGradeCronograma(
    const QList<LinhaCronograma> &linhas, int periodos, bool empreendimento);

// The grid's columns: the row, then per period its percentage (`editavel`: typed in), value and
// percentage of the work (of the undertaking on its grid's work, group and total rows).
QString LayoutGradeCronograma(int periodos, bool editavel);

// A grid's dataset opened on new rows and fields, with the formats, the item-number index and
// display, and (on the work grid) the display filter of the budget sheet.
void AbrirGradeCronograma(
    data::ClientDataSet &ds, packet::Dataset dados, int periodos, bool empreendimento);

// The wait dialog of a schedule built when its page is shown: its text and bar cleared.
void AbrirEsperaCronograma();

} // namespace vosk::budget
