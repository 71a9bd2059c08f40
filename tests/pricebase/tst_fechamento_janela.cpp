// The closing window driven as the collection's manager drives it, against a real server on
// the small price base and its collection of March 2024 (tests/fixtures/ColetaPequena.h): a
// price typed for a supplier, the calculation run again from the window, the grid's prices,
// variation and colours, the filters, the analysis report to PDF, the adopted prices copied and
// typed, the closing with the equipment costs; a closing that fails stores nothing.

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/ColetaPrecos.h"
#include "client/pricebase/FechamentoColeta.h"
#include "client/pricebase/FechamentoColetaFrm.h"
#include "client/pricebase/HistoricoColetaFrm.h"
#include "client/pricebase/JanelasFechamento.h"
#include "client/reports/RptAnaliseColetaFrm.h"
#include "client/shell/Direitos.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/MainFrm.h"
#include "client/shell/Rotinas.h"
#include "client/shell/Sessao.h"
#include "client/widgets/DBGrid.h"
#include "tests/fixtures/BasePrecosPequena.h"
#include "tests/fixtures/ColetaPequena.h"
#include "tests/pricebase/Bloqueio.h"
#include "tests/pricebase/Piloto.h"
#include "tests/reports/ApoioRelatorios.h"
#include "tests/reports/Referencias.h"
#include "tests/server/BrokerDeTeste.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vosk;
using namespace vosk::pricebase;
using fixtures::Marco2024;
using fixtures::Vosk;

