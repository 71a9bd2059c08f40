// The search dialog against the real server: criteria typed as a user does, the rows the
// server returns, the base dataset reopened on the chosen row.

#include "client/data/ClientDataSet.h"
#include "client/reports/engine/Devices.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/FindInsumoFrm.h"
#include "client/widgets/DBGrid.h"
#include "tests/reports/Referencias.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/DialogoPesquisa.h"
#include "tests/shell/RegistroMensagens.h"
#include "tests/shell/Verificar.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vosk;
using namespace vosk::shell;

namespace {

const QStringList SqlInsumos = {
    "SELECT insu_nr_codigo, insu_tx_descricao, insu_sg_unidade, insu_dt_cadastro, font_sg_fonte ",
    "  FROM tb_insumo "};

// An item of a combo, chosen as the user chooses it.
bool escolher(QComboBox *combo, const QString &texto)
{
    const int i = combo->findText(texto);
    VERIFICAR2(i >= 0, qPrintable(texto));
    combo->setCurrentIndex(i);
    // Setting the index alone emits currentIndexChanged but not activated, which Qt emits only for
    // a user's choice, so emitting it by hand reaches the handlers that react to the user.
    emit combo->activated(i);
    // Returning true lets callers wrap the call in QVERIFY.
    return true;
}

// Collects insu_nr_codigo from every record of the dataset, reading each row by index through
// valueAt, and returns the codes sorted so that comparisons ignore the order the server sent; rows
// 4, 1, 2 give {1, 2, 4}.
QList<qint64> codigos(data::ClientDataSet &ds)
{
    QList<qint64> r;
    const data::Field *codigo = ds.fieldByName("insu_nr_codigo");
    for (int i = 0; i < ds.recordCount(); ++i)
        r << packet::toText(ds.valueAt(i, codigo)).toLongLong();
    std::sort(r.begin(), r.end());
    return r;
}

// The report's file dialog answered with a file of the test's own.
class ArquivoDoRelatorio : public reports::ReportDialogs
{
public:
    // Registers itself as the reports' dialogs on construction and passes nullptr on destruction,
    // so the reports module keeps no pointer to it after the test's scope ends.
    explicit ArquivoDoRelatorio(QString arquivo)
        : m_arquivo(std::move(arquivo))
    {
        reports::setReportDialogs(this);
    }
    ~ArquivoDoRelatorio() override { reports::setReportDialogs(nullptr); }
    // Both arguments are ignored: every file request gets the same path, the one the test later
    // checks.
    QString fileName(const QString &, const QString &) override { return m_arquivo; }

private:
    QString m_arquivo;
};

} // namespace

// QtTest runs initTestCase once, then init and cleanup around each test slot; a slot ending in
// _data supplies the rows of the slot with the same base name.
class TstPesquisa : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void criterio_data();
    void criterio();
    void criteriosEmpilhados();
    void instrucaoComWhereNaLinhaDoFrom();
    void argumentoInvalido();
    void enterConfirmaEReabreBase();
    void figurasInteirasNasColunas();
    void insumoPeloGrupo();
    void imprimeResultado();
    void linhasComposicoes_data();
    void linhasComposicoes();

private:
    // Lives for the whole run, while the base dataset and the dialog are rebuilt for each test.
    std::unique_ptr<ClienteDeTeste> m_cliente;
    std::unique_ptr<data::ClientDataSet> m_base;
    // The dialog is given a raw pointer to m_base in init, so cleanup resets it before the base.
    std::unique_ptr<TDBFindForm> m_dialogo;
};

