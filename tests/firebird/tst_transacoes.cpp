/*
 * Tests fb::Transaction options and lifetimes, and fb::executarScript, on a fresh database for
 * each test. init creates a BancoTemporario holding table c and connects to it; cleanup drops the
 * connection and then the database. Tests write in their own transactions and check the outcome
 * with contar, which counts rows through valorUnico on the shared attachment. The script tests
 * check both the returned ResultadoScript and which rows remain.
 */
#include "server/firebird/ErroFb.h"
#include "server/firebird/ExecutarScript.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "tests/firebird/BancoTemporario.h"

#include <QTest>

using namespace vosk;
using packet::Value;

class TstTransacoes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rollbackDescarta();
    void destruidaAtivaDesfaz();
    void somenteLeituraRecusaEscrita();
    void instantaneoNaoVeConfirmacaoPosterior();
    void comandoDepoisDoCommit();
    void scriptComSetTermEProcedimento();
    void scriptComErroParaEInforma();
    void scriptNaTransacaoDoChamador();
    void scriptIlegivel();

private:
    qint64 contar(const QString &tabela = QStringLiteral("c"));

    // Held by pointer so init can build a new database for every test and cleanup can destroy it
    // at a chosen point.
    std::unique_ptr<BancoTemporario> m_banco;
    fb::Attachment m_anexo;
};

void TstTransacoes::init()
{
    m_banco = std::make_unique<BancoTemporario>();
    m_banco->criar("CREATE TABLE c (id INTEGER NOT NULL PRIMARY KEY, nome VARCHAR(20));");
    m_anexo = m_banco->conectar();
}

void TstTransacoes::cleanup()
{
    // The connection is dropped before the database it points into is destroyed.
    m_anexo = fb::Attachment();
    m_banco.reset();
}

qint64 TstTransacoes::contar(const QString &tabela)
{
    return std::get<qint64>(
        valorUnico(m_anexo, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)));
}

void TstTransacoes::rollbackDescarta()
{
    fb::Transaction t(m_anexo);
    fb::executar(t, "INSERT INTO c (id) VALUES (1)");
    t.rollback();
    QVERIFY(!t.ativa());
    QCOMPARE(contar(), qint64(0));
}

void TstTransacoes::destruidaAtivaDesfaz()
{
    {
        // The transaction leaves scope still active, and the count of 0 afterwards shows that
        // destroying it undid the insert.
        fb::Transaction t(m_anexo);
        fb::executar(t, "INSERT INTO c (id) VALUES (1)");
    }
    QCOMPARE(contar(), qint64(0));
}

void TstTransacoes::somenteLeituraRecusaEscrita()
{
    fb::OpcoesTransacao op;
    op.somenteLeitura = true;
    fb::Transaction t(m_anexo, op);
    // Reads still work in a read-only transaction, so COUNT returns its single row.
    QCOMPARE(fb::consultar(t, "SELECT COUNT(*) FROM c").rows.size(), size_t(1));
    try {
        fb::executar(t, "INSERT INTO c (id) VALUES (1)");
        QFAIL("a read-only transaction wrote");
    } catch (const fb::Erro &e) {
        QVERIFY2(e.mensagem().contains(QLatin1String("read-only transaction")),
            qPrintable(e.mensagem()));
    }
}

void TstTransacoes::instantaneoNaoVeConfirmacaoPosterior()
{
    fb::OpcoesTransacao op;
    op.isolamento = fb::Isolamento::Instantaneo;
    // The snapshot starts before the other transaction commits, so its second count still sees 0
    // although a row now exists.
    fb::Transaction instantaneo(m_anexo, op);
    fb::Transaction confirmada(m_anexo);
    QCOMPARE(fb::consultar(instantaneo, "SELECT COUNT(*) FROM c").rows[0][0], Value(qint64(0)));
    fb::executar(confirmada, "INSERT INTO c (id) VALUES (7)");
    confirmada.commit();
    QCOMPARE(fb::consultar(instantaneo, "SELECT COUNT(*) FROM c").rows[0][0], Value(qint64(0)));
    fb::Transaction leitura(m_anexo); // read committed sees it
    QCOMPARE(fb::consultar(leitura, "SELECT COUNT(*) FROM c").rows[0][0], Value(qint64(1)));
}

