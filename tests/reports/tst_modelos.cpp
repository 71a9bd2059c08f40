// The cost models' reports (BDI, hourly and monthly social charges, local administration)
// against a real server (BaseRelatorios.h): each printed to PDF and compared with its reference
// text, the windows' controls driven, and the "Relatórios Cadastrais" entries by role.

#include "client/reports/DadosRelatorios.h"
#include "client/reports/Registro.h"
#include "client/reports/RptPlanilhaAdmLocalFrm.h"
#include "client/reports/RptPlanilhaBaseBDIFrm.h"
#include "client/reports/RptPlanilhaBaseEncargoSocialFrm.h"
#include "client/reports/RptPlanilhaBaseEncargoSocialMensalistaFrm.h"
#include "client/shell/Direitos.h"
#include "client/shell/MainFrm.h"
#include "tests/reports/BaseRelatorios.h"
#include "tests/reports/Referencias.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace vosk;
using namespace vosk::reports;
using Planilha = TRptPlanilhaAdmLocalForm::Planilha;

// Registers Planilha as a metatype so it can be a data column of escolhaDaPlanilha_data and be
// read back with QFETCH.
Q_DECLARE_METATYPE(Planilha)

class TstModelos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void incidencias_data();
    void incidencias();
    void escolhaDaPlanilha_data();
    void escolhaDaPlanilha();
    void modeloBdi();
    void encargosSociais_data();
    void encargosSociais();
    void administracaoLocal();
    void entradasDoMenu_data();
    void entradasDoMenu();

private:
    // Made once in initTestCase and shared by every test, so each test reads the output files and
    // dialog stubs of the same base.
    std::unique_ptr<BaseRelatorios> m_base;
};

// A base that is not ready ends the whole run here, with its own error text as the message.
void TstModelos::initTestCase()
{
    m_base = std::make_unique<BaseRelatorios>();
    QVERIFY2(m_base->pronto(), qPrintable(m_base->erro()));
}

// Removes both output files before every test, so each reference comparison reads only what this
// test printed and never a file left by an earlier one.
void TstModelos::init()
{
    QFile::remove(m_base->arquivo());
    QFile::remove(m_base->dialogos.impressao);
}

// "C" gives "Custo" and "F" gives "Venda"; "N" and the empty kind both give an empty text, so a
// row with no incidence prints nothing in that column.
void TstModelos::incidencias_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("incidencia");
    QTest::newRow("cost") << "C"
                          << "Custo";
    QTest::newRow("sale") << "F"
                          << "Venda";
    QTest::newRow("none") << "N"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TstModelos::incidencias()
{
    QFETCH(QString, tipo);
    QFETCH(QString, incidencia);
    QCOMPARE(TRptPlanilhaBaseBDIForm::TextoIncidencia(tipo), incidencia);
}

// With no box ticked the previous choice is kept (inicial stays inicial, canteiro stays canteiro);
// with several ticked the last box in the order team, site, equipment wins, so team plus equipment
// gives equipamentos.
void TstModelos::escolhaDaPlanilha_data()
{
    QTest::addColumn<bool>("equipe");
    QTest::addColumn<bool>("canteiro");
    QTest::addColumn<bool>("equipamentos");
    QTest::addColumn<Planilha>("anterior");
    QTest::addColumn<Planilha>("esperada");
    const Planilha equipe {"dspAdminLocal01", "PLANILHA DA EQUIPE DIRIGENTE"};
    const Planilha canteiro {"dspAdminLocal02", "PLANILHA DA MANUTENÇÃO DO CANTEIRO"};
    const Planilha equipamentos {"dspAdminLocal03", "PLANILHA DE EQUIPAMENTOS DE APOIO À PRODUÇÃO"};
    const Planilha inicial = TRptPlanilhaAdmLocalForm::PlanilhaInicial;
    QTest::newRow("none ticked at first") << false << false << false << inicial << inicial;
    QTest::newRow("none ticked keeps the previous run's")
        << false << false << false << canteiro << canteiro;
    QTest::newRow("managing team") << true << false << false << inicial << equipe;
    QTest::newRow("site upkeep") << false << true << false << equipe << canteiro;
    QTest::newRow("team and equipment: the later box wins")
        << true << false << true << inicial << equipamentos;
    QTest::newRow("all three") << true << true << true << inicial << equipamentos;
}