// Connects once and seeds the server with two groups and nine inputs; the expected code lists in
// every test rest on exactly these rows and their dates.
void TstPesquisa::initTestCase()
{
    m_cliente = std::make_unique<ClienteDeTeste>();
    // A failure in initTestCase stops the whole run, and the client's error is shown instead of
    // nine unrelated failures.
    QVERIFY2(m_cliente->pronto(), qPrintable(m_cliente->erro()));
    // Each entry fills code, description and registration date: accents and case vary (1, 2, 4),
    // the doubled quote is SQL's escaped apostrophe, 5 holds a literal percent sign, 6 starts like
    // 5, and 4 has no date.
    const char *const linhas[] = {
        "1, 'Caixa d''água 500 L', '2024-02-03'",
        "2, 'caixa d''água 1000 L', '2024-03-02'",
        "3, 'Cimento Portland', '2024-02-03'",
        "4, 'Água sanitária', NULL",
        "5, 'Tijolo 50%', '2024-03-02'",
        "6, 'Tijolo 500', '2024-02-03'",
    };
    ServidorDeTeste &srv = m_cliente->servidor();
    // Group 2 has group 1 as its parent, which gives the tree in insumoPeloGrupo two levels.
    srv.executar("INSERT INTO tb_grupo_insumo (gpin_nr_codigo, gpin_nr_codigo_pai, "
                 "gpin_tx_descricao) VALUES (1, 0, 'Materiais')");
    srv.executar("INSERT INTO tb_grupo_insumo (gpin_nr_codigo, gpin_nr_codigo_pai, "
                 "gpin_tx_descricao) VALUES (2, 1, 'Cerâmicos')");
    // Inputs 21 to 23 go to group 2 with date 2024-01-01, and 23 is marked disabled with 'S'; the
    // three texts fill code, description and flag through %1, and rdb$database is Firebird's
    // one-row table, so each SELECT inserts one row.
    for (const char *l : {"21, 'Telha colonial', 'N'", "22, 'Lajota', 'N'", "23, 'Tijoleira', 'S'"})
        srv.executar(QStringLiteral("INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, "
                                    "insu_tx_descricao, insu_in_desativado, "
                                    "insu_tx_descricao_coleta, insu_sg_unidade, "
                                    "insu_sg_unidade_coleta, gpin_nr_codigo, insu_dt_cadastro) "
                                    "SELECT 'VOSK', %1, 'x', 'un', 'un', 2, '2024-01-01' FROM "
                                    "rdb$database")
                         .arg(QString::fromUtf8(l)));
    // These six go to group 1, with %1 expanding into code, description and date in the column
    // order listed.
    for (const char *l : linhas) {
        m_cliente->servidor().executar(
            QStringLiteral("INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, "
                           "insu_tx_descricao, insu_dt_cadastro, insu_tx_descricao_coleta, "
                           "insu_sg_unidade, insu_sg_unidade_coleta, gpin_nr_codigo) "
                           "SELECT 'VOSK', %1, 'x', 'un', 'un', 1 FROM rdb$database")
                .arg(QString::fromUtf8(l)));
    }
}

// A new dataset and dialog for every test keep criteria and results from leaking between tests;
// the base reaches the server through the broker's dspInsumo provider.
void TstPesquisa::init()
{
    m_base = std::make_unique<data::ClientDataSet>();
    m_base->setRemoteServer(&m_cliente->broker());
    m_base->setProviderName("dspInsumo");
    m_base->fetchParams();
    m_dialogo = std::make_unique<TDBFindForm>(m_cliente->broker());
    m_dialogo->definirBase(m_base.get());
    // With campoInicial set to the description, tests that never pick a field search
    // insu_tx_descricao.
    ConfiguracaoPesquisa config;
    config.sql = SqlInsumos;
    config.campoInicial = "insu_tx_descricao";
    m_dialogo->configurar(config);
    m_dialogo->definirTitulo("Localização de Insumo");
}

void TstPesquisa::cleanup()
{
    m_dialogo.reset();
    m_base.reset();
}

