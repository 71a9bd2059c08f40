#pragma once

#include "client/budget/calc/CopiaPlanilha.h"

#include <QString>

#include <functional>

// The spreadsheet copy of the budget written as an .xlsx workbook (libxlsxwriter): one sheet,
// "Orçamento", Arial 10, landscape, margins of 36 points; the company's rows, the headings on
// silver, one row per budget row with its borders and number formats, groups in bold, the total
// row. Every text is written as a text cell (a description "=1+1" is never a formula); the figures
// are numbers with the formats of their fields.
namespace vosk::budget {

// A new file name in `pasta` for the copy of the undertaking `codigo`: "Orcamento 000123.xlsx",
// or with " (2)", " (3)" ... before the extension when the name is taken (every copy is a new
// workbook).
QString ArquivoCopiaPlanilha(const QString &pasta, qint64 codigo);

// Writes `copia` into `arquivo`: the workbook is made whole in a private temporary folder (with
// the writer's own temporary files) and then put in place, so a failure leaves `arquivo` as it
// was. `aoProgredir` is called after each budget row with the count written. Returns an empty
// text, or the message for Mensagem (error, OK) when the file could not be written.
QString GravarPlanilhaExcel(const CopiaPlanilha &copia, const QString &arquivo,
    const std::function<void(int)> &aoProgredir = {});

} // namespace vosk::budget
