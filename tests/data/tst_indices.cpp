/*
 * Tests a client dataset's ordering, filtering, searching and range features against the shared
 * sample rows. `codigos` walks the visible rows from first to eof and collects each code, so every
 * check sees the effect of the current index, filter or range. `codigoAtual` reads the code under
 * the cursor without moving it. The tests cover index choice by name or by field list, title-click
 * toggling, expression and callback filters, edits that move or drop rows, `locate`, `findKey` and
 * `findNearest`, and key ranges.
 */
#include "client/data/ClientDataSet.h"
#include "client/data/Ordenacao.h"
#include "core/Erro.h"
#include "tests/data/AmostrasDados.h"

#include <QTest>

using namespace vosk;
using namespace vosk::data;
using packet::Value;

// Registers the vector type so QTest can store and fetch it as a `_data` column in `locate_data`.
Q_DECLARE_METATYPE(std::vector<vosk::packet::Value>)

namespace {

// Leaves the cursor at eof, so callers that need a specific row reposition it afterwards.
QList<qint64> codigos(ClientDataSet &ds)
{
    QList<qint64> c;
    for (ds.first(); !ds.eof(); ds.next())
        c << ds.fieldByName(QStringLiteral("insu_nr_codigo"))->asInteger();
    return c;
}

qint64 codigoAtual(const ClientDataSet &ds)
{
    return ds.fieldByName(QStringLiteral("insu_nr_codigo"))->asInteger();
}

} // namespace

class TstIndices : public QObject
{
    Q_OBJECT
private slots:
    void ordem_data();
    void ordem();
    void cliqueNoTituloAlterna();
    void filtroPorExpressao_data();
    void filtroPorExpressao();
    void filtroInvalido_data();
    void filtroInvalido();
    void filtroPorFuncao();
    void linhaEditadaSaiDoFiltro();
    void indiceMantemRegistroAtual();
    void locate_data();
    void locate();
    void findKeyEFindNearest();
    void intervalo();
};

void TstIndices::ordem_data()
{
    QTest::addColumn<QString>("campos");
    QTest::addColumn<bool>("descendente");
    QTest::addColumn<bool>("semCaixa");
    QTest::addColumn<QList<qint64>>("esperado");
    // With no index the rows come in stored order; every expected list below is a reordering of
    // these four codes.
    QTest::newRow("record order") << "" << false << false << QList<qint64> {3, 1, 2, 4};
    QTest::newRow("by code") << "insu_nr_codigo" << false << false << QList<qint64> {1, 2, 3, 4};
    QTest::newRow("by code, descending")
        << "insu_nr_codigo" << true << false << QList<qint64> {4, 3, 2, 1};
    // Accents fold: "Água" sorts with the a's; case counts unless the index ignores it.
    // Letters first, then case (as the desktop sorts): "brita" before "Cimento".
    QTest::newRow("by text, with case")
        << "INSU_TX_DESCRICAO" << false << false << QList<qint64> {2, 1, 4, 3};
    QTest::newRow("by text, without case")
        << "insu_tx_descricao" << false << true << QList<qint64> {2, 1, 4, 3};
    // Code 2 has a null price, and in ascending order nulls sort before every value.
    QTest::newRow("by price: null first")
        << "insu_vl_preco" << false << false << QList<qint64> {2, 3, 1, 4};
    QTest::newRow("by date, descending")
        << "insu_dt_cadastro" << true << false << QList<qint64> {3, 4, 1, 2};
}

void TstIndices::ordem()
{
    QFETCH(QString, campos);
    QFETCH(bool, descendente);
    QFETCH(bool, semCaixa);
    QFETCH(QList<qint64>, esperado);
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    // The index is added as "IDX" and selected as "idx", so the lookup in the expectation ignores
    // case; an empty field list selects no index and keeps stored order.
    ds.addIndex(QStringLiteral("IDX"), campos, descendente, semCaixa);
    ds.setIndexName(campos.isEmpty() ? QString() : QStringLiteral("idx"));
    QCOMPARE(codigos(ds), esperado);
    // `setIndexFieldNames` takes only field names, so it is compared only on the ascending,
    // case-sensitive rows.
    if (!descendente && !semCaixa) {
        ds.setIndexFieldNames(campos);
        QCOMPARE(codigos(ds), esperado);
    }
}