// Columns: field name, operator text as shown in the combo, typed argument, and the sorted codes
// expected.
void TstPesquisa::criterio_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("argumento");
    QTest::addColumn<QList<qint64>>("esperados");
    QTest::newRow("begins: accents and case ignored") << "insu_tx_descricao"
                                                      << "Começando com"
                                                      << "CAIXA D'AGUA" << QList<qint64> {1, 2};
    QTest::newRow("anywhere: agua finds Água") << "insu_tx_descricao"
                                               << "Em qualquer parte"
                                               << "agua" << QList<qint64> {1, 2, 4};
    QTest::newRow("anywhere, an apostrophe in the text") << "insu_tx_descricao"
                                                         << "Em qualquer parte"
                                                         << "d'água" << QList<qint64> {1, 2};
    // Only 5 ends with "50%"; were % a wildcard, the match would become "contains 50" and also
    // take 1 and 6.
    QTest::newRow("ends: the typed % is a percent sign") << "insu_tx_descricao"
                                                         << "Terminando com"
                                                         << "50%" << QList<qint64> {5};
    // The double space must not make an empty word; both "caixa" and "1000" appear only in 2.
    QTest::newRow("all words") << "insu_tx_descricao"
                               << "Todas as palavras"
                               << "caixa  1000" << QList<qint64> {2};
    QTest::newRow("any word") << "insu_tx_descricao"
                              << "Qualquer palavra"
                              << "cimento sanitária" << QList<qint64> {3, 4};
    QTest::newRow("equal, case ignored") << "insu_tx_descricao"
                                         << "Igual a"
                                         << "cimento portland" << QList<qint64> {3};
    // Read day first, 10/02/2024 is 10 February, so only 2 and 5, dated 2 March, are later; read
    // month first (2 October), nothing would match.
    QTest::newRow("date: day before month") << "insu_dt_cadastro"
                                            << "Maior que"
                                            << "10/02/2024" << QList<qint64> {2, 5};
    // "4,0" uses the comma as decimal separator; codes 4 to 6 and 21 to 23 are at least 4.
    QTest::newRow("number in the Brazilian form") << "insu_nr_codigo"
                                                  << "Maior ou igual a"
                                                  << "4,0" << QList<qint64> {4, 5, 6, 21, 22, 23};
    // The argument is empty; only 4 was inserted with a NULL date.
    QTest::newRow("blank date") << "insu_dt_cadastro"
                                << "Em branco"
                                << "" << QList<qint64> {4};
}

// Executar blocks in the dialog's own loop, so the user's steps are queued with a zero timer to
// run inside it; QVERIFY in the lambda returns from the lambda only, and the scope guard then
// cancels the dialog so Executar cannot hang.
void TstPesquisa::criterio()
{
    QFETCH(QString, campo);
    QFETCH(QString, operador);
    QFETCH(QString, argumento);
    QFETCH(QList<qint64>, esperados);
    RegistroMensagens mensagens;
    TDBFindForm *d = m_dialogo.get();
    bool executou = false;
    QTimer::singleShot(0, d, [&] {
        const auto fechar = qScopeGuard([&] {
            if (d->isVisible())
                d->BtnCancelaClick();
        });
        pesquisa::escolherCampo(d, campo);
        QVERIFY(escolher(pesquisa::operadores(d), operador));
        digitar(pesquisa::argumento(d), argumento);
        QTest::mouseClick(pesquisa::botao(d, "btnLocalizar"), Qt::LeftButton);
        executou = true;
        QTest::mouseClick(pesquisa::botao(d, "btnCancela"), Qt::LeftButton);
    });
    // Leaving through Cancel makes Executar return false.
    QVERIFY(!d->Executar());
    // A check that fails inside the lambda returns before this flag is set, so the run is known to
    // have reached the end.
    QVERIFY(executou);
    // Any message recorded during the search fails the test, with all their texts joined into the
    // failure.
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(codigos(*pesquisa::achados(d)), esperados);
    // The total label ends with the number of rows, e.g. "2" for the first row of data.
    QVERIFY(pesquisa::total(d)->text().endsWith(QString::number(esperados.size())));
    // the typed criterion served this search only
    QCOMPARE(pesquisa::criterios(d)->recordCount(), 3);
    QCOMPARE(pesquisa::criterios(d)->fieldByName("Campo")->asString(), QString());
}