namespace {

// The quote time used by the manual collection, on 10 March 2024, inside the March collection.
const QDateTime Dia10(QDate(2024, 3, 10), QTime(11, 0), Qt::UTC);

// Each row becomes its values joined by spaces, with null shown as "-", and rows are joined by
// line breaks. The database checks compare against text such as "8.00 5.87 ...".
QString Linhas(const packet::Dataset &d)
{
    QStringList linhas;
    for (const packet::Row &r : d.rows) {
        QStringList valores;
        for (const packet::Value &v : r)
            valores.append(packet::isNull(v) ? QStringLiteral("-") : packet::toText(v));
        linhas.append(valores.join(u' '));
    }
    return linhas.join(u'\n');
}

// The grid's row of an input (by the code it shows); -1 when it is not shown.
int LinhaDoInsumo(widgets::DBGrid *g, int codigo)
{
    const int coluna = g->colunaDoCampo(QStringLiteral("insu_nr_codigo"));
    // Codes are compared after toInt on the shown text, so the grid's formatting of the number
    // does not matter.
    for (int linha = 0; linha < g->model()->rowCount(); ++linha)
        if (g->model()->index(linha, coluna).data().toString().toInt() == codigo)
            return linha;
    return -1;
}

QModelIndex Celula(widgets::DBGrid *g, int codigo, const QString &campo)
{
    // The cell is scrolled into view so that its visual rectangle is on screen for clicks. For a
    // code not shown, the row is -1 and the index is invalid.
    const QModelIndex i = g->model()->index(LinhaDoInsumo(g, codigo), g->colunaDoCampo(campo));
    g->scrollTo(i);
    return i;
}

// What the grid shows in a cell.
QString Texto(widgets::DBGrid *g, int codigo, const QString &campo)
{
    return Celula(g, codigo, campo).data().toString();
}

// The codes of the rows shown, in order.
QString Codigos(widgets::DBGrid *g)
{
    const int coluna = g->colunaDoCampo(QStringLiteral("insu_nr_codigo"));
    QStringList codigos;
    for (int linha = 0; linha < g->model()->rowCount(); ++linha)
        codigos.append(QString::number(g->model()->index(linha, coluna).data().toString().toInt()));
    return codigos.join(u' ');
}

void Clicar(widgets::DBGrid *g, int codigo, const QString &campo, bool duplo = false)
{
    // The click goes to the centre of the cell, on the viewport, where the grid receives mouse
    // events.
    const QPoint p = g->visualRect(Celula(g, codigo, campo)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    // A double click is preceded by a single click at the same point, as a real user would
    // produce.
    if (duplo)
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
}

// A price typed in a cell and confirmed.
void DigitarCelula(widgets::DBGrid *g, int codigo, const QString &campo, const QString &texto)
{
    Clicar(g, codigo, campo);
    // Key events go to the focused widget, so the window is made active and the grid focused
    // before F2 opens the editor.
    QApplication::setActiveWindow(g->window());
    g->setFocus();
    g->setCampoAtual(campo);
    QTest::keyClick(g, Qt::Key_F2);
    // The editor opened by F2 must be a QLineEdit with focus; otherwise the test fails here.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // Selecting all first makes the typed text replace the old value, and Return commits it.
    editor->selectAll();
    digitar(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
}

// The main window logged in as the collection's manager, the closing window opened from its
// entry (null when it did not open); the main window's windows closed at the end.
struct PeloMenu
{
    shell::TMainForm principal;
    QWidget *janela = nullptr;

    explicit PeloMenu(ServidorDeTeste &srv)
    {
        // Logs in through the main window's own broker as the "menu" user with the ro_coleta role.
        EntrarComBroker(
            principal.ConnectionBroker(), srv, QStringLiteral("menu"), QStringLiteral("ro_coleta"));
        // The closing windows are registered before the action is triggered, so that the menu
        // entry can create the form.
        RegistrarJanelasFechamento(principal);
        // The role's rights enable actFechamentoColeta; the form is then looked up by its object
        // name.
        principal.aplicarDireitos(shell::DireitosDoPerfil(QStringLiteral("ro_coleta"), true));
        exibir(&principal);
        principal.acao(QStringLiteral("actFechamentoColeta"))->trigger();
        janela = principal.formulario(QStringLiteral("FechamentoColetaForm"));
    }
    ~PeloMenu()
    {
        // Closes every MDI child, so no window outlives the test's server.
        for (QMdiSubWindow *s : principal.mdiArea()->subWindowList())
            s->close();
    }
};

} // namespace

class TstFechamentoJanela : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void coletaAteOFechamento();
    void filtros_data();
    void filtros();
    void valorInvalidoNoFiltro();
    void segundaPerguntaNao();
    void falhaNoFechamentoNaoGravaNada();
    void salvarRecusado();
    void historicoPeloMenu();
    void fechamentoPeloMenuInformaOFim();

private:
    Piloto abrir();
    // Runs a query on the test server and renders the rows with Linhas.
    QString banco(const QString &sql) { return Linhas(m_srv->consultar(sql)); }
    QString adotados()
    {
        // The March adopted prices of VOSK ordered by code, as one space-separated line.
        return banco("SELECT LIST(inpr_vl_adotado, ' ') FROM (SELECT inpr_vl_adotado FROM "
                     "tb_insumo_preco WHERE font_sg_fonte = 'VOSK' AND peri_nr_mes = 3 ORDER BY "
                     "insu_nr_codigo)");
    }
    QString equipamento()
    {
        // The seven March cost figures of the backhoe (code 6), in the order the closing stores
        // them.
        return banco("SELECT ipeq_vl_depreciacao, ipeq_vl_juros, ipeq_vl_manutencao, "
                     "ipeq_vl_material, ipeq_vl_pessoal, ipeq_vl_produtivo, ipeq_vl_improdutivo "
                     "FROM tb_insumo_preco_equipamento WHERE insu_nr_codigo = 6 AND "
                     "peri_nr_mes = 3");
    }
    QString retrato()
    {
        // Everything a closing can change: adopted prices, the equipment cost row and every master
        // flag. Comparing it before and after shows whether anything was stored.
        return adotados() + equipamento()
            + banco("SELECT LIST(insu_in_cesta_basica, ' ') FROM tb_insumo");
    }
    // Diesel and the operator adopted (the backhoe's fuel and crew), diesel made a permanent
    // master input, through the grid.
    void adotarPelaGrade(const Piloto &j);

    std::unique_ptr<ServidorDeTeste> m_srv;
    data::ConnectionBroker m_broker;
    // With WA_DeleteOnClose set in abrir, this pointer becomes null once the window closes, which
    // lets cleanup tell whether it is still open.
    QPointer<TFechamentoColetaForm> m_janela;
    QTemporaryDir m_pasta;
    // Report file and print dialogs are answered with these PDF paths in the temporary folder.
    apoio::Dialogos m_dialogos;
    // Records each message box, and answers it from respostas.
    std::unique_ptr<RegistroMensagens> m_mensagens;
};

void TstFechamentoJanela::initTestCase()
{
    shell::Sessao().TipoBanco = QStringLiteral("FIREBIRD");
    shell::DefinirPastaPrograma(m_pasta.path());
    m_dialogos.arquivo = m_pasta.filePath(QStringLiteral("analise.pdf"));
    m_dialogos.impressao = m_pasta.filePath(QStringLiteral("impressora.pdf"));
    // Registered for the whole case and cleared in cleanupTestCase.
    vosk::reports::setReportDialogs(&m_dialogos);
}

void TstFechamentoJanela::cleanupTestCase()
{
    vosk::reports::setReportDialogs(nullptr);
}

// Each test on a fresh copy of the collection, calculated, as the collection's manager.
void TstFechamentoJanela::init()
{
    // A new copy of the collection's database for each test, so earlier closings leave no trace.
    m_srv = std::make_unique<ServidorDeTeste>(fixtures::BancoModeloColetaPequena());
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_srv->executar(QStringLiteral("UPDATE tb_config SET conf_nr_empresa_padrao = 1"));
    // Company 1 is made the default and given a row with the test logo.
    m_srv->executar(
        QStringLiteral("INSERT INTO tb_empresa VALUES (1, 'Secretaria de Obras', 'Rua A, 10', "
                       "NULL, 'Centro', 'Cidade', 'SP', '12345678000195', '123.456', 'J', :logo, "
                       "'S')"),
        {{QStringLiteral("logo"), apoio::logotipo()}});
    // Nothing adopted yet for diesel, the labourers, the backhoe and the scaffold.
    m_srv->executar(QStringLiteral("UPDATE tb_insumo_preco SET inpr_vl_adotado = 0 WHERE "
                                   "font_sg_fonte = 'VOSK' AND peri_nr_mes = 3 AND "
                                   "insu_nr_codigo IN (3, 5, 6, 7, 8)"));
    // Disconnects first, so EntrarComBroker starts from a closed broker whatever the previous test
    // left.
    m_broker.desconectar();
    EntrarComBroker(m_broker, *m_srv, QStringLiteral("coletor"), QStringLiteral("ro_coleta"));
    // The calculation runs before any window opens, so the grid already shows calculated prices.
    ColetaManual(m_broker).Calcular();
    // Created after the calculation, so that itens holds only what the test itself triggers.
    m_mensagens = std::make_unique<RegistroMensagens>();
}

void TstFechamentoJanela::cleanup()
{
    if (m_janela) {
        // Any question raised by closing a still-open window is answered No.
        m_mensagens->respostas = {shell::BotaoNao};
        fecharJanela(m_janela);
    }
    // The register and the broker go before the server they depend on.
    m_mensagens.reset();
    m_broker.desconectar();
    m_srv.reset();
}

Piloto TstFechamentoJanela::abrir()
{
    m_janela = new TFechamentoColetaForm(m_broker);
    // WA_DeleteOnClose makes closing delete the window, which nulls m_janela.
    m_janela->setAttribute(Qt::WA_DeleteOnClose);
    m_janela->resize(1400, 800);
    exibir(m_janela);
    return Piloto(m_janela);
}

void TstFechamentoJanela::adotarPelaGrade(const Piloto &j)
{
    widgets::DBGrid *g = j.widget<widgets::DBGrid>(QStringLiteral("gridFonteInsumoPreco"));
    // Diesel: a double click on "Prç Calculado" makes it the adopted price.
    Clicar(g, 3, QStringLiteral("inpr_vl_previsto"), true);
    // The operator: a double click on "Prç Anterior", then typed over.
    Clicar(g, 7, QStringLiteral("inpr_vl_custo_anterior"), true);
    // The double click on the previous price copies 16,00 into the adopted price before it is
    // typed over.
    QCOMPARE(Texto(g, 7, QStringLiteral("inpr_vl_adotado")), QStringLiteral("16,00"));
    DigitarCelula(g, 7, QStringLiteral("inpr_vl_adotado"), QStringLiteral("17,60"));
    // "*" of diesel clicked: a permanent master input.
    Clicar(g, 3, QStringLiteral("CestaBasica"));
    QCOMPARE(Celula(g, 3, QStringLiteral("CestaBasica")).data(Qt::CheckStateRole).toInt(),
        int(Qt::Checked));
    // An enabled save button shows the grid now holds pending changes.
    QVERIFY(j.widget<QPushButton>(QStringLiteral("btnSalvar"))->isEnabled());
}

void TstFechamentoJanela::coletaAteOFechamento()
{
    const Piloto j = abrir();
    widgets::DBGrid *g = j.widget<widgets::DBGrid>(QStringLiteral("gridFonteInsumoPreco"));
    QCOMPARE(j.widget<QLabel>(QStringLiteral("lblPeriodo"))->text(),
        QStringLiteral("Período: março/2024-1"));
    // Diesel's calculated price before the new quote is 5,20.
    QCOMPARE(Texto(g, 3, QStringLiteral("inpr_vl_previsto")), QStringLiteral("5,20"));

    // Supplier 2 quotes diesel again at 5.30 (the manual collection); "Atualizar Preços" runs
    // the calculation and reads the prices again.
    ColetaManual(m_broker).Salvar(
        2, Marco2024, {{TipoAlteracaoColeta::Alterar, Vosk(3), Dia10, 5.30}});
    // The refresh must raise no message and must leave the button usable.
    QTest::mouseClick(j.widget<QPushButton>(QStringLiteral("btnAtualizar")), Qt::LeftButton);
    QVERIFY2(m_mensagens->itens.isEmpty(), qPrintable(m_mensagens->textos().join(u'\n')));
    QVERIFY(j.widget<QPushButton>(QStringLiteral("btnAtualizar"))->isEnabled());
    // Texts use the grid's comma decimals. An invalid QColor() means the default text colour.
    struct Esperado
    {
        int codigo;
        const char *anterior, *previsto, *adotado, *variacao;
        QColor cor;
    };
    // Cement, sand and mason adopted as before (green); diesel collected (black); the
    // labourers indexed by their group (navy); the backhoe without quotes nor index (red).
    const QList<Esperado> esperados = {
        {1, "0,85", "0,88", "0,85", "0,00", QColor(0, 128, 0)},
        {2, "60,00", "60,00", "60,00", "0,00", QColor(0, 128, 0)},
        {3, "5,00", "5,30", "0,00", "6,00", QColor()},
        {5, "10,00", "11,00", "0,00", "10,00", QColor(0, 0, 128)},
        {6, "150,00", "0,00", "0,00", "0,00", QColor(Qt::red)},
        {8, "15,00", "16,50", "0,00", "10,00", QColor()},
    };
    for (const Esperado &e : esperados) {
        const QString caso = QStringLiteral("input %1").arg(e.codigo);
        QCOMPARE(Texto(g, e.codigo, QStringLiteral("inpr_vl_custo_anterior")),
            QLatin1String(e.anterior));
        QVERIFY2(
            Texto(g, e.codigo, QStringLiteral("inpr_vl_previsto")) == QLatin1String(e.previsto),
            qPrintable(caso + Texto(g, e.codigo, QStringLiteral("inpr_vl_previsto"))));
        QVERIFY2(Texto(g, e.codigo, QStringLiteral("inpr_vl_adotado")) == QLatin1String(e.adotado),
            qPrintable(caso + Texto(g, e.codigo, QStringLiteral("inpr_vl_adotado"))));
        QVERIFY2(Texto(g, e.codigo, QStringLiteral("Variacao")) == QLatin1String(e.variacao),
            qPrintable(caso + Texto(g, e.codigo, QStringLiteral("Variacao"))));
        // The colour checked is the one the grid's style gives the code cell's text.
        QCOMPARE(
            g->estiloDaCelula(Celula(g, e.codigo, QStringLiteral("insu_nr_codigo")), false).texto,
            e.cor);
    }

    adotarPelaGrade(j);
    // A double click on "Prç Calculado" copied 5,30; diesel now shows in the adopted green, with
    // the same 6,00 variation.
    QCOMPARE(Texto(g, 3, QStringLiteral("inpr_vl_adotado")), QStringLiteral("5,30"));
    QCOMPARE(g->estiloDaCelula(Celula(g, 3, QStringLiteral("insu_nr_codigo")), false).texto,
        QColor(0, 128, 0));
    QCOMPARE(Texto(g, 3, QStringLiteral("Variacao")), QStringLiteral("6,00"));

    // The analysis of the fuels group, to PDF.
    j.widget<QCheckBox>(QStringLiteral("chkGrupo"))->setChecked(true);
    j.widget<QComboBox>(QStringLiteral("cmbGrupo"))
        ->setCurrentIndex(j.widget<QComboBox>(QStringLiteral("cmbGrupo"))->findData(12));
    emit j.widget<QComboBox>(QStringLiteral("cmbGrupo"))
        ->activated(j.widget<QComboBox>(QStringLiteral("cmbGrupo"))->currentIndex());
    QCOMPARE(Codigos(g), QStringLiteral("3"));
    QTest::mouseClick(j.widget<QPushButton>(QStringLiteral("btnImprimir")), Qt::LeftButton);
    // the report opens on its own beside the window
    QPointer<reports::TRptAnaliseColetaForm> relatorio;
    // The report opens as a top-level window, found by its type and visibility.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *r = qobject_cast<reports::TRptAnaliseColetaForm *>(w); r && r->isVisible())
            relatorio = r;
    }
    QVERIFY(relatorio);
    // The PDFFile device writes to m_dialogos.arquivo, which is then compared with the stored
    // reference.
    relatorio->definirDispositivo(QStringLiteral("PDFFile"));
    relatorio->GerarRelatorio();
    VERIFICAR_REFERENCIA(m_dialogos.arquivo, QStringLiteral("analise-coleta-combustiveis"));
    relatorio->close();
    j.widget<QCheckBox>(QStringLiteral("chkGrupo"))->setChecked(false);
    // Unchecking the group brings the scaffold, code 8, back into the grid.
    QCOMPARE(LinhaDoInsumo(g, 8) >= 0, true);

