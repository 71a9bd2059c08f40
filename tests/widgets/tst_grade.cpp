/*
 * Qt Test cases for the data-aware grid, a DBGrid bound through a DataSource to a ClientDataSet.
 * Layout strings are parsed by lerLayoutGrade into ColunaGrade lists and checked member by member,
 * and bad strings are checked against their Erro messages. The other cases build a Grade fixture
 * over sample company rows, show the grid and drive it with simulated keys and header clicks, then
 * check the dataset's state, record number and field values, and the model's columns, flags and
 * texts. Most cases follow the same order: show the grid, give it focus, set the current index,
 * then type, because keys go to whichever widget has the focus.
 */
#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"
#include "client/widgets/ModeloGrade.h"
#include "core/Erro.h"
#include "tests/widgets/DadosTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace vosk;
using namespace vosk::widgets;
using data::ClientDataSet;
using data::DataSetState;

// Registers the list type so QTest::addColumn and QFETCH can carry a whole expected column list in
// each data row.
Q_DECLARE_METATYPE(QList<vosk::widgets::ColunaGrade>)

namespace {

// Sets only the field, width and title, and leaves every other member at its default, so data rows
// that expect a flag, format or list set it on the returned copy.
ColunaGrade coluna(const QString &campo, int largura, const QString &titulo)
{
    ColunaGrade c;
    c.campo = campo;
    c.largura = largura;
    c.titulo = titulo;
    return c;
}

// Keys go where a user's would: to the widget with the focus (a cell's editor once open).
void digitar(QWidget *grade, const QString &texto)
{
    // The focus widget is looked up again for each character, because the first key can open a
    // cell editor that takes the focus for the rest.
    for (const QChar c : texto) {
        QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : grade;
        QTest::keyClick(alvo, c.toLatin1());
    }
}

// The cell editors write on Enter after the key is handled (a queued call): let it run.
void tecla(QWidget *grade, Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : grade;
    QTest::keyClick(alvo, k, mod);
    // Runs pending events so the queued write that the editor posts on Enter has happened before
    // the caller checks the field.
    QCoreApplication::processEvents();
}

// Clicks at the middle of the section as it lies in the header's viewport, so the position still
// hits the right title if the header is scrolled.
void clicarTitulo(DBGrid &grade, int coluna)
{
    QHeaderView *h = grade.horizontalHeader();
    const QPoint ponto(
        h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, ponto);
}

} // namespace

// Fixture holding a dataset with the sample rows, its data source and a grid bound to it. Members
// are built in declaration order, so the data source gets an existing dataset. The grid's erro
// messages are collected in erros so tests can assert on them.
struct Grade
{
    ClientDataSet ds;
    DataSource fonte {&ds};
    DBGrid grade;
    QStringList erros;

    // Rows are loaded before the grid is bound, so the grid's first model already has the fields
    // and rows; autoEdit decides whether typing may start an edit.
    explicit Grade(bool autoEdit = true)
    {
        dadosteste::empresas(ds);
        fonte.setAutoEdit(autoEdit);
        grade.setDataSource(&fonte);
        grade.resize(800, 300);
        // The grid is the connection's context, so the lambda is disconnected when the grid is
        // destroyed.
        QObject::connect(&grade, &DBGrid::erro, &grade, [this](const QString &m) { erros << m; });
    }
    // Reads the field of the dataset's current record, whichever row that is, and assumes the
    // field exists.
    QString texto(const char *campo) { return ds.fieldByName(QLatin1String(campo))->asString(); }
};

class TstGrade : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void layoutErrado_data();
    void layoutErrado();
    void colunasDoLayout();
    void ordenaPeloTitulo();
    void editaNoLugar();
    void enterComValidacaoQueEspera();
    void enterVaiParaACelulaEditavel_data();
    void enterVaiParaACelulaEditavel();
    void lookupEscolhidoNaLista();
    void escapeCancelaALinha();
    void caixaEListaNaGrade();
    void movimentoRecusado();
    void navegacaoPeloTeclado();
    void insereEExcluiPorTecla();
    void coresDasLinhas();
    void botaoDoEditorEAjusteDaLargura();
};

