/*
 * Text-only tests of the TextoSql and SqlAplicacao functions; no database is involved.
 * primeiraTabelaDepoisDeFrom and tabelaAlterada find the table a statement reads or writes,
 * upper-cased unless quoted and empty when there is none. nomesUnicos renames repeated column
 * names. lerSqlCliente classifies or refuses client SQL. The gerar functions build parameterized
 * INSERT, UPDATE and DELETE text for the target Alvo and report the values and columns behind each
 * '?'.
 */
#include "server/providers/SqlAplicacao.h"
#include "server/providers/TextoSql.h"

#include <QTest>

using namespace vosk;
using namespace vosk::providers;
using packet::Row;
using packet::Value;

// The text work of the providers: which table a statement reads or writes, and the SQL the
// apply generates (quoted names, '?' for values, IS NULL for null originals).
class TstTextoSql : public QObject
{
    Q_OBJECT

private slots:
    void primeiraTabela_data();
    void primeiraTabela();
    void tabelaAlteradaPorComando_data();
    void tabelaAlteradaPorComando();
    void nomesRepetidos();
    void sqlDoCliente_data();
    void sqlDoCliente();
    void insercao();
    void alteracao_data();
    void alteracao();
    void exclusaoComNulo();
};

void TstTextoSql::primeiraTabela_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("tabela");
    QTest::newRow("simple") << "SELECT * FROM tb_insumo"
                            << "TB_INSUMO";
    // Alias, a second table and mixed case: the first table after FROM is returned upper-cased.
    QTest::newRow("alias and join") << "select a.* from Tb_Insumo a, tb_grupo_insumo b where 1=1"
                                    << "TB_INSUMO";
    // A FROM inside a parenthesized subquery is skipped; only the top-level one counts.
    QTest::newRow("subquery in the column list")
        << "SELECT (SELECT MAX(x) FROM tb_outra) AS m, y FROM tb_principal"
        << "TB_PRINCIPAL";
    QTest::newRow("FROM inside a literal and a comment")
        << "SELECT 'from tb_falsa' /* from tb_comentario */ FROM tb_certa"
        << "TB_CERTA";
    // The doubled quote inside a quoted name becomes one quote, and the case is kept.
    QTest::newRow("quoted name keeps its case") << "SELECT * FROM \"Minha\"\"Tab\""
                                                << "Minha\"Tab";
    // A derived table has no name, so the result is empty.
    QTest::newRow("derived table") << "SELECT * FROM (SELECT 1 FROM rdb$database)"
                                   << "";
    QTest::newRow("no FROM") << "EXECUTE PROCEDURE sp_x"
                             << "";
}

void TstTextoSql::primeiraTabela()
{
    QFETCH(QString, sql);
    QFETCH(QString, tabela);
    QCOMPARE(primeiraTabelaDepoisDeFrom(sql), tabela);
}

void TstTextoSql::tabelaAlteradaPorComando_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("tabela");
    QTest::newRow("insert") << "insert into tb_bdi (a) values (1)"
                            << "TB_BDI";
    QTest::newRow("update") << "UPDATE tb_grupo_insumo SET x = 1"
                            << "TB_GRUPO_INSUMO";
    QTest::newRow("delete with comment") << "/* limpa */ DELETE FROM tb_insumo_frete"
                                         << "TB_INSUMO_FRETE";
    QTest::newRow("update or insert") << "UPDATE OR INSERT INTO tb_bdi VALUES (1)"
                                      << "TB_BDI";
    QTest::newRow("merge") << "MERGE INTO tb_admin_local_01 t USING x ON 1=1"
                           << "TB_ADMIN_LOCAL_01";
    // A SELECT writes no table, so the result is empty.
    QTest::newRow("select") << "SELECT * FROM tb_bdi"
                            << "";
}

