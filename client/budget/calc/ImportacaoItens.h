#pragma once

#include "client/budget/calc/NumeracaoItens.h"

#include <QString>

// What the work and item imports compute: which item a copied budget row brings into the
// undertaking, the level and number of a row appended to a sheet, and the quantities a brought
// service adds to the work's inputs.
namespace vosk::budget {

// What a source budget row prices and brings with it.
enum class ItemTrazido { Nenhum, Servico, Insumo };

// A row brings something only when it is an item ("I") with a source: an input when its mark is
// "I"; otherwise a service, and only when the source undertaking is not a contractor's one
// awaiting its restructuring (`importadoPendente`).
ItemTrazido ItemTrazidoPelaLinha(
    const QString &tipoItem, const QString &fonte, const QString &marca, bool importadoPendente);

// The level a source row takes in the sheet it is copied into: 1 plus the counters of levels 2
// to 4 that are not "000" (positions 3 to 11 of the number).
int NivelDaLinhaImportada(const QString &numero);

// The row `nova` appended after the last row of the sheet (its number the next one at that
// row's level; 01 in an empty sheet) and moved by outdent and indent towards `nivel`. The sheet
// decides how far: a move it refuses (the first row, a row without a group above it, a fifth
// level) leaves the row at the deepest level it allowed, and the placement ends there. Refused,
// with the warning, only when no number is left at the last row's level.
ResultadoPlanilha AnexarLinhaImportada(const Planilha &linhas, LinhaPlanilha nova, int nivel);

// An input's three quantities (total, productive, unproductive).
struct QuantidadesInsumo
{
    double total = 0;
    double produtiva = 0;
    double improdutiva = 0;

    friend bool operator==(const QuantidadesInsumo &, const QuantidadesInsumo &) = default;
};

// A work input's quantities after a budget row of quantity `q` brought a service whose summary
// row gives `porUnidade`: each product rounded to 4 decimals and added.
QuantidadesInsumo SomarQuantidadesDoResumo(
    const QuantidadesInsumo &atual, double q, const QuantidadesInsumo &porUnidade);

} // namespace vosk::budget