void TstIndices::cliqueNoTituloAlterna()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    QStringList nomes;
    QList<QList<qint64>> ordens;
    for (int i = 0; i < 3; ++i) {
        // Each toggle on the same field alternates ascending and descending, naming the index with
        // an ASC_ or DES_ prefix and the field in upper case.
        QVERIFY(alternarOrdenacao(ds, QStringLiteral("insu_nr_codigo")));
        nomes << ds.indexName();
        ordens << codigos(ds);
    }
    QCOMPARE(
        nomes, (QStringList {"ASC_INSU_NR_CODIGO", "DES_INSU_NR_CODIGO", "ASC_INSU_NR_CODIGO"}));
    QCOMPARE(ordens.at(1), (QList<qint64> {4, 3, 2, 1}));
    QCOMPARE(ordens.at(2), (QList<qint64> {1, 2, 3, 4}));
    // Returns 1 for the field of the current ascending index and 0 for a field outside it.
    QCOMPARE(ordenacaoDoCampo(ds, QStringLiteral("insu_nr_codigo")), 1);
    QCOMPARE(ordenacaoDoCampo(ds, QStringLiteral("insu_tx_descricao")), 0);
    // An unknown index name throws, and the previous index stays selected.
    QVERIFY_THROWS_EXCEPTION(Erro, ds.setIndexName(QStringLiteral("nao_existe")));
    QCOMPARE(ds.indexName(), QStringLiteral("ASC_INSU_NR_CODIGO"));
}

void TstIndices::filtroPorExpressao_data()
{
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<bool>("semCaixa");
    QTest::addColumn<QList<qint64>>("esperado");
    QTest::newRow("equal text") << "insu_tx_descricao = 'Areia'" << false << QList<qint64> {1};
    QTest::newRow("equal text, other case")
        << "insu_tx_descricao = 'AREIA'" << false << QList<qint64> {};
    QTest::newRow("equal text, case ignored")
        << "insu_tx_descricao = 'AREIA'" << true << QList<qint64> {1};
    QTest::newRow("different") << "insu_nr_codigo <> 3" << false << QList<qint64> {1, 2, 4};
    // Comma and point both act as decimal marks; "> 32,5" leaves out code 3 while ">= 32.50" keeps
    // it, so code 3's price is exactly 32.5.
    QTest::newRow("decimal with comma") << "insu_vl_preco > 32,5" << false << QList<qint64> {1, 4};
    QTest::newRow("decimal with point")
        << "insu_vl_preco >= 32.50" << false << QList<qint64> {3, 1, 4};
    QTest::newRow("is null") << "insu_vl_preco IS NULL" << false << QList<qint64> {2};
    QTest::newRow("is not null") << "insu_vl_preco IS NOT NULL" << false << QList<qint64> {3, 1, 4};
    QTest::newRow("and, or, parentheses")
        << "(insu_nr_codigo < 2 OR insu_nr_codigo > 3) AND insu_vl_preco > 90" << false
        << QList<qint64> {4};
    QTest::newRow("not") << "NOT insu_nr_codigo = 3" << false << QList<qint64> {1, 2, 4};
    QTest::newRow("like prefix") << "insu_tx_descricao LIKE 'Ci%'" << false << QList<qint64> {3};
    QTest::newRow("like prefix, case ignored")
        << "insu_tx_descricao LIKE 'b%'" << true << QList<qint64> {4};
    QTest::newRow("not like") << "insu_tx_descricao NOT LIKE '%e%'" << false
                              << QList<qint64> {2, 4};
    // A trailing '*' in an equality turns it into a prefix match.
    QTest::newRow("partial compare with *")
        << "insu_tx_descricao = 'Ar*'" << false << QList<qint64> {1};
    // A date literal in dd/mm/yyyy form is compared as a date.
    QTest::newRow("date as Brazilian text")
        << "insu_dt_cadastro < '01/01/2024'" << false << QList<qint64> {2};
    // A doubled quote inside a literal stands for one quote.
    QTest::newRow("quote inside a text")
        << "insu_tx_descricao = 'd''água'" << false << QList<qint64> {};
    QTest::newRow("bracketed name") << "[INSU_NR_CODIGO] = 4" << false << QList<qint64> {4};
}

void TstIndices::filtroPorExpressao()
{
    QFETCH(QString, expressao);
    QFETCH(bool, semCaixa);
    QFETCH(QList<qint64>, esperado);
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    // The first option makes comparisons ignore case, as the "case ignored" rows show.
    ds.setFilterOptions(semCaixa, false);
    ds.setFilter(expressao);
    QCOMPARE(codigos(ds), (QList<qint64> {3, 1, 2, 4})); // not filtered until switched on
    ds.setFiltered(true);
    // No index is set, so the matches come out in stored order 3, 1, 2, 4.
    QCOMPARE(codigos(ds), esperado);
    QCOMPARE(ds.recordCount(), int(esperado.size()));
    ds.setFiltered(false);
    QCOMPARE(ds.recordCount(), 4);
}

