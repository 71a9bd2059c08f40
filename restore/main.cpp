#include "core/Aplicacao.h"
#include "core/Versao.h"
#include "restore/JanelaRestore.h"
#include "server/windows/RestoreFrm.h"

#include <QApplication>

// vosk_restore: restores the server's database from a backup file, with the server's restore
// dialog as its only window, over the vosk_svr.ini of its own folder.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vosk_restore"));
    vosk::DefinirTituloAplicacao(tituloRestore());
    vosk::CarregarTraducoesQt(app);
    QApplication::setApplicationVersion(QStringLiteral(VOSK_VERSAO));
    const auto RestoreForm = criarJanelaRestore(QCoreApplication::applicationDirPath());
    RestoreForm->show();
    app.exec();
    return 0;
}
