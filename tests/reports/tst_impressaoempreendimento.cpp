// Printing from the undertaking window against a real server (EmpreendimentoRelatorios.h): the
// tool bar's "&Imprimir" prints the report of the page on view on the current printer, without
// dialogs, as the undertaking is stored (on a machine without printers, into a PDF file the
// user names); "&Imprimir..." (Ctrl+P) opens the report chooser with the undertaking loaded. The
// main window, the undertaking window and the chooser are driven through their controls.

#include "client/budget/Registro.h"
#include "client/budget/paginas/Pagina.h"
#include "client/data/ClientDataSet.h"
#include "client/reports/Registro.h"
#include "client/shell/Direitos.h"
#include "client/shell/MainFrm.h"
#include "tests/budget/JanelaEmpreendimento.h"
#include "tests/reports/EmpreendimentoRelatorios.h"
#include "tests/reports/Referencias.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace vosk;
using budget::IdPagina;

namespace {

// The main window with the budget windows and reports, logged in, and the undertaking window
// opened from its menu on undertaking 94.
struct Editor
{
    std::unique_ptr<shell::TMainForm> principal;
    std::unique_ptr<JanelaEmpreendimento> janela;
};

} // namespace

class TstImpressaoEmpreendimento : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void paginaImpressa_data();
    void paginaImpressa();
    void planilhaDaObra_data();
    void planilhaDaObra();
    void alteracoesNaoGravadas();
    void semImpressoraEmPdf();
    void relatoriosDoEmpreendimento();

private:
    Editor abrirEditor();
    QString impresso() const;

    std::unique_ptr<EmpreendimentoRelatorios> m_base;
};

void TstImpressaoEmpreendimento::initTestCase()
{
    m_base = std::make_unique<EmpreendimentoRelatorios>();
    QVERIFY2(m_base->pronto(), qPrintable(m_base->erro()));
}

void TstImpressaoEmpreendimento::init()
{
    QFile::remove(m_base->dialogos.impressao);
    // The schedule's second print of five periods goes beside the printer's file.
    QFile::remove(
        QFileInfo(m_base->dialogos.impressao).dir().filePath(QStringLiteral("impressora (2).pdf")));
    m_base->dialogos.perguntasImpressora = 0;
    m_base->dialogos.impressoesDiretas = 0;
}

Editor TstImpressaoEmpreendimento::abrirEditor()
{
    Editor e;
    e.principal = std::make_unique<shell::TMainForm>();
    shell::TMainForm &p = *e.principal;
    budget::RegistrarJanelasOrcamento(p);
    reports::RegistrarRelatorios(p);
    m_base->servidor().conectar(p.ConnectionBroker(), QStringLiteral("orcamentista"));
    p.aplicarDireitos(shell::DireitosDoPerfil(QStringLiteral("ro_admin"), false));
    p.resize(1400, 900);
    if (!exibir(&p))
        qFatal("a janela principal não apareceu");
    p.acao(QStringLiteral("actEmpreendimento"))->trigger();
    QWidget *form = p.formulario(QStringLiteral("EmpreendimentoForm"));
    if (!form)
        qFatal("a janela do empreendimento não abriu");
    QTest::qWait(20);
    e.janela = std::make_unique<JanelaEmpreendimento>(form);
    e.janela->localizar(QStringLiteral("Escola Estadual Modelo"));
    return e;
}

QString TstImpressaoEmpreendimento::impresso() const
{
    return MascararDataHora(TextoLayout(m_base->dialogos.impressao));
}

void TstImpressaoEmpreendimento::paginaImpressa_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QString>("titulo"); // empty: nothing is printed
    QTest::addColumn<QString>("figura"); // a figure of the page's report
    const auto linha = [](const char *nome, IdPagina p, const char *titulo, const char *figura) {
        QTest::newRow(nome) << int(p) << QString::fromUtf8(titulo) << QString::fromUtf8(figura);
    };
    linha("undertaking: summary", IdPagina::Empreendimento, "RESUMO DO EMPREENDIMENTO", "6.787,50");
    linha("undertaking's services", IdPagina::ServicosEmpreendimento,
        "RELAÇÃO DE SERVIÇOS DO EMPREENDIMENTO", "00094");
    linha("undertaking's inputs", IdPagina::InsumosEmpreendimento,
        "RELAÇÃO DE INSUMOS DO EMPREENDIMENTO", "00094");
    // Two prints of five periods on the one printer: its file holds the first.
    linha("undertaking's schedule", IdPagina::CronogramaEmpreendimento,
        "CRONOGRAMA FÍSICO-FINANCEIRO DO EMPREENDIMENTO", "5º MÊS");
    linha("work's services", IdPagina::ServicosObra, "RELAÇÃO DE SERVIÇOS DA OBRA", "00094");
    linha("work's inputs", IdPagina::InsumosObra, "RELAÇÃO DE INSUMOS DA OBRA", "00094");
    linha("BDI sheet", IdPagina::BDI, "PLANILHA DE B.D.I.", "00094");
    linha("hourly social charges", IdPagina::EncargosHoristas,
        "PLANILHA DE ENCARGOS SOCIAIS HORISTA", "00094");
    linha("works: nothing", IdPagina::Obra, "", "");
    linha("work's schedule: nothing", IdPagina::CronogramaObra, "", "");
    linha("monthly social charges: nothing", IdPagina::EncargosMensalistas, "", "");
    linha("local administration: nothing", IdPagina::AdminLocal, "", "");
    linha("freight: nothing", IdPagina::Frete, "", "");
}

