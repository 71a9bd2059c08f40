/*
 * Drives the server's ExecuteScript call end to end against a test server. One session, logged in
 * as a user with the ro_admin role, sends the scripts, and the tests count rows of tb_fonte
 * straight through the server fixture. init empties tb_fonte before every test, so each count
 * starts from zero. The cases check that semicolons inside literals and comments do not split
 * statements and that SET TERM procedures run. They also check that a failing statement leaves no
 * row behind, even past an inner COMMIT, and that scripts the server judges invalid get the fixed
 * refusal text and change nothing.
 */
#include "remote/Conexao.h"
#include "tests/server/ServidorDeTeste.h"

#include <QTest>

namespace {
// This is the exact refusal the server answers for a script it will not run.
// invalidScriptsChangeNothing expects it, and failureRollsBackEverything requires any answer but
// this one.
const QString ScriptInvalido
    = QStringLiteral("O Script contém erros, portanto nào será executado, favor entrar em contato "
                     "com o suporte técnico.");
}

class TstScript : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void goodScriptRuns();
    void procedureWithSetTerm();
    void failureRollsBackEverything_data();
    void failureRollsBackEverything();
    void invalidScriptsChangeNothing_data();
    void invalidScriptsChangeNothing();

private:
    // Sends the script with "Error" as the second argument and returns the single status string of
    // the reply. A reply with any other number of items becomes a marker text that matches none of
    // the expected statuses, so the test fails instead of reading a wrong item.
    QString executar(const QString &script)
    {
        const QCborArray r = m_c->chamar("ExecuteScript", {script, "Error"});
        return r.size() == 1 ? r.at(0).toString() : QStringLiteral("<resultado inválido>");
    }
    // Counts every row of tb_fonte through the server fixture, not through the tested session.
    qint64 fontes() { return m_srv->contar("tb_fonte"); }

    std::unique_ptr<ServidorDeTeste> m_srv;
    // This member is declared after m_srv, so it is destroyed first and the session closes before
    // its server goes away.
    std::unique_ptr<vosk::remote::Conexao> m_c;
};

void TstScript::initTestCase()
{
    m_srv = std::make_unique<ServidorDeTeste>();
    // Stops the whole run with the server's own error text when the server did not come up.
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_srv->criarUsuario("vosk", "admin", "ro_admin");
    m_c = m_srv->entrar("vosk", "admin");
}

void TstScript::init()
{
    // Runs before every test, so the row counts checked below are absolute.
    m_srv->executar("DELETE FROM tb_fonte");
}

void TstScript::goodScriptRuns()
{
    // The semicolons inside the string literal and inside the line comment must not end a
    // statement. A plain split on ';' would cut the first INSERT in two and the script would fail.
    QCOMPARE(executar("INSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao) VALUES ('A', "
                      "'Fonte; com ponto e vírgula');\n"
                      "-- a comment; with a semicolon\n"
                      "INSERT INTO tb_fonte (font_sg_fonte) VALUES ('B');\n"
                      "UPDATE tb_fonte SET font_in_referencia = 'N'"),
        QStringLiteral("OK"));
    // Two INSERTs give two rows, and the UPDATE without WHERE then changes both, as the next line
    // checks.
    QCOMPARE(fontes(), qint64(2));
    QCOMPARE(m_srv->contar("tb_fonte", "font_in_referencia = 'N'"), qint64(2));
    QCOMPARE(
        m_srv->contar("tb_fonte", "font_tx_descricao = 'Fonte; com ponto e vírgula'"), qint64(1));
}

void TstScript::procedureWithSetTerm()
{
    // SET TERM ^ switches the terminator, so the semicolons inside the procedure body stay within
    // one statement. SET TERM ; ^ switches it back before the GRANT.
    QCOMPARE(executar("SET TERM ^ ;\n"
                      "CREATE OR ALTER PROCEDURE sp_teste_script (a INTEGER) RETURNS (b INTEGER)\n"
                      "AS BEGIN b = a + 1; SUSPEND; END^\n"
                      "SET TERM ; ^\n"
                      // A script that adds an object grants the roles their rights on it.
                      "GRANT EXECUTE ON PROCEDURE sp_teste_script TO ROLE ro_admin;\n"),
        QStringLiteral("OK"));
    // Calls the new procedure through the same session: 41 + 1 must come back as 42 in the first
    // cell of the first row.
    const auto d = pacoteDe(
        m_c->chamar("Select", {"SELECT b FROM sp_teste_script(41)", QCborValue()}).at(0));
    QCOMPARE(std::get<qint64>(d.rows.at(0).at(0)), qint64(42));
}

