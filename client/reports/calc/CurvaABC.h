#pragma once

#include <QChar>
#include <QList>

#include <array>

// The figures of the ABC curves: the inputs' totals by category with their shares of the
// direct cost, and the running shares the curve is drawn from.
namespace vosk::reports {

// Equipment, material, labour, contracted services, others: in this order.
using Categorias = std::array<double, 5>;

// The category of an input kind: 'E' 0, 'M' 1, 'P' 2, 'S' 3, any other 4.
int CategoriaInsumo(QChar tipo);

// A work's inputs (kind and total) added up by category.
struct TotalInsumo
{
    QChar tipo;
    double total = 0;
};
Categorias TotaisCategoriaObra(const QList<TotalInsumo> &insumos);

// Each total's share of the direct cost in percent, rounded to cents; all 0 when the direct
// cost is not above 0.
Categorias PercentuaisCategoria(const Categorias &totais, double custoDireto);

// The running sums of the rows' shares, in the rows' order (the curve's points).
QList<double> PercentuaisAcumulados(const QList<double> &percentuais);

// The class of a row by the running share it reaches: 'A' up to 80 %, 'B' up to 95 %, 'C'
// beyond.
QChar ClasseABC(double percentualAcumulado);

} // namespace vosk::reports