    // The closing: both questions answered yes.
    QTest::mouseClick(j.widget<QPushButton>(QStringLiteral("btnFechar")), Qt::LeftButton);
    QCOMPARE(m_mensagens->textos(),
        QStringList({FechamentoColeta::PrimeiraPergunta(Marco2024),
            FechamentoColeta::SegundaPergunta(Marco2024)}));
    QVERIFY(!m_broker.emTransacao());
    QVERIFY(!j.widget<QPushButton>(QStringLiteral("btnSalvar"))->isEnabled());
    // Codes 1 to 8. Only prices adopted in the grid change. The labourers and the scaffold stay
    // 0.00 even though they have calculated prices, and code 4 keeps its 12.00.
    QCOMPARE(adotados(), QStringLiteral("0.85 60.00 5.30 12.00 0.00 0.00 17.60 0.00"));
    QCOMPARE(banco("SELECT insu_in_cesta_basica FROM tb_insumo WHERE font_sg_fonte = 'VOSK' AND "
                   "insu_nr_codigo = 3"),
        QStringLiteral("S"));
    // Closing variant, 12 % interest: fuel 100 x 0.15 x 5.30 = 79.50, crew 1 x 17.60;
    // productive 8.00 + 5.87 + 8.00 + 79.50 + 17.60, unproductive 8.00 + 5.87 + 17.60.
    QCOMPARE(equipamento(), QStringLiteral("8.00 5.87 8.00 79.50 17.60 118.97 31.47"));
}