// Each row pairs a layout string with the columns it must produce. The rows cover the field name
// first, width and title in either order, ';' or ',' between columns, backquoted names, ro or
// (read-only), fmt with a quoted format, direita, lista with label/value pairs, check with or
// without its two marks, oculto and botao.
void TstGrade::layout_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<ColunaGrade>>("esperado");

    QTest::newRow("campo, largura e título")
        << "comp_in_tipo 4 \"Tipo\"; comp_sg_fonte 9 \"Fonte\""
        << QList<ColunaGrade> {
               coluna("comp_in_tipo", 4, "Tipo"), coluna("comp_sg_fonte", 9, "Fonte")};
    QTest::newRow("título antes da largura, vírgulas, crases")
        << "`enci_nr_item` \"Item\" 6, `enci_tx_descricao` \"Descrição; parte\" 57"
        << QList<ColunaGrade> {coluna("enci_nr_item", 6, "Item"),
               coluna("enci_tx_descricao", 57, "Descrição; parte")};
    ColunaGrade ro = coluna("DescricaoComp", 74, "Descrição do Insumo/Serviço");
    ro.somenteLeitura = true;
    QTest::newRow("somente leitura")
        << "DescricaoComp 74 \"Descrição do Insumo/Serviço\" ro" << QList<ColunaGrade> {ro};
    ColunaGrade ro2 = coluna("bdii_nr_item", 21, "Item");
    ro2.somenteLeitura = true;
    QTest::newRow("somente leitura como nota")
        << "`bdii_nr_item` 21 \"Item\" (read-only)" << QList<ColunaGrade> {ro2};
    ColunaGrade fmt = coluna("orca_qn_quantidade_unico", 12, "Quant.");
    fmt.formato = QStringLiteral("##,##0.00##");
    fmt.alinhamento = Qt::AlignRight;
    QTest::newRow("formato e alinhamento")
        << "orca_qn_quantidade_unico 12 \"Quant.\" fmt \"##,##0.00##\" direita"
        << QList<ColunaGrade> {fmt};
    ColunaGrade lista = coluna("bdii_in_tipo", 17, "Incidência");
    lista.itens = {{"Não Incide", "N"}, {"Custo", "C"}, {"Venda", "F"}};
    QTest::newRow("lista de valores fixos")
        << "bdii_in_tipo 17 \"Incidência\" lista \"Não Incide\" N \"Custo\" C \"Venda\" F"
        << QList<ColunaGrade> {lista};
    // A bare check keeps the marks S and N; the second column, given no width or title, expects
    // largura -1 and an empty title.
    ColunaGrade check = coluna("check", 3, "*");
    check.marcado = QStringLiteral("S");
    check.desmarcado = QStringLiteral("N");
    ColunaGrade check2 = coluna("ativo", -1, QString());
    check2.marcado = QStringLiteral("T");
    check2.desmarcado = QStringLiteral("F");
    QTest::newRow("caixas de marcação")
        << "check 3 \"*\" check; ativo check \"T\" \"F\"" << QList<ColunaGrade> {check, check2};
    // oculto expects width 0 and no title.
    ColunaGrade oculto = coluna("enci_in_sinal", 0, QString());
    ColunaGrade botao = coluna("serv_nr_codigo", 8, "Ser/Ins");
    botao.botao = true;
    QTest::newRow("oculta e com botão")
        << "enci_in_sinal oculto; serv_nr_codigo 8 \"Ser/Ins\" botao"
        << QList<ColunaGrade> {oculto, botao};
    // Only separators and blanks give an empty list rather than an error.
    QTest::newRow("vazio") << "  ;  " << QList<ColunaGrade> {};
}

void TstGrade::layout()
{
    QFETCH(QString, texto);
    QFETCH(QList<ColunaGrade>, esperado);
    const QList<ColunaGrade> lidas = lerLayoutGrade(texto);
    // Sizes are compared first so the loop's at() calls stay in range for both lists.
    QCOMPARE(lidas.size(), esperado.size());
    for (int i = 0; i < lidas.size(); ++i) {
        // Field, width and title are compared one by one so a failure names the member; the ==
        // check then covers the rest (read-only, format, alignment, list, marks, button).
        QCOMPARE(lidas.at(i).campo, esperado.at(i).campo);
        QCOMPARE(lidas.at(i).largura, esperado.at(i).largura);
        QCOMPARE(lidas.at(i).titulo, esperado.at(i).titulo);
        QVERIFY(lidas.at(i) == esperado.at(i));
    }
}

// Each message quotes the column's text as written, so the user can find it in the layout.
void TstGrade::layoutErrado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("aspas abertas") << "a 4 \"Tipo"
                                   << "Aspas sem fechamento na coluna 'a 4 \"Tipo'.";
    QTest::newRow("palavra desconhecida") << "a 4 negrito"
                                          << "A coluna 'a 4 negrito' não pôde ser lida.";
    // The list's second label "Y" has no value after it, so the pairs are incomplete.
    QTest::newRow("lista sem par") << "a lista \"X\" 1 \"Y\""
                                   << "A coluna 'a lista \"X\" 1 \"Y\"' não pôde ser lida.";
    // A column that starts with a quoted title has no field name to bind.
    QTest::newRow("sem campo") << "\"Tipo\" 4"
                               << "A coluna '\"Tipo\" 4' não começa pelo nome do campo.";
}

void TstGrade::layoutErrado()
{
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    // QFAIL is reached only if lerLayoutGrade returns instead of throwing Erro.
    try {
        lerLayoutGrade(texto);
        QFAIL("o layout errado foi aceito");
    } catch (const Erro &e) {
        QCOMPARE(e.mensagem(), mensagem);
    }
}

