/*
 * Drives SequenciaLogin, the client's login and first-run set-up, against test servers. The
 * dialogs are replaced either by DialogosFalsos queues or by the real Qt dialogs, operated from a
 * zero-delay timer that runs once the modal dialog is open. Each test checks the Fim outcome, the
 * messages RegistroMensagens caught, the session, the client ini file and rows in the server's
 * tables. initTestCase sets up a temporary program folder and one shared server with the support
 * account. init deletes the client ini and disconnects the shared ConexaoServidor, so each test
 * starts as a client that has never run. Tests on the shared server can see users that earlier
 * tests left, which is why scriptsAplicadosUmaVezEFalhaMantida creates "vosk" only if it is
 * missing.
 */
#include "client/shell/ConexaoServidor.h"
#include "client/shell/ConfigCliente.h"
#include "client/shell/DialogosQt.h"
#include "client/shell/MainFrm.h"
#include "client/shell/Rotinas.h"
#include "client/shell/SequenciaLogin.h"
#include "client/shell/Sessao.h"
#include "core/EncryptIt.h"
#include "core/IniFile.h"
#include "remote/Conexao.h"
#include "tests/server/ServidorDeTeste.h"
#include "tests/shell/RegistroMensagens.h"
#include "tests/shell/Verificar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>

using namespace vosk::shell;
using Fim = SequenciaLogin::Fim;

namespace {

// The support account's password. First-run tests store it encrypted as the ini's "Serial", and
// the set-up logs in with it.
const QString SenhaSuporte = QStringLiteral("apoio-123");
const QString SenhaAdmin = QStringLiteral("Adm#2026");

// The dialogs answer from queues; an empty queue is Cancel.
class DialogosFalsos : public DialogosLogin
{
public:
    std::deque<DadosIdentificacao> identificacoes;
    std::deque<DadosServidor> servidores;
    std::deque<DadosInicializacao> inicializacoes;
    // Call counts, so tests can check how many times the login and set-up dialogs were shown.
    int vezesIdentificacao = 0;
    int vezesInitSystem = 0;
    std::vector<InstalacaoEncontrada> encontradas; // what each set-up dialog was shown

    // Login dialog: counted, then answered with the next queued entry, or Cancel once the queue is
    // empty.
    std::optional<DadosIdentificacao> Identificacao(const ConfigConexao &) override
    {
        ++vezesIdentificacao;
        return tirar(identificacoes);
    }
    // Server dialog: not counted; answered from its own queue.
    std::optional<DadosServidor> Identificacao2(const ConfigConexao &) override
    {
        return tirar(servidores);
    }
    std::optional<DadosInicializacao> InitSystem(const InstalacaoEncontrada &i) override
    {
        ++vezesInitSystem;
        encontradas.push_back(i);
        return tirar(inicializacoes);
    }

private:
    // Pops a copy of the front answer. An empty queue gives nullopt, which the sequence treats as
    // Cancel.
    template<class T> static std::optional<T> tirar(std::deque<T> &fila)
    {
        if (fila.empty())
            return std::nullopt;
        T t = fila.front();
        fila.pop_front();
        return t;
    }
};

// Returns a bool so the caller can check it with QVERIFY; QVERIFY itself cannot be used in a
// function that returns a value.
bool escrever(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    VERIFICAR(f.open(QIODevice::WriteOnly));
    COMPARAR(f.write(conteudo), qint64(conteudo.size()));
    return true;
}

// A new central installation: "VOSK" and "DUVAK" in tb_config, as "vosk_svr
// --instalacao-central" leaves it, with the support account and no administrator.
bool novaCentral(ServidorDeTeste &srv)
{
    VERIFICAR2(srv.pronto(), qPrintable(srv.erro()));
    srv.criarUsuario("suporte", SenhaSuporte, "ro_admin");
    // Has no WHERE clause, so it sets both codes on every tb_config row.
    srv.executar("UPDATE tb_config SET conf_sg_fonte_padrao = 'VOSK', conf_sg_indice_1 = 'DUVAK'");
    return true;
}

// The central installation kept by the set-up: tb_config as it was, "VOSK" the installation's own
// source with that description.
bool centralMantida(ServidorDeTeste &srv, const QString &descricao)
{
    // Exactly one tb_config row must still name both codes. A count of 1 also confirms that no
    // second row was added.
    COMPARAR(
        srv.contar("tb_config", "conf_sg_fonte_padrao = 'VOSK' AND conf_sg_indice_1 = 'DUVAK'"),
        qint64(1));
    // The set-up must leave exactly one "VOSK" source with the given description, marked as a
    // non-reference source.
    COMPARAR(srv.contar("tb_fonte",
                 QStringLiteral("font_sg_fonte = 'VOSK' AND font_tx_descricao = '%1' AND "
                                "font_in_referencia = 'N'")
                     .arg(descricao)),
        qint64(1));
    return true;
}

} // namespace

class TstLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void primeiraExecucaoCriaAdministrador();
    void primeiraExecucaoEmOutraPorta();
    void loginNormal();
    void loginRecusadoDepoisCancela_data();
    void loginRecusadoDepoisCancela();
    void versaoDiferente();
    void primeiraExecucaoRecusadaOfereceCancelar();
    void scriptsAplicadosUmaVezEFalhaMantida();
    void scriptsAguardamOAdministrador();
    void semServidorNoEndereco();
    void servidorQueNaoResponde();
    void primeiraExecucaoLocalNaPortaDoServidor();
    void dialogoVoltaComODigitado();
    void servidorCheioDizPorque();
    void primeiraExecucaoCentralChegaAColeta();
    void administradorAusenteNaCentralMantemVosk();

private:
    // Address of the shared server. como builds a login answer for it with the socket kind
    // checked.
    QString servidor() const { return QStringLiteral("127.0.0.1:%1").arg(m_srv->porta()); }
    DadosIdentificacao como(const QString &usuario, const QString &senha) const
    {
        return {servidor(), usuario, senha, true};
    }
    Fim executar(DialogosFalsos &dialogos, const QString &versao = ServidorDeTeste::versao());
    void primeiraExecucao(const QByteArray &serial);

    std::unique_ptr<ServidorDeTeste> m_srv;
    // Must outlive every test, since the program folder and the scripts folder both point inside
    // it.
    QTemporaryDir m_pasta; // the client's bin/ and script/
    QString m_scripts;
    // Shared across tests; init disconnects it before each one.
    ConexaoServidor m_conexao;
};

void TstLogin::initTestCase()
{
    QVERIFY(m_pasta.isValid());
    QDir(m_pasta.path()).mkpath("bin");
    QDir(m_pasta.path()).mkpath("script");
    // Later tests read this folder back through PastaPrograma, so
    // primeiraExecucaoLocalNaPortaDoServidor places its server program and ini inside the
    // temporary folder.
    DefinirPastaPrograma(m_pasta.filePath("bin"));
    m_scripts = m_pasta.filePath("script");
    m_srv = std::make_unique<ServidorDeTeste>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_srv->criarUsuario("suporte", SenhaSuporte, "ro_admin");
    m_conexao.definirTempos(5000, 30000, 5000);
}

void TstLogin::init()
{
    // Without the ini, each test starts as a client that has never run, unless the test writes the
    // keys it needs.
    QFile::remove(ArquivoIniCliente());
    m_conexao.desconectar();
}

Fim TstLogin::executar(DialogosFalsos &dialogos, const QString &versao)
{
    SequenciaLogin s(m_conexao, dialogos, versao);
    s.definirPastaScripts(m_scripts);
    return s.executar();
}

// Marks the next run as the first one and stores the set-up password, encrypted, as "Serial".
void TstLogin::primeiraExecucao(const QByteArray &serial)
{
    vosk::IniFile ini(ArquivoIniCliente());
    ini.gravarTexto("VOSK", "PrimeiraExecução", "Sim");
    ini.gravarCifrado("VOSK", "Serial", serial);
    QVERIFY(ini.salvar());
}

// In a first run the sequence shows only the server dialog and the set-up; the login dialog never
// appears. The set-up creates the administrator "vosk" and the installation's source, drops the
// first-run keys, and records the server and the socket kind.
void TstLogin::primeiraExecucaoCriaAdministrador()
{
    primeiraExecucao(vosk::CifrarSenha(SenhaSuporte));
    RegistroMensagens mensagens;
    DialogosFalsos dialogos;
    dialogos.servidores.push_back({servidor(), true});
    dialogos.inicializacoes.push_back({"OBRAS", "Fonte d'Obras", SenhaAdmin});

    QCOMPARE(executar(dialogos), Fim::Conectado);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join('\n')));
    QCOMPARE(dialogos.vezesIdentificacao, 0);
    QCOMPARE(Sessao().UsuarioLogin, QStringLiteral("vosk"));
    QCOMPARE(Sessao().UsuarioPerfil, QStringLiteral("ro_admin"));
    QCOMPARE(Sessao().TipoBanco, QStringLiteral("FIREBIRD"));
    QCOMPARE(m_srv->contar("tb_usuario", "user_tx_login = 'vosk' AND user_tx_role = 'ro_admin'"),
        qint64(1));
    // The doubled apostrophe is SQL escaping for the stored description "Fonte d'Obras".
    QCOMPARE(m_srv->contar("tb_fonte",
                 "font_sg_fonte = 'OBRAS' AND font_tx_descricao = 'Fonte d''Obras' AND "
                 "font_in_referencia = 'N'"),
        qint64(1));
    QCOMPARE(m_srv->contar("tb_config", "conf_sg_fonte_padrao = 'OBRAS'"), qint64(1));
    const vosk::IniFile ini(ArquivoIniCliente());
    QVERIFY(!ini.existeChave("VOSK", "PrimeiraExecução"));
    QVERIFY(!ini.existeChave("VOSK", "Serial")); // the support password is not kept
    QCOMPARE(ini.lerTexto("VOSK", "DCOMServer"), servidor());
    QCOMPARE(ini.lerTexto("VOSK", "Sockect"), QStringLiteral("Sim"));
    // the support account served only the set-up
    auto c = m_srv->conectar();
    // Once the set-up is done, the support account's login is refused with "ERROR-03".
    QCOMPARE(ServidorDeTeste::login(*c, "suporte", SenhaSuporte).at(0).toString(),
        QStringLiteral("ERROR-03"));
}

