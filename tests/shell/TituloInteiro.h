#pragma once

#include "tests/shell/Verificar.h"

#include <QFontMetrics>
#include <QWidget>

// A window is wide enough for its whole title in the title bar: the caption bold and a size
// larger than the window's own font, as title bars write it, with room for the icon and the
// bar's buttons.
inline bool TituloInteiro(const QWidget *janela)
{
    QFont barra = janela->font();
    barra.setBold(true);
    if (barra.pointSizeF() > 0)
        barra.setPointSizeF(barra.pointSizeF() * 1.2);
    else
        barra.setPixelSize(barra.pixelSize() * 6 / 5);
    const int titulo = QFontMetrics(barra).horizontalAdvance(janela->windowTitle()) + 100;
    VERIFICAR2(janela->width() >= titulo,
        qPrintable(QStringLiteral("%1: %2 < %3")
                       .arg(janela->windowTitle(), QString::number(janela->width()),
                           QString::number(titulo))));
    return true;
}
