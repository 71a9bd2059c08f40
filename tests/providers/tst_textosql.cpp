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
    QTest::newRow("alias and join") << "select a.* from Tb_Insumo a, tb_grupo_insumo b where 1=1"
                                    << "TB_INSUMO";
    QTest::newRow("subquery in the column list")
        << "SELECT (SELECT MAX(x) FROM tb_outra) AS m, y FROM tb_principal"
        << "TB_PRINCIPAL";
    QTest::newRow("FROM inside a literal and a comment")
        << "SELECT 'from tb_falsa' /* from tb_comentario */ FROM tb_certa"
        << "TB_CERTA";
    QTest::newRow("quoted name keeps its case") << "SELECT * FROM \"Minha\"\"Tab\""
                                                << "Minha\"Tab";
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
    QCOMPARE(
        nomesUnicos({"FONT_SG_FONTE", "A", "font_sg_fonte", "FONT_SG_FONTE", "FONT_SG_FONTE_1"}),
        QStringList(
            {"FONT_SG_FONTE", "A", "font_sg_fonte_1", "FONT_SG_FONTE_2", "FONT_SG_FONTE_1_1"}));
}

namespace {

const ColunasAlvo Alvo {"TB_X", {"A", "B", "", "C"}};

} // namespace

void TstTextoSql::insercao()
{
    const ComandoGerado c = gerarInsercao(
        Alvo, {qint64(1), Value(), QString("fora"), QString("c")}, {true, false, true, true});
    QCOMPARE(c.sql, QStringLiteral("INSERT INTO \"TB_X\" (\"A\", \"C\") VALUES (?, ?)"));
    QCOMPARE(c.valores.size(), size_t(2));
    QCOMPARE(c.valores[1], Value(QString("c")));
    QCOMPARE(
        gerarInsercao(Alvo, {Value(), Value(), Value(), Value()}, {false, false, false, false}).sql,
        QStringLiteral("INSERT INTO \"TB_X\" DEFAULT VALUES"));
}

void TstTextoSql::alteracao_data()
{
    QTest::addColumn<std::vector<bool>>("mudou");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("valores");
    QTest::newRow("one changed field, key where")
        << std::vector<bool> {false, true, false, false}
        << "UPDATE \"TB_X\" SET \"B\" = ? WHERE \"A\" = ? AND \"C\" IS NULL" << 2;
    QTest::newRow("a field outside the table is never set")
        << std::vector<bool> {false, false, true, false} << "" << 0;
}

void TstTextoSql::alteracao()
{
    QFETCH(std::vector<bool>, mudou);
    QFETCH(QString, sql);
    QFETCH(int, valores);
    const Row original {qint64(1), QString("b"), QString("x"), Value()};
    const Row atual {qint64(1), QString("novo"), QString("y"), Value()};
    const ComandoGerado c = gerarAlteracao(Alvo, atual, mudou, {0, 3}, original);
    QCOMPARE(c.sql, sql);
    QCOMPARE(int(c.valores.size()), valores);
}

void TstTextoSql::exclusaoComNulo()
{
    const ComandoGerado c = gerarExclusao(Alvo, {0, 1}, {qint64(7), Value(), Value(), Value()});
    QCOMPARE(c.sql, QStringLiteral("DELETE FROM \"TB_X\" WHERE \"A\" = ? AND \"B\" IS NULL"));
    QCOMPARE(c.valores.size(), size_t(1));
    QCOMPARE(c.valores[0], Value(qint64(7)));
}

QTEST_GUILESS_MAIN(TstTextoSql)
#include "tst_textosql.moc"