// The first run against a server on a port of its own: "host:port" typed in the set-up
// dialog's server field, "Sockect" left as the settings had it (unchecked); the kind follows
// the text and the set-up goes on.
void TstLogin::primeiraExecucaoEmOutraPorta()
{
    ServidorDeTeste srv; // a new installation: no administrator yet
    QVERIFY2(srv.pronto(), qPrintable(srv.erro()));
    srv.criarUsuario("suporte", SenhaSuporte, "ro_admin");
    const QString endereco = QStringLiteral("127.0.0.1:%1").arg(srv.porta());
    primeiraExecucao(vosk::CifrarSenha(SenhaSuporte));
    // The settings start with another server and the socket kind unchecked, so the test can show
    // that typing "host:port" turns the box on.
    vosk::IniFile ini(ArquivoIniCliente());
    ini.gravarTexto("VOSK", "DCOMServer", "SERVIDOR-DA-REDE");
    ini.gravarTexto("VOSK", "Sockect", "Não");
    QVERIFY(ini.salvar());

    // The set-up dialog is the real one, typed in; the rest answers from the queues.
    class DialogoDoServidor : public DialogosFalsos
    {
    public:
        QString digitar;
        bool conferido = false;
        std::optional<DadosServidor> Identificacao2(const ConfigConexao &config) override
        {
            // A zero-delay timer fires only after the modal dialog below has started its event
            // loop, so it can find the dialog and operate it as a user would.
            QTimer::singleShot(0, [this] {
                QWidget *d = QApplication::activeModalWidget();
                QVERIFY(d && d->objectName() == QLatin1String("Identificacao2Form"));
                auto *servidor = d->findChild<QLineEdit *>(QStringLiteral("edtServer"));
                auto *socket = d->findChild<QCheckBox *>(QStringLiteral("chkInternet"));
                QVERIFY(!socket->isChecked());
                servidor->selectAll();
                QTest::keyClicks(servidor, digitar);
                // Typing the address with a port checks the socket box by itself.
                QVERIFY(socket->isChecked());
                conferido = true;
                QTest::mouseClick(
                    d->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
            });
            // Opens the real modal server dialog; the timer above fills it in and presses OK.
            return DialogosQt(nullptr).Identificacao2(config);
        }
    } dialogos;
    dialogos.digitar = endereco;
    dialogos.inicializacoes.push_back({"OBRAS", "Fonte de Obras", SenhaAdmin});
    RegistroMensagens mensagens;
    QCOMPARE(executar(dialogos), Fim::Conectado);
    QVERIFY(dialogos.conferido);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join('\n')));
    const vosk::IniFile lido(ArquivoIniCliente());
    QCOMPARE(lido.lerTexto("VOSK", "DCOMServer"), endereco);
    QCOMPARE(lido.lerTexto("VOSK", "Sockect"), QStringLiteral("Sim"));
    QCOMPARE(Sessao().UsuarioLogin, QStringLiteral("vosk"));
    QCOMPARE(srv.contar("tb_usuario", "user_tx_login = 'vosk'"), qint64(1));
    m_conexao.desconectar();
}

