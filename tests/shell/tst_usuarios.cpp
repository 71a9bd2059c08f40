// The users window against the real server: a user created with a password logs in with it,
// a changed password and a changed role take effect at the next login, a user without a
// password can't log in, the system's own accounts are kept.

#include "client/data/ClientDataSet.h"
#include "client/shell/DlgDefinirSenhaFrm.h"
#include "client/shell/UsuarioFrm.h"
#include "client/widgets/DBEdit.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "remote/Conexao.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"
#include "tests/shell/Verificar.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using namespace vosk;
using namespace vosk::shell;

namespace {

// Looks up the control that the "rvpDetalhe" record view holds for the named field; the cast
// yields null when that control is not a line edit.
QLineEdit *campo(TUsuarioForm *janela, const char *nome)
{
    return qobject_cast<QLineEdit *>(
        parte<widgets::DBRecordView>(janela, "rvpDetalhe")->controle(QLatin1String(nome)));
}

// The role is picked by the caption the list shows, not by its stored value, and a caption missing
// from the list fails the check with that caption.
bool escolherPerfil(TUsuarioForm *janela, const QString &texto)
{
    auto *perfil = qobject_cast<QComboBox *>(
        parte<widgets::DBRecordView>(janela, "rvpDetalhe")->controle("user_tx_role"));
    VERIFICAR(perfil);
    const int i = perfil->findText(texto);
    VERIFICAR2(i >= 0, qPrintable(texto));
    // setCurrentIndex alone does not emit activated, the signal Qt raises only for a user's
    // choice, so it is emitted by hand for whatever reacts to a role being picked.
    perfil->setCurrentIndex(i);
    emit perfil->activated(i);
    return true;
}

} // namespace

class TstUsuarios : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dialogoDeSenha_data();
    void dialogoDeSenha();
    void criarEntrarTrocarSenhaEPerfil();
    void semSenhaNaoEntra();
    void usuariosDoSistema();
    void alterarSenhaDoUsuarioLogado();

private:
    // Login's answer: "OK" and the role, or the refusal.
    QPair<QString, QString> entrar(const QString &usuario, const QString &senha)
    {
        // A new connection on each call, so every check is a fresh login against the server, apart
        // from the window's own session.
        auto c = m_cliente->servidor().conectar();
        const QCborArray r = ServidorDeTeste::login(*c, usuario, senha);
        // Element 0 holds the answer code and element 2 the role, lowered so it compares with
        // names such as "ro_orcamento" whatever their case.
        return {r.at(0).toString(), r.at(2).toString().toLower()};
    }
    void salvarSenha(const QString &senha);

    std::unique_ptr<ClienteDeTeste> m_cliente;
    // QPointer reads as null once the window is deleted, instead of pointing at a freed object.
    QPointer<TUsuarioForm> m_janela;
};

void TstUsuarios::initTestCase()
{
    m_cliente = std::make_unique<ClienteDeTeste>();
    QVERIFY2(m_cliente->pronto(), qPrintable(m_cliente->erro()));
    // The "vosk" account made here is one of the two that usuariosDoSistema expects the window to
    // refuse to delete.
    m_cliente->servidor().criarUsuario("vosk", "admin", "ro_admin");
}

void TstUsuarios::init()
{
    m_janela = new TUsuarioForm(m_cliente->broker());
    QVERIFY(abrirJanela(m_janela));
    // The dataset may become active only after opening returns, so this polls until it is active
    // before any step moves through its records.
    QTRY_VERIFY(cadastro(m_janela)->active());
}

void TstUsuarios::cleanup()
{
    // Each test gets a window of its own from init, and this closes it before the next test builds
    // another.
    QVERIFY(fecharJanela(m_janela));
}