void TstScript::failureRollsBackEverything_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("trechoDaMensagem");

    // The first two inserts succeed before the missing table fails, so the zero count afterwards
    // shows they were undone. The message must name the table.
    QTest::newRow("third statement fails") << "INSERT INTO tb_fonte (font_sg_fonte) VALUES ('A');\n"
                                              "INSERT INTO tb_fonte (font_sg_fonte) VALUES ('B');\n"
                                              "INSERT INTO tb_nao_existe (x) VALUES (1);"
                                           << "TB_NAO_EXISTE";
    // The same key is inserted twice around a COMMIT. If the COMMIT ended the transaction, the
    // first row would survive; instead the count must be zero and the error must name PK_FONTE.
    QTest::newRow("a COMMIT inside does not split the script")
        << "INSERT INTO tb_fonte (font_sg_fonte) VALUES ('A');\nCOMMIT;\n"
           "INSERT INTO tb_fonte (font_sg_fonte) VALUES ('A');"
        << "PK_FONTE";
    // An empty fragment is contained in any message, so only the failure itself and the rollback
    // are checked.
    QTest::newRow("value too long for its column")
        << "INSERT INTO tb_fonte (font_sg_fonte) VALUES ('A');\n"
           "INSERT INTO tb_fonte (font_sg_fonte) VALUES ('LONGA DEMAIS');"
        << "";
}

void TstScript::failureRollsBackEverything()
{
    QFETCH(QString, script);
    QFETCH(QString, trechoDaMensagem);

    const QString status = executar(script);
    // The answer must be an error text of its own. It may not be OK, the literal Error passed in
    // the call, or the invalid-script refusal, which would mean the script never ran.
    QVERIFY2(status != QLatin1String("OK") && status != QLatin1String("Error")
            && status != ScriptInvalido,
        qPrintable(status));
    QVERIFY2(status.contains(trechoDaMensagem, Qt::CaseInsensitive), qPrintable(status));
    QCOMPARE(fontes(), qint64(0));
}

void TstScript::invalidScriptsChangeNothing_data()
{
    QTest::addColumn<QString>("script");

    // Scripts with no statement left after blanks, comments, terminators and COMMIT count as
    // invalid. So do scripts whose quotes, comments or parentheses do not balance.
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "  \n\t ";
    QTest::newRow("comments only") << "-- nada\n/* nada */";
    QTest::newRow("terminators only") << ";;;";
    QTest::newRow("COMMIT only") << "COMMIT;";
    QTest::newRow("unclosed literal") << "INSERT INTO tb_fonte (font_sg_fonte) VALUES ('A);";
    QTest::newRow("unclosed comment") << "INSERT INTO tb_fonte (font_sg_fonte) VALUES ('A'); /* x";
    QTest::newRow("unclosed parenthesis") << "INSERT INTO tb_fonte (font_sg_fonte VALUES ('A');";
    QTest::newRow("extra closing parenthesis")
        << "INSERT INTO tb_fonte (font_sg_fonte) VALUES ('A'));";
    // A sound first statement does not run when a later one is broken, so the count stays zero.
    QTest::newRow("good statement before a broken one")
        << "INSERT INTO tb_fonte (font_sg_fonte) VALUES ('A');\n"
           "INSERT INTO tb_fonte (font_sg_fonte) VALUES ('B);";
}

void TstScript::invalidScriptsChangeNothing()
{
    QFETCH(QString, script);
    QCOMPARE(executar(script), ScriptInvalido);
    QCOMPARE(fontes(), qint64(0));
}

QTEST_GUILESS_MAIN(TstScript)
#include "tst_script.moc"