void TstLogin::loginNormal()
{
    // The role is stored in capitals, but the session reports it in lower case.
    m_srv->criarUsuario("bia", "orcar", "RO_ORCAMENTO");
    RegistroMensagens mensagens;
    DialogosFalsos dialogos;
    dialogos.identificacoes.push_back(como("bia", "orcar"));
    vosk::packet::Table config;
    SequenciaLogin s(m_conexao, dialogos, ServidorDeTeste::versao());
    s.definirPastaScripts(m_scripts);
    // aoConectar is handed a table when the connection succeeds; the test copies it to check that
    // it holds one row.
    s.aoConectar = [&config](const vosk::packet::Table &d) { config = d; };

    QCOMPARE(s.executar(), Fim::Conectado);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join('\n')));
    QCOMPARE(Sessao().UsuarioLogin, QStringLiteral("bia"));
    QCOMPARE(Sessao().UsuarioPerfil, QStringLiteral("ro_orcamento"));
    QCOMPARE(Sessao().UsuarioNome, QStringLiteral("Nome de bia"));
    QCOMPARE(config.rowCount(), qsizetype(1));
    const vosk::IniFile ini(ArquivoIniCliente());
    QCOMPARE(ini.lerTexto("VOSK", "UltimoAcesso"), QStringLiteral("bia"));
    QCOMPARE(ini.lerTexto("VOSK", "Sockect"), QStringLiteral("Sim"));
}

void TstLogin::loginRecusadoDepoisCancela_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("mensagem");

    // Creating the user in the _data function works because Qt runs it once, before every row of
    // the test.
    m_srv->criarUsuario("caio", "certa", "ro_consulta");
    QTest::newRow("wrong password") << "caio"
                                    << "errada"
                                    << "Senha inválida, redigite a senha correta ou contacte o "
                                       "administrador do sistema.";
    QTest::newRow("unknown user") << "ninguem"
                                  << "x"
                                  << "Usuário não cadastrado, favor contactar o administrador "
                                     "do sistema.";
}

void TstLogin::loginRecusadoDepoisCancela()
{
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    QFETCH(QString, mensagem);

    RegistroMensagens mensagens;
    DialogosFalsos dialogos;
    dialogos.identificacoes.push_back(como(usuario, senha));
    // The queue holds one answer: the first try is refused, the dialog comes back, and the empty
    // queue cancels it.
    QCOMPARE(executar(dialogos), Fim::Encerrar);
    QCOMPARE(dialogos.vezesIdentificacao, 2); // the dialog came again, then Cancel
    QCOMPARE(mensagens.textos(), QStringList {mensagem});
    QVERIFY(!m_conexao.conectado());
}

void TstLogin::versaoDiferente()
{
    RegistroMensagens mensagens;
    DialogosFalsos dialogos;
    dialogos.identificacoes.push_back(como("vosk", SenhaAdmin));
    // A client version that differs from the server's ends the sequence with exactly one warning.
    QCOMPARE(executar(dialogos, "0.0.0.1"), Fim::Encerrar);
    QCOMPARE(mensagens.itens.size(), 1);
    QVERIFY(mensagens.contem("está diferente da versão do módulo cliente"));
    QCOMPARE(mensagens.itens.at(0).tipo, TipoMensagem::Aviso);
}

void TstLogin::primeiraExecucaoRecusadaOfereceCancelar()
{
    // A Serial holding the wrong password makes the set-up login fail. The sequence then falls
    // back to the login dialog, which is cancelled, and the set-up is never shown.
    primeiraExecucao(vosk::CifrarSenha("outra senha"));
    RegistroMensagens mensagens;
    DialogosFalsos dialogos;
    dialogos.servidores.push_back({servidor(), true});
    QCOMPARE(executar(dialogos), Fim::Encerrar);
    QCOMPARE(dialogos.vezesIdentificacao, 1); // the login dialog, where the user cancelled
    QCOMPARE(dialogos.vezesInitSystem, 0);
    QCOMPARE(mensagens.itens.size(), 1);
    QVERIFY(mensagens.contem("Senha inválida"));
}