void TstUsuarios::dialogoDeSenha_data()
{
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("repetida");
    QTest::addColumn<QString>("mensagem");
    // The first box is checked before the second, so an empty first box gets its own message even
    // when the second holds text.
    QTest::newRow("first box empty, whatever the second") << ""
                                                          << "abc"
                                                          << "Favor digitar a senha!";
    QTest::newRow("second box empty") << "abc"
                                      << ""
                                      << "Favor redigitar a senha!";
    QTest::newRow("different") << "abc"
                               << "abd"
                               << "A senhas não conferem, Favor redigitar a senha correta!";
    QTest::newRow("the same") << "abc"
                              << "abc"
                              << "";
}

void TstUsuarios::dialogoDeSenha()
{
    QFETCH(QString, senha);
    QFETCH(QString, repetida);
    QFETCH(QString, mensagem);
    RegistroMensagens mensagens;
    TDlgDefinirSenhaForm d;
    digitar(parte<QLineEdit>(&d, "Password"), senha);
    digitar(parte<QLineEdit>(&d, "RePassword"), repetida);
    QTest::mouseClick(parte<QPushButton>(&d, "btnOK"), Qt::LeftButton);
    // One message is expected when the boxes are refused and none when they match, and the dialog
    // counts as accepted only in that matching case.
    QCOMPARE(mensagens.textos(), mensagem.isEmpty() ? QStringList() : QStringList {mensagem});
    QCOMPARE(d.result() == QDialog::Accepted, mensagem.isEmpty());
}

// "Definir Senha", answered with this password.
void TstUsuarios::salvarSenha(const QString &senha)
{
    // The answer is set up before the click that opens the dialog, so the dialog gets the same
    // text in both boxes and is confirmed as soon as it appears.
    aoAbrirDialogo([senha](QWidget *d) {
        digitar(parte<QLineEdit>(d, "Password"), senha);
        digitar(parte<QLineEdit>(d, "RePassword"), senha);
        QTest::mouseClick(parte<QPushButton>(d, "btnOK"), Qt::LeftButton);
    });
    QTest::mouseClick(parte<QPushButton>(m_janela, "btnSenha"), Qt::LeftButton);
}

