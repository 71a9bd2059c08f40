#pragma once

#include <QByteArray>
#include <QString>

namespace vosk {

// The WIN1252 bytes of the text; a character that code page cannot hold becomes '?'.
QByteArray ParaWin1252(QStringView texto);

// The position of the first character of `texto` that WIN1252 cannot hold; -1 when it holds
// them all.
qsizetype PrimeiroForaDoWin1252(QStringView texto);

// The text of WIN1252 bytes. The five bytes the code page leaves undefined map to the
// control characters of the same number, so every byte comes back unchanged.
QString DeWin1252(QByteArrayView bytes);

} // namespace vosk