void TstLogin::scriptsAplicadosUmaVezEFalhaMantida()
{
    const QDir pasta(m_scripts);
    // Uses CRLF line endings. A version header is followed by sections per database kind; the
    // MSSQL section must not run against this server, and its error would otherwise appear in the
    // messages.
    const QByteArray bom = "Versao=1.0.0.7\r\n"
                           "/*MSSQL\r\n"
                           "INSERT INTO nada_disso VALUES (1);\r\n"
                           "/*FIREBIRD\r\n"
                           "INSERT INTO tb_atualizacao VALUES ('B', '1.0.0.7', "
                           "current_timestamp, current_timestamp);\r\n"
                           "INSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao) VALUES "
                           "('SCRIPT', 'do script');\r\n"
                           "/*FIREBIRD\r\n"
                           "/* fim */\r\n";
    // Uses LF line endings; the insert into a table that does not exist makes this script fail.
    const QByteArray ruim = "Versao=1.0.0.8\n"
                            "/*FIREBIRD\n"
                            "INSERT INTO tabela_que_nao_existe VALUES (1);\n";
    QVERIFY(escrever(pasta.filePath("01_bom.sql"), bom));
    QVERIFY(escrever(pasta.filePath("02_ruim.sql"), ruim));
    // The administrator the first run creates, when this function runs alone.
    if (m_srv->contar("tb_usuario", "user_tx_login = 'vosk'") == 0)
        m_srv->criarUsuario("vosk", SenhaAdmin, "ro_admin");

    RegistroMensagens mensagens;
    DialogosFalsos dialogos;
    dialogos.identificacoes.push_back(como("vosk", SenhaAdmin));
    QCOMPARE(executar(dialogos), Fim::Conectado);
    // Traced: one confirmation before the scripts run, then one error naming the failing file, and
    // no success message. The applied script is deleted, the failing one is kept for another try,
    // and the good script's row is inserted once.
    QCOMPARE(mensagens.itens.size(), 2);
    QCOMPARE(mensagens.itens.at(0).tipo, TipoMensagem::Confirmacao);
    QCOMPARE(mensagens.itens.at(1).tipo, TipoMensagem::Erro);
    QVERIFY(mensagens.itens.at(1).texto.contains("02_ruim.sql"));
    QVERIFY(!mensagens.contem("sucesso"));
    QVERIFY(!pasta.exists("01_bom.sql"));
    QVERIFY(pasta.exists("02_ruim.sql"));
    QCOMPARE(m_srv->contar("tb_fonte", "font_sg_fonte = 'SCRIPT'"), qint64(1));

    // the applied version comes back: deleted without a question; the bad one is declined
    QVERIFY(escrever(pasta.filePath("01_bom.sql"), bom));
    mensagens.limpar();
    // The next confirmation is answered "No". The script whose version was already applied is
    // deleted without that question, and the failing one is not run.
    mensagens.respostas = {BotaoNao};
    dialogos.identificacoes.push_back(como("vosk", SenhaAdmin));
    QCOMPARE(executar(dialogos), Fim::Conectado);
    QCOMPARE(mensagens.itens.size(), 1);
    QCOMPARE(mensagens.itens.at(0).tipo, TipoMensagem::Confirmacao);
    QVERIFY(!pasta.exists("01_bom.sql"));
    QVERIFY(pasta.exists("02_ruim.sql"));
    QCOMPARE(m_srv->contar("tb_fonte", "font_sg_fonte = 'SCRIPT'"), qint64(1));

    // mended, the next login reports success
    QVERIFY(escrever(pasta.filePath("02_ruim.sql"),
        "Versao=1.0.0.8\n/*FIREBIRD\nUPDATE tb_fonte SET font_in_referencia = 'S' WHERE "
        "font_sg_fonte = 'SCRIPT';\n"));
    // After the failing script is corrected, the next login runs it, reports success last, and
    // deletes the file.
    mensagens.limpar();
    dialogos.identificacoes.push_back(como("vosk", SenhaAdmin));
    QCOMPARE(executar(dialogos), Fim::Conectado);
    QCOMPARE(mensagens.textos().last(),
        QStringLiteral("A atualização foi executada com sucesso. Bom Trabalho!"));
    QVERIFY(!pasta.exists("02_ruim.sql"));
    QCOMPARE(m_srv->contar("tb_fonte", "font_in_referencia = 'S'"), qint64(1));
}

// Another role runs no script: the file waits for the administrator, and the user is told.
void TstLogin::scriptsAguardamOAdministrador()
{
    // A user whose role is not ro_admin must not run scripts: one informative message, the file
    // kept, and no row inserted.
    m_srv->criarUsuario("duda", "servir", "ro_servico");
    const QString arquivo = QDir(m_scripts).filePath("03_espera.sql");
    QVERIFY(escrever(arquivo,
        "Versao=1.0.0.9\n/*FIREBIRD\nINSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao) "
        "VALUES ('ESPERA', 'do script');\n"));
    RegistroMensagens mensagens;
    DialogosFalsos dialogos;
    dialogos.identificacoes.push_back(como("duda", "servir"));
    QCOMPARE(executar(dialogos), Fim::Conectado);
    QCOMPARE(mensagens.itens.size(), 1);
    QCOMPARE(mensagens.itens.at(0).tipo, TipoMensagem::Informacao);
    QVERIFY(mensagens.contem("aguardando o administrador"));
    QVERIFY(QFile::exists(arquivo));
    QCOMPARE(m_srv->contar("tb_fonte", "font_sg_fonte = 'ESPERA'"), qint64(0));
    QFile::remove(arquivo);
}