void TstFechamentoJanela::filtros_data()
{
    QTest::addColumn<QString>("grupo"); // "" none
    QTest::addColumn<QString>("condicao"); // "" none
    QTest::addColumn<QString>("valores"); // "v" or "v1 v2"
    QTest::addColumn<QString>("status"); // "" none
    QTest::addColumn<QString>("codigos");
    // Unfiltered, all eight inputs show.
    QTest::newRow("nothing checked") << ""
                                     << ""
                                     << ""
                                     << ""
                                     << "1 2 3 4 5 6 7 8";
    QTest::newRow("labour group") << "21"
                                  << ""
                                  << ""
                                  << ""
                                  << "4 5 7";
    QTest::newRow("variation at least 10") << ""
                                           << ">="
                                           << "10"
                                           << ""
                                           << "5 7 8";
    // Diesel varies (5,20 - 5,00) / 5,00 = 4 % here, since no new quote is saved in this test. It
    // sits on the upper bound and is kept.
    QTest::newRow("within -5 and 4, bounds included") << ""
                                                      << "INTERVALO1"
                                                      << "-5 4"
                                                      << ""
                                                      << "1 2 3 4 6";
    // Bounds are inclusive, so the 0 % and 10 % inputs count as outside; only diesel at 4 % is
    // dropped.
    QTest::newRow("outside 0 and 10, bounds included") << ""
                                                       << "INTERVALO2"
                                                       << "0 10"
                                                       << ""
                                                       << "1 2 4 5 6 7 8";
    // No input varies strictly between 0,01 and 9,99 except diesel, so the result matches the row
    // above.
    QTest::newRow("outside 0,01 and 9,99") << ""
                                           << "INTERVALO2"
                                           << "0,01 9,99"
                                           << ""
                                           << "1 2 4 5 6 7 8";
    QTest::newRow("permanent masters") << ""
                                       << ""
                                       << ""
                                       << "M"
                                       << "1 2";
    QTest::newRow("masters of the period") << ""
                                           << ""
                                           << ""
                                           << "P"
                                           << "1";
    // The group and variation filters combine: code 4 is labour but does not vary 10 %.
    QTest::newRow("labour group varying 10") << "21"
                                             << "="
                                             << "10"
                                             << ""
                                             << "5 7";
}

