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

// The category labels of an input curve's summary side by side on one line `largura` mm wide,
// their texts `textos` mm wide at their font: each in an equal share of the line while every
// text fits its share; otherwise each as wide as its text, the room left spread after each;
// when even the texts side by side are wider than the line, the font is scaled down
// (`escala` below 1) so that they fit. Every text prints whole.
struct LinhaLegendas
{
    QList<double> esquerdas, larguras; // mm from the line's start
    double escala = 1;
};
LinhaLegendas DistribuirLegendas(const QList<double> &textos, double largura);

// The class of a row by the running share it reaches: 'A' up to 80 %, 'B' up to 95 %, 'C'
// beyond.
QChar ClasseABC(double percentualAcumulado);

} // namespace vosk::reports