// Without a layout the grid shows every visible field; a layout picks, orders and formats the
// columns, and the model keeps that layout across later changes.
void TstGrade::colunasDoLayout()
{
    Grade g;
    QCOMPARE(g.grade.model()->columnCount(), 12); // no layout: every visible field
    g.grade.setLayoutColunas(
        QStringLiteral("empr_nr_codigo 5 \"Código\" ro; empr_tx_nome 30 \"Nome da Empresa\"; "
                       "empr_nr_cnpj oculto; empr_vl_preco 12 fmt \"R$ #,##0.00\"; nao_existe 5; "
                       "empr_dt_cadastro 10 \"Cadastro\""));
    QAbstractItemModel *m = g.grade.model();
    // Six entries give four columns: empr_nr_cnpj is hidden and nao_existe is not a field of the
    // dataset.
    QCOMPARE(m->columnCount(), 4); // hidden and absent fields left out
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Preço")); // the field's
    // The fmt pattern is applied with Brazilian separators, so 1234.5 shows as "R$ 1.234,50".
    QCOMPARE(m->data(m->index(0, 2)).toString(), QStringLiteral("R$ 1.234,50"));
    QCOMPARE(m->data(m->index(0, 3)).toString(), QStringLiteral("31/12/2024"));
    QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    // A layout width counts characters on top of an 8-pixel margin: 8+30d against 8+5d leaves 30d
    // = 5d × 6, where d is one character's width.
    QCOMPARE(g.grade.columnWidth(1) - 8, (g.grade.columnWidth(0) - 8) * 6); // 30 and 5 digits
    // The name is given in capitals and still hides empr_vl_preco, taking the count from 4 to 3.
    g.grade.setCamposInvisiveis({QStringLiteral("EMPR_VL_PRECO")});
    QCOMPARE(m->columnCount(), 3);
    // Widths in pixels as given, but never narrower than the column's title.
    g.grade.setLargurasPixels({120, 10});
    QCOMPARE(g.grade.columnWidth(0), 120);
    QVERIFY(g.grade.horizontalHeader()->sectionSizeHint(1) > 10);
    QCOMPARE(g.grade.columnWidth(1), g.grade.horizontalHeader()->sectionSizeHint(1));
    // With the price hidden, the date column moves from index 3 to 2.
    QCOMPARE(g.grade.colunaDoCampo(QStringLiteral("empr_dt_cadastro")), 2);
    // Reopened with other rows, the layout stays.
    const packet::Dataset linhas = g.ds.data();
    g.ds.close();
    QCOMPARE(g.grade.model()->rowCount(), 0);
    g.ds.setData(linhas);
    QCOMPARE(g.grade.model()->columnCount(), 3);
    QCOMPARE(g.grade.model()->rowCount(), 3);
}

