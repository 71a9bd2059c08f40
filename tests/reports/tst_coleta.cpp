// The four collection reports against a real server on the small price base and its
// collection of March 2024 (tests/fixtures/ColetaPequena.h), calculated: each printed to PDF
// and read back, the analysis with its quotes and colours, the leaflet's runs, and the main
// menu's entries.

#include "client/data/ConnectionBroker.h"
#include "client/pricebase/calc/FiltroFechamento.h"
#include "client/reports/Registro.h"
#include "client/reports/RelatorioColeta.h"
#include "client/reports/RptAnaliseColetaFrm.h"
#include "client/reports/RptFolhetoColetaFrm.h"
#include "client/reports/RptInsumosNaoColetadosEletronicamenteFrm.h"
#include "client/reports/RptInsumosNaoColetadosFrm.h"
#include "client/shell/Direitos.h"
#include "client/shell/MainFrm.h"
#include "client/shell/Rotinas.h"
#include "client/shell/Sessao.h"
#include "tests/fixtures/ColetaPequena.h"
#include "tests/reports/ApoioRelatorios.h"
#include "tests/reports/Referencias.h"
#include "tests/server/BrokerDeTeste.h"
#include "tests/shell/Partes.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vosk;
using namespace vosk::reports;

// Qt Test runs these private slots one after another in the order they are declared. initTestCase
// runs once before all of them, init runs before each one, and cleanupTestCase runs at the end. A
// slot ending in _data supplies the rows for the slot of the same name without it. All tests share
// one server, one logged-in broker and one set of report dialogs, so each test reads the
// collection as initTestCase left it.
class TstColeta : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void chamadasDosProcedimentos_data();
    void chamadasDosProcedimentos();
    void analiseEmPdf();
    void analiseCoresDasCotacoes();
    void analiseSeisCotacoes();
    void analiseFiltrada();
    void folhetoEmPdf();
    void folhetoImprimeCadaFornecedor();
    void folhetoSemFornecedorNaoImprime();
    void naoAlocadosEletronicamente();
    void naoColetadosSql();
    void naoColetadosEmPdf();
    void entradasDoMenu();

private:
    // Sets the check state of every row in the supplier list: the rows given are ticked and all
    // others are cleared, so ticks left by an earlier call do not carry over. Indices beyond the
    // list's count are ignored.
    void marcar(TRptFolhetoColetaForm &janela, const QList<int> &linhas);

    // Created in initTestCase rather than in the constructor, so its readiness can be checked
    // there with QVERIFY2 and its error text printed.
    std::unique_ptr<ServidorDeTeste> m_srv;
    // Logged in once in initTestCase and passed to every report window the tests construct.
    data::ConnectionBroker m_broker;
    // Becomes the program folder and holds every PDF the reports write. QTemporaryDir deletes it
    // when the test object is destroyed.
    QTemporaryDir m_pasta;
    // Registered as the report dialogs for the whole run. Its two paths are where saved and
    // printed PDFs land, and its counters record printer questions and previews. init resets all
    // of them.
    Dialogos m_dialogos;
};

