// A logged-in client whose server is stopped: the main window notices the lost connection
// without any call, says so and offers to connect again with the same server and user.

#include "client/data/ConnectionBroker.h"
#include "client/shell/ConexaoServidor.h"
#include "client/shell/MainFrm.h"
#include "client/shell/Rotinas.h"
#include "client/shell/SequenciaLogin.h"
#include "client/shell/Sessao.h"
#include "remote/Erros.h"
#include "tests/server/ServidorDeTeste.h"
#include "tests/shell/DialogosUmLogin.h"
#include "tests/shell/RegistroMensagens.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace vosk::shell;

class TstConexaoPerdida : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void servidorParadoEVoltando();

private:
    QTemporaryDir m_pasta;
    std::unique_ptr<ServidorDeTeste> m_srv;
};

void TstConexaoPerdida::initTestCase()
{
    QVERIFY(m_pasta.isValid());
    QDir(m_pasta.path()).mkpath(QStringLiteral("bin"));
    DefinirPastaPrograma(m_pasta.filePath(QStringLiteral("bin")));
    m_srv = std::make_unique<ServidorDeTeste>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_srv->criarUsuario(QStringLiteral("ana"), QStringLiteral("orcar"), QStringLiteral("ro_admin"));
}

void TstConexaoPerdida::servidorParadoEVoltando()
{
    RegistroMensagens mensagens;
    DialogosUmLogin dialogos;
    dialogos.identificacao = DadosIdentificacao {
        QStringLiteral("127.0.0.1:%1").arg(m_srv->porta()), "ana", "orcar", true};
    TMainForm janela;
    janela.definirDialogos(&dialogos);
    janela.conexao().definirProgramaServidor(QString());
    QVERIFY(janela.actLogoutExecute());
    QVERIFY(janela.conexao().conectado());
    const QString titulo = janela.windowTitle();
    QVERIFY(titulo.contains(QStringLiteral("Usuário: ")));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join('\n')));

    // Stopped while the client waits for the user: noticed, said, declined.
    mensagens.respostas = {BotaoNao};
    m_srv->parar();
    QTRY_VERIFY(!mensagens.itens.isEmpty());
    QCOMPARE(mensagens.itens.size(), 1);
    QCOMPARE(mensagens.itens.at(0).tipo, TipoMensagem::Confirmacao);
    QVERIFY2(mensagens.contem(QStringLiteral("A conexão com o servidor foi perdida.")),
        qPrintable(mensagens.textos().join('\n')));
    QVERIFY(mensagens.contem(QStringLiteral("Deseja conectar-se novamente")));
    QVERIFY(!janela.conexao().conectado());
    // Declined: a call reports the missing connection and the offer is not repeated.
    QVERIFY_THROWS_EXCEPTION(vosk::remote::ErroConexao,
        janela.ConnectionBroker().Select(QStringLiteral("SELECT * FROM tb_config")));
    QCoreApplication::processEvents();
    QCOMPARE(mensagens.itens.size(), 1);

    // A new login, the server stopped again: yes while it is down (the reason is shown and
    // the offer comes again), yes once it is back. The same user, no login dialog.
    m_srv->reiniciar();
    dialogos.identificacao = DadosIdentificacao {
        QStringLiteral("127.0.0.1:%1").arg(m_srv->porta()), "ana", "orcar", true};
    QVERIFY(janela.actLogoutExecute());
    mensagens.limpar();
    mensagens.respostas = {BotaoSim, BotaoOk};
    bool religado = false;
    vosk::shell::DefinirSinkMensagem([&](const QString &texto, TipoMensagem tipo, Botoes) {
        mensagens.itens.append({texto, tipo});
        if (mensagens.itens.size() == 3 && !religado) {
            religado = true;
            m_srv->reiniciar(); // back before the second yes
        }
        return mensagens.respostas.isEmpty() ? int(BotaoSim) : mensagens.respostas.takeFirst();
    });
    m_srv->parar();
    QTRY_COMPARE(mensagens.itens.size(), 3);
    QVERIFY(janela.conexao().conectado());
    QCOMPARE(mensagens.itens.at(0).tipo, TipoMensagem::Confirmacao);
    QVERIFY2(mensagens.itens.at(1).texto.contains(QStringLiteral("Não foi possível conectar")),
        qPrintable(mensagens.itens.at(1).texto));
    QCOMPARE(mensagens.itens.at(2).tipo, TipoMensagem::Confirmacao);
    QCOMPARE(dialogos.vezes, 2);
    QCOMPARE(Sessao().UsuarioLogin, QStringLiteral("ana"));
    QCOMPARE(janela.windowTitle(), titulo);
    QCOMPARE(janela.ConnectionBroker().Select(QStringLiteral("SELECT * FROM tb_config")).rowCount(),
        qsizetype(1));
}

QTEST_MAIN(TstConexaoPerdida)
#include "tst_conexaoperdida.moc"