void TstLogin::semServidorNoEndereco()
{
    // Listening on a port the system picks and then closing it gives a local port with nothing
    // listening on it.
    QTcpServer livre;
    QVERIFY(livre.listen(QHostAddress::LocalHost));
    const quint16 porta = livre.serverPort();
    livre.close(); // nothing listens there now

    RegistroMensagens mensagens;
    DialogosFalsos dialogos;
    dialogos.identificacoes.push_back(
        {QStringLiteral("127.0.0.1:%1").arg(porta), "vosk", SenhaAdmin, true});
    QCOMPARE(executar(dialogos), Fim::Encerrar);
    // The login dialog came again after the failure, then the empty queue cancelled it.
    QCOMPARE(dialogos.vezesIdentificacao, 2);
    QCOMPARE(mensagens.itens.size(), 1);
    QVERIFY2(mensagens.contem("Não foi possível conectar ao servidor"),
        qPrintable(mensagens.textos().join('\n')));
}

void TstLogin::servidorQueNaoResponde()
{
    QTcpServer mudo; // accepts and never answers
    QVERIFY(mudo.listen(QHostAddress::LocalHost));
    ConexaoServidor conexao;
    // This test uses its own connection with short times, so waiting for the silent server does
    // not slow the other tests.
    conexao.definirTempos(1000, 1000, 1000);

    RegistroMensagens mensagens;
    DialogosFalsos dialogos;
    dialogos.identificacoes.push_back(
        {QStringLiteral("127.0.0.1:%1").arg(mudo.serverPort()), "vosk", SenhaAdmin, true});
    SequenciaLogin s(conexao, dialogos, ServidorDeTeste::versao());
    QCOMPARE(s.executar(), Fim::Encerrar);
    QCOMPARE(dialogos.vezesIdentificacao, 2);
    QCOMPARE(mensagens.itens.size(), 1);
    QVERIFY2(mensagens.contem("não respondeu"), qPrintable(mensagens.textos().join('\n')));
    QVERIFY(!conexao.conectado());
}

// A local installation whose server listens on a port of its own ("Porta" in the vosk_svr.ini
// beside the programs): the first run dials that port on this computer, not the default one.
void TstLogin::primeiraExecucaoLocalNaPortaDoServidor()
{
    ServidorDeTeste srv; // a new installation: no administrator yet
    QVERIFY2(srv.pronto(), qPrintable(srv.erro()));
    srv.criarUsuario("suporte", SenhaSuporte, "ro_admin");
    // PastaPrograma is the temporary "bin" folder set in initTestCase.
    const QDir bin(PastaPrograma());
    const QString programa = bin.filePath("vosk_svr");
    const QString iniServidor = bin.filePath("vosk_svr.ini");
    // Removes both files on every way out of the test, including an early return from a failed
    // QVERIFY, so later tests never find a server program in the folder.
    const auto limpar = qScopeGuard([&] {
        QFile::remove(programa);
        QFile::remove(iniServidor);
    });
    QVERIFY(escrever(programa, {})); // beside the client, never started: the server listens
    QVERIFY(
        escrever(iniServidor, QStringLiteral("[SERVIDOR]\nPorta=%1\n").arg(srv.porta()).toUtf8()));
    primeiraExecucao(vosk::CifrarSenha(SenhaSuporte));
    vosk::IniFile ini(ArquivoIniCliente());
    // The ini names "localhost", so the first run has to take the port from the server's ini, the
    // "Porta" written above.
    ini.gravarTexto("VOSK", "DCOMServer", "localhost");
    QVERIFY(ini.salvar());

    ConexaoServidor conexao;
    conexao.definirTempos(5000, 30000, 1000);
    // The program file is empty and never started; the test server is already listening.
    conexao.definirProgramaServidor(programa);
    RegistroMensagens mensagens;
    DialogosFalsos dialogos;
    dialogos.inicializacoes.push_back({"OBRAS", "Fonte de Obras", SenhaAdmin});
    SequenciaLogin s(conexao, dialogos, ServidorDeTeste::versao());
    s.definirPastaScripts(m_scripts);
    QCOMPARE(s.executar(), Fim::Conectado);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join('\n')));
    QCOMPARE(dialogos.vezesIdentificacao, 0);
    QCOMPARE(srv.contar("tb_usuario", "user_tx_login = 'vosk'"), qint64(1));
}