// A title click sorts the dataset by that field, ascending first and then toggling; the index name
// is ASC_ or DES_ followed by the field name in capitals, and the grid follows the same record to
// its new place.
void TstGrade::ordenaPeloTitulo()
{
    Grade g;
    g.grade.setLayoutColunas(QStringLiteral("empr_nr_codigo 5; empr_tx_nome 20; empr_vl_preco 12"));
    QVERIFY(dadosteste::mostrar(g.grade));
    // Record 2 is Beta, whose price is null.
    g.ds.setRecNo(2); // Beta
    QStringList titulos;
    g.grade.connect(
        &g.grade, &DBGrid::tituloClicado, &g.grade, [&](const QString &c) { titulos << c; });
    clicarTitulo(g.grade, 2);
    QCOMPARE(g.ds.indexName(), QStringLiteral("ASC_EMPR_VL_PRECO"));
    QCOMPARE(g.grade.horizontalHeader()->sortIndicatorSection(), 2);
    QCOMPARE(g.grade.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(g.texto("empr_tx_nome"), QStringLiteral("Beta")); // the same row, moved
    // Ascending by price puts Beta's null first: record 1, grid row 0.
    QCOMPARE(g.ds.recNo(), 1); // a null price sorts first
    QCOMPARE(g.grade.currentIndex().row(), 0);
    clicarTitulo(g.grade, 2);
    QCOMPARE(g.ds.indexName(), QStringLiteral("DES_EMPR_VL_PRECO"));
    QCOMPARE(g.grade.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(
        g.grade.model()->data(g.grade.model()->index(0, 1)).toString(), QStringLiteral("Alfa"));
    // Descending puts Alfa first and Beta's null last, at row 2, still the current row.
    QCOMPARE(g.grade.currentIndex().row(), 2);
    clicarTitulo(g.grade, 2);
    QCOMPARE(g.ds.indexName(), QStringLiteral("ASC_EMPR_VL_PRECO"));
    // A click on another column starts that column ascending.
    clicarTitulo(g.grade, 1);
    QCOMPARE(g.ds.indexName(), QStringLiteral("ASC_EMPR_TX_NOME"));
    QCOMPARE(g.grade.horizontalHeader()->sortIndicatorSection(), 1);
    // Each of the four clicks emitted tituloClicado, whether or not it changed the order.
    QCOMPARE(titulos.size(), 4);
    // A window may keep the click for itself.
    g.grade.ordenarPeloTitulo = false;
    clicarTitulo(g.grade, 0);
    QCOMPARE(g.ds.indexName(), QStringLiteral("ASC_EMPR_TX_NOME"));
    QCOMPARE(g.grade.horizontalHeader()->sortIndicatorSection(), 1);
}

// Typing into a cell opens its editor, Enter or Tab writes the cell, and leaving the row posts it;
// values are read in Brazilian form.
void TstGrade::editaNoLugar()
{
    Grade g;
    g.grade.setLayoutColunas(QStringLiteral(
        "empr_nr_codigo 5 ro; empr_tx_nome 20; empr_vl_preco 12; empr_dt_cadastro 10"));
    QVERIFY(dadosteste::mostrar(g.grade));
    g.grade.setFocus();
    g.grade.setCurrentIndex(g.grade.model()->index(1, 1));
    // Grid rows count from 0 and records from 1, so row 1 is record 2.
    QCOMPARE(g.ds.recNo(), 2);
    digitar(&g.grade, QStringLiteral("Delta"));
    QCOMPARE(g.ds.state(), DataSetState::Edit); // the first key put the row in edit
    tecla(&g.grade, Qt::Key_Return);
    QCOMPARE(g.texto("empr_tx_nome"), QStringLiteral("Delta"));
    QCOMPARE(g.ds.state(), DataSetState::Edit); // Enter writes the cell, the row stays open
    tecla(&g.grade, Qt::Key_Right);
    digitar(&g.grade, QStringLiteral("1.234,5"));
    tecla(&g.grade, Qt::Key_Tab);
    // "1.234,5" is read with '.' for thousands and ',' for decimals: 123450 with scale 2 is
    // 1234.50.
    QCOMPARE(g.ds.fieldByName(QStringLiteral("empr_vl_preco"))->asDecimal(), (Decimal {123450, 2}));
    // Dates are typed as eight digits, day, month, year: 15032024 becomes 15/03/2024.
    digitar(&g.grade, QStringLiteral("15032024"));
    tecla(&g.grade, Qt::Key_Down); // leaving the row posts it
    QCOMPARE(g.ds.state(), DataSetState::Browse);
    QCOMPARE(g.ds.recNo(), 3);
    // Only the one edited row is in the change log.
    QCOMPARE(g.ds.changeCount(), 1);
    g.ds.setRecNo(2);
    QCOMPARE(g.ds.fieldByName(QStringLiteral("empr_dt_cadastro"))->asDate(), QDate(2024, 3, 15));
    // The price column has no fmt, yet shows two decimals with Brazilian separators.
    QCOMPARE(
        g.grade.model()->data(g.grade.model()->index(1, 2)).toString(), QStringLiteral("1.234,50"));

    // A value that can't be read is told, and the field keeps its value.
    g.grade.setCurrentIndex(g.grade.model()->index(0, 3));
    // 31022024 names a day that doesn't exist, so the grid reports it, formatted as a date, and
    // the field keeps 31/12/2024.
    digitar(&g.grade, QStringLiteral("31022024"));
    tecla(&g.grade, Qt::Key_Return);
    QCOMPARE(g.erros.size(), 1);
    QVERIFY(g.erros.first().contains(QStringLiteral("31/02/2024")));
    QCOMPARE(g.ds.fieldByName(QStringLiteral("empr_dt_cadastro"))->asDate(), QDate(2024, 12, 31));

    // The post writes a cell still being typed in.
    g.grade.setCurrentIndex(g.grade.model()->index(0, 1));
    digitar(&g.grade, QStringLiteral("Omega"));
    g.ds.post();
    QCOMPARE(g.texto("empr_tx_nome"), QStringLiteral("Omega"));
    QCOMPARE(QApplication::focusWidget(), &g.grade); // the editor closed

    // Without autoEdit, typing opens nothing while the row browses.
    g.fonte.setAutoEdit(false);
    digitar(&g.grade, QStringLiteral("Z"));
    QCOMPARE(g.ds.state(), DataSetState::Browse);
    QCOMPARE(g.texto("empr_tx_nome"), QStringLiteral("Omega"));
    g.ds.edit();
    digitar(&g.grade, QStringLiteral("Zeta"));
    tecla(&g.grade, Qt::Key_Return);
    QCOMPARE(g.texto("empr_tx_nome"), QStringLiteral("Zeta"));
}

// Enter on a cell whose check waits on its own event loops, as a server call does: the cell is
// written once, the cursor moves one column, and the editor closed meanwhile is left alone.
void TstGrade::enterComValidacaoQueEspera()
{
    // The Qt warning about an editor not belonging to the view becomes a test failure, so a second
    // commit from a stale editor is caught.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
    Grade g;
    g.grade.setLayoutColunas(QStringLiteral(
        "empr_nr_codigo 5 ro; empr_tx_nome 20; empr_vl_preco 12; empr_dt_cadastro 10"));
    g.grade.enterProximaColuna = true;
    int validacoes = 0;
    // Each validation spins two nested event loops, letting queued events run while the first
    // write is still inside OnValidate; the counter shows that Enter's write ran only once.
    g.ds.fieldByName(QStringLiteral("empr_tx_nome"))->OnValidate = [&](data::Field &) {
        ++validacoes;
        for (int i = 0; i < 2; ++i) {
            QEventLoop espera;
            QTimer::singleShot(0, &espera, &QEventLoop::quit);
            espera.exec();
        }
    };
    QVERIFY(dadosteste::mostrar(g.grade));
    g.grade.setFocus();
    g.grade.setCurrentIndex(g.grade.model()->index(1, 1));
    digitar(&g.grade, QStringLiteral("Delta"));
    tecla(&g.grade, Qt::Key_Return);
    // Waits for the queued write and the cursor move to finish before checking.
    QTest::qWait(20);
    QCOMPARE(g.texto("empr_tx_nome"), QStringLiteral("Delta"));
    QCOMPARE(validacoes, 1);
    // With enterProximaColuna set, the cursor moves one column right, from price's neighbour name
    // to price, and the row stays in Edit.
    QCOMPARE(g.grade.currentIndex(), g.grade.model()->index(1, 2));
    QCOMPARE(g.ds.state(), DataSetState::Edit);
}

void TstGrade::enterVaiParaACelulaEditavel_data()
{
    QTest::addColumn<QPoint>("inicio"); // column, row
    QTest::addColumn<QString>("digitado"); // empty: Enter alone
    QTest::addColumn<bool>("gradeSomenteLeitura");
    QTest::addColumn<QPoint>("destino");

    // From the name column, Enter skips codigo (ro in the layout) and empr_in_tipo (read-only
    // field) and lands on price in column 3.
    QTest::newRow("a read-only column and a read-only field passed over")
        << QPoint(0, 0) << "Delta" << false << QPoint(3, 0);
    QTest::newRow("from the row's last typed cell to the next row's first")
        << QPoint(3, 0) << "12,5" << false << QPoint(0, 1);
    // There is no row after row 2, so the cursor stays on its last editable cell.
    QTest::newRow("the last row's last typed cell keeps the cursor")
        << QPoint(3, 2) << "7" << false << QPoint(3, 2);
    QTest::newRow("Enter alone on a typed cell moves on too")
        << QPoint(0, 1) << "" << false << QPoint(3, 1);
    // On a read-only grid no cell is typed in, so Enter moves to the very next column instead of
    // skipping.
    QTest::newRow("a read-only grid moves column by column")
        << QPoint(0, 0) << "" << true << QPoint(1, 0);
}

// Enter after a cell goes to the next cell the user may type in, never to a column the user
// can't type in (read-only in the layout, or a read-only field).
void TstGrade::enterVaiParaACelulaEditavel()
{
    QFETCH(QPoint, inicio);
    QFETCH(QString, digitado);
    QFETCH(bool, gradeSomenteLeitura);
    QFETCH(QPoint, destino);
    Grade g;
    // The field is made read-only before the layout is set and the grid is shown.
    g.ds.fieldByName(QStringLiteral("empr_in_tipo"))->readOnly = true;
    g.grade.setLayoutColunas(
        QStringLiteral("empr_tx_nome 20; empr_nr_codigo 5 ro; empr_in_tipo 3; empr_vl_preco 12"));
    g.grade.enterProximaColuna = true;
    g.grade.setSomenteLeitura(gradeSomenteLeitura);
    QVERIFY(dadosteste::mostrar(g.grade));
    g.grade.setFocus();
    g.grade.setCurrentIndex(g.grade.model()->index(inicio.y(), inicio.x()));
    digitar(&g.grade, digitado);
    tecla(&g.grade, Qt::Key_Return);
    // Processes pending events so the queued write and move have run.
    QTest::qWait(0);
    QCOMPARE(g.grade.currentIndex(), g.grade.model()->index(destino.y(), destino.x()));
    // On failure the collected messages are joined into the test's output.
    QVERIFY2(g.erros.isEmpty(), qPrintable(g.erros.join(" | ")));
}

// A lookup field's column is chosen in a list of its lookup dataset's rows: the row takes the
// chosen row's key; a read-only key field keeps the column read-only.
void TstGrade::lookupEscolhidoNaLista()
{
    ClientDataSet fontes;
    dadosteste::fontes(fontes);
    ClientDataSet ds;
    ds.addField(QStringLiteral("codigo"), packet::FieldType::Integer);
    ds.addField(QStringLiteral("font_sg_fonte"), packet::FieldType::String, 8);
    data::Field *fonte = ds.addField(
        QStringLiteral("Fonte"), packet::FieldType::String, 50, data::FieldKind::Lookup);
    fonte->lookupDataSet = &fontes;
    fonte->keyFields = QStringLiteral("font_sg_fonte");
    fonte->lookupKeyFields = QStringLiteral("font_sg_fonte");
    fonte->lookupResultField = QStringLiteral("font_tx_descricao");
    ds.createDataSet();
    ds.append();
    ds.fieldByName(QStringLiteral("codigo"))->setValue(qint64(1));
    ds.fieldByName(QStringLiteral("font_sg_fonte"))->setValue(QStringLiteral("VOSK"));
    ds.post();
    // The appended row is merged out of the change log, so the test starts from an unmodified
    // record.
    ds.mergeChangeLog();
    DataSource fonteDados(&ds);
    DBGrid grade(&fonteDados);
    grade.resize(600, 200);
    grade.setLayoutColunas(QStringLiteral("codigo 5; Fonte 20 \"Fonte\""));
    QVERIFY(dadosteste::mostrar(grade));
    QAbstractItemModel *m = grade.model();
    QCOMPARE(m->data(m->index(0, 1)).toString(), QStringLiteral("Fonte da agência"));
    grade.setFocus();
    grade.setCurrentIndex(m->index(0, 1));
    // F2 opens the cell's editor without typing, here a combo box holding the lookup rows' result
    // texts.
    tecla(&grade, Qt::Key_F2);
    auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
    QVERIFY(combo);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentText(), QStringLiteral("Fonte da agência"));
    // Picking an entry and pressing Enter writes that row's key field into font_sg_fonte, puts the
    // row in Edit, and the cell shows the new result text.
    combo->setCurrentIndex(0);
    tecla(&grade, Qt::Key_Return);
    QCOMPARE(ds.fieldByName(QStringLiteral("font_sg_fonte"))->asString(), QStringLiteral("DUVAK"));
    QCOMPARE(m->data(m->index(0, 1)).toString(), QStringLiteral("Fonte antiga"));
    QCOMPARE(ds.state(), DataSetState::Edit);
    ds.post();

    // A read-only key field makes the lookup column not editable, though the lookup field itself
    // is unchanged.
    ds.fieldByName(QStringLiteral("font_sg_fonte"))->readOnly = true;
    QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsEditable));
}