void TstIndices::filtroInvalido_data()
{
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("unknown field") << "nada = 1"
                                   << "Filtro inválido: campo 'nada' não encontrado.";
    QTest::newRow("open text") << "insu_tx_descricao = 'x"
                               << "Filtro inválido: texto sem aspa de fechamento.";
    QTest::newRow("missing parenthesis") << "(insu_nr_codigo = 1"
                                         << "Filtro inválido: falta ')'.";
    QTest::newRow("incomplete") << "insu_nr_codigo ="
                                << "Filtro inválido: expressão incompleta.";
    QTest::newRow("stray text") << "insu_nr_codigo = 1 2"
                                << "Filtro inválido: '2' inesperado.";
    // A literal that fails to convert reports the field name 'filtro' rather than the compared
    // column.
    QTest::newRow("bad date") << "insu_dt_cadastro = '31/02/2024'"
                              << "'31/02/2024' não é um valor válido para o campo 'filtro'.";
}

void TstIndices::filtroInvalido()
{
    QFETCH(QString, expressao);
    QFETCH(QString, mensagem);
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    // Starts with a working filter switched on, so the checks below can show that a rejected
    // expression changes nothing.
    ds.setFilter(QStringLiteral("insu_nr_codigo = 1"));
    ds.setFiltered(true);
    QString erro;
    try {
        ds.setFilter(expressao);
    } catch (const Erro &e) {
        erro = e.mensagem();
    }
    QCOMPARE(erro, mensagem);
    // The filter in force stays.
    QCOMPARE(ds.filter(), QStringLiteral("insu_nr_codigo = 1"));
    QCOMPARE(codigos(ds), (QList<qint64> {1}));
}

void TstIndices::filtroPorFuncao()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    qint64 limite = 2;
    // The predicate captures `limite` by reference, so a later change is seen only when the filter
    // is evaluated again.
    ds.OnFilterRecord = [&limite](ClientDataSet &d) {
        return d.fieldByName(QStringLiteral("insu_nr_codigo"))->asInteger() >= limite;
    };
    ds.setFiltered(true);
    QCOMPARE(codigos(ds), (QList<qint64> {3, 2, 4}));
    limite = 4;
    // Without `refilter` the view keeps its earlier result even though `limite` changed.
    ds.refilter();
    QCOMPARE(codigos(ds), (QList<qint64> {4}));
}

void TstIndices::linhaEditadaSaiDoFiltro()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    ds.setIndexFieldNames(QStringLiteral("insu_nr_codigo"));
    ds.setFilter(QStringLiteral("insu_vl_preco IS NOT NULL"));
    ds.setFiltered(true);
    // Index by code with nulls filtered out: code 2 is hidden, leaving 1, 3, 4.
    QCOMPARE(codigos(ds), (QList<qint64> {1, 3, 4}));
    ds.first();
    QCOMPARE(codigoAtual(ds), 1);
    // Clearing the price takes row 1 out: the cursor stays in place, on the next row.
    ds.edit();
    ds.fieldByName(QStringLiteral("insu_vl_preco"))->clear();
    ds.post();
    // Row 1 left, so two rows remain and the cursor sits on code 3 at `recNo` 1, where row 1 used
    // to be.
    QCOMPARE(ds.recordCount(), 2);
    QCOMPARE(codigoAtual(ds), 3);
    QCOMPARE(ds.recNo(), 1);
    // The last row leaving moves the cursor back to the new last row.
    ds.last();
    ds.edit();
    ds.fieldByName(QStringLiteral("insu_vl_preco"))->clear();
    ds.post();
    QCOMPARE(codigoAtual(ds), 3);
    QCOMPARE(ds.recordCount(), 1);
    // Both edited rows still count as pending changes, even though the filter now hides them.
    QCOMPARE(ds.changeCount(), 2);
}

void TstIndices::indiceMantemRegistroAtual()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    ds.setIndexFieldNames(QStringLiteral("insu_nr_codigo"));
    // Cursor on code 2 in the code order 1, 2, 3, 4.
    ds.findKey({qint64(2)});
    // A changed key moves the row to its place and the cursor with it.
    ds.edit();
    ds.fieldByName(QStringLiteral("insu_nr_codigo"))->setAsInteger(9);
    ds.post();
    QCOMPARE(codigoAtual(ds), 9);
    // The new key 9 moves the row to the end of the code order, position 4.
    QCOMPARE(ds.recNo(), 4);
    ds.setIndexName(QString());
    QCOMPARE(codigoAtual(ds), 9);
    // Back in stored order 3, 1, 9, 4, the same row is third.
    QCOMPARE(ds.recNo(), 3);
}