void TstColeta::initTestCase()
{
    // The fixture builds the database. Everything after this line adds to it or calculates on it.
    m_srv = std::make_unique<ServidorDeTeste>(fixtures::BancoModeloColetaPequena());
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    // Points the default company at code 1; the row for code 1 is inserted by the next statement,
    // with the logo bound by name to :logo.
    m_srv->executar(QStringLiteral("UPDATE tb_config SET conf_nr_empresa_padrao = 1"));
    m_srv->executar(
        QStringLiteral("INSERT INTO tb_empresa VALUES (1, 'Secretaria de Obras', 'Rua A, 10', "
                       "NULL, 'Centro', 'Cidade', 'SP', '12345678000195', '123.456', 'J', :logo, "
                       "'S')"),
        {{QStringLiteral("logo"), logotipo()}});
    // Diesel gets five more quotes: six in all, 5.00 to 5.50.
    m_srv->executar(QStringLiteral(
        "INSERT INTO tb_fornecedor (forn_nr_codigo, forn_tx_fantasia, forn_in_coleta) "
        "VALUES (5, 'Quinto Posto', 'M')"));
    m_srv->executar(QStringLiteral(
        "INSERT INTO tb_fornecedor (forn_nr_codigo, forn_tx_fantasia, forn_in_coleta) "
        "VALUES (6, 'Sexto Posto', 'M')"));
    // Each pair gives a supplier code for %1 and a price for %2, filled in that order. The price
    // goes in through QLatin1String unquoted, so it reaches SQL as a numeric literal. Suppliers 5
    // and 6 must already exist, which is why their inserts come first.
    for (const auto &[fornecedor, preco] :
        {std::pair {1, "5.10"}, {3, "5.30"}, {4, "5.40"}, {5, "5.50"}, {6, "5.00"}})
        m_srv->executar(QStringLiteral("INSERT INTO tb_fornecedor_insumo_preco VALUES (%1, "
                                       "'VOSK', 3, 2024, 3, 1, 'M', %2, '2024-03-08')")
                            .arg(fornecedor)
                            .arg(QLatin1String(preco)));
    // Logs in as "coletor" with the ro_coleta role. Every report window built later reads through
    // this same session.
    EntrarComBroker(m_broker, *m_srv, QStringLiteral("coletor"), QStringLiteral("ro_coleta"));
    // The calculation runs inside an explicit transaction and is committed, so the rows it writes
    // are in place before any report window reads them.
    m_broker.StartTransaction();
    m_broker.Execute(QStringLiteral("dspCalculoColeta"), {});
    m_broker.Commit();
    // Set once for the whole run, before any window is constructed.
    shell::Sessao().TipoBanco = QStringLiteral("FIREBIRD");
    shell::DefinirPastaPrograma(m_pasta.path());
    m_dialogos.arquivo = m_pasta.filePath(QStringLiteral("relatorio.pdf"));
    m_dialogos.impressao = m_pasta.filePath(QStringLiteral("impressora.pdf"));
    // From here on the report windows use m_dialogos for their save, print and preview choices.
    setReportDialogs(&m_dialogos);
}

void TstColeta::cleanupTestCase()
{
    // Unregisters the dialogs before the test object, and m_dialogos with it, is destroyed.
    setReportDialogs(nullptr);
}

// Deletes both output files and zeroes the counters before every test. A reference check then
// reads only what the current test wrote, and the counts start from zero. Removing a file that
// does not exist simply returns false.
void TstColeta::init()
{
    QFile::remove(m_dialogos.arquivo);
    QFile::remove(m_dialogos.impressao);
    m_dialogos.perguntasImpressora = 0;
    m_dialogos.previews = 0;
}

// Each row holds a procedure name, its arguments, and the call text expected for Firebird and for
// SQL Server.
void TstColeta::chamadasDosProcedimentos_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QList<packet::Value>>("argumentos");
    QTest::addColumn<QString>("firebird");
    QTest::addColumn<QString>("sqlServer");
    // With no arguments, the Firebird call has no parentheses at all and the SQL Server call is
    // the bare EXEC.
    QTest::newRow("no arguments") << "spb_relacao_analise_coleta" << QList<packet::Value> {}
                                  << "SELECT * FROM spb_relacao_analise_coleta"
                                  << "EXEC spb_relacao_analise_coleta";
    // The quote inside the text argument is doubled in both forms, and the integer goes in
    // unquoted. Firebird wraps the arguments in parentheses; SQL Server lists them after a space.
    QTest::newRow("a source with a quote and a code")
        << "spb_relacao_analise_coleta_2"
        << QList<packet::Value> {QStringLiteral("VO'SK"), qint64(12)}
        << "SELECT * FROM spb_relacao_analise_coleta_2('VO''SK', 12)"
        << "EXEC spb_relacao_analise_coleta_2 'VO''SK', 12";
    // Firebird gets the shortened name spb_insumos_nao_coletados_elet while SQL Server keeps the
    // full one; the arguments are rendered the same way as above.
    QTest::newRow("the long name is shorter on Firebird")
        << "spb_insumos_nao_coletados_eletronicamente"
        << QList<packet::Value> {qint64(2), QStringLiteral("VOSK"), QStringLiteral("N")}
        << "SELECT * FROM spb_insumos_nao_coletados_elet(2, 'VOSK', 'N')"
        << "EXEC spb_insumos_nao_coletados_eletronicamente 2, 'VOSK', 'N'";
}