void TstTransacoes::comandoDepoisDoCommit()
{
    fb::Transaction t(m_anexo);
    fb::Statement s(t, "INSERT INTO c (id) VALUES (:id)");
    s.definir({{"id", qint64(1)}});
    // The statement is prepared on t. Once t has committed, executing it again throws fb::Erro,
    // and only the first row is stored.
    s.executar();
    t.commit();
    s.definir({{"id", qint64(2)}});
    QVERIFY_THROWS_EXCEPTION(fb::Erro, s.executar());
    QCOMPARE(contar(), qint64(1));
}

void TstTransacoes::scriptComSetTermEProcedimento()
{
    // The CREATE DATABASE and SET SQL DIALECT lines are ignored. The procedure adds rows 1 to 5
    // and the last INSERT adds 99, giving 6 rows; the comment marks inside the literal are kept as
    // text.
    const QString script = QStringLiteral(R"(
CREATE DATABASE 'ignorado.fdb' USER 'SYSDBA';
SET SQL DIALECT 3;
CREATE TABLE s (id INTEGER, texto VARCHAR(30));
SET TERM ^ ;
CREATE PROCEDURE sp_preenche (n INTEGER) AS
DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < :n) DO BEGIN
    i = i + 1;
    INSERT INTO s VALUES (:i, 'linha; ' || :i); -- a ';' inside the body
  END
END^
SET TERM ; ^
COMMIT;
EXECUTE PROCEDURE sp_preenche(5);
INSERT INTO s VALUES (99, 'Ação /* não é comentário */');
)");
    const fb::ResultadoScript r = fb::executarScript(m_anexo, script);
    QVERIFY2(r.ok, qPrintable(r.texto()));
    QCOMPARE(r.texto(), QStringLiteral("OK"));
    QCOMPARE(contar("s"), qint64(6));
    QCOMPARE(valorUnico(m_anexo, "SELECT texto FROM s WHERE id = 99"),
        Value(QStringLiteral("Ação /* não é comentário */")));
}

void TstTransacoes::scriptComErroParaEInforma()
{
    const QString script = QStringLiteral("CREATE TABLE e (id INTEGER);\n"
                                          "INSERT INTO e VALUES (1);\n"
                                          "INSERT INTO\n  nao_existe VALUES (2);\n"
                                          "INSERT INTO e VALUES (3);\n");
    const fb::ResultadoScript r = fb::executarScript(m_anexo, script);
    QVERIFY(!r.ok);
    QCOMPARE(r.ordinal, 3);
    QCOMPARE(r.linha, 3);
    QCOMPARE(r.comando, QStringLiteral("INSERT INTO"));
    QVERIFY2(r.mensagem.contains(QLatin1String("NAO_EXISTE")), qPrintable(r.mensagem));
    QVERIFY2(r.texto().startsWith(
                 QStringLiteral("Erro no comando 3 do script (linha 3): INSERT INTO\n")),
        qPrintable(r.texto()));
    // The table (a committed structure change) stays; the row after it is rolled back and the
    // statement after the failure never ran.
    QCOMPARE(contar("e"), qint64(0));
}

void TstTransacoes::scriptNaTransacaoDoChamador()
{
    {
        fb::Transaction t(m_anexo);
        // Run in the caller's transaction, the script fails on its fourth statement, which repeats
        // key 1, and ordinal reports that position.
        const fb::ResultadoScript r = fb::executarScript(t,
            "INSERT INTO c VALUES (1, 'a');\nCOMMIT;\nINSERT INTO c VALUES (2, 'b');\n"
            "INSERT INTO c VALUES (1, 'repetido');");
        QVERIFY(!r.ok);
        QCOMPARE(r.ordinal, 4);
        t.rollback();
    }
    QCOMPARE(contar(), qint64(0)); // the COMMIT of the script did not commit the caller's work
}

void TstTransacoes::scriptIlegivel()
{
    // Splitting fails on the unclosed literal in the second statement, so the report names no
    // failing statement and no executed count.
    const fb::ResultadoScript r = fb::executarScript(
        m_anexo, "INSERT INTO c VALUES (1, 'a');\nINSERT INTO c VALUES (2, 'b);");
    QVERIFY(!r.ok);
    QCOMPARE(r.ordinal, 0);
    QCOMPARE(r.executados, 0);
    QCOMPARE(contar(), qint64(0)); // nothing ran
}

QTEST_GUILESS_MAIN(TstTransacoes)
#include "tst_transacoes.moc"
