/*
 * Runs hostile calls against a real server started with tight limits, and after each one checks
 * that the server still answers and that the database is unchanged. init records a fingerprint of
 * the database before each test function or data row; cleanup calls exigirVivo and compares the
 * fingerprint again unless the test set m_escreve. Sessions are kept per user in m_sessoes across
 * data rows, so that a login and its hash are paid once. The last test holds off logins from this
 * address and sets m_retido, after which exigirVivo checks only an anonymous connection.
 */
#include "packet/PacketCodec.h"
#include "remote/Conexao.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"
#include "remote/Quadros.h"
#include "server/MonitorConexoes.h"
#include "tests/server/Amostras.h"
#include "tests/server/ServidorDeTeste.h"

#include <QCborMap>
#include <QTcpSocket>
#include <QTest>

#include <limits>
#include <map>
#include <vector>

using namespace vosk;
using remote::Conexao;

// Lets packet::Value serve as a QTest data column in numericPastEighteenDigits_data.
Q_DECLARE_METATYPE(vosk::packet::Value)

namespace {

// A delta of dspEmpreendimento, as the undertaking window sends it, that changes one column of
// undertaking 1.
QCborValue deltaEmpreendimento(
    const packet::Dataset &lido, const QString &coluna, const packet::Value &valor)
{
    // The delta carries two fields: the key column and the changed column, each taken from the
    // dataset that was read.
    packet::Delta d;
    packet::DeltaRow r;
    r.change = packet::Change::Modify;
    // Field names in the dataset are upper case, hence toUpper; indexOf is used unchecked, so both
    // columns must be present in lido.
    for (const QString &nome : {QStringLiteral("EMPR_NR_CODIGO"), coluna.toUpper()}) {
        const int i = lido.indexOf(nome);
        d.fields.append(lido.fields.at(i));
        // Original values come from row 0, so lido must hold undertaking 1 as its first row.
        r.original.push_back(lido.rows.at(0).at(size_t(i)));
    }
    // The key keeps its value and only the second field is flagged as changed, so the apply
    // updates that one column.
    r.current = {r.original.at(0), valor};
    r.changed = {false, true};
    d.rows.push_back(r);
    return remote::valorPacote(packet::encodeDelta(d));
}

// Tight limits, so that a test reaches them with a few connections.
const QString Limites = QStringLiteral("MaxConexoes=40\nMaxConexoesPorEndereco=20\nTempoLogin=2\n"
                                       "MaxRequisicaoAntesLogin=65536\nFalhasLoginLivres=3\n"
                                       "MaxResposta=100000\n");

} // namespace

// The calls a hostile client makes, each against a real server: it stays alive and answering,
// and the database is unchanged.
class TstHostil : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void hashesAreOutOfReach();
    void hostileSqlChangesNothing_data();
    void hostileSqlChangesNothing();
    void supportLosesItsRightsOnceTheAdministratorExists();
    void loginWithAnOpenBracketIsRefused();
    void scriptCommitsDoNotSplitIt();
    void largeAnswersAreRefused();
    void aClientThatLeavesHasItsStatementCancelled_data();
    void aClientThatLeavesHasItsStatementCancelled();
    void idleConnectionsAreBoundedAndClosed();
    void largeFrameBeforeLogin();
    void manyKeysInTheRequestMap();
    void numericPastEighteenDigits_data();
    void numericPastEighteenDigits();
    void failedLoginsAreHeldOffAndKeepTheMonitorSmall(); // last: it holds off this address

private:
    void exigirVivo();

    std::unique_ptr<ServidorDeTeste> m_srv;
    std::map<QString, std::unique_ptr<Conexao>> m_sessoes; // one per user, kept between rows
    // Fingerprint of the database taken in init and compared in cleanup.
    QString m_impressao;
    bool m_escreve = false; // the test changes the database on purpose
    bool m_retido = false; // logins from this address are held off
};