void TstColeta::chamadasDosProcedimentos()
{
    QFETCH(QString, nome);
    QFETCH(QList<packet::Value>, argumentos);
    QFETCH(QString, firebird);
    QFETCH(QString, sqlServer);
    // The third argument picks the dialect: true gives the Firebird text, false the SQL Server
    // text.
    QCOMPARE(ChamadaProcedimento(nome, argumentos, true), firebird);
    QCOMPARE(ChamadaProcedimento(nome, argumentos, false), sqlServer);
}

void TstColeta::analiseEmPdf()
{
    TRptAnaliseColetaForm janela(m_broker);
    // Two empty strings mean no filter and no filter description, so every group is printed.
    janela.Preparar(QString(), QString());
    // With the device set to "PDFFile", GerarRelatorio writes to m_dialogos.arquivo, which is the
    // file the reference check reads.
    janela.definirDispositivo(QStringLiteral("PDFFile"));
    janela.GerarRelatorio();
    // Groups with their counts and indices; sand's quotes by price per unit (previous 60.00,
    // calculated and adopted 60.00); cement's bag of 50 at 45.00 is 0.90 a kilo, adopted as
    // before (0.00 %); the scaffold calculated at 16.50 against 15.00, nothing adopted (10.00 %).
    VERIFICAR_REFERENCIA(m_dialogos.arquivo, QStringLiteral("coleta-analise"));
}

void TstColeta::analiseCoresDasCotacoes()
{
    TRptAnaliseColetaForm janela(m_broker);
    // Restricts the analysis to group 11. layout() is then inspected directly, with nothing saved
    // or printed.
    janela.Preparar(QStringLiteral("(gpin_nr_codigo = 11)"), QString());
    const auto d = janela.relatorio().layout();
    // Sand: 75.00 lies above the limit 73.89 (red); Depósito Central is the supplier recorded
    // on the price row (blue); Casa do Construtor within the limits (black).
    QCOMPARE(primitivo(*d, QStringLiteral("75,00"))->color, QColor(Qt::red));
    QCOMPARE(primitivo(*d, QStringLiteral("58,00"))->color, QColor(Qt::blue));
    QCOMPARE(primitivo(*d, QStringLiteral("62,00"))->color, QColor(Qt::black));
    // Cement's "#": a master input of the period.
    QVERIFY(primitivo(*d, QStringLiteral("#")));
    // Group 11 gives two rows, sand and cement.
    QCOMPARE(parte<data::ClientDataSet>(&janela, "cdsAnaliseColeta")->recordCount(), 2);

    // The backhoe has no quote: its prices print maroon.
    janela.Preparar(QStringLiteral("(gpin_nr_codigo = 31)"), QString());
    const auto e = janela.relatorio().layout();
    // The previous price (150.00 too) stays black; the adopted one is maroon.
    QSet<QRgb> cores;
    // Gathers the colour of every "150,00" text on every page. Because the result is a set, two
    // black prints count once; equality with the two-element set therefore requires both black and
    // maroon and no other colour.
    for (const Page &p : e->pages) {
        for (const Primitive &item : p.items) {
            if (item.kind == Primitive::Kind::Text && item.text == QLatin1String("150,00"))
                cores.insert(item.color.rgb());
        }
    }
    QCOMPARE(cores, (QSet<QRgb> {QColor(Qt::black).rgb(), QColor(128, 0, 0).rgb()}));
    // No input in group 31 is marked with "#".
    QVERIFY(!primitivo(*e, QStringLiteral("#")));
}

void TstColeta::analiseSeisCotacoes()
{
    TRptAnaliseColetaForm janela(m_broker);
    // Group 12 holds diesel with the six quotes inserted in initTestCase.
    janela.Preparar(QStringLiteral("(gpin_nr_codigo = 12)"), QString());
    const auto d = janela.relatorio().layout();
    // Six quotes of diesel: the five lowest per unit are shown, 5.50 is not.
    for (const char *nome :
        {"Sexto Posto", "Casa do Construtor", "Depósito Central", "Mega Obras", "Serviços Gerais"})
        QVERIFY2(primitivo(*d, QString::fromUtf8(nome)), nome);
    // The highest quote, 5.50, is left out both as a name and as a value.
    QVERIFY(!primitivo(*d, QStringLiteral("Quinto Posto")));
    QVERIFY(!primitivo(*d, QStringLiteral("5,50")));
}