// Calls the static choice directly, with no window and no server.
void TstModelos::escolhaDaPlanilha()
{
    QFETCH(bool, equipe);
    QFETCH(bool, canteiro);
    QFETCH(bool, equipamentos);
    QFETCH(Planilha, anterior);
    QFETCH(Planilha, esperada);
    QCOMPARE(TRptPlanilhaAdmLocalForm::EscolherPlanilha(equipe, canteiro, equipamentos, anterior),
        esperada);
}

// The model's rows with their incidences; the total counts the three cost groups and the
// sale group only (the row of kind 'N' and the row of group 0 print but count for nothing):
// (1.0607 x 1.0123 x 1.074) / (1 - 0.0565) - 1 = 22,23 %.
void TstModelos::modeloBdi()
{
    // Collects the messages raised while the test runs; the last check needs it empty.
    RegistroMensagens mensagens;
    TRptPlanilhaBaseBDIForm w(m_base->broker());
    // The print button writes to the printer's file, the one VERIFICAR_REFERENCIA reads two lines
    // below.
    QTest::mouseClick(parte<QPushButton>(&w, "btnImprimir"), Qt::LeftButton);
    // The total is checked in the report's layout first, so a wrong percentage fails here with
    // that figure rather than as a difference from the whole reference text.
    QVERIFY(primitivo(*w.relatorio().layout(), QStringLiteral("22,23%")));
    VERIFICAR_REFERENCIA(m_base->dialogos.impressao, QStringLiteral("modelo-bdi"));
    QVERIFY(mensagens.itens.isEmpty());
}

void TstModelos::encargosSociais_data()
{
    QTest::addColumn<bool>("mensalista");
    QTest::addColumn<QString>("referencia");
    QTest::newRow("hourly") << false << "modelo-encargo-horista";
    QTest::newRow("monthly") << true << "modelo-encargo-mensalista";
}

// February's model with the period's percentage in the summary (hourly 120,5 %, monthly
// 80,5 %); every period is offered, the open March too.
void TstModelos::encargosSociais()
{
    QFETCH(bool, mensalista);
    QFETCH(QString, referencia);
    // One pointer of the hourly form's type holds either window, since the monthly form derives
    // from it; the rest of the test runs the same for both rows.
    std::unique_ptr<TRptPlanilhaBaseEncargoSocialForm> w(mensalista
            ? new TRptPlanilhaBaseEncargoSocialMensalistaForm(m_base->broker())
            : new TRptPlanilhaBaseEncargoSocialForm(m_base->broker()));
    auto *periodos = parte<SeletorLista>(w.get(), "lkpPeriodo");
    // Three periods are offered and the open March is selected at first, so February has to be
    // picked by its text before the report is made.
    QCOMPARE(periodos->count(), 3);
    QCOMPARE(periodos->currentText(), QStringLiteral("março/2024-1"));
    periodos->setCurrentIndex(periodos->findText(QStringLiteral("fevereiro/2024-1")));
    w->definirDispositivo(QStringLiteral("PDFFile"));
    w->GerarRelatorio();
    VERIFICAR_REFERENCIA(m_base->arquivo(), referencia);
}

