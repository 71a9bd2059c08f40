#pragma once

#include <QChar>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace vosk::budget {

struct LinhaBDI;

// The money figures of a row of the undertaking's BDI sheet. The row's group number
// (bdii_vl_incidencia) is its incidence group only and takes no part here: a row linked to an
// input keeps the group number typed, and the input's price is the unit value of its total.
struct ValoresLinhaBDI
{
    QChar tipo; // bdii_in_tipo: 'N', 'C' cost, 'F' sale
    std::optional<double> precoInsumo; // the linked input's price (PrecoInsumoBDI); empty: none
    std::optional<double> quantidade; // bdii_qn_quantidade
    std::optional<double> prazo; // bdii_nr_prazo
    std::optional<double> percentual; // bdii_pr_incidencia
    std::optional<double> total; // bdii_vl_total as it stands
};

// The unit value an input gives a BDI row, from its price in the undertaking's reference period
// (the undertaking's cost of it when it has the input): labour round2(price x 220) (a month of
// 220 hours), any other input its price.
double PrecoInsumoBDI(double preco, bool maoDeObra);

// The unit an input gives a row of the BDI or social-charges sheets: "mês" for labour (valued
// by the month), else its own.
QString UnidadeDoInsumo(const QString &unidadeInsumo, bool maoDeObra);

// bdii_vl_total, read again whenever the row is recomputed (a field of the row edited, the
// undertaking calculated): kind 'F' round2(percentage x the undertaking's total value / 100),
// empty without a percentage; kind 'C' with an input round2(input's price x quantity x term),
// an empty quantity or term counting 0 (the window clears the total instead when the field
// just edited was cleared); any other row keeps its total.
std::optional<double> TotalLinhaBDI(const ValoresLinhaBDI &linha, double faturamento);

// The incidence kind of a new row numbered `numero`: its parent row's, 'C' without one.
QChar TipoNovaLinhaBDI(const QList<LinhaBDI> &linhas, const QString &numero);

// Whether the sheet suits the BDI rule: some row's group number, as a whole number (halves to
// even), is 1 or more. The BDI page warns when it is not.
bool PlanilhaBDIAdequada(const QList<LinhaBDI> &linhas);

// The undertaking calculation's pass over the BDI sheet: every row's total again.
QList<std::optional<double>> CalcularTotaisBDI(
    const QList<ValoresLinhaBDI> &linhas, double faturamento);

} // namespace vosk::budget

Q_DECLARE_METATYPE(vosk::budget::ValoresLinhaBDI)