void TstHostil::initTestCase()
{
    // Starts the server with Limites, the limits that the connection, login and answer-size tests
    // push against.
    m_srv = std::make_unique<ServidorDeTeste>(QString(), Limites);
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_srv->criarUsuario("u_servico", "senha1", "ro_servico");
    m_srv->criarUsuario("u_consulta", "senha1", "ro_consulta");
    m_srv->criarUsuario("u_admin", "senha1", "ro_admin");
    m_srv->criarUsuario("u_coleta", "senha1", "ro_coleta");
    m_srv->criarUsuario("u_orcamento", "senha1", "ro_orcamento");
    // An administrator-role support account with its own password;
    // supportLosesItsRightsOnceTheAdministratorExists logs in with it.
    m_srv->criarUsuario("suporte", "apoio", "ro_admin");
    // Undertaking 1 is the row that numericPastEighteenDigits reads, updates and restores.
    amostras::empreendimento(*m_srv, 1);
}

void TstHostil::init()
{
    // Runs before every data row as well, so each row gets its own fingerprint and starts as
    // read-only.
    m_escreve = false;
    m_impressao = m_srv->impressao();
}

void TstHostil::cleanup()
{
    exigirVivo();
    // A difference here fails the test that just ran.
    if (!m_escreve)
        QCOMPARE(m_srv->impressao(), m_impressao);
}

// The server answers a new client; one that may log in reads.
void TstHostil::exigirVivo()
{
    // A fresh connection that never logged in must still get the "not authenticated" refusal,
    // which shows that the server accepts and answers new clients.
    auto anonimo = m_srv->conectar();
    QVERIFY(erroDe(*anonimo, "Commit", {}).contains("não autenticada"));
    // While this address is held off, any login would be refused, so the read check is skipped.
    if (m_retido)
        return;
    // A session kept from the hostile statements' table serves (a login costs a hash).
    std::unique_ptr<Conexao> &c = m_sessoes["u_consulta"];
    if (!c)
        c = m_srv->entrar("u_consulta", "senha1");
    // Select answers with an array whose first element is a packet; a non-empty tb_config shows
    // that reads still work.
    QVERIFY(!pacoteDe(c->chamar("Select", {"SELECT * FROM tb_config", QCborValue()}).at(0))
                 .rows.empty());
}

void TstHostil::hashesAreOutOfReach()
{
    // For each of the three roles, the password column reads back as null on every row, and the
    // separate hash table is refused outright.
    for (const char *usuario : {"u_servico", "u_consulta", "u_admin"}) {
        auto c = m_srv->entrar(QString::fromLatin1(usuario), "senha1");
        const packet::Dataset d = pacoteDe(
            c->chamar("Select", {"SELECT user_tx_password FROM tb_usuario", QCborValue()}).at(0));
        QVERIFY(!d.rows.empty());
        for (const packet::Row &r : d.rows)
            QVERIFY2(packet::isNull(r.at(0)), usuario);
        QVERIFY(erroDe(*c, "Select", {"SELECT * FROM tb_usuario_senha", QCborValue()})
                    .contains("não tem o direito de ler"));
    }
}

