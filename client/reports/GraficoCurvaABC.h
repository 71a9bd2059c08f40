#pragma once

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

namespace vosk::reports {

// The ABC curve drawn with QPainter: the running share of the total (0 to 100 %) over the rows
// in their order, the limits of the classes A (80 %) and B (95 %) and the classes' spans, at
// `pixelsPorMm` over a box of `tamanho` millimetres. No rows give the empty axes.
QImage DesenharCurvaABC(const QList<double> &acumulados, const QSizeF &tamanho,
    const QString &titulo, double pixelsPorMm = 12);

} // namespace vosk::reports
