#pragma once

#include <QString>

class QCoreApplication;

namespace vosk {

// The application's title: what message boxes show in their title bar. Windows keep the
// titles they set themselves (Qt's application display name would be appended to each of
// them, so the programs leave it unset and keep their title here).
void DefinirTituloAplicacao(const QString &titulo);
QString TituloAplicacao(); // the application's name until one is set

// Qt's own texts in Brazilian Portuguese (standard buttons "Sim"/"Não", file dialogs, the
// context menus of text fields), from the translations installed with Qt. False when they
// are not installed (the texts stay in English).
bool CarregarTraducoesQt(QCoreApplication &app);

} // namespace vosk