// The page's report goes to the current printer at once, without the print dialog; the pages
// without a report print nothing and say nothing.
void TstImpressaoEmpreendimento::paginaImpressa()
{
    QFETCH(int, pagina);
    QFETCH(QString, titulo);
    QFETCH(QString, figura);
    Editor e = abrirEditor();
    RegistroMensagens mensagens;
    e.janela->escolherPagina(IdPagina(pagina));
    QFile::remove(m_base->dialogos.impressao);
    e.janela->clicar(QStringLiteral("actImprimirPagina"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
    QCOMPARE(m_base->dialogos.perguntasImpressora, 0);
    if (titulo.isEmpty()) {
        QCOMPARE(m_base->dialogos.impressoesDiretas, 0);
        QVERIFY(!QFile::exists(m_base->dialogos.impressao));
        return;
    }
    QVERIFY(m_base->dialogos.impressoesDiretas >= 1);
    const QString texto = impresso();
    QVERIFY2(texto.contains(titulo), qPrintable(texto));
    QVERIFY2(texto.contains(figura), qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("fevereiro/2024-1")));
    // The company has no CNPJ: the header prints none, not the number's punctuation.
    QVERIFY2(!texto.contains(QStringLiteral("CNPJ : ../-")), qPrintable(texto));
}

void TstImpressaoEmpreendimento::planilhaDaObra_data()
{
    QTest::addColumn<QString>("vista"); // the view action chosen
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("total"); // work 2's total in that view
    QTest::newRow("cost view") << "PlanilhadeCusto1"
                               << "PLANILHA DE CUSTO DA OBRA"
                               << "3.030,00";
    QTest::newRow("sale view") << "PlanilhadeVenda1"
                               << "PLANILHA ORÇAMENTÁRIA DA OBRA"
                               << "3.787,50";
}

// The sheet of the work on view prints in the view shown, the row hidden by the mark "E"
// included (the chooser leaves it out).
void TstImpressaoEmpreendimento::planilhaDaObra()
{
    QFETCH(QString, vista);
    QFETCH(QString, titulo);
    QFETCH(QString, total);
    Editor e = abrirEditor();
    RegistroMensagens mensagens;
    JanelaEmpreendimento &j = *e.janela;
    j.escolherPagina(IdPagina::Obra);
    j.pressionar(QStringLiteral("btnNextObra1"));
    QCOMPARE(j.obraAtual(), 2);
    j.escolherPagina(IdPagina::Planilha);
    j.acao(vista)->trigger();
    j.clicar(QStringLiteral("actImprimirPagina"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
    QCOMPARE(m_base->dialogos.perguntasImpressora, 0);
    const QString texto = impresso();
    QVERIFY2(texto.contains(titulo), qPrintable(texto));
    QVERIFY2(texto.contains(total), qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("Concreto armado")));
    QVERIFY(texto.contains(QStringLiteral("Linha oculta")));
    QVERIFY(!texto.contains(QStringLiteral("Placa de obra")));
}

// A change not saved yet is not printed: the page prints the stored undertaking. The change is
// a group's description (a price-base row's is not typed in the sheet).
void TstImpressaoEmpreendimento::alteracoesNaoGravadas()
{
    Editor e = abrirEditor();
    RegistroMensagens mensagens;
    JanelaEmpreendimento &j = *e.janela;
    j.escolherPagina(IdPagina::Planilha);
    QVERIFY(j.conjunto(QStringLiteral("cdsOrcamento"))
                ->locate(QStringLiteral("orca_tx_descricao"), {QStringLiteral("PLACAS")}));
    digitarCelula(j.grade(QStringLiteral("gridPlanilha")), QStringLiteral("orca_tx_descricao"),
        QStringLiteral("PLACAS ALTERADAS"));
    QVERIFY(j.pendente());
    j.clicar(QStringLiteral("actImprimirPagina"));
    const QString texto = impresso();
    QVERIFY2(texto.contains(QStringLiteral("PLACAS")), qPrintable(texto));
    QVERIFY(!texto.contains(QStringLiteral("PLACAS ALTERADAS")));
}

// A machine without printers: the page's report goes to a PDF file, asked for once (the
// document's name in the documents folder offered); the schedule's second print of five periods
// goes into a file beside it. No message about the printer.
void TstImpressaoEmpreendimento::semImpressoraEmPdf()
{
    Editor e = abrirEditor();
    RegistroMensagens mensagens;
    DialogosNumerados &d = m_base->dialogos;
    d.semImpressora = true;
    d.arquivos.clear();
    d.dispositivosArquivo.clear();
    const auto restaurar = qScopeGuard([&d] { d.semImpressora = false; });
    e.janela->escolherPagina(IdPagina::CronogramaEmpreendimento);
    e.janela->clicar(QStringLiteral("actImprimirPagina"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
    QCOMPARE(d.perguntasImpressora, 0);
    QCOMPARE(d.dispositivosArquivo, QStringList {QStringLiteral("PDFFile")});
    QVERIFY2(d.sugestoes.constLast().endsWith(QStringLiteral(".pdf")),
        qPrintable(d.sugestoes.constLast()));
    QCOMPARE(d.arquivos.size(), 1);
    const QString primeiro = d.arquivos.first();
    const QString segundo = QFileInfo(primeiro).dir().filePath(
        QFileInfo(primeiro).completeBaseName() + QStringLiteral(" (2).pdf"));
    for (const QString &arquivo : {primeiro, segundo})
        QVERIFY2(comecaComoPdf(arquivo), qPrintable(arquivo));
    const QString paginas1a5 = TextoLayout(primeiro);
    QVERIFY(paginas1a5.contains(QStringLiteral("CRONOGRAMA FÍSICO-FINANCEIRO DO EMPREENDIMENTO")));
    QVERIFY(paginas1a5.contains(QStringLiteral("5º MÊS")));
    QVERIFY(!paginas1a5.contains(QStringLiteral("6º MÊS")));
    QVERIFY(TextoLayout(segundo).contains(QStringLiteral("7º MÊS")));
}

// Ctrl+P opens the chooser with the undertaking loaded and the focus on "&Visualizar"; with the
// chooser open it takes the editor's undertaking again, in the same window.
void TstImpressaoEmpreendimento::relatoriosDoEmpreendimento()
{
    Editor e = abrirEditor();
    RegistroMensagens mensagens;
    QWidget *editor = e.janela->janela();
    QCOMPARE(e.janela->acao(QStringLiteral("actImprimir"))->text(), QStringLiteral("&Imprimir..."));
    e.janela->navegar(Qt::Key_P);
    QWidget *chooser = e.principal->formulario(QStringLiteral("RptEmpreendimentoForm"));
    QVERIFY(chooser);
    auto *codigo = Achar<QLineEdit>(chooser, QStringLiteral("edtCodigo"));
    QCOMPARE(codigo->text(), QStringLiteral("00094"));
    QCOMPARE(Achar<QLineEdit>(chooser, QStringLiteral("edtDescricao"))->text(),
        QStringLiteral("Escola Estadual Modelo"));
    QCOMPARE(Achar<QTableWidget>(chooser, QStringLiteral("gridObras"))->rowCount(), 2);
    QWidget *foco = chooser->focusWidget();
    QVERIFY(foco);
    QCOMPARE(foco->objectName(), QStringLiteral("btnVisualizar"));

    // Another code typed in the chooser, then Ctrl+P again in the editor.
    codigo->setText(QStringLiteral("95"));
    e.principal->mdiArea()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow *>(editor->parentWidget()));
    e.janela->acao(QStringLiteral("actImprimir"))->trigger();
    QCOMPARE(e.principal->formulario(QStringLiteral("RptEmpreendimentoForm")), chooser);
    QCOMPARE(codigo->text(), QStringLiteral("00094"));
    QCOMPARE(e.principal->mdiArea()->subWindowList().size(), 2);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
}

QTEST_MAIN(TstImpressaoEmpreendimento)
#include "tst_impressaoempreendimento.moc"
