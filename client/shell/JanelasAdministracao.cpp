/*
 * Registers the administration windows on the main window's action names. Each one gets a creator
 * that builds the window on the main window's connection broker whenever that action opens it.
 */
#include "client/shell/JanelasAdministracao.h"

#include "client/shell/EmpresaFrm.h"
#include "client/shell/MainFrm.h"
#include "client/shell/MonitorConexaoFrm.h"
#include "client/shell/PreferenciasFrm.h"
#include "client/shell/UsuarioFrm.h"

namespace vosk::shell {

namespace {

// What creates a window of that class on the main window's connection.
template<class Janela> std::function<QWidget *()> criador(TMainForm *principal)
{
    // The main window is captured by pointer, so the broker is fetched each time a window is
    // created, not when it is registered.
    return [principal] { return new Janela(principal->ConnectionBroker()); };
}

} // namespace

void RegistrarJanelasAdministracao(TMainForm &janela)
{
    janela.registrarJanela(QStringLiteral("actUsuario"), criador<TUsuarioForm>(&janela));
    janela.registrarJanela(QStringLiteral("actEmpreendedor"), criador<TEmpresaForm>(&janela));
    janela.registrarJanela(QStringLiteral("actPreferencias"), criador<TPreferenciasForm>(&janela));
    janela.registrarJanela(
        QStringLiteral("actMonitorConexao"), criador<TMonitorConexaoForm>(&janela));
}

} // namespace vosk::shell