// The first criterion is added to the stack and the argument cleared; the search then ANDs it with
// the date: "tijolo" gives 5 and 6, and only 6 (3 February) is before 1 March, since 5 is dated 2
// March.
void TstPesquisa::criteriosEmpilhados()
{
    TDBFindForm *d = m_dialogo.get();
    QTimer::singleShot(0, d, [&] {
        const auto fechar = qScopeGuard([&] {
            if (d->isVisible())
                d->BtnCancelaClick();
        });
        digitar(pesquisa::argumento(d), "tijolo");
        QTest::mouseClick(pesquisa::botao(d, "btnAdicionar"), Qt::LeftButton);
        QCOMPARE(pesquisa::argumento(d)->text(), QString());
        pesquisa::escolherCampo(d, "insu_dt_cadastro");
        // For the date field the operator comes from cboOperNumerico, not the combo that
        // pesquisa::operadores returns.
        QVERIFY(escolher(parte<QComboBox>(d, "cboOperNumerico"), "Menor que"));
        digitar(pesquisa::argumento(d), "01/03/2024");
        QTest::mouseClick(pesquisa::botao(d, "btnLocalizar"), Qt::LeftButton);
        QTest::mouseClick(pesquisa::botao(d, "btnCancela"), Qt::LeftButton);
    });
    // The return value is not checked; only the result and the filter's description are.
    d->Executar();
    QCOMPARE(codigos(*pesquisa::achados(d)), (QList<qint64> {6}));
    QCOMPARE(d->descricaoFiltro(),
        QStringLiteral("([Descrição] Contém 'tijolo') e ([Cadastro] < '01/03/2024')"));
    QCOMPARE(pesquisa::criterios(d)->recordCount(), 3);
}

// A statement whose WHERE sits on the line of its FROM: the dialog prepares and searches
// with AND, never a second WHERE, and the statement's own condition holds.
void TstPesquisa::instrucaoComWhereNaLinhaDoFrom()
{
    RegistroMensagens mensagens;
    TDBFindForm *d = m_dialogo.get();
    ConfiguracaoPesquisa config = d->configuracao();
    config.sql = {"SELECT insu_nr_codigo, insu_tx_descricao, insu_sg_unidade, insu_dt_cadastro, "
                  "font_sg_fonte FROM tb_insumo WHERE insu_in_desativado IS DISTINCT FROM 'S'"};
    // Only the statement changes; the rest of the configuration set in init is kept.
    d->configurar(config);
    QTimer::singleShot(0, d, [&] {
        const auto fechar = qScopeGuard([&] {
            if (d->isVisible())
                d->BtnCancelaClick();
        });
        // "tijol" also matches "Tijoleira" (23), so its absence shows that the statement's
        // condition survived.
        digitar(pesquisa::argumento(d), "tijol");
        QTest::mouseClick(pesquisa::botao(d, "btnLocalizar"), Qt::LeftButton);
        QTest::mouseClick(pesquisa::botao(d, "btnCancela"), Qt::LeftButton);
    });
    d->Executar();
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(codigos(*pesquisa::achados(d)), (QList<qint64> {5, 6})); // 23 is disabled
}

// 31 February does not exist: exactly one message must name the invalid date, and the current
// criterion row must be left with no field.
void TstPesquisa::argumentoInvalido()
{
    RegistroMensagens mensagens;
    TDBFindForm *d = m_dialogo.get();
    QTimer::singleShot(0, d, [&] {
        const auto fechar = qScopeGuard([&] {
            if (d->isVisible())
                d->BtnCancelaClick();
        });
        pesquisa::escolherCampo(d, "insu_dt_cadastro");
        digitar(pesquisa::argumento(d), "31/02/2024");
        QTest::mouseClick(pesquisa::botao(d, "btnLocalizar"), Qt::LeftButton);
        QTest::mouseClick(pesquisa::botao(d, "btnCancela"), Qt::LeftButton);
    });
    d->Executar();
    QCOMPARE(mensagens.itens.size(), 1);
    QVERIFY(mensagens.contem("não é uma data válida"));
    QCOMPARE(pesquisa::criterios(d)->fieldByName("Campo")->asString(), QString());
}

// The first Return searches ("cimento" finds only 3); the second, with rows present, confirms, so
// Executar returns true and the base holds the chosen record.
void TstPesquisa::enterConfirmaEReabreBase()
{
    TDBFindForm *d = m_dialogo.get();
    QTimer::singleShot(0, d, [&] {
        const auto fechar = qScopeGuard([&] {
            if (d->isVisible())
                d->BtnCancelaClick();
        });
        digitar(pesquisa::argumento(d), "cimento");
        QTest::keyClick(pesquisa::argumento(d), Qt::Key_Return); // searches
        // Checked inside the lambda, while the dialog is still open.
        QCOMPARE(d->resultado().recordCount(), 1);
        QTest::keyClick(pesquisa::argumento(d), Qt::Key_Return); // a search found rows: confirms
    });
    QVERIFY(d->Executar());
    // The base must be open with only the chosen record, code 3.
    QVERIFY(m_base->active());
    QCOMPARE(m_base->recordCount(), 1);
    QCOMPARE(m_base->fieldByName("insu_nr_codigo")->asInteger(), qint64(3));
    QVERIFY(!d->isVisible());
}