// A refused connection brings the login dialog back with the server, the user and the kind
// that were typed, for the user to correct, not the ones of the settings.
void TstLogin::dialogoVoltaComODigitado()
{
    QTcpServer livre;
    QVERIFY(livre.listen(QHostAddress::LocalHost));
    const QString endereco = QStringLiteral("127.0.0.1:%1").arg(livre.serverPort());
    livre.close(); // nothing listens there now
    vosk::IniFile ini(ArquivoIniCliente());
    ini.gravarTexto("VOSK", "DCOMServer", "OUTRO-SERVIDOR");
    ini.gravarTexto("VOSK", "UltimoAcesso", "ana");
    QVERIFY(ini.salvar());

    class DialogoReal : public DialogosFalsos
    {
    public:
        QString endereco;
        QStringList vistos; // server | user | password | kind, as each dialog came
        std::optional<DadosIdentificacao> Identificacao(const ConfigConexao &config) override
        {
            // The first dialog is filled in and accepted; each later one is only recorded and then
            // cancelled.
            const bool primeira = vistos.isEmpty();
            QTimer::singleShot(0, [this, primeira] {
                QWidget *d = QApplication::activeModalWidget();
                QVERIFY(d && d->objectName() == QLatin1String("IdentificacaoForm"));
                auto *servidor = d->findChild<QLineEdit *>(QStringLiteral("edtServer"));
                auto *usuario = d->findChild<QLineEdit *>(QStringLiteral("edtUser"));
                auto *senha = d->findChild<QLineEdit *>(QStringLiteral("edtPassword"));
                auto *socket = d->findChild<QCheckBox *>(QStringLiteral("chkInternet"));
                vistos << QStringList {servidor->text(), usuario->text(), senha->text(),
                    socket->isChecked() ? "socket" : "dcom"}
                              .join('|');
                // QTest::mouseClick returns void, so this both clicks Cancel and leaves the
                // lambda.
                if (!primeira)
                    return QTest::mouseClick(
                        d->findChild<QPushButton *>(QStringLiteral("btnCancela")), Qt::LeftButton);
                servidor->selectAll();
                QTest::keyClicks(servidor, endereco);
                usuario->selectAll();
                QTest::keyClicks(usuario, "bia");
                QTest::keyClicks(senha, "orcar");
                QTest::mouseClick(
                    d->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
            });
            return DialogosQt(nullptr).Identificacao(config);
        }
    } dialogos;
    dialogos.endereco = endereco;
    RegistroMensagens mensagens;
    QCOMPARE(executar(dialogos), Fim::Encerrar);
    // The first dialog shows the settings, with the kind "dcom" because the ini has no "Sockect".
    // The second shows what was typed, with the password cleared and the socket kind.
    QCOMPARE(dialogos.vistos, QStringList({"OUTRO-SERVIDOR|ana||dcom", endereco + "|bia||socket"}));
    QCOMPARE(mensagens.itens.size(), 1);
    QVERIFY2(mensagens.contem("Não foi possível conectar ao servidor"),
        qPrintable(mensagens.textos().join('\n')));
}

// Users of one address logging in at once past what the server lets one address hold: the
// one turned away is told why, in the server's words, not that the network failed.
void TstLogin::servidorCheioDizPorque()
{
    // The second argument holds extra server settings; here each address may hold at most two
    // connections before login.
    ServidorDeTeste srv(QString(), QStringLiteral("MaxAntesLoginPorEndereco=2\n"));
    QVERIFY2(srv.pronto(), qPrintable(srv.erro()));
    srv.criarUsuario("bia", "orcar", "ro_orcamento");
    // The two raw sockets take up the address's whole allowance before the client tries to
    // connect.
    QTcpSocket outros[2]; // connected, not logged in yet
    for (QTcpSocket &s : outros) {
        s.connectToHost(QHostAddress::LocalHost, srv.porta());
        QVERIFY(s.waitForConnected(5000));
    }

    RegistroMensagens mensagens;
    DialogosFalsos dialogos;
    dialogos.identificacoes.push_back(
        {QStringLiteral("127.0.0.1:%1").arg(srv.porta()), "bia", "orcar", true});
    QCOMPARE(executar(dialogos), Fim::Encerrar);
    QCOMPARE(mensagens.itens.size(), 1);
    QVERIFY2(mensagens.contem("recebendo muitas conexões ao mesmo tempo"),
        qPrintable(mensagens.textos().join('\n')));
    // m_conexao is the connection executar used; it must stay closed after the refusal.
    QVERIFY(!m_conexao.conectado());
}

// The central installation: tb_config names "VOSK" and "DUVAK", as "vosk_svr
// --instalacao-central" or a base generated before the first start leave it. The first run's
// set-up, typed in its real dialog, keeps "VOSK" as the installation's own source, and the
// administrator finds the price collection's menu in the main window.
void TstLogin::primeiraExecucaoCentralChegaAColeta()
{
    ServidorDeTeste srv;
    QVERIFY(novaCentral(srv));
    // Unlike the next test, the central installation here already has a stored description for
    // "VOSK", which the dialog must show.
    srv.executar("INSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao, font_in_referencia) "
                 "VALUES ('VOSK', 'Fonte VOSK', 'N')");
    primeiraExecucao(vosk::CifrarSenha(SenhaSuporte));

    // The set-up dialog is the real one, typed in; the server's dialog answers from the queue.
    class DialogoCentral : public DialogosFalsos
    {
    public:
        QStringList vistos; // what the dialog showed: code, read-only, description, notice
        std::optional<DadosInicializacao> InitSystem(const InstalacaoEncontrada &i) override
        {
            QTimer::singleShot(0, [this] {
                QWidget *d = QApplication::activeModalWidget();
                QVERIFY(d && d->objectName() == QLatin1String("InitSystemForm"));
                const auto campo = [d](const char *nome) {
                    return d->findChild<QLineEdit *>(QLatin1String(nome));
                };
                vistos << campo("edtSigla")->text()
                       << (campo("edtSigla")->isReadOnly() ? "fixa" : "editável")
                       << campo("edtDescricao")->text()
                       << d->findChild<QLabel *>(QStringLiteral("lblCentral"))->text();
                QTest::keyClicks(campo("edtSenha"), SenhaAdmin);
                QTest::keyClicks(campo("edtNovaSenha"), SenhaAdmin);
                QTest::mouseClick(
                    d->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
            });
            return DialogosQt(nullptr).InitSystem(i);
        }
    } dialogos;
    dialogos.servidores.push_back({QStringLiteral("127.0.0.1:%1").arg(srv.porta()), true});
    RegistroMensagens mensagens;
    // The login runs through the main window: definirDialogos gives it the test dialogs, and
    // actLogoutExecute runs the sequence, returning true here once connected.
    TMainForm janela;
    janela.definirDialogos(&dialogos);
    janela.conexao().definirProgramaServidor(QString());
    QVERIFY(janela.actLogoutExecute());
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join('\n')));
    // The set-up dialog showed the code "VOSK" read-only, its stored description, and the central
    // installation notice.
    QCOMPARE(dialogos.vistos,
        (QStringList {"VOSK", "fixa", "Fonte VOSK",
            "Esta é a instalação central do VOSK: a fonte própria é a VOSK, que a inicialização "
            "mantém."}));
    QCOMPARE(Sessao().UsuarioLogin, QStringLiteral("vosk"));
    // After the login the window has applied the administrator's rights for the central
    // installation, so both collection menus are visible.
    const auto *coleta = janela.findChild<QMenu *>(QStringLiteral("mnuColeta"));
    QVERIFY(coleta);
    QVERIFY(coleta->menuAction()->isVisible());
    QVERIFY(janela.findChild<QMenu *>(QStringLiteral("mnuRelatoriosColeta"))
                ->menuAction()
                ->isVisible());
    QVERIFY(centralMantida(srv, "Fonte VOSK"));
    QCOMPARE(srv.contar("tb_usuario", "user_tx_login = 'vosk' AND user_tx_role = 'ro_admin'"),
        qint64(1));
    janela.conexao().desconectar();
}