void TstFechamentoJanela::filtros()
{
    QFETCH(QString, grupo);
    QFETCH(QString, condicao);
    QFETCH(QString, valores);
    QFETCH(QString, status);
    QFETCH(QString, codigos);
    const Piloto j = abrir();
    // The group is chosen before the checkbox is clicked, so the check applies that group.
    if (!grupo.isEmpty()) {
        j.widget<QComboBox>(QStringLiteral("cmbGrupo"))
            ->setCurrentIndex(
                j.widget<QComboBox>(QStringLiteral("cmbGrupo"))->findData(grupo.toInt()));
        QTest::mouseClick(j.widget<QCheckBox>(QStringLiteral("chkGrupo")), Qt::LeftButton);
    }
    if (!condicao.isEmpty()) {
        // Here the checkbox comes first. The condition is then chosen and activated by hand, which
        // decides whether one value field or two become visible.
        QTest::mouseClick(j.widget<QCheckBox>(QStringLiteral("chkVariacao")), Qt::LeftButton);
        j.widget<QComboBox>(QStringLiteral("cmbCondicao"))
            ->setCurrentIndex(
                j.widget<QComboBox>(QStringLiteral("cmbCondicao"))->findData(condicao));
        emit j.widget<QComboBox>(QStringLiteral("cmbCondicao"))
            ->activated(j.widget<QComboBox>(QStringLiteral("cmbCondicao"))->currentIndex());
        const QStringList v = valores.split(u' ');
        QList<QLineEdit *> campos = v.size() == 1
            ? QList<QLineEdit *> {j.widget<QLineEdit>(QStringLiteral("edtVariacao"))}
            : QList<QLineEdit *> {j.widget<QLineEdit>(QStringLiteral("edtVariacao1")),
                j.widget<QLineEdit>(QStringLiteral("edtVariacao2"))};
        for (int i = 0; i < campos.size(); ++i) {
            QVERIFY(campos[i]->isVisible());
            campos[i]->setFocus();
            campos[i]->selectAll();
            digitar(campos[i], v[i]);
            // Return commits each value and reapplies the filter.
            QTest::keyClick(campos[i], Qt::Key_Return);
        }
    }
    if (!status.isEmpty()) {
        j.widget<QComboBox>(QStringLiteral("cmbStatus"))
            ->setCurrentIndex(j.widget<QComboBox>(QStringLiteral("cmbStatus"))->findData(status));
        QTest::mouseClick(j.widget<QCheckBox>(QStringLiteral("chkStatus")), Qt::LeftButton);
    }
    // No message box means every value was accepted.
    QVERIFY2(m_mensagens->itens.isEmpty(), qPrintable(m_mensagens->textos().join(u'\n')));
    QCOMPARE(Codigos(j.widget<widgets::DBGrid>(QStringLiteral("gridFonteInsumoPreco"))), codigos);
}

