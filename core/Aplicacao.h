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

// The heap keeps up to 32 MiB it freed, and blocks under 16 MiB come from it: the memory of
// one piece of work (an answer decoded, a calculation run, a delta applied) is reused by the
// next instead of going back to the system after each and being faulted in again, which
// costs more than much of the work done in it. Called first thing by each program.
void ReterMemoriaLiberada();

} // namespace vosk
