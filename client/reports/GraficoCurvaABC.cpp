/*
 * Draws the ABC curve of cumulative percentages into a white RGB image whose pixel size is the
 * millimetre size times ppm. Shapes are drawn in millimetres after one scale. Text is drawn with
 * that scale undone, so the font's pixel size holds, and its millimetre positions are turned back
 * into pixels. The x axis spreads the rows evenly from 0 to n, and the y axis runs from 0 to 100%.
 * Background bands mark the spans of classes A, B and C as ClasseABC assigns them.
 */
#include "client/reports/GraficoCurvaABC.h"

#include "client/reports/calc/CurvaABC.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vosk::reports {

QImage DesenharCurvaABC(
    const QList<double> &acumulados, const QSizeF &tamanho, const QString &titulo, double ppm)
{
    QImage imagem(
        QSize(int(tamanho.width() * ppm), int(tamanho.height() * ppm)), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(ppm, ppm); // millimetres from here on

    QFont fonte(QStringLiteral("Tahoma"));
    // The font is 2.6 mm tall in pixels, and never smaller than 1 pixel.
    fonte.setPixelSize(std::max(1, int(ppm * 2.6)));
    p.save();
    p.scale(1 / ppm, 1 / ppm);
    p.setFont(fonte);
    const QFontMetricsF medida(fonte);
    // The lambda takes millimetres and uses the painter state at call time, so it must be called
    // only where the scale is undone, as at the labels below. The baseline sits half an ascent
    // below y.
    const auto texto = [&](double x, double y, const QString &t, Qt::Alignment alinhamento) {
        const double largura = medida.horizontalAdvance(t);
        double px = x * ppm;
        if (alinhamento & Qt::AlignRight)
            px -= largura;
        else if (alinhamento & Qt::AlignHCenter)
            px -= largura / 2;
        p.drawText(QPointF(px, y * ppm + medida.ascent() / 2), t);
    };
    p.restore();

    // The plot area has margins of 14 mm left, 8 mm top, 6 mm right and 8 mm bottom.
    const QRectF area(14, 8, tamanho.width() - 20, tamanho.height() - 16);
    // The fraction runs from 0 to 1 across the area. The percentage is clamped to 0..100 and
    // measured up from the bottom.
    const auto ponto = [&](double fracao, double percentual) {
        return QPointF(area.left() + fracao * area.width(),
            area.bottom() - std::clamp(percentual, 0.0, 100.0) / 100 * area.height());
    };
    const int n = int(acumulados.size());

    // The spans of the classes, shaded from A to C.
    int fimA = 0, fimB = 0;
    // fimA ends up one past the last class-A row, and fimB one past the last row not in class C.
    // For classes A, A, B, C this gives fimA = 2 and fimB = 3, so the limits are 0, 0.5, 0.75 and
    // 1.
    for (int i = 0; i < n; ++i) {
        const QChar c = ClasseABC(acumulados.at(i));
        if (c == u'A')
            fimA = i + 1;
        if (c != u'C')
            fimB = i + 1;
    }
    const QColor cores[] = {QColor(214, 230, 214), QColor(236, 238, 214), QColor(240, 226, 220)};
    // With no rows the limits are 0, 0, 0, 1, so the C band covers the whole width.
    const double limites[] = {0, n ? double(fimA) / n : 0, n ? double(fimB) / n : 0, 1};
    const char *classes[] = {"A", "B", "C"};
    for (int c = 0; c < 3; ++c) {
        const QRectF faixa(ponto(limites[c], 100), ponto(limites[c + 1], 0));
        p.fillRect(faixa, cores[c]);
    }

    // Grid and axes.
    QPen grade(QColor(190, 190, 190));
    grade.setWidthF(0.1);
    p.setPen(grade);
    for (int v = 20; v <= 100; v += 20)
        p.drawLine(ponto(0, v), ponto(1, v));
    QPen limite(QColor(120, 120, 120));
    limite.setWidthF(0.2);
    limite.setStyle(Qt::DashLine);
    p.setPen(limite);
    // Dashed lines mark 80% and 95%.
    p.drawLine(ponto(0, 80), ponto(1, 80));
    p.drawLine(ponto(0, 95), ponto(1, 95));
    QPen eixo(Qt::black);
    eixo.setWidthF(0.25);
    p.setPen(eixo);
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());

    // The curve from the origin through every row.
    if (n > 0) {
        // Row i is plotted at x = (i + 1) / n. With n = 4, the points fall at 0.25, 0.5, 0.75 and
        // 1.
        QPainterPath curva(ponto(0, 0));
        for (int i = 0; i < n; ++i)
            curva.lineTo(ponto(double(i + 1) / n, acumulados.at(i)));
        QPen linha(QColor(40, 70, 140));
        linha.setWidthF(0.45);
        p.setPen(linha);
        p.drawPath(curva);
    }

    p.save();
    p.scale(1 / ppm, 1 / ppm);
    p.setFont(fonte);
    p.setPen(Qt::black);
    for (int v = 0; v <= 100; v += 20)
        texto(area.left() - 1.5, ponto(0, v).y(), QString::number(v) + QLatin1Char('%'),
            Qt::AlignRight);
    for (int c = 0; c < 3; ++c) {
        // A class label is drawn only over a band of nonzero width, centred above it.
        if (limites[c + 1] > limites[c])
            texto(ponto((limites[c] + limites[c + 1]) / 2, 0).x(), area.top() - 3,
                QLatin1String(classes[c]), Qt::AlignHCenter);
    }
    texto(area.left(), area.bottom() + 4, QStringLiteral("0"), Qt::AlignHCenter);
    // The x axis is labelled 0 and n at its ends, with the title centred between them.
    texto(area.right(), area.bottom() + 4, QString::number(n), Qt::AlignHCenter);
    texto(area.center().x(), area.bottom() + 4,
        titulo + QStringLiteral(" (em ordem decrescente de valor)"), Qt::AlignHCenter);
    p.restore();
    return imagem;
}

} // namespace vosk::reports
