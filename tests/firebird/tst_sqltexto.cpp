/*
 * Tests three text routines that need no database. traduzirParametros turns :name marks into ? and
 * lists the names in order. dividirScript splits a script into statements, with the line each
 * starts on, or reports an error. tipoDoComando classifies a statement by what a script runner
 * should do with it.
 */
#include "server/firebird/Script.h"
#include "server/firebird/SqlNomeado.h"

#include <QTest>

using namespace vosk::fb;

// Needed so TipoComando can be a test data column.
Q_DECLARE_METATYPE(TipoComando)

class TstSqlTexto : public QObject
{
    Q_OBJECT

private slots:
    void parametros_data();
    void parametros();
    void divisao_data();
    void divisao();
    void divisaoInvalida_data();
    void divisaoInvalida();
    void tipo_data();
    void tipo();
};

void TstSqlTexto::parametros_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("traduzido");
    QTest::addColumn<QStringList>("nomes");

    // Each mark gets its own ? and its own entry, so a repeated name appears twice and the
    // spelling and case stay as written.
    QTest::newRow("name used twice, case kept as written")
        << "SELECT * FROM t WHERE a = :cod OR b = :COD"
        << "SELECT * FROM t WHERE a = ? OR b = ?" << QStringList {"cod", "COD"};
    // The doubled quote is an escaped quote, so the literal runs on to the closing quote and the
    // :not inside it is left alone.
    QTest::newRow("colon inside a literal with doubled quotes")
        << "SELECT 'it''s :not' FROM t WHERE x = :x"
        << "SELECT 'it''s :not' FROM t WHERE x = ?" << QStringList {"x"};
    QTest::newRow("colon inside comments")
        << "SELECT a -- :nada\n FROM t /* :nada */ WHERE a = :a"
        << "SELECT a -- :nada\n FROM t /* :nada */ WHERE a = ?" << QStringList {"a"};
    QTest::newRow("double colon stays") << "SELECT a::int, :b FROM t"
                                        << "SELECT a::int, ? FROM t" << QStringList {"b"};
    QTest::newRow("quoted identifier") << "SELECT \"a:b\" FROM t WHERE c = :c"
                                       << "SELECT \"a:b\" FROM t WHERE c = ?" << QStringList {"c"};
    // The q'{...}' literal ends only at }', so the single quote inside does not close it; names
    // may contain digits, _ and $.
    QTest::newRow("q-string literal")
        << "SELECT q'{ :x ' }' FROM t WHERE d = :d_1$"
        << "SELECT q'{ :x ' }' FROM t WHERE d = ?" << QStringList {"d_1$"};
    // A positional ? yields an empty name, so the list keeps one entry per mark in order: three
    // marks give three entries.
    QTest::newRow("positional marks mixed")
        << "INSERT INTO t VALUES (?, :n, ?)"
        << "INSERT INTO t VALUES (?, ?, ?)" << QStringList {"", "n", ""};
    QTest::newRow("accented name") << "WHERE a = :código"
                                   << "WHERE a = ?" << QStringList {"código"};
    // A colon followed by a digit is left in the text and adds no name.
    QTest::newRow("colon before a digit is no name") << "SELECT '1' || :9 FROM t"
                                                     << "SELECT '1' || :9 FROM t" << QStringList {};
}

void TstSqlTexto::parametros()
{
    QFETCH(QString, sql);
    QFETCH(QString, traduzido);
    QFETCH(QStringList, nomes);
    const SqlTraduzido r = traduzirParametros(sql);
    QCOMPARE(r.sql, traduzido);
    QCOMPARE(r.parametros, nomes);
}