void TstColeta::analiseFiltrada()
{
    pricebase::CriteriosFechamento c;
    c.porGrupo = true;
    c.grupo = 21;
    c.textoGrupo = QStringLiteral("Mão de obra civil");
    c.porVariacao = true;
    c.condicao = QStringLiteral(">=");
    c.valor = QStringLiteral("10");
    // MontarFiltroFechamento turns the criteria into the report's filter (relatorio) and its
    // printed description (descricao); both go to Preparar in that order.
    const pricebase::FiltroFechamento f = pricebase::MontarFiltroFechamento(c);
    TRptAnaliseColetaForm janela(m_broker);
    janela.Preparar(f.relatorio, f.descricao);
    // Mason 12.00 (adopted) against 12.00: 0 %; servant and operator adopted as before: 0 %;
    // nothing in group 21 reaches 10 %.
    QCOMPARE(parte<data::ClientDataSet>(&janela, "cdsAnaliseColeta")->recordCount(), 0);
    // The same criteria changed to "= 0" build a new filter; the earlier f is not affected. Group
    // 21's three rows, all at 0 %, match it.
    c.valor = QStringLiteral("0");
    c.condicao = QStringLiteral("=");
    const pricebase::FiltroFechamento g = pricebase::MontarFiltroFechamento(c);
    janela.Preparar(g.relatorio, g.descricao);
    QCOMPARE(parte<data::ClientDataSet>(&janela, "cdsAnaliseColeta")->recordCount(), 3);
    // The filtered report is written to PDF so its header description can be compared with the
    // reference too.
    janela.definirDispositivo(QStringLiteral("PDFFile"));
    janela.GerarRelatorio();
    VERIFICAR_REFERENCIA(m_dialogos.arquivo, QStringLiteral("coleta-analise-filtrada"));
}

void TstColeta::marcar(TRptFolhetoColetaForm &janela, const QList<int> &linhas)
{
    // Row i of the list is the i-th supplier, shown as its code padded to five digits, a dash and
    // its trade name.
    auto *fornecedores = parte<QListWidget>(&janela, "CheckListBox");
    for (int i = 0; i < fornecedores->count(); ++i)
        fornecedores->item(i)->setCheckState(linhas.contains(i) ? Qt::Checked : Qt::Unchecked);
}

void TstColeta::folhetoEmPdf()
{
    TRptFolhetoColetaForm janela(m_broker);
    // Suppliers by trade name, the code with five digits.
    QCOMPARE(parte<QListWidget>(&janela, "CheckListBox")->item(0)->text(),
        QStringLiteral("00001 - Casa do Construtor"));
    QCOMPARE(parte<SeletorLista>(&janela, "lkpFonte")->currentText(),
        QStringLiteral("VOSK - Fonte VOSK"));
    marcar(janela, {0});
    // The save button is clicked with the window's default device. Only the PDF written after
    // switching the device is compared.
    QTest::mouseClick(parte<QPushButton>(&janela, "btnSalvar"), Qt::LeftButton); // HTML by default
    janela.definirDispositivo(QStringLiteral("PDFFile"));
    janela.GerarRelatorio();
    VERIFICAR_REFERENCIA(m_dialogos.arquivo, QStringLiteral("coleta-folheto"));
    // "Cesta Básica": only the master inputs.
    parte<QCheckBox>(&janela, "chkCesta")->setChecked(true);
    janela.GerarRelatorio();
    VERIFICAR_REFERENCIA(m_dialogos.arquivo, QStringLiteral("coleta-folheto-cesta"));
}

