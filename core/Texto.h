#pragma once

#include <QString>
#include <QStringList>

namespace vosk {

// The items of a delimited text: an item may be enclosed in double quotes (a doubled quote
// inside stands for one), and outside quotes a blank ends an item as the delimiter does.
// Blanks around items are dropped; a delimiter at the very end adds an empty item.
QStringList SepararTexto(QChar delimitador, const QString &texto);

inline QString IIf(bool condicao, const QString &seVerdadeiro, const QString &seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

} // namespace vosk
