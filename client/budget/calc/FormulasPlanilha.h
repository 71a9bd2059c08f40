#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

class QDebug;

namespace vosk::budget {

// One row of a formula sheet (social charges): its item number, which formulas name it by, its
// formula (empty for a typed value or a group) and its value.
struct LinhaFormula
{
    QString item;
    QString formula;
    double valor = 0.0;

    friend bool operator==(const LinhaFormula &, const LinhaFormula &) = default;
};

// The row `origem` has a formula that names `destino` (an item number or a constant).
struct Dependencia
{
    QString origem;
    QString destino;

    friend bool operator==(const Dependencia &, const Dependencia &) = default;
};

struct ResultadoRecalculo
{
    QList<LinhaFormula> linhas; // the rows in their order, with the values computed
    QStringList recalculados; // items computed, in the order they were computed (with repeats)
    QStringList ciclo; // items whose formulas refer to each other in a cycle, in sheet order
    QString aviso; // the cycle told to the user, once; empty without one
    QStringList erros; // messages of the formulas that did not compile
};

QDebug operator<<(QDebug debug, const LinhaFormula &linha);

// Every distinct (row, operand) pair of the sheet's formulas, constants included; whole names,
// upper-cased.
QList<Dependencia> MontarDependencias(const QList<LinhaFormula> &linhas);

// Recomputes every row whose formula depends on `item`, directly or through other rows, each
// after the rows it reads: values rounded to 4 decimals. When some of those rows read each other
// in a cycle there is no such order: the dependents are then walked as the sheet's dependency
// table is consumed (each name's readers appended in item order, the pairs used removed), so the
// walk ends, a row may be computed more than once and later computations read the newer values;
// the rows of the cycle are reported.
ResultadoRecalculo RecalcularDependentes(const QList<LinhaFormula> &linhas, const QString &item);

// The sheet pass of the undertaking calculation: every row that has a formula is computed, each
// after the rows it reads; `valoresNaVez` gives the rows (by index) whose value comes from
// elsewhere (an input's price) instead of their formula. With a cycle the rows are taken in the
// sheet's order, each row (its given value or its formula) followed by the walk of its
// dependents, as RecalcularDependentes walks them.
ResultadoRecalculo RecalcularFormulas(
    const QList<LinhaFormula> &linhas, const QHash<int, double> &valoresNaVez = {});

// Renames the item `antigo` to `novo` inside every formula: whole names only (renaming A1 leaves
// A12 and BA1 alone). A renamed formula is stored upper-cased; the others are left as they are.
QList<LinhaFormula> RenomearReferencias(
    const QList<LinhaFormula> &linhas, const QString &antigo, const QString &novo);

// What follows the post of row `indice`, `antes` being the row as the edit began (empty item and
// formula and 0 for a new row): a changed item number is renamed inside every formula, a changed
// formula computes the row, and a changed value recomputes the rows that depend on it.
ResultadoRecalculo AposGravarLinhaFormula(
    QList<LinhaFormula> linhas, int indice, const LinhaFormula &antes);

} // namespace vosk::budget

Q_DECLARE_METATYPE(vosk::budget::LinhaFormula)
