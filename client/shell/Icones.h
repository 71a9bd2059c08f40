#pragma once

#include <QIcon>

namespace vosk::shell {

// The icon of that name from the desktop's icon theme, or our own drawing of it
// (client/shell/icones/<nome>.svg) where the theme has none; a null icon for "".
QIcon IconeDoTema(const QString &nome);

// The system's own icon: the main window's, every window's inside it and the dialogs'.
QIcon IconePrograma();

// Whether our own drawing of that name exists (tests).
bool TemIconeProprio(const QString &nome);

} // namespace vosk::shell