void TstGrade::escapeCancelaALinha()
{
    Grade g;
    g.grade.setLayoutColunas(QStringLiteral("empr_tx_nome 20; empr_in_tipo 3"));
    QVERIFY(dadosteste::mostrar(g.grade));
    g.grade.setFocus();
    g.grade.setCurrentIndex(g.grade.model()->index(0, 0));
    digitar(&g.grade, QStringLiteral("Novo"));
    tecla(&g.grade, Qt::Key_Tab);
    digitar(&g.grade, QStringLiteral("F"));
    // The first Escape drops the "F" still in the editor; the second cancels the whole row,
    // undoing the name already written by Tab, so nothing is in the change log.
    tecla(&g.grade, Qt::Key_Escape); // closes the editor
    tecla(&g.grade, Qt::Key_Escape); // cancels the row
    QCOMPARE(g.ds.state(), DataSetState::Browse);
    QCOMPARE(g.texto("empr_tx_nome"), QStringLiteral("Alfa"));
    QCOMPARE(g.ds.changeCount(), 0);
}

// A check column shows the field as a check state and Space toggles it; a list column shows the
// label for the stored value and writes the value of the label chosen.
void TstGrade::caixaEListaNaGrade()
{
    Grade g;
    g.grade.setLayoutColunas(
        QStringLiteral("empr_tx_nome 20; empr_in_ativo 3 \"*\" check; "
                       "empr_in_tipo 15 lista \"Pessoa Física\" F \"Pessoa Jurídica\" J"));
    QVERIFY(dadosteste::mostrar(g.grade));
    QAbstractItemModel *m = g.grade.model();
    // The check column has no marks of its own, so S is checked and anything else, here row 1's
    // value, shows unchecked.
    QCOMPARE(m->data(m->index(0, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(m->data(m->index(1, 1), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(m->data(m->index(0, 2)).toString(), QStringLiteral("Pessoa Jurídica"));
    g.grade.setFocus();
    g.grade.setCurrentIndex(m->index(0, 1));
    tecla(&g.grade, Qt::Key_Space);
    // Space writes the other mark, N, and puts the row in Edit.
    QCOMPARE(g.texto("empr_in_ativo"), QStringLiteral("N"));
    QCOMPARE(g.ds.state(), DataSetState::Edit);
    g.grade.setCurrentIndex(m->index(0, 2));
    tecla(&g.grade, Qt::Key_F2);
    auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QStringLiteral("Pessoa Jurídica"));
    // Entry 0 is "Pessoa Física", whose stored value is F.
    combo->setCurrentIndex(0);
    tecla(&g.grade, Qt::Key_Return);
    QCOMPARE(g.texto("empr_in_tipo"), QStringLiteral("F"));
    QCOMPARE(m->data(m->index(0, 2)).toString(), QStringLiteral("Pessoa Física"));
}

// A move refused by BeforeScroll through silentAbort leaves the grid on the dataset's row with no
// message; a failed post keeps the row open with its message.
void TstGrade::movimentoRecusado()
{
    Grade g;
    bool recusar = false;
    g.ds.BeforeScroll = [&](ClientDataSet &) {
        if (recusar)
            data::silentAbort();
    };
    g.grade.setLayoutColunas(QStringLiteral("empr_tx_nome 20"));
    QVERIFY(dadosteste::mostrar(g.grade));
    g.grade.setFocus();
    g.grade.setCurrentIndex(g.grade.model()->index(0, 0));
    recusar = true;
    // The Down key is refused, so record 1 and grid row 0 stay.
    tecla(&g.grade, Qt::Key_Down);
    QCOMPARE(g.ds.recNo(), 1);
    QCOMPARE(g.grade.currentIndex().row(), 0); // the grid stays where the dataset is
    QVERIFY(g.erros.isEmpty()); // silently
    recusar = false;

    // A post that fails (a required field emptied) keeps the row, with its message.
    digitar(&g.grade, QStringLiteral("X"));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // Emptying the editor and pressing Enter writes an empty name; the next Down must post first,
    // which fails on the required field.
    editor->clear();
    tecla(&g.grade, Qt::Key_Return);
    tecla(&g.grade, Qt::Key_Down);
    QCOMPARE(g.erros, QStringList {QStringLiteral("O campo 'Nome' deve ter um valor.")});
    QCOMPARE(g.ds.recNo(), 1);
    QCOMPARE(g.grade.currentIndex().row(), 0);
    QCOMPARE(g.ds.state(), DataSetState::Edit);
}

// Keys go straight to the grid since no editor opens; the grid's current row always stays at the
// dataset's record minus one.
void TstGrade::navegacaoPeloTeclado()
{
    ClientDataSet ds;
    dadosteste::muitasLinhas(ds, 500);
    DataSource fonte(&ds);
    DBGrid grade(&fonte);
    grade.resize(600, 300);
    QVERIFY(dadosteste::mostrar(grade));
    grade.setFocus();
    QCOMPARE(grade.currentIndex().row(), 0);
    QTest::keyClick(&grade, Qt::Key_Down);
    QTest::keyClick(&grade, Qt::Key_Down);
    QCOMPARE(ds.recNo(), 3);
    QTest::keyClick(&grade, Qt::Key_PageDown);
    // How far PageDown moves depends on the viewport's height, so only a move of more than a few
    // rows is checked.
    QVERIFY(ds.recNo() > 5);
    QCOMPARE(ds.recNo(), grade.currentIndex().row() + 1);
    QTest::keyClick(&grade, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(ds.recNo(), 500);
    QTest::keyClick(&grade, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(ds.recNo(), 1);
    // The dataset moved by the program takes the grid along.
    ds.setRecNo(321);
    QCOMPARE(grade.currentIndex().row(), 320);
    QVERIFY(grade.visualRect(grade.currentIndex()).intersects(grade.viewport()->rect()));
}

// Insert and Down on the last row add a row only when insercaoPorTecla is on, and Ctrl+Delete
// deletes only when exclusaoPorTecla is on; an untouched new row is dropped once left.
void TstGrade::insereEExcluiPorTecla()
{
    Grade g;
    g.grade.setLayoutColunas(QStringLiteral("empr_nr_codigo 5; empr_tx_nome 20"));
    QVERIFY(dadosteste::mostrar(g.grade));
    g.grade.setFocus();
    g.grade.setCurrentIndex(g.grade.model()->index(2, 0));
    tecla(&g.grade, Qt::Key_Insert); // off by default
    QCOMPARE(g.ds.recordCount(), 3);
    g.grade.insercaoPorTecla = true;
    g.grade.exclusaoPorTecla = true;
    tecla(&g.grade, Qt::Key_Down); // on the last row: a new one
    QCOMPARE(g.ds.state(), DataSetState::Insert);
    QCOMPARE(g.ds.recordCount(), 4);
    QCOMPARE(g.grade.currentIndex().row(), 3);
    tecla(&g.grade, Qt::Key_Down); // an untouched new row is not followed by another
    QCOMPARE(g.ds.recordCount(), 4);
    tecla(&g.grade, Qt::Key_Up); // and is dropped when left
    QCOMPARE(g.ds.recordCount(), 3);
    // A new row above the one clicked: dropped, and the click lands on the row chosen.
    g.grade.setCurrentIndex(g.grade.model()->index(0, 0));
    // Insert adds the new row above the current one, so it becomes record 1 and the old rows move
    // down.
    tecla(&g.grade, Qt::Key_Insert);
    QCOMPARE(g.ds.recordCount(), 4);
    QCOMPARE(g.ds.recNo(), 1);
    // Row 2 is Beta while the new row is there; leaving drops the new row, Beta moves to row 1,
    // and the grid follows it.
    g.grade.setCurrentIndex(g.grade.model()->index(2, 1)); // Beta, below the new row
    QCOMPARE(g.ds.recordCount(), 3);
    QCOMPARE(g.texto("empr_tx_nome"), QStringLiteral("Beta"));
    QCOMPARE(g.grade.currentIndex().row(), g.ds.recNo() - 1);
    // Deletes the current row from the dataset and from the model.
    tecla(&g.grade, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(g.ds.recordCount(), 2);
    QCOMPARE(g.grade.model()->rowCount(), 2);
    // OnKeyDown returning true takes the key, so the grid doesn't insert.
    g.grade.OnKeyDown = [](QKeyEvent *e) { return e->key() == Qt::Key_Insert; };
    tecla(&g.grade, Qt::Key_Insert); // the window took it
    QCOMPARE(g.ds.state(), DataSetState::Browse);
}

// Cell colours come from an alternating background for odd rows and the OnCalcCellColors hook,
// which runs with the dataset on the row being styled and may set text colour, background and
// bold.
void TstGrade::coresDasLinhas()
{
    Grade g;
    g.grade.setLayoutColunas(QStringLiteral("empr_tx_nome 20; empr_vl_preco 12"));
    g.grade.setCorAlternada(corBGR(15725294));
    // Pins corBGR's conversion of this integer against the plain RGB colour.
    QCOMPARE(corBGR(15725294), QColor(0xEE, 0xF2, 0xEF));
    QStringList lidos;
    // Records the name of the row the dataset is on at each call; for selected cells the hook
    // returns before setting anything.
    g.grade.OnCalcCellColors = [&](data::Field *campo, bool selecionada, EstiloCelula &e) {
        // The fields read the painted row, whichever is current.
        const QString nome = g.ds.fieldByName(QStringLiteral("empr_tx_nome"))->asString();
        lidos << nome;
        if (selecionada)
            return;
        if (g.ds.fieldByName(QStringLiteral("empr_vl_preco"))->isNull()) {
            e.texto = Qt::blue;
        } else if (campo->fieldName() == QLatin1String("empr_vl_preco")
            && g.ds.fieldByName(QStringLiteral("empr_vl_preco"))->asFloat() > 100) {
            e.fundo = Qt::red;
            e.negrito = true;
        }
    };
    QAbstractItemModel *m = g.grade.model();
    const EstiloCelula alfaPreco = g.grade.estiloDaCelula(m->index(0, 1), false);
    QCOMPARE(alfaPreco.fundo, QColor(Qt::red));
    QVERIFY(alfaPreco.negrito);
    const EstiloCelula alfaNome = g.grade.estiloDaCelula(m->index(0, 0), false);
    QVERIFY(!alfaNome.fundo.isValid());
    QVERIFY(!alfaNome.negrito);
    // Beta's price is null, so its text goes blue, and row 1 also gets the alternating background.
    const EstiloCelula beta = g.grade.estiloDaCelula(m->index(1, 0), false);
    QCOMPARE(beta.texto, QColor(Qt::blue));
    QCOMPARE(beta.fundo, corBGR(15725294)); // the alternating colour of odd rows
    QVERIFY(!g.grade.estiloDaCelula(m->index(0, 1), true).fundo.isValid());
    // A selected cell gets no alternating background either.
    QVERIFY(!g.grade.estiloDaCelula(m->index(1, 0), true).fundo.isValid()); // shown chosen
    // Five calls for the five styled cells, each reading the row it styled; afterwards the dataset
    // is back on record 1.
    QCOMPARE(lidos, (QStringList {"Alfa", "Alfa", "Beta", "Alfa", "Beta"}));
    QCOMPARE(g.ds.recNo(), 1);
    // Painting goes through the same hook.
    lidos.clear();
    QVERIFY(dadosteste::mostrar(g.grade));
    // grab() paints the widget, which calls the same hook for every visible row, including Gama.
    g.grade.grab();
    QVERIFY(lidos.contains(QStringLiteral("Gama")));
}

// A botao column gives its line editor an action; triggering it emits botaoClicado with the field
// name. ajustarColunaMaisLarga widens a column so the columns fill the grid exactly.
void TstGrade::botaoDoEditorEAjusteDaLargura()
{
    Grade g;
    g.grade.setLayoutColunas(
        QStringLiteral("empr_nr_codigo 5 \"Código\" botao; empr_tx_nome 20; empr_in_tipo 3"));
    QVERIFY(dadosteste::mostrar(g.grade));
    // The window's picker sets the field; what was typed in the cell is dropped.
    g.grade.connect(&g.grade, &DBGrid::botaoClicado, &g.grade, [&](const QString &campo) {
        QCOMPARE(campo, QStringLiteral("empr_nr_codigo"));
        g.ds.fieldByName(campo)->setAsInteger(42);
    });
    g.grade.setFocus();
    g.grade.setCurrentIndex(g.grade.model()->index(0, 0));
    // The first key opens the editor; "7" is dropped, as the handler's 42 wins and survives the
    // post.
    digitar(&g.grade, QStringLiteral("7"));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor && !editor->actions().isEmpty());
    editor->actions().first()->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(g.ds.fieldByName(QStringLiteral("empr_nr_codigo"))->asInteger(), 42);
    QCOMPARE(g.grade.model()->data(g.grade.model()->index(0, 0)).toString(), QStringLiteral("42"));
    g.ds.post();
    QCOMPARE(g.ds.fieldByName(QStringLiteral("empr_nr_codigo"))->asInteger(), 42);

    g.grade.ajustarColunaMaisLarga();
    int total = 0;
    // Each column is counted with one extra pixel for its grid line, and the vertical scroll bar's
    // width plus one more, and the sum must equal the width inside the frame.
    for (int i = 0; i < g.grade.model()->columnCount(); ++i)
        total += g.grade.columnWidth(i) + 1;
    total += g.grade.verticalScrollBar()->sizeHint().width() + 1;
    QCOMPARE(total, g.grade.width() - 2 * g.grade.frameWidth());
}

QTEST_MAIN(TstGrade)
#include "tst_grade.moc"