// The result's widths in pixels were given for another font: a column of figures widens to its
// widest figure (a price of nine digits is never cut), and the description takes what is left.
void TstPesquisa::figurasInteirasNasColunas()
{
    ConfiguracaoPesquisa config;
    // The price is the code times 33146420.42 with two decimals; for 6 that is 198878522.52, shown
    // in the Brazilian form as "198.878.522,52".
    config.sql = {"SELECT insu_nr_codigo, insu_tx_descricao, "
                  "CAST(insu_nr_codigo * 33146420.42 AS NUMERIC(18,2)) AS preco ",
        "  FROM tb_insumo "};
    config.campoInicial = "insu_tx_descricao";
    // Widths for code, description and price, in that order.
    config.largurasColunas = {"30", "380", "40"};
    m_dialogo->configurar(config);
    RegistroMensagens mensagens;
    TDBFindForm *d = m_dialogo.get();
    QTimer::singleShot(0, d, [&] {
        const auto fechar = qScopeGuard([&] {
            if (d->isVisible())
                d->BtnCancelaClick();
        });
        digitar(pesquisa::argumento(d), "tijolo");
        QTest::mouseClick(pesquisa::botao(d, "btnLocalizar"), Qt::LeftButton);
        auto *grade = parte<widgets::DBGrid>(d, "GridFind");
        const QAbstractItemModel *m = grade->model();
        // "tijolo" matches 5 and 6; "Tijoleira" does not contain it.
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->data(m->index(1, 2)).toString(), QStringLiteral("198.878.522,52"));
        for (int linha = 0; linha < m->rowCount(); ++linha) {
            for (int coluna : {0, 2}) {
                const QString texto = m->data(m->index(linha, coluna)).toString();
                // Strictly less: each code and price, measured in the grid's font, must fit inside
                // its column.
                QVERIFY2(grade->fontMetrics().horizontalAdvance(texto) < grade->columnWidth(coluna),
                    qPrintable(texto));
            }
        }
        // The widths plus one pixel per column and one beside the scroll bar must fill the grid
        // inside its frame, proving the description absorbed the remaining space.
        int total = grade->verticalScrollBar()->sizeHint().width() + 1;
        for (int coluna = 0; coluna < m->columnCount(); ++coluna)
            total += grade->columnWidth(coluna) + 1;
        QCOMPARE(total, grade->width() - 2 * grade->frameWidth());
        QTest::mouseClick(pesquisa::botao(d, "btnCancela"), Qt::LeftButton);
    });
    d->Executar();
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// The group page: the tree of groups, the enabled inputs of the group chosen, and the base
// reopened on the input chosen there.
void TstPesquisa::insumoPeloGrupo()
{
    RegistroMensagens mensagens;
    // Built on the stack, so the form is destroyed when the test returns.
    TFindInsumoForm d(m_cliente->broker());
    // Starts from the form's own configuration and replaces only the statement.
    ConfiguracaoPesquisa config = d.configuracao();
    config.sql = SqlInsumos;
    d.configurar(config);
    d.definirBase(m_base.get());
    QTimer::singleShot(0, &d, [&] {
        const auto fechar = qScopeGuard([&] {
            if (d.isVisible())
                d.BtnCancelaClick();
        });
        // Opening the group page is expected to have activated the groups dataset.
        parte<QTabWidget>(&d, "pgcFindInsumo")->setCurrentWidget(parte<QWidget>(&d, "tabGrupo"));
        QVERIFY(parte<data::ClientDataSet>(&d, "cdsGrupoInsumo")->active());
        auto *arvore = parte<TDBTreeView>(&d, "treeGrupoInsumo");
        // Id 2 is the node of "Cerâmicos", the child group seeded in initTestCase.
        QTreeWidgetItem *ceramicos = arvore->noDoId(2);
        QVERIFY(ceramicos);
        arvore->setCurrentItem(ceramicos);
        data::ClientDataSet *achados = parte<data::ClientDataSet>(&d, "cdsFindInsumoGrupo");
        // 23 is disabled, so only 21 and 22 are listed.
        QCOMPARE(codigos(*achados), (QList<qint64> {21, 22}));
        // Lajota (22) comes before Telha colonial (21), so the order follows the text, not the
        // code.
        QCOMPARE(packet::toText(achados->valueAt(0, achados->fieldByName("insu_tx_descricao"))),
            QStringLiteral("Lajota")); // by description
        auto *grade = parte<widgets::DBGrid>(&d, "gridInsumos");
        const QRect primeira = grade->visualRect(grade->model()->index(0, 0));
        // A click on the centre of the first cell selects Lajota before OK, so the base is
        // expected to end on 22.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, primeira.center());
        QTest::mouseClick(pesquisa::botao(&d, "btnOK"), Qt::LeftButton);
    });
    QVERIFY(d.Executar());
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(m_base->fieldByName("insu_nr_codigo")->asInteger(), qint64(22));
}

