/*
 * Helpers shared by the shell tests: a client fixture with its own test server and a logged-in
 * broker, plus free functions that show, close and drive windows and dialogs. ClienteDeTeste
 * creates the user chefe with role ro_admin and logs in at construction, unless the server failed
 * to start. entrarComSessao hooks the Login call into the broker's AfterConnect, so connecting
 * also logs in and fills the shell's session state. exibir and fecharJanela report failures
 * through QTest::qVerify and return false, so callers can stop a test at once.
 */
#include "tests/shell/ClienteDeTeste.h"

#include "tests/shell/RegistroMensagens.h"
#include "tests/shell/Verificar.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/DBFrm.h"
#include "client/shell/Sessao.h"
#include "remote/Erros.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace vosk;

const QString ClienteDeTeste::Usuario = QStringLiteral("chefe");
const QString ClienteDeTeste::Senha = QStringLiteral("mandar");

ClienteDeTeste::ClienteDeTeste()
    : m_srv(std::make_unique<ServidorDeTeste>())
{
    // When the server did not start, no user or login is attempted, and the test must check the
    // server itself.
    if (!m_srv->pronto())
        return;
    m_srv->criarUsuario(Usuario, Senha, QStringLiteral("ro_admin"));
    entrarComo(Usuario, Senha);
}

void ClienteDeTeste::entrarComo(const QString &usuario, const QString &senha)
{
    entrarComSessao(m_broker, m_srv->porta(), usuario, senha);
}

void entrarComSessao(vosk::data::ConnectionBroker &broker, quint16 porta, const QString &usuario,
    const QString &senha)
{
    broker.desconectar();
    // The hook is set before conectar, so the login runs as part of connecting. A refused login
    // throws with the server's text.
    broker.AfterConnect = [usuario, senha](data::ConnectionBroker &b) {
        const QCborArray r = b.chamar(
            QStringLiteral("Login"), argumentosLogin(usuario, senha, ServidorDeTeste::versao()));
        if (r.at(0).toString() != QLatin1String("OK"))
            throw remote::ErroChamada(r.at(0).toString());
        // The reply gives the database type, the profile and the user's name at indices 1 to 3,
        // and the profile is stored in lower case.
        shell::EstadoSessao &s = shell::Sessao();
        s.UsuarioLogin = usuario;
        s.UsuarioSenha = senha;
        s.TipoBanco = r.at(1).toString();
        s.UsuarioPerfil = r.at(2).toString().toLower();
        s.UsuarioNome = r.at(3).toString();
    };
    broker.conectar(QStringLiteral("127.0.0.1"), porta);
}

bool exibir(QWidget *janela)
{
    janela->show();
    QApplication::setActiveWindow(janela->window());
    if (!QTest::qVerify(QTest::qWaitForWindowExposed(janela->window()),
            "QTest::qWaitForWindowExposed(janela->window())", "a janela não foi exibida", __FILE__,
            __LINE__))
        return false;
    QTest::qWait(20); // the first-show step, posted after the first paint
    return true;
}

bool abrirJanela(QWidget *janela)
{
    // The window is deleted on close, which is what lets fecharJanela wait for its pointer to
    // clear.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    return exibir(janela);
}

bool fecharJanela(QWidget *janela)
{
    // The QPointer becomes null once the window is destroyed, and the wait below looks for exactly
    // that.
    const QPointer<QWidget> aberta(janela);
    if (aberta) {
        RegistroMensagens respostas;
        // Any confirmation asked while closing is answered No.
        respostas.respostas << vosk::shell::BotaoNao;
        aberta->close();
    }
    return QTest::qVerify(QTest::qWaitFor([&] { return aberta.isNull(); }), "!aberta",
        "a janela não fechou", __FILE__, __LINE__);
}

void digitar(QWidget *controle, const QString &texto)
{
    for (const QChar ch : texto) {
        // With Key_unknown and the character as the event text, each character arrives as typed
        // text, a press followed by a release.
        QKeyEvent pressionar(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(controle, &pressionar);
        QKeyEvent soltar(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(controle, &soltar);
    }
}

bool clicarAcao(shell::TDBForm *janela, const char *nome)
{
    QAction *a = acao(janela, nome);
    // The action must exist and be enabled, and it is clicked through its toolbar button, as a
    // user would, rather than triggered directly.
    VERIFICAR2(a && a->isEnabled(), nome);
    auto *barra = janela->findChild<QToolBar *>(QStringLiteral("tbrEditar"));
    VERIFICAR(barra);
    QWidget *botao = barra->widgetForAction(a);
    VERIFICAR(botao);
    QTest::mouseClick(botao, Qt::LeftButton);
    return true;
}

data::ClientDataSet *cadastro(const shell::TDBForm *janela)
{
    return janela->findChild<data::ClientDataSet *>(QStringLiteral("cdsCadastro"));
}

QAction *acao(const shell::TDBForm *janela, const char *nome)
{
    return janela->findChild<QAction *>(QLatin1String(nome));
}

// Returns 2 when Salvar is disabled, 0 when the record is being inserted or was inserted, and 1
// otherwise.
int modoCadastro(const shell::TDBForm *janela)
{
    if (!acao(janela, "actSalvar")->isEnabled())
        return 2;
    const data::ClientDataSet *ds = cadastro(janela);
    return ds->state() == data::DataSetState::Insert
            || ds->updateStatus() == data::UpdateStatus::Inserted
        ? 0
        : 1;
}

void aoAbrirDialogo(std::function<void(QWidget *dialogo)> f)
{
    // Posted with a zero delay, so it runs inside the modal dialog's own event loop once that
    // starts. The dialog is closed afterwards if f left it open.
    QTimer::singleShot(0, [f = std::move(f)] {
        QWidget *dialogo = QApplication::activeModalWidget();
        QVERIFY2(dialogo, "no modal dialog");
        const QPointer<QWidget> vivo(dialogo);
        f(dialogo);
        if (vivo && vivo->isVisible())
            vivo->close();
    });
}

void escolherArquivo(const QString &caminho)
{
    aoAbrirDialogo([caminho](QWidget *d) {
        auto *dialogo = qobject_cast<QFileDialog *>(d);
        QVERIFY2(dialogo, "no file dialog");
        dialogo->selectFile(caminho);
        // accept is invoked through the meta-object as the dialog's slot, closing the dialog with
        // the chosen file.
        QMetaObject::invokeMethod(dialogo, "accept");
    });
}
