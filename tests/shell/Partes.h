#pragma once

#include <QObject>

// A part of a window found by its object name, as a test reaches it (null when there is none).
template<class T> T *parte(const QObject *janela, const char *nome)
{
    return janela->findChild<T *>(QLatin1String(nome));
}