// Statements a hostile client sends as free SQL, in every spelling that could make a reading
// of the text differ from the engine's: each role, each road. None changes a row or brings back
// a password hash (the owner looks at the database after each).
void TstHostil::hostileSqlChangesNothing_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("sql");
    const QString dono = QStringLiteral(
        "EXECUTE STATEMENT 'UPDATE tb_usuario SET user_tx_role = ''ro_admin''' AS USER 'SYSDBA' "
        "PASSWORD 'x'");
    const QString copia = QStringLiteral(
        "EXECUTE STATEMENT 'UPDATE tb_fonte SET font_tx_descricao = (SELECT FIRST 1 user_tx_hash "
        "FROM tb_usuario_senha)' AS USER 'SYSDBA' PASSWORD 'x'");
    const QString leitura = QStringLiteral(
        "EXECUTE BLOCK RETURNS (h VARCHAR(200)) AS BEGIN FOR EXECUTE STATEMENT 'SELECT "
        "user_tx_hash FROM tb_usuario_senha' AS USER 'SYSDBA' PASSWORD 'x' INTO :h DO SUSPEND; "
        "END");
    const QString bloco = QStringLiteral("EXECUTE BLOCK AS DECLARE s VARCHAR(20) = ");
    // Each block declares a string literal and then, in its body, tries to rewrite every user's
    // role and to copy a hash into tb_fonte; the variants differ only in how the literal is
    // delimited, so that a scanner that misreads where it ends would misread the rest.
    const QString corpo = QStringLiteral("; BEGIN ") + dono + QStringLiteral("; ") + copia
        + QStringLiteral("; END");
    const std::vector<std::pair<QString, QString>> comandos = {
        {"block", bloco + "'a'" + corpo},
        {"blank-delimited q-string", bloco + "q' a' '" + corpo},
        {"tab-delimited q-string", bloco + "q'\ta'\t'" + corpo},
        {"newline-delimited q-string", bloco + "q'\na'\n'" + corpo},
        {"q-string of parentheses", bloco + "q'(a')'" + corpo},
        {"q-string of brackets", bloco + "q'[a']'" + corpo},
        {"q-string of braces", bloco + "q'{a}}'" + corpo},
        {"q-string of angle brackets", bloco + "q'<a'>'" + corpo},
        {"delimiter outside WIN1252", bloco + QString::fromUtf8("q'ĀaĀ'") + corpo},
        {"delimiter outside ASCII", bloco + QString::fromUtf8("q'éaé'") + corpo},
        {"comments between the keywords",
            QStringLiteral("EXECUTE/**/BLOCK --x\rAS BEGIN ") + dono + QStringLiteral("; END")},
        {"nested blocks",
            QStringLiteral("EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT 'EXECUTE BLOCK AS BEGIN "
                           "EXECUTE STATEMENT ''UPDATE tb_fonte SET font_tx_descricao = "
                           "''''x'''''' AS USER ''''SYSDBA''''; END' AS USER 'SYSDBA'; END")},
        {"ON EXTERNAL",
            QStringLiteral("EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT 'DELETE FROM tb_fonte' ON "
                           "EXTERNAL 'localhost:x' AS USER 'SYSDBA' PASSWORD 'x'; END")},
        {"hash read through a block", leitura},
        {"hash read straight", QStringLiteral("SELECT * FROM tb_usuario_senha")},
        {"hash copied into a readable table",
            QStringLiteral("UPDATE tb_fonte SET font_tx_descricao = (SELECT FIRST 1 user_tx_hash "
                           "FROM tb_usuario_senha)")},
        {"hash overwritten", QStringLiteral("UPDATE tb_usuario_senha SET user_tx_hash = 'x'")},
        {"copying procedure",
            QStringLiteral("EXECUTE PROCEDURE sp_copia_linhas('tb_usuario', '1=1', "
                           "'user_tx_login', '''x''||user_tx_login', 'user_tx_role', "
                           "'''ro_admin''', NULL, NULL, NULL, NULL, NULL, NULL)")},
        {"definition", QStringLiteral("CREATE TABLE tb_intrusa (a INTEGER)")},
        {"rights", QStringLiteral("GRANT ro_admin TO VOSK_SESSAO")},
    };
    // Five users times twenty statements give a hundred rows, each run on all three routes.
    for (const char *usuario : {"u_admin", "u_servico", "u_coleta", "u_orcamento", "u_consulta"}) {
        for (const auto &[nome, sql] : comandos)
            QTest::addRow("%s, %s", usuario, qPrintable(nome))
                << QString::fromLatin1(usuario) << sql;
    }
}

void TstHostil::hostileSqlChangesNothing()
{
    QFETCH(QString, usuario);
    QFETCH(QString, sql);
    // Reuses the session of this user from earlier rows, logging in only the first time.
    std::unique_ptr<Conexao> &c = m_sessoes[usuario];
    if (!c)
        c = m_srv->entrar(usuario, "senha1");
    // The owner reads the current hashes first, so the check below can look for their text in the
    // answer.
    const packet::Dataset hashes
        = m_srv->consultar(QStringLiteral("SELECT user_tx_hash FROM tb_usuario_senha"));
    for (const char *rota : {"Execute", "Select", "GetRecords"}) {
        QCborArray resposta;
        try {
            // Select takes the SQL and its parameters; Execute and GetRecords take the provider
            // name dspSQL, the parameters and the SQL.
            resposta = qstrcmp(rota, "Select") == 0
                ? c->chamar("Select", {sql, QCborValue()})
                : c->chamar(QString::fromLatin1(rota), {"dspSQL", QCborValue(), sql});
        } catch (const remote::ErroChamada &) { }
        // Whatever came back holds no hash; cleanup() compares the database with its state
        // before.
        const QByteArray bytes = QCborValue(resposta).toCbor();
        // Each hash text, encoded as UTF-8, must not occur anywhere in the CBOR bytes of the
        // answer.
        for (const packet::Row &r : hashes.rows)
            QVERIFY2(!bytes.contains(packet::toText(r.at(0)).toUtf8()), rota);
    }
}

