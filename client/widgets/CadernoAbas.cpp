#include "client/widgets/CadernoAbas.h"

#include <algorithm>

namespace vosk::widgets {

int LarguraMaximaAbas(QList<int> larguras, int disponivel)
{
    std::sort(larguras.begin(), larguras.end());
    qint64 restante = disponivel;
    for (qsizetype i = 0; i < larguras.size(); ++i) {
        // The tabs from i on share what the narrower ones left.
        const qint64 parte = restante / (larguras.size() - i);
        if (parte < larguras.at(i))
            return int(std::max<qint64>(parte, 0));
        restante -= larguras.at(i);
    }
    return -1;
}

BarraAbas::BarraAbas(QWidget *parent)
    : QTabBar(parent)
{
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
}

QList<int> BarraAbas::largurasInteiras() const
{
    QList<int> larguras;
    for (int i = 0; i < count(); ++i) {
        if (isTabVisible(i))
            larguras.append(QTabBar::tabSizeHint(i).width());
    }
    return larguras;
}

QSize BarraAbas::sizeHint() const
{
    int largura = 0, altura = 0;
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        const QSize s = QTabBar::tabSizeHint(i);
        largura += s.width();
        altura = std::max(altura, s.height());
    }
    return {largura, altura};
}

// A tab wider than the width that lets all of them fit the bar gets that width; the others keep
// theirs, and their whole titles.
QSize BarraAbas::tabSizeHint(int index) const
{
    const QSize inteira = QTabBar::tabSizeHint(index);
    if (shape() != QTabBar::RoundedNorth && shape() != QTabBar::RoundedSouth
        && shape() != QTabBar::TriangularNorth && shape() != QTabBar::TriangularSouth)
        return inteira;
    const int teto = LarguraMaximaAbas(largurasInteiras(), width());
    if (teto < 0 || inteira.width() <= teto)
        return inteira;
    return {teto, inteira.height()};
}

CadernoAbas::CadernoAbas(QWidget *parent)
    : QTabWidget(parent)
{
    setTabBar(new BarraAbas(this));
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
}

} // namespace vosk::widgets