void TstSqlTexto::divisao_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("comandos");
    QTest::addColumn<QList<int>>("linhas");

    QTest::newRow("two statements, last without terminator")
        << "CREATE TABLE a (x INTEGER);\n\nINSERT INTO a VALUES (1)"
        << QStringList {"CREATE TABLE a (x INTEGER)", "INSERT INTO a VALUES (1)"}
        << QList<int> {1, 3};
    QTest::newRow("semicolons in literal and comments")
        << "INSERT INTO a VALUES (';'); -- a; b\n/* c; d */ INSERT INTO a VALUES (2);"
        << QStringList {"INSERT INTO a VALUES (';')",
               "-- a; b\n/* c; d */ INSERT INTO a VALUES (2)"}
        << QList<int> {1, 1};
    QTest::newRow("SET TERM around a procedure")
        << "SET TERM ^ ;\nCREATE PROCEDURE p AS\nBEGIN\n  x = 1;\nEND^\nSET TERM ; ^\nCOMMIT;"
        << QStringList {"CREATE PROCEDURE p AS\nBEGIN\n  x = 1;\nEND", "COMMIT"}
        << QList<int> {2, 7};
    QTest::newRow("lower-case set term with a long terminator")
        << "set term !! ;\nEXECUTE BLOCK AS BEGIN END!!\nset term ; !!\nSELECT 1 FROM r;"
        << QStringList {"EXECUTE BLOCK AS BEGIN END", "SELECT 1 FROM r"} << QList<int> {2, 4};
    // Empty statements between terminators, and text that is only comments, yield nothing.
    QTest::newRow("only comments and blanks") << "  -- nothing\n/* here */ ;  ;\n"
                                              << QStringList {} << QList<int> {};
}

void TstSqlTexto::divisao()
{
    QFETCH(QString, script);
    QFETCH(QStringList, comandos);
    QFETCH(QList<int>, linhas);
    const DivisaoScript r = dividirScript(script);
    QCOMPARE(r.erro, QString());
    QStringList textos;
    QList<int> obtidas;
    for (const ComandoScript &c : r.comandos) {
        textos << c.texto;
        obtidas << c.linha;
    }
    QCOMPARE(textos, comandos);
    QCOMPARE(obtidas, linhas);
}

void TstSqlTexto::divisaoInvalida_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("linha");

    QTest::newRow("literal left open") << "SELECT 1 FROM r;\nINSERT INTO a VALUES ('x);\n"
                                       << "linha 2";
    QTest::newRow("comment left open") << "SELECT 1 FROM r;\n\n/* never closed;"
                                       << "linha 3";
}

void TstSqlTexto::divisaoInvalida()
{
    QFETCH(QString, script);
    QFETCH(QString, linha);
    const DivisaoScript r = dividirScript(script);
    QVERIFY2(r.erro.contains(linha), qPrintable(r.erro));
}

void TstSqlTexto::tipo_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<TipoComando>("tipo");

    // Commands that only isql understands are ignored, even after a leading comment or in lower
    // case, while SET GENERATOR is run as SQL.
    QTest::newRow("create database")
        << "CREATE DATABASE 'x.fdb' USER 'SYSDBA'" << TipoComando::Ignorar;
    QTest::newRow("connect after a comment")
        << "/* first */ connect 'x.fdb'" << TipoComando::Ignorar;
    QTest::newRow("isql dialect") << "SET SQL DIALECT 3" << TipoComando::Ignorar;
    QTest::newRow("set generator is SQL") << "SET GENERATOR g TO 5" << TipoComando::Executar;
    // COMMIT and ROLLBACK, with WORK or RETAIN, are the script's own transaction control; ROLLBACK
    // TO SAVEPOINT is run as SQL instead.
    QTest::newRow("commit work") << "commit work" << TipoComando::Confirmar;
    QTest::newRow("commit retain is the script's commit")
        << "COMMIT RETAIN" << TipoComando::Confirmar;
    QTest::newRow("commit work retain") << "COMMIT WORK RETAIN" << TipoComando::Confirmar;
    QTest::newRow("rollback") << "ROLLBACK" << TipoComando::Desfazer;
    QTest::newRow("rollback retain") << "ROLLBACK RETAIN" << TipoComando::Desfazer;
    QTest::newRow("rollback to savepoint is SQL")
        << "ROLLBACK TO SAVEPOINT s1" << TipoComando::Executar;
    QTest::newRow("create table") << "CREATE TABLE a (x INTEGER)" << TipoComando::Executar;
}

void TstSqlTexto::tipo()
{
    QFETCH(QString, comando);
    QFETCH(TipoComando, tipo);
    QCOMPARE(tipoDoComando(comando), tipo);
}

QTEST_GUILESS_MAIN(TstSqlTexto)
#include "tst_sqltexto.moc"