void TstTextoSql::tabelaAlteradaPorComando()
{
    QFETCH(QString, sql);
    QFETCH(QString, tabela);
    QCOMPARE(tabelaAlterada(sql), tabela);
}

void TstTextoSql::nomesRepetidos()
{
    // The comparison ignores case: font_sg_fonte clashes with the first name and becomes
    // font_sg_fonte_1 in its own case. The fourth name takes _2 because _1 is used. The last name,
    // FONT_SG_FONTE_1, is now taken and becomes FONT_SG_FONTE_1_1.
    QCOMPARE(
        nomesUnicos({"FONT_SG_FONTE", "A", "font_sg_fonte", "FONT_SG_FONTE", "FONT_SG_FONTE_1"}),
        QStringList(
            {"FONT_SG_FONTE", "A", "font_sg_fonte_1", "FONT_SG_FONTE_2", "FONT_SG_FONTE_1_1"}));
}

// A client's SQL read as the engine reads it: what hides a keyword from one reading hides it
// from the other, or the text is refused. -1: refused with a text holding `recusa`.
void TstTextoSql::sqlDoCliente_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("forma");
    QTest::addColumn<QString>("procedimento");
    QTest::addColumn<QString>("recusa");
    // The enum values are stored as int, so -1 can mark an expected refusal.
    const int consulta = int(FormaSqlCliente::Consulta);
    const int alteracao = int(FormaSqlCliente::Alteracao);
    const int procedimento = int(FormaSqlCliente::Procedimento);
    const QString dinamico = "SQL dinâmico ou um bloco";
    const QString forma = "somente consultas (SELECT ou WITH)";
    // Appended after a construct to check that the construct really ends before it; if it does,
    // the statement is refused as dynamic SQL.
    const QString es = " EXECUTE STATEMENT 'x'";

    QTest::newRow("query") << "SELECT * FROM tb_fonte" << consulta << ""
                           << "";
    QTest::newRow("common table expression")
        << "with x as (select 1 a from rdb$database) select * from x" << consulta << ""
        << "";
    QTest::newRow("keywords in a literal, a comment and a quoted name")
        << "SELECT 'EXECUTE BLOCK' /* EXECUTE STATEMENT */ AS \"EXECUTE\" FROM t -- AS USER"
        << consulta << ""
        << "";
    QTest::newRow("update") << "UPDATE tb_fonte SET a = 1" << alteracao << ""
                            << "";
    QTest::newRow("update or insert")
        << "UPDATE OR INSERT INTO tb_bdi VALUES (1)" << alteracao << ""
        << "";
    QTest::newRow("merge") << "MERGE INTO t USING x ON 1=1 WHEN MATCHED THEN DELETE" << alteracao
                           << ""
                           << "";
    QTest::newRow("delete after a comment") << "/* limpa */ delete from t" << alteracao << ""
                                            << "";
    QTest::newRow("procedure") << "EXECUTE PROCEDURE spu_reorg_insumos(:fonte, :ano)"
                               << procedimento << "SPU_REORG_INSUMOS"
                               << "";
    QTest::newRow("quoted procedure") << "execute procedure \"Sp\"\"x\"" << procedimento << "Sp\"x"
                                      << "";

    QTest::newRow("EXECUTE BLOCK") << "EXECUTE BLOCK AS BEGIN END" << -1 << "" << dinamico;
    QTest::newRow("comment between the keywords")
        << "execute/**/block as begin end" << -1 << "" << dinamico;
    // A line comment ends at CR as well as at LF, so the EXECUTE STATEMENT after it counts.
    QTest::newRow("line comment ended by CR")
        << "SELECT 1 FROM t --x\r" + es << -1 << "" << dinamico;
    QTest::newRow("line comment ended by LF")
        << "SELECT 1 FROM t --x\n" + es << -1 << "" << dinamico;
    QTest::newRow("ON EXTERNAL") << "SELECT 1 FROM t ON EXTERNAL 'x'" << -1 << "" << dinamico;
    QTest::newRow("AS USER") << "SELECT 1 FROM t AS\tUSER 'SYSDBA'" << -1 << "" << dinamico;
    QTest::newRow("EXECUTE later in a statement")
        << "UPDATE t SET a = 1 WHERE 1 = 1 execute" << -1 << "" << dinamico;

    // q'x...x': any delimiter character, the four pairs, and no literal without its closing.
    QTest::newRow("q-string with a blank delimiter")
        << "SELECT q' a' ' FROM t" + es << -1 << "" << dinamico;
    QTest::newRow("q-string with a tab delimiter")
        << "SELECT q'\ta'\t' FROM t" + es << -1 << "" << dinamico;
    QTest::newRow("q-string with a newline delimiter")
        << "SELECT q'\na'\n' FROM t" + es << -1 << "" << dinamico;
    QTest::newRow("q-string of parentheses")
        << "SELECT q'(a')' FROM t" + es << -1 << "" << dinamico;
    QTest::newRow("q-string of brackets") << "SELECT q'[a']' FROM t" + es << -1 << "" << dinamico;
    // In q'{a}}' the literal closes at the first }' pair, leaving the extra brace outside.
    QTest::newRow("q-string of braces closes at the first brace and quote")
        << "SELECT q'{a}}' FROM t" + es << -1 << "" << dinamico;
    QTest::newRow("q-string of angle brackets")
        << "SELECT q'<a'>' FROM t" + es << -1 << "" << dinamico;
    QTest::newRow("keywords inside a q-string")
        << "SELECT q'{ ' EXECUTE STATEMENT '' }' FROM t" << consulta << ""
        << "";
    // Without its closing, q is read as a name followed by an ordinary literal that hides the
    // keywords.
    QTest::newRow("q without its closing is a name and a literal")
        << "SELECT q'x EXECUTE STATEMENT ' FROM t" << consulta << ""
        << "";
    QTest::newRow("too short for a q-string") << "SELECT q'x'" << consulta << ""
                                              << "";
    // A q right after a digit does not start a q-string, so ' EXECUTE BLOCK ' is a plain literal.
    QTest::newRow("q-string right after a number")
        << "SELECT 1q'(' EXECUTE BLOCK ')' FROM t" << consulta << ""
        << "";
    // A q at the end of a name does not start a q-string either.
    QTest::newRow("q inside a name") << "SELECT aq' EXECUTE BLOCK ' FROM t" << consulta << ""
                                     << "";
    QTest::newRow("delimiter outside ASCII")
        << QString::fromUtf8("SELECT q'éaé' FROM t") << -1 << ""
        << "use um delimitador ASCII";
    QTest::newRow("character outside WIN1252")
        << QString::fromUtf8("SELECT q'ĀaĀ' FROM t") << -1 << ""
        << "(WIN1252) não representa";
    QTest::newRow("character outside WIN1252 in a literal")
        << QString::fromUtf8("SELECT '日本' FROM t") << -1 << ""
        << "(WIN1252) não representa";

    QTest::newRow("definition") << "CREATE TABLE t (a INTEGER)" << -1 << "" << forma;
    QTest::newRow("transaction control") << "COMMIT" << -1 << "" << forma;
    QTest::newRow("grant") << "GRANT ro_admin TO PUBLIC" << -1 << "" << forma;
    // A procedure qualified by a package is refused as a form outside the allowed ones.
    QTest::newRow("procedure of a package") << "EXECUTE PROCEDURE pacote.sp_x" << -1 << "" << forma;
    // A text that holds only a comment is empty to the reader and refused with the form message.
    QTest::newRow("empty") << " -- nada\n" << -1 << "" << forma;
}

