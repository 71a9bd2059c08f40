#pragma once

#include "client/budget/calc/EncargosSociais.h"
#include "client/budget/calc/FormulasPlanilha.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vosk::data {
class ClientDataSet;
}

namespace vosk::budget {

// The rows of a social-charges sheet's dataset (the undertaking's hourly and monthly sheets, the
// two models) as the calculations see them, and their results written back.

// Every row in the dataset's order.
QList<LinhaEncargo> LerLinhasEncargo(data::ClientDataSet &ds);

// The formulas and values of `linhas` (in the dataset's order) written where they changed. The
// row events run: the caller keeps them quiet with its own flag.
void GravarLinhasEncargo(data::ClientDataSet &ds, const QList<LinhaEncargo> &linhas);

// The row of the cursor as its edit begins: item (upper-cased), formula and value.
LinhaFormula LinhaFormulaAtual(data::ClientDataSet &ds);

// What a posted row sets going, `antes` being the row as its edit began: its item renamed in the
// formulas, its formula computed, the rows that read it computed again, then the groups totalled
// by `regra`; everything written into the dataset. The total of the sheet, the messages of the
// formulas that did not compile and the cycle's warning are the caller's to show.
struct RecalculoEncargos
{
    double total = 0;
    QStringList erros;
    QString aviso;
};
RecalculoEncargos RecalcularAposGravar(
    data::ClientDataSet &ds, const LinhaFormula &antes, RegraSinal regra);

// A row the user typed, as it is posted (inserting): the sign column is not shown, so a new
// group row (no unit) without sign gets '+' and counts in the percentage (SinalDaLinhaDigitada).
void AssinarLinhaDigitada(data::ClientDataSet &ds);

// The groups totalled by `regra` and written; the sheet's total.
double TotalizarLinhasEncargo(data::ClientDataSet &ds, RegraSinal regra);

} // namespace vosk::budget