void TstUsuarios::criarEntrarTrocarSenhaEPerfil()
{
    RegistroMensagens mensagens;
    TUsuarioForm *j = m_janela;
    QVERIFY(clicarAcao(j, "actInserir"));
    digitar(campo(j, "user_tx_login"), "maria");
    digitar(campo(j, "user_nm_completo"), QStringLiteral("Maria Conceição"));
    QVERIFY(escolherPerfil(j, QStringLiteral("Orçamentista")));
    // The password is set while the new record is still being inserted, before actSalvar posts it.
    salvarSenha("Sol#2026");
    QVERIFY(clicarAcao(j, "actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    // Login answers "OK" with the role picked in the window, shown by the caption "Orçamentista"
    // and returned as "ro_orcamento".
    QCOMPARE(entrar("maria", "Sol#2026"), (QPair<QString, QString> {"OK", "ro_orcamento"}));
    // the password stays on the server: the users read back carry none
    cadastro(j)->refresh();
    QVERIFY(cadastro(j)->locate("user_tx_login", {QStringLiteral("maria")}));
    QVERIFY(cadastro(j)->fieldByName("user_tx_password")->isNull());
    // Neither the grid (column -1) nor the record view has a place for the password field, so it
    // can't be shown or typed there.
    QCOMPARE(parte<widgets::DBGrid>(j, "gridTodos")->colunaDoCampo("user_tx_password"), -1);
    QVERIFY(!parte<widgets::DBRecordView>(j, "rvpDetalhe")->controle("user_tx_password"));

    QVERIFY(clicarAcao(j, "actAlterar"));
    salvarSenha("Lua#2027");
    QVERIFY(escolherPerfil(j, QStringLiteral("Consultas")));
    QVERIFY(clicarAcao(j, "actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    // "ERROR-03" is the refusal the server gives here: after the change the old password no longer
    // logs in, and the new one brings the new role.
    QCOMPARE(entrar("maria", "Sol#2026").first, QStringLiteral("ERROR-03"));
    QCOMPARE(entrar("maria", "Lua#2027"), (QPair<QString, QString> {"OK", "ro_consulta"}));
}

void TstUsuarios::semSenhaNaoEntra()
{
    RegistroMensagens mensagens;
    TUsuarioForm *j = m_janela;
    QVERIFY(clicarAcao(j, "actInserir"));
    digitar(campo(j, "user_tx_login"), "joao");
    digitar(campo(j, "user_nm_completo"), QStringLiteral("João"));
    QVERIFY(escolherPerfil(j, QStringLiteral("Consultas")));
    QVERIFY(clicarAcao(j, "actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    // Saved without "Definir Senha", the user is refused both with an empty password and with any
    // other.
    QCOMPARE(entrar("joao", "").first, QStringLiteral("ERROR-03"));
    QCOMPARE(entrar("joao", "qualquer").first, QStringLiteral("ERROR-03"));

    // browsing, "Definir Senha" does nothing
    QTest::mouseClick(parte<QPushButton>(j, "btnSenha"), Qt::LeftButton);
    // With the record only being browsed, the click leaves the dataset in Browse; the password can
    // be set only after actAlterar puts the record into editing.
    QCOMPARE(cadastro(j)->state(), data::DataSetState::Browse);
    QVERIFY(clicarAcao(j, "actAlterar"));
    salvarSenha("Chave-1");
    QVERIFY(clicarAcao(j, "actSalvar"));
    QCOMPARE(entrar("joao", "Chave-1").first, QStringLiteral("OK"));
}

void TstUsuarios::usuariosDoSistema()
{
    RegistroMensagens mensagens;
    TUsuarioForm *j = m_janela;
    // For each system account, actExcluir shows one information message and leaves its single row
    // in tb_usuario; in editing its login box is read-only, and actDesfazer drops the edit before
    // the next account.
    for (const char *login : {"suporte", "vosk"}) {
        QVERIFY(cadastro(j)->locate("user_tx_login", {QString::fromLatin1(login)}));
        mensagens.limpar();
        QVERIFY(clicarAcao(j, "actExcluir"));
        QCOMPARE(mensagens.itens.size(), 1);
        QCOMPARE(mensagens.itens.at(0).tipo, TipoMensagem::Informacao);
        QCOMPARE(m_cliente->servidor().contar("tb_usuario",
                     QStringLiteral("user_tx_login = '%1'").arg(QLatin1String(login))),
            qint64(1));
        QVERIFY(clicarAcao(j, "actAlterar"));
        QVERIFY(j->dbeLogin()->isReadOnly());
        QVERIFY(clicarAcao(j, "actDesfazer"));
    }
    // "chefe" is an ordinary account for contrast: its login stays editable, so the read-only box
    // is kept for the system accounts.
    QVERIFY(cadastro(j)->locate("user_tx_login", {QStringLiteral("chefe")}));
    QVERIFY(clicarAcao(j, "actAlterar"));
    QVERIFY(!j->dbeLogin()->isReadOnly());
    QVERIFY(clicarAcao(j, "actDesfazer"));
}

// "Alterar Senha...": committed at once, so another window's undo can't take it back.
void TstUsuarios::alterarSenhaDoUsuarioLogado()
{
    m_cliente->servidor().criarUsuario("ana", "velha", "ro_orcamento");
    m_cliente->entrarComo("ana", "velha");
    // GravarSenha runs on the client's own broker, and the transaction started and rolled back
    // right after it must not undo the new password, which the two logins then confirm.
    GravarSenha(m_cliente->broker(), "ana", "nova-senha");
    m_cliente->broker().StartTransaction();
    m_cliente->broker().Rollback();
    QCOMPARE(entrar("ana", "nova-senha").first, QStringLiteral("OK"));
    QCOMPARE(entrar("ana", "velha").first, QStringLiteral("ERROR-03"));
    // Logging back in as the client's default user keeps the other tests from running as "ana".
    m_cliente->entrarComo(ClienteDeTeste::Usuario, ClienteDeTeste::Senha);
}

QTEST_MAIN(TstUsuarios)
#include "tst_usuarios.moc"