void TstTextoSql::sqlDoCliente()
{
    QFETCH(QString, sql);
    QFETCH(int, forma);
    QFETCH(QString, procedimento);
    QFETCH(QString, recusa);
    const SqlCliente lido = lerSqlCliente(sql);
    // For a refusal only the message is checked; forma and procedimento are not compared.
    if (forma < 0) {
        QVERIFY2(lido.recusa.contains(recusa), qPrintable(lido.recusa));
        return;
    }
    QCOMPARE(lido.recusa, QString());
    QCOMPARE(int(lido.forma), forma);
    QCOMPARE(lido.procedimento, procedimento);
}

namespace {

// Target TB_X with four fields; the third has no column name, so it stands for a field outside the
// table.
const ColunasAlvo Alvo {"TB_X", {"A", "B", "", "C"}};

} // namespace

void TstTextoSql::insercao()
{
    // Only A and C go into the statement: B is unchanged and the changed third field has no
    // column, so its "fora" value is dropped.
    const ComandoGerado c = gerarInsercao(
        Alvo, {qint64(1), Value(), QString("fora"), QString("c")}, {true, false, true, true});
    QCOMPARE(c.sql, QStringLiteral("INSERT INTO \"TB_X\" (\"A\", \"C\") VALUES (?, ?)"));
    QCOMPARE(c.valores.size(), size_t(2));
    QCOMPARE(c.valores[1], Value(QString("c")));
    QCOMPARE(c.colunas, QStringList({"A", "C"}));
    // With nothing changed, the statement falls back to DEFAULT VALUES.
    QCOMPARE(
        gerarInsercao(Alvo, {Value(), Value(), Value(), Value()}, {false, false, false, false}).sql,
        QStringLiteral("INSERT INTO \"TB_X\" DEFAULT VALUES"));
}

