#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace vosk::budget {

// A numeric constant of a formula: digits with at most one decimal separator, "," or "."
// alike whatever the machine's locale ("0,5" and "0.5" are one half). False for anything else.
bool LerNumeroFormula(const QString &texto, double *valor);

// Operands of a formula, upper-cased: blanks and parentheses are skipped, each of + - * / ends
// an operand. Empty operands (a leading operator, two operators in a row) are kept as "".
QStringList OperandosFormula(const QString &formula);

// True for an operand that names a row: it begins with a letter A-Z.
bool EhReferenciaFormula(const QString &operando);

// The value of a formula over the rows' values (keys: upper-cased item numbers), rounded to
// 4 decimals. A formula that does not compile gives 0 and its messages go to `erros`; a
// division by zero or an overflow gives 0 without a message. A name that is no row of the sheet
// is not known to the compiler ("Unrecognized token at N").
double AvaliarFormula(
    const QString &formula, const QHash<QString, double> &valores, QStringList *erros = nullptr);

// Check of a typed formula against the sheet's item numbers: empty when every operand is a
// number or an item, otherwise the warning naming the first operand that is neither.
QString ValidarFormula(const QString &formula, const QStringList &itens);

} // namespace vosk::budget
