#pragma once

#include <QColor>

class QIcon;
class QString;
class QWidget;

namespace vosk::server::windows {

// A colour given as the original windows stored it: 0x00BBGGRR.
QColor corBGR(unsigned valor);

// The window background (15725294) and the grid's title colour (12766654).
QColor corFundo();
QColor corTitulo();

// The title band of the server's windows: the caption in large raised letters.
QWidget *criarFaixaTitulo(const QString &titulo, QWidget *pai);

// The program's icon, drawn in code.
QIcon iconePrograma();

} // namespace vosk::server::windows
