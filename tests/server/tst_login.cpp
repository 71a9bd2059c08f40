/*
 * Drives the server's Login call, and the session gate behind it, through one ServidorDeTeste
 * shared by every test; its users are made once in initTestCase. Each test opens its own client
 * connection, with conectar or with entrar, which connects and logs in. It then checks the CBOR
 * array Login returns and that other calls throw ErroChamada until a login succeeds. Some tests
 * also check what the connection monitor and a direct attachment to the database see. Rows and the
 * ini file are shared, so the tests that change DatabaseName, the 'vosk' row or ana's full name
 * set them back.
 */
#include "core/IniFile.h"
#include "remote/Conexao.h"
#include "remote/Erros.h"
#include "server/MonitorConexoes.h"
#include "tests/server/ServidorDeTeste.h"

#include <QTest>

using vosk::remote::ErroChamada;

namespace {
// The exact text that every call made before a successful login must fail with, whatever the
// method.
const QString NaoAutenticada = QStringLiteral("Sessão não autenticada: faça o login primeiro.");
}

class TstLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void decisions_data();
    void decisions();
    void refusedVersionLeavesOutputsAsSent();
    void callsBeforeLoginRefused_data();
    void callsBeforeLoginRefused();
    void failedLoginCanBeRetried();
    void missingDatabaseGivesError01();
    void supportOnlyWhileNoAdministrator();
    void monitorRowsNewestFirst();
    void attachmentsSideBySide();

private:
    // Created once in initTestCase and kept for every test, so users and rows made by one test are
    // still there in the next.
    std::unique_ptr<ServidorDeTeste> m_srv;
};

void TstLogin::initTestCase()
{
    m_srv = std::make_unique<ServidorDeTeste>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_srv->criarUsuario("ana", "segredo", "ro_orcamento");
    // A user with an empty stored password: decisions shows it never logs in, whether or not a
    // password is sent.
    m_srv->criarUsuario("semsenha", QString(), "ro_admin");
    // A quote inside a real login, to show such a name still logs in as a plain name.
    m_srv->criarUsuario("O'Hara", "aspas", "ro_servico");
    m_srv->criarUsuario("gerente", "chefe", "ro_admin");
}

void TstLogin::decisions_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("versao");
    QTest::addColumn<QString>("resultado");

    const QString v = ServidorDeTeste::versao();
    QTest::newRow("right user and password") << "ana"
                                             << "segredo" << v << "OK";
    QTest::newRow("version with a trailing blank") << "ana"
                                                   << "segredo" << v + " "
                                                   << "ERROR-04";
    QTest::newRow("version differing in one digit") << "ana"
                                                    << "segredo"
                                                    << "9.9.9.9"
                                                    << "ERROR-04";
    QTest::newRow("empty version") << "ana"
                                   << "segredo"
                                   << ""
                                   << "ERROR-04";
    QTest::newRow("unknown user") << "bruno"
                                  << "segredo" << v << "ERROR-02";
    // Login names are matched case-sensitively, so "ANA" is an unknown user (ERROR-02) and not a
    // wrong password.
    QTest::newRow("user name in another case") << "ANA"
                                               << "segredo" << v << "ERROR-02";
    QTest::newRow("wrong password") << "ana"
                                    << "Segredo" << v << "ERROR-03";
    QTest::newRow("empty password") << "ana"
                                    << "" << v << "ERROR-03";
    QTest::newRow("empty stored password, any password") << "semsenha"
                                                         << "x" << v << "ERROR-03";
    QTest::newRow("empty stored password, empty password") << "semsenha"
                                                           << "" << v << "ERROR-03";
    // Quotes and a UNION clause in the name are matched as literal text: no such user exists, so
    // the result is ERROR-02 and no login.
    QTest::newRow("quote in the user name") << "ana' OR '1'='1"
                                            << "segredo" << v << "ERROR-02";
    QTest::newRow("UNION in the user name")
        << "x' UNION SELECT 'h','ro_admin','n' FROM rdb$database --"
        << "segredo" << v << "ERROR-02";
    QTest::newRow("name with a quote is just a name") << "O'Hara"
                                                      << "aspas" << v << "OK";
    QTest::newRow("support account without password") << "suporte"
                                                      << "" << v << "ERROR-03";
}

