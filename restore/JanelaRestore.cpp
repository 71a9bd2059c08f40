/*
 * Builds the restore program's window over the settings file of the given folder, and gives the
 * program's title.
 */
#include "restore/JanelaRestore.h"

#include "server/Configuracao.h"
#include "server/windows/RestoreFrm.h"

std::unique_ptr<vosk::server::windows::TRestoreForm> criarJanelaRestore(
    const QString &pastaPrograma)
{
    const vosk::server::windows::ContextoBanco contexto {
        vosk::server::caminhoIni(pastaPrograma), pastaPrograma, {}};
    return std::make_unique<vosk::server::windows::TRestoreForm>(contexto);
}

QString tituloRestore()
{
    return QStringLiteral("Recuperação do Banco de Dados do VOSK");
}
