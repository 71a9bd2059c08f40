#pragma once

#include "client/budget/calc/ChaveItem.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

class QDebug;

namespace vosk::budget {

// A row of a social-charges sheet: the undertaking's hourly and monthly sheets and the two
// models. A row without unit is a group row.
struct LinhaEncargo
{
    QString item; // enci_nr_item: the name formulas read the row by
    QString descricao; // enci_tx_descricao
    QString unidade; // enci_sg_unidade
    QString formula; // enci_tx_formula
    std::optional<double> valor; // enci_vl_item; empty on groups that do not count
    QString sinal; // enci_in_sinal: the sign of a group row
    QString fonte; // font_sg_fonte: the input the row is valued from (optional)
    int insumo = 0; // insu_nr_codigo

    friend bool operator==(const LinhaEncargo &, const LinhaEncargo &) = default;
};

QDebug operator<<(QDebug debug, const LinhaEncargo &linha);

// Which group rows count in the sheet's percentage. The undertaking's sheets count the groups
// signed '+' only; the model windows count every group with a sign, whatever it is. The two
// differ on purpose.
enum class RegraSinal {
    SomenteMais, // the undertaking's sheets
    QualquerSinal, // the hourly and monthly models
};

struct TotaisEncargos
{
    QList<LinhaEncargo> linhas;
    double total = 0; // empr_pr_encargo_social(2), peri_pr_encargo_social(_2): 4 decimals
};

// TotalizarEncargosSociais: from the last row to the first, item rows add their values (an
// empty value counts 0); a group row that counts takes the sum of the rows after it up to the
// next group, and the sum adds to the total; a group that does not count has its value cleared.
TotaisEncargos TotalizarEncargosSociais(QList<LinhaEncargo> linhas, RegraSinal regra);

// Deleting a row of a model: the sheet without it, totalled again, so that the period's
// percentage never includes a deleted row.
TotaisEncargos ExcluirLinhaEncargo(QList<LinhaEncargo> linhas, int indice, RegraSinal regra);

// The copy of a period's model into an empty undertaking sheet: item, description and sign of
// every row, and unit, formula and value of rows with a unit; the input link is not copied.
QList<LinhaEncargo> CopiarModeloEncargos(const QList<LinhaEncargo> &modelo);

// A row valued from an input when the input is chosen: labour (the input's group of kind 'P')
// in "mês" at the adopted price x 220 (4 decimals, the column's), any other input in its own
// unit at its adopted price. The row's formula is cleared.
LinhaEncargo ValorarLinhaPorInsumo(
    LinhaEncargo linha, double precoAdotado, const QString &unidadeInsumo, bool maoDeObra);

// The periods from May 2007 to March 2009, when the hourly social-charges sheet was not kept:
// a reference period among them without a model sends the user back to the undertaking page.
bool PeriodoSemEncargosSociais(int ano, int mes);

// What preparing an undertaking's social-charges sheet does with it.
enum class PreparoEncargos {
    Esvaziar, // kind "Arbitrado": every row deleted, the percentage is typed
    Manter, // a sheet with rows belongs to the undertaking: copied only once
    CopiarModelo, // an empty sheet of any other kind receives the reference period's model
};
PreparoEncargos PreparoDaPlanilhaEncargos(const QString &tipo, bool planilhaVazia);

// The warning when the model an empty sheet was to receive is missing, so its percentage would
// silently become 0: only for the kind "Calculado" (empty otherwise). The hourly sheet of a
// period from May 2007 to March 2009 tells why that period has none.
QString AvisoSemModeloEncargos(int planilha, const QString &tipo, int ano, int mes);

// The sign a row the user typed gets when it is posted: the sign column is not shown, so a
// new group row (no unit) without sign counts in the percentage ('+'); any other row keeps
// its sign.
QString SinalDaLinhaDigitada(const QString &unidade, const QString &sinal);

// An undertaking input as the calculation values a sheet row from it.
struct InsumoEncargo
{
    double custoUnitario = 0; // insu_vl_custo_unitario
    bool maoDeObra = false; // insu_in_tipo 'P'
};

struct ResultadoEncargos
{
    QList<LinhaEncargo> linhas;
    double total = 0; // the undertaking's percentage for the sheet
    QStringList ciclo; // items whose formulas refer to each other in a cycle
    QString aviso; // the cycle told once
    QStringList erros; // messages of formulas that did not compile
};

// The calculation of a sheet of kind 'C': every row in its order; a row with an input the
// undertaking holds loses its formula and takes the input's cost (labour: round2(cost x 220)),
// a row without input takes its formula's value (4 decimals); after each row the rows whose
// formulas read it are computed again (RecalcularFormulas); then the sheet is totalled, '+'
// groups only.
ResultadoEncargos CalcularPlanilhaEncargos(
    QList<LinhaEncargo> linhas, const QHash<ChaveItem, InsumoEncargo> &insumos);

} // namespace vosk::budget

Q_DECLARE_METATYPE(vosk::budget::LinhaEncargo)