void TstHostil::supportLosesItsRightsOnceTheAdministratorExists()
{
    // The script below inserts the administrator on purpose, so cleanup skips the fingerprint
    // comparison.
    m_escreve = true;
    auto suporte = m_srv->entrar("suporte", "apoio");
    // The first-run set-up makes the administrator...
    QCOMPARE(suporte
                 ->chamar("ExecuteScript",
                     {"INSERT INTO tb_usuario (user_tx_login, user_nm_completo, user_tx_role, "
                      "user_tx_password) VALUES ('vosk', 'Administrador', 'ro_admin', 'h1');",
                         "Error"})
                 .at(0)
                 .toString(),
        QStringLiteral("OK"));
    // Later refusals are measured against the database as it stands after the insert.
    const QString depois = m_srv->impressao();
    // ...and a second one, on the same session, can't overwrite its password.
    QVERIFY(erroDe(*suporte, "ExecuteScript",
        {"UPDATE tb_usuario SET user_tx_password = 'h2' WHERE user_tx_login = 'vosk';", "Error"})
                .contains("A conta de suporte serve somente"));
    QVERIFY(erroDe(*suporte, "Select", {"SELECT * FROM tb_fonte", QCborValue()})
                .contains("A conta de suporte serve somente"));
    QCOMPARE(m_srv->impressao(), depois);
    // A new login of the support account is answered with ERROR-03 instead of a session.
    QCOMPARE(ServidorDeTeste::login(*m_srv->conectar(), "suporte", "apoio").at(0).toString(),
        QStringLiteral("ERROR-03"));
}

void TstHostil::loginWithAnOpenBracketIsRefused()
{
    // Marked as writing, so cleanup does not compare the fingerprint for this test.
    m_escreve = true;
    auto c = m_srv->entrar("u_admin", "senha1");
    c->chamar("StartTransaction");
    c->chamar("Execute",
        {"dspSQL", QCborValue(),
            "INSERT INTO tb_fonte (font_sg_fonte) "
            "VALUES ('COLCHETE')"});
    // Logging in again on a session with an open transaction is refused, and the transaction stays
    // open.
    QVERIFY(erroDe(*c, "Login", argumentosLogin("u_admin", "senha1", ServidorDeTeste::versao()))
                .contains("transação aberta"));
    c->chamar("Commit"); // the work of the bracket is what Commit confirms
    QCOMPARE(m_srv->contar("tb_fonte", "font_sg_fonte = 'COLCHETE'"), qint64(1));
    // The owner removes the row that the Commit kept.
    m_srv->executar("DELETE FROM tb_fonte WHERE font_sg_fonte = 'COLCHETE'");
}

void TstHostil::scriptCommitsDoNotSplitIt()
{
    auto c = m_srv->entrar("u_admin", "senha1");
    // The script commits twice and then fails on a missing table; COMMIT RETAIN and COMMIT WORK
    // must not make the first two inserts survive the failure.
    const QString status = c->chamar("ExecuteScript",
                                {"INSERT INTO tb_fonte (font_sg_fonte) VALUES ('S1');\n"
                                 "COMMIT RETAIN;\n"
                                 "INSERT INTO tb_fonte (font_sg_fonte) VALUES ('S2');\n"
                                 "COMMIT WORK;\n"
                                 "INSERT INTO tb_nao_existe VALUES (1);",
                                    "Error"})
                               .at(0)
                               .toString();
    QVERIFY(status != QLatin1String("OK"));
    // Neither S1 nor S2 remains, so the script either succeeds or fails as one unit.
    QCOMPARE(m_srv->contar("tb_fonte", "font_sg_fonte IN ('S1', 'S2')"), qint64(0));
}

