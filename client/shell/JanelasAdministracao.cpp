#include "client/shell/JanelasAdministracao.h"

#include "client/shell/MainFrm.h"
#include "client/shell/MonitorConexaoFrm.h"

namespace vosk::shell {

void RegistrarJanelasAdministracao(TMainForm &janela)
{
    TMainForm *principal = &janela;
    janela.registrarJanela(QStringLiteral("actMonitorConexao"),
        [principal] { return new TMonitorConexaoForm(principal->ConnectionBroker()); });
}

} // namespace vosk::shell