void TstFechamentoJanela::valorInvalidoNoFiltro()
{
    const Piloto j = abrir();
    QTest::mouseClick(j.widget<QCheckBox>(QStringLiteral("chkVariacao")), Qt::LeftButton);
    // The variation field starts at 20.
    QCOMPARE(j.widget<QLineEdit>(QStringLiteral("edtVariacao"))->text(), QStringLiteral("20"));
    j.widget<QLineEdit>(QStringLiteral("edtVariacao"))->setFocus();
    j.widget<QLineEdit>(QStringLiteral("edtVariacao"))->selectAll();
    digitar(j.widget<QLineEdit>(QStringLiteral("edtVariacao")), QStringLiteral("1' OR '1"));
    QTest::keyClick(j.widget<QLineEdit>(QStringLiteral("edtVariacao")), Qt::Key_Return);
    // Text that is not a number is refused with one message that echoes it.
    QCOMPARE(m_mensagens->itens.size(), 1);
    QVERIFY2(m_mensagens->itens[0].texto.contains(QStringLiteral("1' OR '1")),
        qPrintable(m_mensagens->itens[0].texto));
    // The grid keeps the filter it had (variation >= 20: none of the collection's).
    QCOMPARE(Codigos(j.widget<widgets::DBGrid>(QStringLiteral("gridFonteInsumoPreco"))), QString());
}