void TstColeta::folhetoImprimeCadaFornecedor()
{
    TRptFolhetoColetaForm janela(m_broker);
    // Three suppliers are ticked, so each print or file output produces three leaflets.
    marcar(janela, {0, 1, 2});
    QTest::mouseClick(parte<QPushButton>(&janela, "btnImprimir"), Qt::LeftButton);
    // One printer question covers all three leaflets.
    QCOMPARE(m_dialogos.perguntasImpressora, 1);
    // Each leaflet a print of its own: the printer's PDF file holds the first, the others go
    // beside it.
    VERIFICAR_REFERENCIA(m_dialogos.impressao, QStringLiteral("coleta-folheto-fornecedor-1"));
    // The third leaflet lands beside the chosen file under its base name plus " (3)". Its content
    // matches the reference used for the third file output further down.
    VERIFICAR_REFERENCIA(m_pasta.filePath(QStringLiteral("impressora (3).pdf")),
        QStringLiteral("coleta-folheto-fornecedor-3"));
    // Each click on "Imprimir" asks again, whatever was answered before.
    QTest::mouseClick(parte<QPushButton>(&janela, "btnImprimir"), Qt::LeftButton);
    QCOMPARE(m_dialogos.perguntasImpressora, 2);
    // The preview shows the first ticked supplier only.
    QTest::mouseClick(parte<QPushButton>(&janela, "dxButton2"), Qt::LeftButton);
    QCOMPARE(m_dialogos.previews, 1);
    // Files: the first where the user said, the others beside it.
    janela.definirDispositivo(QStringLiteral("PDFFile"));
    janela.GerarRelatorio();
    VERIFICAR_REFERENCIA(m_dialogos.arquivo, QStringLiteral("coleta-folheto-fornecedor-1"));
    // The file outputs after the first take the chosen base name plus a dash and a five-digit
    // number.
    VERIFICAR_REFERENCIA(m_pasta.filePath(QStringLiteral("relatorio-00002.pdf")),
        QStringLiteral("coleta-folheto-fornecedor-2"));
    VERIFICAR_REFERENCIA(m_pasta.filePath(QStringLiteral("relatorio-00003.pdf")),
        QStringLiteral("coleta-folheto-fornecedor-3"));
}

void TstColeta::folhetoSemFornecedorNaoImprime()
{
    TRptFolhetoColetaForm janela(m_broker);
    // No supplier is ticked on a fresh window, so neither button asks anything or writes anything.
    // The file check relies on init having removed the printer file.
    QTest::mouseClick(parte<QPushButton>(&janela, "btnImprimir"), Qt::LeftButton);
    QTest::mouseClick(parte<QPushButton>(&janela, "dxButton2"), Qt::LeftButton);
    QCOMPARE(m_dialogos.perguntasImpressora, 0);
    QCOMPARE(m_dialogos.previews, 0);
    QVERIFY(!QFile::exists(m_dialogos.impressao));
}

void TstColeta::naoAlocadosEletronicamente()
{
    TRptInsumosNaoColetadosEletronicamenteForm janela(m_broker);
    QVERIFY(parte<QPushButton>(&janela, "btnSalvar")->isHidden());
    QVERIFY(parte<QRadioButton>(&janela, "rdgOrdemDescricao")->isChecked());
    // "&Imprimir" as the first action prints on the printer.
    QTest::mouseClick(parte<QPushButton>(&janela, "btnImprimir"), Qt::LeftButton);
    // The window prints straight away; the single printer question shows that the print happened.
    QCOMPARE(m_dialogos.perguntasImpressora, 1);
    // Cement and sand are Mega Obras' (electronic); the header has no company name; by
    // description first.
    VERIFICAR_REFERENCIA(m_dialogos.impressao, QStringLiteral("coleta-nao-alocados-descricao"));
    // Switching to order by code and writing to PDF checks the other sort order against its own
    // reference.
    parte<QRadioButton>(&janela, "rdgOrdemCodigo")->setChecked(true);
    janela.definirDispositivo(QStringLiteral("PDFFile"));
    janela.GerarRelatorio();
    VERIFICAR_REFERENCIA(m_dialogos.arquivo, QStringLiteral("coleta-nao-alocados-codigo"));
}