void TstIndices::locate_data()
{
    QTest::addColumn<QString>("campos");
    QTest::addColumn<std::vector<Value>>("valores");
    QTest::addColumn<bool>("semCaixa");
    QTest::addColumn<bool>("parcial");
    QTest::addColumn<qint64>("esperado"); // 0: not found
    QTest::newRow("exact text") << "insu_tx_descricao"
                                << std::vector<Value> {QStringLiteral("brita")} << false << false
                                << qint64(4);
    QTest::newRow("text in other case, exact")
        << "insu_tx_descricao" << std::vector<Value> {QStringLiteral("BRITA")} << false << false
        << qint64(0);
    QTest::newRow("text in other case, ignored")
        << "insu_tx_descricao" << std::vector<Value> {QStringLiteral("BRITA")} << true << false
        << qint64(4);
    QTest::newRow("partial, case ignored")
        << "insu_tx_descricao" << std::vector<Value> {QStringLiteral("ci")} << true << true
        << qint64(3);
    QTest::newRow("partial must be a prefix")
        << "insu_tx_descricao" << std::vector<Value> {QStringLiteral("mento")} << true << true
        << qint64(0);
    QTest::newRow("two fields") << "insu_nr_codigo;insu_vl_preco"
                                << std::vector<Value> {qint64(1), QStringLiteral("80")} << false
                                << false << qint64(1);
    QTest::newRow("number given as double")
        << "insu_vl_preco" << std::vector<Value> {95.1} << false << false << qint64(4);
    QTest::newRow("null") << "insu_vl_preco" << std::vector<Value> {Value()} << false << false
                          << qint64(2);
}

void TstIndices::locate()
{
    QFETCH(QString, campos);
    QFETCH(std::vector<Value>, valores);
    QFETCH(bool, semCaixa);
    QFETCH(bool, parcial);
    QFETCH(qint64, esperado);
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    // Starts on the last stored row, code 4, so a failed search can be seen to leave the cursor
    // there.
    ds.last();
    int rolagens = 0;
    ds.AfterScroll = [&rolagens](ClientDataSet &) { ++rolagens; };
    // The braced options are case-insensitive, then partial (prefix) matching, in the order of the
    // columns.
    const bool achou = ds.locate(campos, valores, {semCaixa, parcial});
    QCOMPARE(achou, esperado != 0);
    QCOMPARE(codigoAtual(ds), esperado != 0 ? esperado : 4);
    // A successful locate fires AfterScroll exactly once; a failed one fires nothing.
    QCOMPARE(rolagens, achou ? 1 : 0);
}

void TstIndices::findKeyEFindNearest()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    // `findKey` needs an active index and throws without one.
    QVERIFY_THROWS_EXCEPTION(Erro, ds.findKey({qint64(1)}));
    // Descending by price, nulls last per the expectations: 4, 1, 3, 2.
    ds.addIndex(QStringLiteral("DES_INSU_VL_PRECO"), QStringLiteral("insu_vl_preco"), true);
    ds.setIndexName(QStringLiteral("DES_INSU_VL_PRECO"));
    QVERIFY(ds.findKey({80.0}));
    QCOMPARE(codigoAtual(ds), 1);
    // A failed `findKey` leaves the cursor where it was, on code 1.
    QVERIFY(!ds.findKey({81.0}));
    QCOMPARE(codigoAtual(ds), 1);
    // In descending order the nearest row for 50 is the first whose price is not above 50, code 3;
    // the text "50" is converted to the field's type.
    ds.findNearest({QStringLiteral("50")});
    QCOMPARE(codigoAtual(ds), 3);
    ds.setIndexFieldNames(QStringLiteral("insu_tx_descricao"));
    // Ascending by description, case checked after letters: "C" lands on Cimento and "b" on brita.
    ds.findNearest({QStringLiteral("C")});
    QCOMPARE(codigoAtual(ds), 3);
    ds.findNearest({QStringLiteral("b")});
    QCOMPARE(codigoAtual(ds), 4);
    // A key past every entry lands on the last row in index order, code 3.
    ds.findNearest({QStringLiteral("z")}); // beyond every key: the last row
    QCOMPARE(codigoAtual(ds), 3);
}

void TstIndices::intervalo()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    ds.setIndexFieldNames(QStringLiteral("insu_nr_codigo"));
    // The range is inclusive at both ends and applies to the current index fields.
    ds.setRange({qint64(2)}, {qint64(3)});
    QCOMPARE(codigos(ds), (QList<qint64> {2, 3}));
    // A row edited out of the range leaves it.
    ds.first();
    ds.edit();
    ds.fieldByName(QStringLiteral("insu_nr_codigo"))->setAsInteger(8);
    ds.post();
    QCOMPARE(codigos(ds), (QList<qint64> {3}));
    ds.cancelRange();
    // With the range cancelled, the edited row reappears in code order as 8.
    QCOMPARE(codigos(ds), (QList<qint64> {1, 3, 4, 8}));
}

QTEST_GUILESS_MAIN(TstIndices)
#include "tst_indices.moc"