void TstFechamentoJanela::segundaPerguntaNao()
{
    const Piloto j = abrir();
    adotarPelaGrade(j);
    const QString antes = retrato();
    // Yes to the first question and No to the second: nothing is stored, and the changes stay
    // pending.
    m_mensagens->respostas = {shell::BotaoSim, shell::BotaoNao};
    QTest::mouseClick(j.widget<QPushButton>(QStringLiteral("btnFechar")), Qt::LeftButton);
    QCOMPARE(m_mensagens->itens.size(), 2);
    QCOMPARE(retrato(), antes);
    QVERIFY(j.widget<QPushButton>(QStringLiteral("btnSalvar"))->isEnabled());
}

void TstFechamentoJanela::falhaNoFechamentoNaoGravaNada()
{
    const Piloto j = abrir();
    adotarPelaGrade(j);
    const QString antes = retrato();
    {
        // Another user holds the backhoe's March record: the equipment step fails after the
        // prices were applied, and none of them may stay.
        Bloqueio bloqueio(m_srv->caminhoBanco(),
            QStringLiteral("UPDATE tb_insumo_preco_equipamento SET ipeq_in_imp_seguro = 'N' "
                           "WHERE insu_nr_codigo = 6 AND peri_nr_mes = 3"));
        QTest::mouseClick(j.widget<QPushButton>(QStringLiteral("btnFechar")), Qt::LeftButton);
    }
    // Two questions and then the error.
    QCOMPARE(m_mensagens->itens.size(), 3);
    QCOMPARE(m_mensagens->itens[2].tipo, shell::TipoMensagem::Erro);
    QVERIFY(!m_broker.emTransacao());
    QCOMPARE(retrato(), antes);
    // The window keeps what the user typed: released, the closing goes through.
    QVERIFY(j.widget<QPushButton>(QStringLiteral("btnSalvar"))->isEnabled());
    m_mensagens->limpar();
    QTest::mouseClick(j.widget<QPushButton>(QStringLiteral("btnFechar")), Qt::LeftButton);
    QCOMPARE(m_mensagens->itens.size(), 2);
    // In this test diesel was adopted at its calculated 5,20. Fuel is 100 x 0.15 x 5.20 = 78.00,
    // and productive is 8.00 + 5.87 + 8.00 + 78.00 + 17.60 = 117.47.
    QCOMPARE(equipamento(), QStringLiteral("8.00 5.87 8.00 78.00 17.60 117.47 31.47"));
}

void TstFechamentoJanela::salvarRecusado()
{
    const Piloto j = abrir();
    DigitarCelula(j.widget<widgets::DBGrid>(QStringLiteral("gridFonteInsumoPreco")), 8,
        QStringLiteral("inpr_vl_adotado"), QStringLiteral("16,50"));
    // Meanwhile the scaffold's price row is gone: its change is refused.
    m_srv->executar(QStringLiteral("DELETE FROM tb_insumo_preco WHERE insu_nr_codigo = 8 AND "
                                   "peri_nr_mes = 3"));
    QTest::mouseClick(j.widget<QPushButton>(QStringLiteral("btnSalvar")), Qt::LeftButton);
    // A generic message, then a non-empty second one with the detail.
    QCOMPARE(m_mensagens->itens.size(), 2);
    QCOMPARE(m_mensagens->itens[0].texto, FechamentoColeta::MensagemErroNaoEsperado);
    QVERIFY(!m_mensagens->itens[1].texto.isEmpty());
    QVERIFY(j.widget<QPushButton>(QStringLiteral("btnSalvar"))->isEnabled());
    // Closing the window asks about the changes; Cancel keeps it open.
    m_mensagens->limpar();
    // Cancel to the unsaved-changes question keeps the window open, and that question is the only
    // one asked.
    m_mensagens->respostas = {shell::BotaoCancelar};
    j.janela()->close();
    QVERIFY(j.janela()->isVisible());
    QCOMPARE(m_mensagens->textos(), QStringList({FechamentoColeta::PerguntaAlteracoesNaoSalvas}));
}

