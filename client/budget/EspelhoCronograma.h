#pragma once

#include "client/budget/calc/Cronograma.h"
#include "client/budget/calc/TotaisPlanilha.h"

#include <QHash>
#include <QSet>

namespace vosk::data {
class ClientDataSet;
}

namespace vosk::budget {

struct ConjuntosEmpreendimento;

// The schedules as the datasets hold them: the stored schedule rows of the current work
// (cdsEmpreendimentoObraCronograma) read and written back, and the works' schedules built over
// the datasets.

QList<CronogramaGravado> LerCronogramaGravado(data::ClientDataSet &ds);

// The current work's stored rows brought in line with `gravados`: rows not among them deleted,
// the others written where they differ, the missing ones appended with the undertaking's and the
// work's codes.
void EscreverCronogramaGravado(data::ClientDataSet &ds, const QList<CronogramaGravado> &gravados,
    qint64 empreendimento, int obra);

// The current work as its schedule sees it: its period fields and value from the work record,
// its budget rows from `orcamento`, its stored rows.
ObraCronograma LerObraCronograma(const ConjuntosEmpreendimento &c, const Orcamento &orcamento);

// The calculation's schedule step: each work (only those of `obras` when it is not empty) made
// current in turn, its schedule built from `orcamento` and its stored rows written; the work
// current before is current again. Returns the stored rows written, by work code; `lidas`, when
// given, takes every work in order as LerObraCronograma reads it after the step, a built work
// with the rows written in their key order (the works' cursor need not walk again for the
// undertaking's grid).
QHash<int, QList<CronogramaGravado>> CalcularCronogramasObras(const ConjuntosEmpreendimento &c,
    const Orcamento &orcamento, const QList<int> &obras, QList<ObraCronograma> *lidas = nullptr);

// By work code, the codes of budget rows.
using LinhasPorObra = QHash<int, QSet<int>>;

// Before a save: the database deletes a budget row's schedule rows with the row, so the save
// sends nothing for the schedule rows of the stored budget rows it deletes (a change or a delete
// of theirs would find no row): their pending changes are undone, and they stay until the save
// succeeds (EsquecerCronogramaDasExcluidas), so a refused save leaves the window holding what
// the server holds. Schedule rows never stored whose budget row the work no longer holds go at
// once, so the save stores none of no budget row (the total rows 8888 and 9999 stay). Returns,
// by work, the codes of the stored budget rows the save deletes; the work current before is
// current again.
LinhasPorObra DeixarCronogramaAoBanco(const ConjuntosEmpreendimento &c);

// After the save: the schedule rows of the budget rows it deleted (`excluidas`, as
// DeixarCronogramaAoBanco gave them), which the database deleted with them, leave the window's
// copy without a change.
void EsquecerCronogramaDasExcluidas(
    const ConjuntosEmpreendimento &c, const LinhasPorObra &excluidas);

// The time unit of the undertaking's schedule (empr_in_periodo_cronograma), null when empty.
QChar UnidadeTempoCronograma(const data::ClientDataSet &cdsCadastro);

} // namespace vosk::budget
