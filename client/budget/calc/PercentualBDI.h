#pragma once

#include <QChar>
#include <QList>
#include <QMetaType>
#include <QString>

class QDebug;

namespace vosk::budget {

// One row of a BDI sheet (the model's `tb_bdi` or an undertaking's copy).
struct LinhaBDI
{
    QString numero; // bdii_nr_item
    bool grupo = false; // a row without unit (bdii_sg_unidade empty)
    QChar tipo; // bdii_in_tipo: 'N' "Não Incide", 'C' "Custo", 'F' "Venda"
    double grupoIncidencia = 0.0; // bdii_vl_incidencia, the incidence group number
    double percentual = 0.0; // bdii_pr_incidencia

    friend bool operator==(const LinhaBDI &, const LinhaBDI &) = default;
};

QDebug operator<<(QDebug debug, const LinhaBDI &linha);

// Group sums: every group row of levels 1 to 3 receives the sum of the percentages of all item
// rows of its block (4 decimals); group rows of level 4 are left alone. Rows in number order.
QList<LinhaBDI> TotalizarGruposBDI(QList<LinhaBDI> linhas);

// The incidence group a row counts in: its group number rounded to a whole number, halves to
// the even number (2.5 -> 2, 3.5 -> 4).
int GrupoIncidenciaBDI(double grupoIncidencia);

// The BDI percentage of a sheet, 2 decimals: the incidences are summed per group and per kind,
// PC = product of (1 + cost-group sum), PF = product of (1 - sale-group sum), BDI =
// (PC / PF - 1) x 100, or (PC - 1) x 100 when PF is not above 0. A row of kind 'C' or 'F' with a
// group above 0 counts; a group row counts only when no row of its block counts, so a group
// that carries the sum of its items is never counted beside them.
double CalcularTotalBDI(const QList<LinhaBDI> &linhas);

// An undertaking's BDI percentage: with the kind 'C' ("Calculado") the sheet's, after its group
// sums; otherwise ("Arbitrado") the typed percentage.
double PercentualBDIEmpreendimento(
    QChar tipoBDI, double percentualDigitado, const QList<LinhaBDI> &linhas);

} // namespace vosk::budget

Q_DECLARE_METATYPE(vosk::budget::LinhaBDI)