// The closing window opened by its menu entry: "Exibir Histórico" on a collected input shows
// every supplier's quote of it in the history window.
void TstFechamentoJanela::historicoPeloMenu()
{
    PeloMenu menu(*m_srv);
    const Piloto j(menu.janela);
    QVERIFY(j.aberta());
    // QTRY_VERIFY polls the event loop until the grid has rows or the timeout expires.
    QTRY_VERIFY(j.linhas(QStringLiteral("gridFonteInsumoPreco")) > 0);
    Clicar(j.widget<widgets::DBGrid>(QStringLiteral("gridFonteInsumoPreco")), 3,
        QStringLiteral("inpr_vl_previsto")); // diesel
    QVERIFY(j.widget<QPushButton>(QStringLiteral("btnHistorico"))->isEnabled());

    int cotacoes = -1;
    // The history window is handled from a timer that fires while the click is still being
    // processed. The timer reads the window's rows and presses OK. If the window never appeared,
    // cotacoes stays -1.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("HistoricoColetaForm") || !w->isVisible())
                continue;
            vigia.stop();
            const Piloto historico(w);
            cotacoes = historico.linhas(QStringLiteral("gridHistorico"));
            historico.pressionar(QStringLiteral("btnOK"));
        }
    });
    vigia.start(50);
    QTest::mouseClick(j.widget<QPushButton>(QStringLiteral("btnHistorico")), Qt::LeftButton);
    QVERIFY(cotacoes > 0);
    QVERIFY2(m_mensagens->itens.isEmpty(), qPrintable(m_mensagens->textos().join(" | ")));
}

// "Fechar Coleta" from the menu's window: the wait dialog tells each step as it goes, and the
// main window's status bar says when the closing has ended.
void TstFechamentoJanela::fechamentoPeloMenuInformaOFim()
{
    PeloMenu menu(*m_srv);
    const Piloto j(menu.janela);
    QVERIFY(j.aberta());
    QTRY_VERIFY(j.widget<QPushButton>(QStringLiteral("btnFechar"))->isEnabled());
    // Spies on the wait dialog returned by CriarDlgEspera; each progrediu emission carries its
    // caption as the first argument.
    QSignalSpy passos(shell::CriarDlgEspera(), &shell::TDlgEsperaForm::progrediu);
    QTest::mouseClick(j.widget<QPushButton>(QStringLiteral("btnFechar")), Qt::LeftButton);
    QVERIFY2(m_mensagens->textos()
            == QStringList({FechamentoColeta::PrimeiraPergunta(Marco2024),
                FechamentoColeta::SegundaPergunta(Marco2024)}),
        qPrintable(m_mensagens->textos().join(u'\n')));
    QStringList legendas;
    for (const QList<QVariant> &p : passos)
        legendas.append(p.at(0).toString());
    QVERIFY2(legendas.contains(QStringLiteral("Salvando os preços adotados..."))
            && legendas.contains(QStringLiteral("Calculando o custo horário dos equipamentos...")),
        qPrintable(legendas.join(u'\n')));
    // When the closing ends, the wait dialog is hidden and the status bar shows AvisoConcluido.
    QVERIFY(!shell::DlgEsperaForm()->isVisible());
    QCOMPARE(
        menu.principal.findChild<QStatusBar *>(QStringLiteral("stbPrincipal"))->currentMessage(),
        FechamentoColeta::AvisoConcluido(Marco2024));
}

// A full QApplication main, since the tests drive widgets.
QTEST_MAIN(TstFechamentoJanela)
#include "tst_fechamento_janela.moc"