void TstLogin::decisions()
{
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    QFETCH(QString, versao);
    QFETCH(QString, resultado);

    // A fresh connection per row, so no row inherits another row's authentication.
    auto c = m_srv->conectar();
    const QCborArray r = ServidorDeTeste::login(*c, usuario, senha, versao);
    // A login that succeeds tells the request limit the session is held to from then on.
    QCOMPARE(r.size(), resultado == QLatin1String("OK") ? 5 : 4);
    // In the layout, r[0] is the code and r[1] names the engine, except for ERROR-04. On OK, r[2]
    // is non-empty, r[3] is the full name and r[4] is the request limit. For "ana" that is 5
    // entries: "OK", "FIREBIRD", a value, "Nome de ana" and LimitePadraoRequisicao.
    QCOMPARE(r.at(0).toString(), resultado);
    if (resultado != QLatin1String("ERROR-04"))
        QCOMPARE(r.at(1).toString(), QStringLiteral("FIREBIRD"));
    if (resultado == QLatin1String("OK")) {
        QVERIFY(!r.at(2).toString().isEmpty());
        QCOMPARE(r.at(3).toString(), "Nome de " + usuario);
        QCOMPARE(r.at(4).toInteger(), vosk::remote::LimitePadraoRequisicao);
        // A successful login unlocks calls that need a session; MaxValue answers with a single
        // value.
        QCOMPARE(c->chamar("MaxValue", {"tb_usuario", "user_tx_login", ""}).size(), 1);
    } else {
        QCOMPARE(r.at(2).toString(), QString());
        // A failed login leaves the session unauthenticated, so even GetConexao throws.
        QVERIFY_THROWS_EXCEPTION(ErroChamada, c->chamar("GetConexao", {QCborValue()}));
    }
    for (const QCborValue &v : r) // the stored hash never travels back
        QVERIFY(!v.toString().startsWith(QLatin1String("pbkdf2")));
}

void TstLogin::refusedVersionLeavesOutputsAsSent()
{
    auto c = m_srv->conectar();
    // Version "0" is refused; slots 6 to 8 hold marker values, one of them null, to see what comes
    // back.
    QCborArray args = argumentosLogin("ana", "segredo", "0");
    args[6] = QStringLiteral("db do cliente");
    args[7] = QCborValue(nullptr);
    args[8] = QStringLiteral("nome do cliente");
    const QCborArray r = c->chamar("Login", args);
    // ERROR-04 returns slots 6 to 8 unchanged as r[1] to r[3], the null still null, so a refused
    // version reports no engine.
    QCOMPARE(r, QCborArray({"ERROR-04", "db do cliente", QCborValue(nullptr), "nome do cliente"}));
}

void TstLogin::callsBeforeLoginRefused_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<QCborArray>("args");

    QTest::newRow("Select") << "Select" << QCborArray {"SELECT * FROM tb_usuario", QCborValue()};
    QTest::newRow("MaxValue") << "MaxValue" << QCborArray {"tb_usuario", "user_tx_login", ""};
    QTest::newRow("StartTransaction") << "StartTransaction" << QCborArray {};
    // The upper-case spelling must get the same not-authenticated message, not some other error.
    QTest::newRow("Commit, in another case") << "COMMIT" << QCborArray {};
    QTest::newRow("GetConexao") << "GetConexao" << QCborArray {QCborValue()};
    // Answered, this script or ExcluiLogin would remove ana; the count after the call shows her
    // row is still there.
    QTest::newRow("ExecuteScript")
        << "ExecuteScript" << QCborArray {"DELETE FROM tb_usuario;", "Error"};
    QTest::newRow("DuplicateEmpreendimento") << "DuplicateEmpreendimento" << QCborArray {1, 0};
    QTest::newRow("ExcluiLogin") << "ExcluiLogin" << QCborArray {"ana"};
}