// "vosk" typed in the login dialog while the central installation has no administrator: the
// set-up is offered with "VOSK" kept (its description typed, none being stored), and the
// support account stays for the set-up only.
void TstLogin::administradorAusenteNaCentralMantemVosk()
{
    ServidorDeTeste srv;
    QVERIFY(novaCentral(srv));
    vosk::IniFile ini(ArquivoIniCliente());
    // Only "Serial" is written, with no first-run flag. The set-up is reached because the login as
    // "Vosk" finds the central installation without an administrator.
    ini.gravarCifrado("VOSK", "Serial", vosk::CifrarSenha(SenhaSuporte));
    QVERIFY(ini.salvar());
    RegistroMensagens mensagens;
    DialogosFalsos dialogos;
    dialogos.identificacoes.push_back(
        {QStringLiteral("127.0.0.1:%1").arg(srv.porta()), "Vosk", SenhaAdmin, true});
    dialogos.inicializacoes.push_back({"VOSK", "Fonte da Agência", SenhaAdmin});
    QCOMPARE(executar(dialogos), Fim::Conectado);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join('\n')));
    // The set-up dialog came exactly once, saw the central installation, and received an empty
    // description because no "VOSK" source is stored. The description typed into it is the one
    // that gets kept.
    QCOMPARE(dialogos.encontradas.size(), size_t(1));
    QVERIFY(dialogos.encontradas.at(0).central);
    QCOMPARE(dialogos.encontradas.at(0).descricaoFonte, QString());
    QCOMPARE(Sessao().UsuarioLogin, QStringLiteral("vosk"));
    QVERIFY(centralMantida(srv, "Fonte da Agência"));
    m_conexao.desconectar();
    auto c = srv.conectar();
    // The support account is refused afterwards, as in the ordinary first run.
    QCOMPARE(ServidorDeTeste::login(*c, "suporte", SenhaSuporte).at(0).toString(),
        QStringLiteral("ERROR-03"));
}

QTEST_MAIN(TstLogin)
#include "tst_login.moc"