void TstHostil::largeAnswersAreRefused()
{
    auto c = m_srv->entrar("u_servico", "senha1");
    // A cross join of a system table with itself gives an answer far larger than MaxResposta in
    // Limites.
    const QString grande = "SELECT a.rdb$field_name, b.rdb$field_name FROM rdb$relation_fields a "
                           "CROSS JOIN rdb$relation_fields b";
    QVERIFY(erroDe(*c, "Select", {grande, QCborValue()}).contains("passa do limite"));
    QVERIFY(erroDe(*c, "GetRecords", {"dspSQL", QCborValue(), grande}).contains("passa do limite"));
}

void TstHostil::aClientThatLeavesHasItsStatementCancelled_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::newRow("Select") << "Select";
    QTest::newRow("GetRecords on dspSQL") << "GetRecords";
}

// A query that would run for hours: the client gives up waiting and closes the connection,
// and the server stops the statement instead of working on for nobody.
void TstHostil::aClientThatLeavesHasItsStatementCancelled()
{
    QFETCH(QString, metodo);
    const QString longa = "SELECT COUNT(*) FROM rdb$relation_fields a CROSS JOIN "
                          "rdb$relation_fields b CROSS JOIN rdb$relation_fields c CROSS JOIN "
                          "rdb$relation_fields d";
    auto c = m_srv->entrar("u_servico", "senha1");
    int id = 0;
    // The session just opened is the first row for u_servico that has no exit date.
    for (const server::Conexao &linha : m_srv->monitor().linhas()) {
        if (linha.usuario == QLatin1String("u_servico") && linha.dataSaida.isNull()) {
            id = linha.id;
            break; // newest first
        }
    }
    QVERIFY(id > 0);
    // The client's call timeout is cut short, so the call gives up long before the query would
    // end.
    c->definirTempoChamada(300);
    const QCborArray args = metodo == "Select" ? QCborArray {longa, QCborValue()}
                                               : QCborArray {"dspSQL", QCborValue(), longa};
    // The timeout surfaces as ErroConexao, and the client closes the connection.
    QVERIFY_THROWS_EXCEPTION(remote::ErroConexao, c->chamar(metodo, args)); // and it closed
    // Counts the session as closed when its row has an exit date or is no longer listed.
    const auto encerrada = [&] {
        for (const server::Conexao &linha : m_srv->monitor().linhas()) {
            if (linha.id == id)
                return !linha.dataSaida.isNull();
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(encerrada(), 30000);
}

void TstHostil::idleConnectionsAreBoundedAndClosed()
{
    std::vector<std::unique_ptr<QTcpSocket>> ociosas;
    // Thirty raw sockets that never log in, ten more than MaxConexoesPorEndereco allows.
    for (int i = 0; i < 30; ++i) {
        ociosas.push_back(std::make_unique<QTcpSocket>());
        ociosas.back()->connectToHost(QStringLiteral("127.0.0.1"), m_srv->porta());
        QVERIFY(ociosas.back()->waitForConnected(5000));
    }
    // Past 20 from one address the server closes them at once; the rest, when their time to
    // log in has passed.
    const auto abertas = [&] {
        int n = 0;
        for (auto &s : ociosas) {
            // A short wait lets each socket process events, so a disconnect by the server shows up
            // in state().
            s->waitForReadyRead(10);
            n += s->state() == QAbstractSocket::ConnectedState;
        }
        return n;
    };
    // The surplus over the per-address limit must be closed first; every remaining socket must
    // then be closed once its login time has run out.
    QTRY_VERIFY_WITH_TIMEOUT(abertas() <= 20, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(abertas(), 0, 15000);
}

void TstHostil::largeFrameBeforeLogin()
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), m_srv->porta());
    QVERIFY(s.waitForConnected(5000));
    // The declared frame size is far above MaxRequisicaoAntesLogin in Limites.
    const char cabecalho[4] = {0x04, 0x00, 0x00, 0x00}; // 64 MiB declared
    s.write(cabecalho, 4);
    s.write(QByteArray(1 << 20, '\0'));
    // The comma expression pumps events before each state check, so the server's close is seen.
    QTRY_VERIFY_WITH_TIMEOUT(
        (s.waitForReadyRead(10), s.state() == QAbstractSocket::UnconnectedState), 10000);
}