// The managing team's sheet (its heading row in bold), then the equipment's with both boxes
// ticked; the models have no period, the request carries none and the server answers.
void TstModelos::administracaoLocal()
{
    TRptPlanilhaAdmLocalForm w(m_base->broker());
    auto *periodos = parte<SeletorLista>(&w, "lkpPeriodo");
    QCOMPARE(periodos->count(), 3);
    periodos->setCurrentIndex(periodos->findText(QStringLiteral("fevereiro/2024-1")));
    // Only the first box is ticked, so the chooser picks the managing team's sheet.
    QTest::mouseClick(parte<QCheckBox>(&w, "chkAdminLocal01"), Qt::LeftButton);
    w.definirDispositivo(QStringLiteral("PDFFile"));
    w.GerarRelatorio();
    VERIFICAR_REFERENCIA(m_base->arquivo(), QStringLiteral("modelo-adm-local-equipe"));
    const auto d = w.relatorio().layout();
    QVERIFY(primitivo(*d, QStringLiteral("EQUIPE DIRIGENTE"))->font.bold());
    QVERIFY(!primitivo(*d, QStringLiteral("Engenheiro residente"))->font.bold());
    auto *linhas = parte<data::ClientDataSet>(&w, "cdsAdminLocal");
    // The row current after generation has no input text; the row with code 2 shows input "4/VOSK"
    // and item "01.001", so the lookup fields are filled per row.
    QCOMPARE(linhas->fieldByName(QStringLiteral("Insumo"))->asString(), QString());
    QVERIFY(linhas->locate(QStringLiteral("adlc_nr_codigo"), {qint64(2)}));
    QCOMPARE(linhas->fieldByName(QStringLiteral("Insumo"))->asString(), QStringLiteral("4/VOSK"));
    QCOMPARE(linhas->fieldByName(QStringLiteral("Item"))->asString(), QStringLiteral("01.001"));

    // Box 1 stays ticked while box 3 is added; as in escolhaDaPlanilha's "team and equipment" row,
    // the equipment sheet wins, and a second reference checks it.
    QTest::mouseClick(parte<QCheckBox>(&w, "chkAdminLocal03"), Qt::LeftButton);
    w.GerarRelatorio();
    VERIFICAR_REFERENCIA(m_base->arquivo(), QStringLiteral("modelo-adm-local-equipamentos"));
}

void TstModelos::entradasDoMenu_data()
{
    QTest::addColumn<QString>("perfil");
    QTest::newRow("administrator") << "ro_admin";
    QTest::newRow("read-only role") << "ro_consulta";
}

// Every entry of "Relatórios Cadastrais" is enabled for every role and opens its window once.
void TstModelos::entradasDoMenu()
{
    QFETCH(QString, perfil);
    // A fresh main window per role, logged in on the base's server port with its user and password
    // before the reports are registered and the role's rights applied.
    shell::TMainForm principal;
    entrarComSessao(principal.ConnectionBroker(), m_base->servidor().porta(),
        BaseRelatorios::Usuario, BaseRelatorios::Senha);
    RegistrarRelatorios(principal);
    principal.aplicarDireitos(shell::DireitosDoPerfil(perfil, true));
    const std::vector<std::pair<const char *, const char *>> entradas {
        {"actRptTabelaPrecosInsumo", "RptTabelaPrecosInsumoForm"},
        {"actRptTabelaPrecosServicos", "RptTabelaPrecosServicosForm"},
        {"actRptRelacaoComposicoesFonte", "RptRelacaoComposicoesFonteForm"},
        {"actRptRelacaoEmpreendedores", "RptRelacaoEmpreendedoresForm"},
        {"actRptRelatorioFontes", "RptRelatorioFontesForm"},
        {"actRptRelacaoGrupoInsumos", "RptRelacaoGrupoInsumosForm"},
        {"actRptRelacaoGrupoServicos", "RptRelacaoGrupoServicosForm"},
        {"actRptPlanilhaBaseBDI", "RptPlanilhaBaseBDIForm"},
        {"actRptPlanilhaBaseEncargoSocial", "RptPlanilhaBaseEncargoSocialForm"},
        {"actRptPlanilhaBaseEncargoSocialMensalista", "RptPlanilhaBaseEncargoSocialMensalistaForm"},
        {"actRptPlanilhaAdmLocal", "RptPlanilhaAdmLocalForm"},
    };
    for (const auto &[acao, janela] : entradas) {
        QAction *a = principal.acao(QLatin1String(acao));
        QVERIFY2(a && a->isEnabled(), acao);
        a->trigger();
        // FormularioAberto must find the window by its class name after the second trigger.
        a->trigger(); // brought forward, not made again
        QVERIFY2(principal.FormularioAberto(QLatin1String(janela)), janela);
    }
    // Eleven entries must leave exactly eleven subwindows: one per entry, none made twice.
    QCOMPARE(principal.mdiArea()->subWindowList().size(), int(entradas.size()));
    // The compositions window is looked up by its form name, and its title differs from the
    // action's name.
    auto *composicoes = principal.formulario(QStringLiteral("RptRelacaoComposicoesFonteForm"));
    QCOMPARE(composicoes->windowTitle(), QStringLiteral("Relatório de Composições"));
}

QTEST_MAIN(TstModelos)
#include "tst_modelos.moc"