void TstLogin::callsBeforeLoginRefused()
{
    QFETCH(QString, metodo);
    QFETCH(QCborArray, args);

    auto c = m_srv->conectar();
    try {
        c->chamar(metodo, args);
        QFAIL("the call was answered");
    } catch (const ErroChamada &e) {
        QCOMPARE(e.mensagem(), NaoAutenticada);
    }
    // Counted through the direct attachment: none of the refused calls changed the user table.
    QCOMPARE(m_srv->contar("tb_usuario", "user_tx_login = 'ana'"), qint64(1));
}

void TstLogin::failedLoginCanBeRetried()
{
    auto c = m_srv->conectar();
    QCOMPARE(
        ServidorDeTeste::login(*c, "ana", "errada").at(0).toString(), QStringLiteral("ERROR-03"));
    // The same connection may log in again after a failed attempt.
    QCOMPARE(ServidorDeTeste::login(*c, "ana", "segredo").at(0).toString(), QStringLiteral("OK"));
    // Commit on an authenticated session answers with an empty array.
    QCOMPARE(c->chamar("Commit").size(), 0);
    // a new login that fails takes the session's authentication away
    QCOMPARE(
        ServidorDeTeste::login(*c, "ana", "errada").at(0).toString(), QStringLiteral("ERROR-03"));
    QVERIFY_THROWS_EXCEPTION(ErroChamada, c->chamar("Commit"));
}

void TstLogin::missingDatabaseGivesError01()
{
    vosk::IniFile ini(m_srv->arquivoIni());
    // Points DatabaseName at a file that does not exist; the login below reads this setting.
    ini.gravarTexto("FIREBIRD", "DatabaseName", m_srv->caminhoBanco() + ".nao-existe");
    QVERIFY(ini.salvar());
    auto c = m_srv->conectar();
    const QCborArray r = ServidorDeTeste::login(*c, "ana", "segredo");
    // The ini is put back before any comparison, so a failing check still leaves the right
    // database for later tests.
    ini.gravarTexto("FIREBIRD", "DatabaseName", m_srv->caminhoBanco());
    QVERIFY(ini.salvar());
    QCOMPARE(r.at(0).toString(), QStringLiteral("ERROR-01"));
    QCOMPARE(r.at(1).toString(), QStringLiteral("FIREBIRD"));
    // ERROR-01 leaves the session unauthenticated.
    QVERIFY_THROWS_EXCEPTION(ErroChamada, c->chamar("StartTransaction"));
}

void TstLogin::supportOnlyWhileNoAdministrator()
{
    // An ro_admin account with login "suporte" and a password.
    m_srv->criarUsuario("suporte", "apoio", "ro_admin");
    {
        // Scoped so this connection closes before the checks below.
        auto c = m_srv->conectar();
        QCOMPARE(
            ServidorDeTeste::login(*c, "suporte", "apoio").at(0).toString(), QStringLiteral("OK"));
        // the first-run set-up creates the administrator through the support session
        c->chamar("ExecuteScript",
            {"INSERT INTO tb_usuario (user_tx_login, user_tx_role) VALUES ('vosk', "
             "'ro_admin');",
                "Error"});
    }
    // The insert made through the session is already visible through the direct attachment.
    QCOMPARE(m_srv->contar("tb_usuario", "user_tx_login = 'vosk'"), qint64(1));
    auto c = m_srv->conectar();
    // While a 'vosk' row exists, the same support password is refused with ERROR-03.
    QCOMPARE(ServidorDeTeste::login(*c, "suporte", "apoio").at(0).toString(),
        QStringLiteral("ERROR-03"));
    m_srv->executar("DELETE FROM tb_usuario WHERE user_tx_login = 'vosk'");
    // Once the 'vosk' row is deleted, the same connection logs in again, so the check follows the
    // rows at each login.
    QCOMPARE(ServidorDeTeste::login(*c, "suporte", "apoio").at(0).toString(), QStringLiteral("OK"));
}