void TstColeta::naoColetadosSql()
{
    // The arguments are the source, year, month, order and a flag that adds the
    // inputs.inpr_in_cesta_basica = 'S' condition. The quote in the source is doubled. The
    // comparison is exact, spaces and newlines included. The IS NULL condition keeps only the
    // price rows that carry no supplier.
    QCOMPARE(SqlInsumosNaoColetados(QStringLiteral("VO'SK"), 2024, 2, 1, true),
        QStringLiteral("SELECT c.gpin_nr_codigo, c.gpin_tx_descricao_tree, a.font_sg_fonte, "
                       "a.insu_nr_codigo, a.insu_tx_descricao, a.insu_tx_descricao_coleta, "
                       "a.insu_sg_unidade, a.insu_sg_unidade_coleta, b.inpr_vl_adotado \n"
                       "  FROM tb_insumo a, tb_insumo_preco b, tb_grupo_insumo c \n"
                       " WHERE a.font_sg_fonte = b.font_sg_fonte \n"
                       "   AND a.insu_nr_codigo = b.insu_nr_codigo \n"
                       "   AND a.gpin_nr_codigo = c.gpin_nr_codigo \n"
                       "   AND a.insu_in_desativado = 'N'\n"
                       "   AND a.font_sg_fonte = 'VO''SK' \n"
                       "   AND b.peri_nr_ano = 2024\n"
                       "   AND b.peri_nr_mes = 2\n"
                       "   AND b.peri_nr_ordem = 1\n"
                       "   AND b.forn_nr_codigo IS NULL \n"
                       "   AND b.inpr_in_cesta_basica = 'S'\n"
                       "ORDER BY c.gpin_tx_descricao_tree,  a.insu_tx_descricao_coleta "));
}

void TstColeta::naoColetadosEmPdf()
{
    TRptInsumosNaoColetadosForm janela(m_broker);
    // the closed periods, the latest first and chosen
    const auto *periodos = parte<SeletorLista>(&janela, "lkpPeriodo");
    // Only two periods are listed, so March 2024, the fixture's collection period, is not among
    // them.
    QCOMPARE(periodos->count(), 2);
    QCOMPARE(periodos->currentText(), QStringLiteral("fevereiro/2024-1"));
    QCOMPARE(periodos->itemText(1), QStringLiteral("janeiro/2024-1"));
    // Unlike the leaflet, this window's save button writes the PDF to m_dialogos.arquivo without a
    // device being set.
    QTest::mouseClick(parte<QPushButton>(&janela, "btnSalvar"), Qt::LeftButton); // a PDF file
    VERIFICAR_REFERENCIA(m_dialogos.arquivo, QStringLiteral("coleta-nao-coletados"));
}

void TstColeta::entradasDoMenu()
{
    // A main window of its own, logged in as "menu" with the ro_coleta role on a separate broker,
    // so m_broker is left as it is.
    shell::TMainForm principal;
    EntrarComBroker(
        principal.ConnectionBroker(), *m_srv, QStringLiteral("menu"), QStringLiteral("ro_coleta"));
    // Registers the report actions on the main window; the rights applied next decide which of
    // them show.
    RegistrarRelatorios(principal);
    principal.aplicarDireitos(shell::DireitosDoPerfil(QStringLiteral("ro_coleta"), true));
    QVERIFY(principal.entradaVisivel(QStringLiteral("mnuRelatoriosColeta")));
    for (const char *acao : {"actRptFolhetoColeta", "actRptInsumosNaoColetadosEletronicamente",
             "actRptInsumosNaoColetados"})
        principal.acao(QLatin1String(acao))->trigger();
    // Each triggered action opens one MDI subwindow.
    QCOMPARE(principal.mdiArea()->subWindowList().size(), 3);
    for (const char *nome : {"RptFolhetoColetaForm", "RptInsumosNaoColetadosEletronicamenteForm",
             "RptInsumosNaoColetadosForm"})
        QVERIFY2(principal.FormularioAberto(QLatin1String(nome)), nome);
    // Elsewhere, or for a role without the collection rights, the menu is hidden.
    principal.aplicarDireitos(shell::DireitosDoPerfil(QStringLiteral("ro_coleta"), false));
    QVERIFY(!principal.entradaVisivel(QStringLiteral("mnuRelatoriosColeta")));
    // The ro_orcamento role hides the menu even with true.
    principal.aplicarDireitos(shell::DireitosDoPerfil(QStringLiteral("ro_orcamento"), true));
    QVERIFY(!principal.entradaVisivel(QStringLiteral("mnuRelatoriosColeta")));
}

// Supplies main(), which creates the application object the widgets need. The moc include follows
// because TstColeta declares Q_OBJECT inside this .cpp.
QTEST_MAIN(TstColeta)
#include "tst_coleta.moc"
