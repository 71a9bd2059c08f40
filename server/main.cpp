#include "core/Aplicacao.h"
#include "server/ProgramaServidor.h"
#include "server/windows/CaixaMensagem.h"
#include "server/windows/MainFrm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>

namespace {

// The commands (database, support password, certificate, port, central installation, help)
// need no window system.
bool soComando(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        for (const char *c : {"--criar-banco", "--senha-suporte", "--gerar-certificado",
                 "--gravar-porta", "--instalacao-central", "--help", "-h"}) {
            if (std::strcmp(argv[i], c) == 0)
                return true;
        }
    }
    return false;
}

// With a display the operator sees why the server did not start; headless, the line on
// standard error says it.
void avisarOperador(const QString &texto)
{
    const QString plataforma = QGuiApplication::platformName();
    if (plataforma == QLatin1String("offscreen") || plataforma == QLatin1String("minimal"))
        return;
    using namespace vosk::server::windows;
    caixaPadrao(nullptr)(TipoMensagem::Erro, texto);
}

} // namespace

// vosk_svr: the application server. Without a display it runs headless, as with
// "-platform offscreen".
int main(int argc, char *argv[])
{
    vosk::ReterMemoriaLiberada();
    if (soComando(argc, argv)) {
        QCoreApplication app(argc, argv);
        return vosk::server::executarPrograma(app);
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vosk::DefinirTituloAplicacao(QStringLiteral("VOSK Server - FIREBIRD"));
    vosk::CarregarTraducoesQt(app);
    // The window may be hidden in the tray: closing a dialog must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    return vosk::server::executarPrograma(
        app,
        [&app](vosk::server::MonitorConexoes &monitor, const QString &ini, const QString &pasta,
            bool sobDemanda) {
            auto janela = std::make_shared<vosk::server::windows::TMainForm>(monitor, ini, pasta);
            QObject::connect(janela.get(), &vosk::server::windows::TMainForm::encerrar, &app,
                &QCoreApplication::quit);
            janela->mostrarInicial(sobDemanda);
            return std::static_pointer_cast<void>(janela);
        },
        avisarOperador);
}