void TstTextoSql::alteracao_data()
{
    QTest::addColumn<std::vector<bool>>("mudou");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("colunas"); // of the '?' marks, in order
    // The keys are fields 0 and 3. C's original value is null, so it becomes IS NULL with no '?'.
    // The SET values come before the WHERE values, which gives the order B, A.
    QTest::newRow("one changed field, key where")
        << std::vector<bool> {false, true, false, false}
        << "UPDATE \"TB_X\" SET \"B\" = ? WHERE \"A\" = ? AND \"C\" IS NULL"
        << QStringList({"B", "A"});
    // When the only change is to the column-less field, there is nothing to set and no SQL is
    // produced.
    QTest::newRow("a field outside the table is never set")
        << std::vector<bool> {false, false, true, false} << "" << QStringList();
}

void TstTextoSql::alteracao()
{
    QFETCH(std::vector<bool>, mudou);
    QFETCH(QString, sql);
    QFETCH(QStringList, colunas);
    const Row original {qint64(1), QString("b"), QString("x"), Value()};
    const Row atual {qint64(1), QString("novo"), QString("y"), Value()};
    // The arguments are the current row, the changed flags, the key field indexes {0, 3} and the
    // original row, whose values fill the WHERE clause.
    const ComandoGerado c = gerarAlteracao(Alvo, atual, mudou, {0, 3}, original);
    QCOMPARE(c.sql, sql);
    QCOMPARE(int(c.valores.size()), int(colunas.size()));
    QCOMPARE(c.colunas, colunas);
}

void TstTextoSql::exclusaoComNulo()
{
    // Key fields A (7) and B (null): B becomes IS NULL, so only one value is bound.
    const ComandoGerado c = gerarExclusao(Alvo, {0, 1}, {qint64(7), Value(), Value(), Value()});
    QCOMPARE(c.sql, QStringLiteral("DELETE FROM \"TB_X\" WHERE \"A\" = ? AND \"B\" IS NULL"));
    QCOMPARE(c.valores.size(), size_t(1));
    QCOMPARE(c.valores[0], Value(qint64(7)));
    QCOMPARE(c.colunas, QStringList {"A"});
}

QTEST_GUILESS_MAIN(TstTextoSql)
#include "tst_textosql.moc"
