/*
 * Checks the Qt item models that show a ClientDataSet: DataSetTableModel as a flat table and
 * DataSetTreeModel as a tree built from an id field and a parent-id field. Each test fills a
 * dataset from sample rows or by appending, wraps it in a model and attaches
 * QAbstractItemModelTester. The tester watches every signal and index the model gives and fails
 * the running test on any breach of Qt's model rules. Data flows both ways: setData on the model
 * edits the dataset's record at that row, while appends, deletes, filters, sorting and close done
 * on the dataset show up in rowCount and data.
 */
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/data/DataSetTableModel.h"
#include "client/data/DataSetTreeModel.h"
#include "client/data/SilentAbort.h"
#include "tests/data/AmostrasDados.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <stdexcept>

using namespace vosk;
using namespace vosk::data;
using packet::FieldType;

class TstModelo : public QObject
{
    Q_OBJECT
private slots:
    void mostraAsLinhas();
    void editaPeloDataset();
    void acompanhaODataset();
    void guardaDespertaAsVistas();
    void arvore();
};

void TstModelo::mostraAsLinhas()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    // The display format uses ',' for groups and '.' for decimals, yet the cells read "80,00", so
    // the model renders numbers with a comma as the decimal separator.
    ds.fieldByName(QStringLiteral("insu_vl_preco"))->displayFormat = QStringLiteral("#,##0.00");
    ds.fieldByName(QStringLiteral("insu_tx_descricao"))->displayLabel = QStringLiteral("Descrição");
    DataSetTableModel modelo(&ds);
    QAbstractItemModelTester tester(
        &modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(modelo.rowCount(), 4);
    QCOMPARE(modelo.columnCount(), 4);
    QCOMPARE(modelo.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    QCOMPARE(modelo.data(modelo.index(1, 2)).toString(), QStringLiteral("80,00"));
    QCOMPARE(modelo.data(modelo.index(2, 2)).toString(), QString());
    QCOMPARE(modelo.data(modelo.index(0, 3)).toString(), QStringLiteral("01/03/2024"));
    QCOMPARE(modelo.data(modelo.index(0, 2), Qt::EditRole).toString(), QStringLiteral("32,50"));
    // setColunas chooses and orders the shown columns by field name, and the match ignores case;
    // column 1 is now the code, so row 3 reads "4".
    modelo.setColunas({QStringLiteral("INSU_TX_DESCRICAO"), QStringLiteral("insu_nr_codigo")});
    QCOMPARE(modelo.columnCount(), 2);
    QCOMPARE(modelo.data(modelo.index(3, 1)).toString(), QStringLiteral("4"));
    // Reading rows does not move the cursor.
    QCOMPARE(ds.recNo(), 1);
}

void TstModelo::editaPeloDataset()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    ds.fieldByName(QStringLiteral("insu_nr_codigo"))->readOnly = true;
    // Calling silentAbort from OnValidate refuses an empty description, which makes the model's
    // setData return false further down.
    ds.fieldByName(QStringLiteral("insu_tx_descricao"))->OnValidate = [](Field &f) {
        if (f.asString().isEmpty())
            silentAbort();
    };
    DataSetTableModel modelo(&ds);
    QAbstractItemModelTester tester(
        &modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(!(modelo.flags(modelo.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(modelo.flags(modelo.index(0, 1)) & Qt::ItemIsEditable);

    // With autoEdit on, setData moves the cursor to the cell's row and puts the dataset in Edit;
    // recNo counts from 1, so model row 1 is record 2. It reads "1.500,25" with '.' as the group
    // separator and ',' as the decimal.
    QVERIFY(modelo.setData(modelo.index(1, 2), QStringLiteral("1.500,25")));
    QCOMPARE(ds.recNo(), 2);
    QCOMPARE(ds.state(), DataSetState::Edit);
    QCOMPARE(modelo.data(modelo.index(1, 2)).toString(), QStringLiteral("1500,25"));

    // Editing another row posts the first edit; a refused value leaves the cell as it was.
    QVERIFY(!modelo.setData(modelo.index(2, 1), QString()));
    // The cursor still moves to record 3 although the value was refused, and changeCount 1 is the
    // edit of record 2, posted by that move.
    QCOMPARE(ds.recNo(), 3);
    QCOMPARE(ds.changeCount(), 1);
    QCOMPARE(modelo.data(modelo.index(2, 1)).toString(), QStringLiteral("Água"));

    // A rule's refusal comes with its message.
    QVERIFY(!modelo.setData(modelo.index(2, 3), QStringLiteral("31/02/2024")));
    // ultimoErro keeps the text of the last refusal, and it names the field by its label rather
    // than its column name.
    QCOMPARE(modelo.ultimoErro(),
        QStringLiteral("'31/02/2024' não é um valor válido para o campo 'Cadastro'."));
    QVERIFY(modelo.setData(modelo.index(2, 3), QDate(2024, 2, 29)));
    QVERIFY(modelo.submit());
    QCOMPARE(ds.state(), DataSetState::Browse);
    QCOMPARE(ds.changeCount(), 2);

    // With autoEdit off and the dataset in Browse, setData refuses instead of starting an edit, so
    // the description stays as loaded.
    modelo.autoEdit = false;
    QVERIFY(!modelo.setData(modelo.index(0, 1), QStringLiteral("x")));
    QCOMPARE(
        ds.fieldByName(QStringLiteral("insu_tx_descricao"))->asString(), QStringLiteral("Cimento"));
}

void TstModelo::acompanhaODataset()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    DataSetTableModel modelo(&ds);
    QAbstractItemModelTester tester(
        &modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ds.append();
    QCOMPARE(modelo.rowCount(), 5);
    ds.fieldByName(QStringLiteral("insu_nr_codigo"))->setAsInteger(9);
    QCOMPARE(modelo.data(modelo.index(4, 0)).toString(), QStringLiteral("9"));
    ds.post();
    ds.first();
    ds.deleteRecord();
    QCOMPARE(modelo.rowCount(), 4);
    QCOMPARE(modelo.data(modelo.index(0, 0)).toString(), QStringLiteral("1"));
    ds.setFilter(QStringLiteral("insu_nr_codigo > 2"));
    ds.setFiltered(true);
    QCOMPARE(modelo.rowCount(), 2);
    ds.setIndexFieldNames(QStringLiteral("insu_nr_codigo"));
    QCOMPARE(modelo.data(modelo.index(0, 0)).toString(), QStringLiteral("4"));
    // While the views are disabled nothing is signalled; enabling shows everything.
    ds.disableControls();
    // The filter is off, but the model still reports 2 rows until enableControls lets it catch up
    // to all 4.
    ds.setFiltered(false);
    QCOMPARE(modelo.rowCount(), 2);
    ds.enableControls();
    QCOMPARE(modelo.rowCount(), 4);
    ds.close();
    QCOMPARE(modelo.rowCount(), 0);
    QCOMPARE(modelo.columnCount(), 0);
}

// The views wake however the guard's scope ends, an error in the middle included; nested
// guards keep them quiet until the outermost ends.
void TstModelo::guardaDespertaAsVistas()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    DataSetTableModel modelo(&ds);
    QAbstractItemModelTester tester(
        &modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
    try {
        const ControlesDesligados fora(ds);
        {
            const ControlesDesligados dentro(ds);
            ds.setFilter(QStringLiteral("insu_nr_codigo > 2"));
            ds.setFiltered(true);
        }
        // The inner guard has ended but the outer one still holds, so the model keeps 4 rows while
        // the filter leaves only 2.
        QCOMPARE(modelo.rowCount(), 4);
        throw std::runtime_error("recusado");
    } catch (const std::runtime_error &) { }
    QCOMPARE(modelo.rowCount(), 2);
    ds.setFiltered(false);
    QCOMPARE(modelo.rowCount(), 4);
    QCOMPARE(modelo.data(modelo.index(3, 0)).toString(), QStringLiteral("4"));
}

void TstModelo::arvore()
{
    ClientDataSet ds;
    ds.addField(QStringLiteral("grse_nr_codigo"), FieldType::Integer);
    ds.addField(QStringLiteral("grse_nr_pai"), FieldType::Integer);
    ds.addField(QStringLiteral("grse_tx_descricao"), FieldType::String, 40);
    ds.createDataSet();
    // Appends and posts one record; a pai of 0 leaves the parent field null, which makes the
    // record a root.
    const auto linha = [&ds](qint64 id, qint64 pai, const char *texto) {
        ds.append();
        ds.fieldByName(QStringLiteral("grse_nr_codigo"))->setAsInteger(id);
        if (pai)
            ds.fieldByName(QStringLiteral("grse_nr_pai"))->setAsInteger(pai);
        ds.fieldByName(QStringLiteral("grse_tx_descricao"))->setAsString(QString::fromUtf8(texto));
        ds.post();
    };
    // The resulting tree has roots 1 and 4; record 1 has children 2 and 5, and record 2 has child
    // 3.
    linha(1, 0, "Obras civis");
    linha(2, 1, "Fundações");
    linha(3, 2, "Estacas");
    linha(4, 0, "Instalações");
    linha(5, 1, "Estrutura");
    DataSetTreeModel modelo(&ds, QStringLiteral("grse_nr_codigo"), QStringLiteral("grse_nr_pai"),
        QStringLiteral("grse_tx_descricao"));
    QAbstractItemModelTester tester(
        &modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(modelo.rowCount(), 2);
    const QModelIndex obras = modelo.index(0, 0);
    QCOMPARE(modelo.data(obras).toString(), QStringLiteral("Obras civis"));
    QCOMPARE(modelo.rowCount(obras), 2);
    const QModelIndex estacas = modelo.index(0, 0, modelo.index(0, 0, obras));
    QCOMPARE(modelo.data(estacas).toString(), QStringLiteral("Estacas"));
    QCOMPARE(modelo.parent(estacas).parent(), obras);
    // Editing a node writes that record's text field and leaves the dataset's cursor on the
    // record, whose code is 3.
    QVERIFY(modelo.setData(estacas, QStringLiteral("Estacas pré-moldadas")));
    QCOMPARE(ds.fieldByName(QStringLiteral("grse_nr_codigo"))->asInteger(), 3);
    QCOMPARE(modelo.data(modelo.indiceDoId(3)).toString(), QStringLiteral("Estacas pré-moldadas"));
    ds.setRecNo(2);
    ds.deleteRecord(); // "Fundações": its child goes to the top
    QCOMPARE(modelo.rowCount(), 3);
}

QTEST_GUILESS_MAIN(TstModelo)
#include "tst_modelo.moc"