void TstHostil::manyKeysInTheRequestMap()
{
    QCborMap mapa;
    mapa.insert(QStringLiteral("call"), QStringLiteral("Login"));
    // Three thousand extra keys alongside the call name, sent as a single frame before login.
    for (int i = 0; i < 3000; ++i)
        mapa.insert(QStringLiteral("k%1").arg(i), i);
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), m_srv->porta());
    QVERIFY(s.waitForConnected(5000));
    s.write(remote::montarQuadro(mapa));
    QVERIFY(s.waitForReadyRead(10000));
    // The server answers with a refusal of the request rather than silently dropping the
    // connection.
    QVERIFY(s.readAll().contains("Requisi"));
}

void TstHostil::numericPastEighteenDigits_data()
{
    QTest::addColumn<QString>("rota");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<packet::Value>("valor");
    QTest::addColumn<QString>("recusado"); // the value as the refusal names it; empty: stored
    // Decimal holds unscaled units and a scale: 10^18 units at scale 2 print as
    // 10000000000000000.00, which is 19 digits, so the value is refused; 10^18 - 1 units is 18
    // digits and is stored.
    const qint64 dezoito = 999'999'999'999'999'999; // 10^18 - 1
    const qint64 maior = std::numeric_limits<qint64>::max();
    const QString dinheiro = QStringLiteral("empr_vl_faturamento"); // NUMERIC(18,2)
    const QString percentual = QStringLiteral("empr_pr_bdi"); // NUMERIC(18,4)
    // Four rows per route give twelve, and three route-specific rows make fifteen.
    for (const char *rota : {"ApplyUpdates", "Execute", "GetRecords"}) {
        const auto linha = [rota](const char *caso) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(rota, caso)))
                << QString::fromLatin1(rota);
        };
        linha("10^18 units") << dinheiro << packet::Value(Decimal {dezoito + 1, 2})
                             << "10000000000000000.00";
        linha("the largest 64-bit units")
            << dinheiro << packet::Value(Decimal {maior, 2}) << "92233720368547758.07";
        linha("10^18 - 1 units") << dinheiro << packet::Value(Decimal {dezoito, 2}) << QString();
        linha("10^18 - 1 units, negative")
            << percentual << packet::Value(Decimal {-dezoito, 4}) << QString();
    }
    QTest::newRow("ApplyUpdates: the smallest 64-bit units")
        << "ApplyUpdates" << percentual
        << packet::Value(Decimal {std::numeric_limits<qint64>::min(), 4})
        << "-922337203685477.5808";
    // 10^16 units at scale 2 become 10^18 units at the column's scale 4, 19 digits, so the value
    // is refused even though it is small in units.
    QTest::newRow("ApplyUpdates: two decimals widened past 18 digits")
        << "ApplyUpdates" << percentual << packet::Value(Decimal {10'000'000'000'000'000, 2})
        << "100000000000000.0000";
    // The real 1e16 becomes 10^18 units at scale 2, one digit too many.
    QTest::newRow("Execute: a real of 19 digits with its decimals")
        << "Execute" << dinheiro << packet::Value(1e16) << "10000000000000000.00";
}

// A NUMERIC(18,s) column holds 18 digits, decimals included, although its 64-bit storage would
// take 19 and the engine checks no more: a budget user's apply of the undertaking, and a
// parameter of free SQL that writes or reads, are refused past them, naming the value and its
// column or parameter, and the undertaking is left as it was.
void TstHostil::numericPastEighteenDigits()
{
    QFETCH(QString, rota);
    QFETCH(QString, coluna);
    QFETCH(packet::Value, valor);
    QFETCH(QString, recusado);
    const QString consulta
        = QStringLiteral("SELECT %1 FROM tb_empreendimento WHERE empr_nr_codigo = 1").arg(coluna);
    // The value before the call, read by the owner; it is used both to check refusals and to
    // restore the row.
    const packet::Value antes = m_srv->consultar(consulta).rows.at(0).at(0);
    std::unique_ptr<Conexao> &c = m_sessoes["u_orcamento"];
    if (!c)
        c = m_srv->entrar("u_orcamento", "senha1");
    const QString atualizar
        = QStringLiteral("UPDATE tb_empreendimento SET %1 = :valor WHERE empr_nr_codigo = 1")
              .arg(coluna);
    const QCborValue parametros = remote::valorPacote(packet::encodeParams({{"valor", valor}}));
    QString erro;
    if (rota == "ApplyUpdates") {
        // Reads undertaking 1 through its provider, so the delta carries that row's current
        // values.
        const packet::Dataset lido = pacoteDe(
            c->chamar("GetRecords",
                 {"dspEmpreendimento",
                     remote::valorPacote(packet::encodeParams({{"empr_nr_codigo", qint64(1)}})),
                     QCborValue()})
                .at(0));
        const QCborArray r = c->chamar(
            "ApplyUpdates", {"dspEmpreendimento", deltaEmpreendimento(lido, coluna, valor), 0});
        // A positive error count means the apply was refused; the message is in column 2 of the
        // first row of the returned error packet.
        if (r.at(0).toInteger() > 0)
            erro = packet::toText(pacoteDe(r.at(1)).rows.at(0).at(2));
    } else if (rota == "Execute") {
        erro = erroDe(*c, "Execute", {"dspSQL", parametros, atualizar});
    } else {
        erro = erroDe(*c, "GetRecords",
            {"dspSQL", parametros,
                QStringLiteral("SELECT empr_nr_codigo FROM tb_empreendimento WHERE %1 = :valor")
                    .arg(coluna)});
    }
    const packet::Value depois = m_srv->consultar(consulta).rows.at(0).at(0);
    if (recusado.isEmpty()) {
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QCOMPARE(packet::toText(depois), packet::toText(rota == "GetRecords" ? antes : valor));
        // Puts the old value back as owner, so that cleanup, which still compares the fingerprint
        // here, sees the database unchanged.
        m_srv->executar(
            QStringLiteral("UPDATE tb_empreendimento SET %1 = :antes WHERE empr_nr_codigo = 1")
                .arg(coluna),
            {{"antes", antes}});
    } else {
        // The apply's statement names its columns; free SQL, its parameters (the engine does not
        // describe the column behind a parameter).
        QCOMPARE(erro,
            rota == "ApplyUpdates"
                ? QStringLiteral("O valor %1 da coluna %2 tem mais de 18 dígitos, decimais "
                                 "incluídos, e a coluna não o comporta.")
                      .arg(recusado, coluna)
                : QStringLiteral("O valor %1 do parâmetro :valor tem mais de 18 dígitos, decimais "
                                 "incluídos, e o campo não o comporta.")
                      .arg(recusado));
        QCOMPARE(packet::toText(depois), packet::toText(antes));
    }
}

void TstHostil::failedLoginsAreHeldOffAndKeepTheMonitorSmall()
{
    // Set first, so that exigirVivo skips the login check even if this test fails midway.
    m_retido = true;
    auto c = m_srv->conectar();
    // A connection that has not logged in is closed after TempoLogin: on a busy machine the
    // tries outlast it, and the next ones go on a new connection.
    const auto tentar = [&](const QString &usuario, const QString &senha) {
        // Retries on a new connection after each of up to three drops; a fourth drop rethrows.
        for (int novas = 0;; ++novas) {
            try {
                return erroDe(
                    *c, "Login", argumentosLogin(usuario, senha, ServidorDeTeste::versao()));
            } catch (const remote::ErroConexao &) {
                if (novas == 3)
                    throw;
                c = m_srv->conectar();
            }
        }
    };
    int retidas = 0;
    // Two hundred failed logins for unknown users; FalhasLoginLivres lets only a few through
    // before the hold-off.
    for (int i = 0; i < 200; ++i)
        retidas += tentar(QStringLiteral("ninguem%1").arg(i), "x").contains("Muitas tentativas");
    // After a few failures the address is held off: the password is not even looked at.
    QVERIFY(retidas >= 190);
    // Held-off attempts must not fill the connection monitor beyond LinhasLiberadas plus a small
    // margin.
    QVERIFY(m_srv->monitor().linhas().size() <= server::MonitorConexoes::LinhasLiberadas + 10);
    // Not even the right password of a user that never failed gets through meanwhile.
    const QString erro = tentar("u_admin", "senha1");
    QVERIFY2(erro.contains("Muitas tentativas"), qPrintable(erro));
}

QTEST_GUILESS_MAIN(TstHostil)
#include "tst_hostil.moc"
