#include "JanelaRestore.h"

#include "Configuracao.h"
#include "RestoreFrm.h"

std::unique_ptr<vosk::janelas::TRestoreForm> criarJanelaRestore(const QString &pastaPrograma)
{
    const vosk::janelas::ContextoBanco contexto {
        vosk::server::caminhoIni(pastaPrograma), pastaPrograma, {}};
    return std::make_unique<vosk::janelas::TRestoreForm>(contexto);
}

QString tituloRestore()
{
    return QStringLiteral("Recuperação do Banco de Dados do VOSK");
}