// "Salvar" writes the result list as a PDF: the subject from the title band, the rows found.
void TstPesquisa::imprimeResultado()
{
    // The folder is deleted when it leaves scope; the dialogs object, declared later, is destroyed
    // first.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("resultado.pdf"));
    ArquivoDoRelatorio dialogos(arquivo);
    RegistroMensagens mensagens;
    TDBFindForm *d = m_dialogo.get();
    QTimer::singleShot(0, d, [&] {
        const auto fechar = qScopeGuard([&] {
            if (d->isVisible())
                d->BtnCancelaClick();
        });
        digitar(pesquisa::argumento(d), "tijolo");
        QTest::keyClick(pesquisa::argumento(d), Qt::Key_Return); // searches
        // "tijolo" finds 5 and 6.
        QCOMPARE(d->resultado().recordCount(), 2);
        QVERIFY(pesquisa::botao(d, "btnSalvar")->isVisible());
        // No cancel click follows; if the dialog is still visible, the guard cancels it, and
        // Executar must return false.
        QTest::mouseClick(pesquisa::botao(d, "btnSalvar"), Qt::LeftButton);
    });
    QVERIFY(!d->Executar());
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    VERIFICAR_REFERENCIA(arquivo, QStringLiteral("resultado-pesquisa-insumos"));
}

void TstPesquisa::linhasComposicoes_data()
{
    // Each row gives the two services' sources and the source expected back: the shared one, or
    // empty when they differ.
    QTest::addColumn<QStringList>("fontes");
    QTest::addColumn<QString>("fonte");
    QTest::newRow("one source") << QStringList {"VOSK", "VOSK"} << "VOSK";
    QTest::newRow("two sources") << QStringList {"VOSK", "SUL"} << "";
}

// The lines the services' composition report is opened with, and the source it is set to.
void TstPesquisa::linhasComposicoes()
{
    QFETCH(QStringList, fontes);
    QFETCH(QString, fonte);
    data::ClientDataSet servicos;
    servicos.addField("serv_nr_codigo", packet::FieldType::Integer);
    servicos.addField("serv_tx_descricao", packet::FieldType::String, 100);
    servicos.addField("font_sg_fonte", packet::FieldType::String, 10);
    servicos.createDataSet();
    const QList<std::pair<qint64, QString>> linhas {{12, "Alvenaria de tijolo"}, {7, "Reboco"}};
    for (int i = 0; i < linhas.size(); ++i) {
        servicos.append();
        servicos.fieldByName("serv_nr_codigo")->setAsInteger(linhas[i].first);
        servicos.fieldByName("serv_tx_descricao")->setAsString(linhas[i].second);
        servicos.fieldByName("font_sg_fonte")->setAsString(fontes[i]);
        servicos.post();
    }
    // Starting from "x" shows that the call overwrites the output even when the expected result is
    // empty.
    QString escolhida = "x";
    QCOMPARE(LinhasComposicoes(servicos, escolhida),
        (QStringList {"00012 - Alvenaria de tijolo", "00007 - Reboco"}));
    QCOMPARE(escolhida, fonte);
}

// With QApplication included, QTEST_MAIN creates a QApplication, so the dialogs and widgets can be
// built and shown.
QTEST_MAIN(TstPesquisa)
#include "tst_pesquisa.moc"