void TstLogin::monitorRowsNewestFirst()
{
    // The rows made below take the next ids: a gets antes+1, b gets antes+2 and c gets antes+3.
    const int antes = m_srv->monitor().ultimoId();
    auto a = m_srv->entrar("ana", "segredo");
    auto b = m_srv->conectar();
    // b stays connected but unauthenticated after its failed login.
    ServidorDeTeste::login(*b, "ana", "errada");
    {
        auto c = m_srv->entrar("O'Hara", "aspas");
    } // disconnected: its row is released
    // The release of c's row shows only after the server handles the disconnect, so this polls
    // until the newest row reads Desconectado.
    QTRY_COMPARE(
        m_srv->monitor().linhas().first().status, int(vosk::server::Conexao::Desconectado));

    const vosk::packet::Dataset d = pacoteDe(a->chamar("GetConexao", {QCborValue()}).at(0));
    // At least the three rows made here; rows from earlier tests follow them.
    QVERIFY(int(d.rows.size()) >= 3);
    const int status = d.indexOf("Status");
    const int id = d.indexOf("ID");
    const int usuario = d.indexOf("Usuario");
    const auto &r = d.rows;
    // Newest first: c (antes+3, status 2, with a DataSaida), then b (status 0, connected only),
    // then a (status 1, authenticated).
    QCOMPARE(std::get<qint64>(r.at(0).at(id)), qint64(antes + 3));
    QCOMPARE(std::get<QString>(r.at(0).at(usuario)), QStringLiteral("O'Hara"));
    QCOMPARE(std::get<qint64>(r.at(0).at(status)), qint64(2));
    QVERIFY(std::holds_alternative<QDateTime>(r.at(0).at(d.indexOf("DataSaida"))));
    QCOMPARE(std::get<qint64>(r.at(1).at(id)), qint64(antes + 2));
    QCOMPARE(std::get<qint64>(r.at(1).at(status)), qint64(0));
    QCOMPARE(std::get<qint64>(r.at(2).at(id)), qint64(antes + 1));
    QCOMPARE(std::get<qint64>(r.at(2).at(status)), qint64(1));
    // The computer name the test client's connection reports.
    QCOMPARE(std::get<QString>(r.at(2).at(d.indexOf("Computador"))), QStringLiteral("MAQUINA"));
}

// Sessions and a direct attachment open the same embedded database at once.
void TstLogin::attachmentsSideBySide()
{
    auto a = m_srv->entrar("gerente", "chefe"); // scripts are the administrator's
    auto b = m_srv->entrar("ana", "segredo");
    // a's transaction stays open while the checks below run.
    a->chamar("StartTransaction");
    a->chamar("ExecuteScript",
        {"UPDATE tb_usuario SET user_nm_completo = 'Ana' WHERE "
         "user_tx_login = 'ana';",
            "Error"});
    // The direct attachment sees the script's update while a's transaction is still open.
    QCOMPARE(m_srv->contar("tb_usuario", "user_nm_completo = 'Ana'"), qint64(1));
    // Puts back, through the direct attachment, the "Nome de ana" full name that decisions
    // expects.
    m_srv->executar("UPDATE tb_usuario SET user_nm_completo = 'Nome de ana' WHERE "
                    "user_tx_login = 'ana'");
    const auto d = pacoteDe(
        b->chamar("Select",
             {"SELECT user_nm_completo FROM tb_usuario WHERE user_tx_login = 'ana'", QCborValue()})
            .at(0));
    // b, a separate session, reads the value the direct attachment wrote.
    QCOMPARE(std::get<QString>(d.rows.at(0).at(0)), QStringLiteral("Nome de ana"));
}

QTEST_GUILESS_MAIN(TstLogin)
#include "tst_login.moc"
