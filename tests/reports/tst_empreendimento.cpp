// The undertaking's reports against a real server (EmpreendimentoRelatorios.h): the chooser
// driven through its widgets (loading an undertaking, the enabling rules, the missing code),
// the budget sheets printed to PDF and read back to the cent, and the menu entry.

#include "client/budget/calc/EncargosComplementares.h"
#include "client/reports/Registro.h"
#include "client/reports/RptEmpreendimentoFrm.h"
#include "client/shell/Direitos.h"
#include "client/shell/MainFrm.h"
#include "tests/reports/EmpreendimentoRelatorios.h"
#include "tests/reports/Referencias.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

using namespace vosk;
using namespace vosk::reports;

namespace {

template<class T> T *achar(QWidget &janela, const char *nome)
{
    T *w = janela.findChild<T *>(QLatin1String(nome));
    if (!w)
        qFatal("sem o controle %s", nome);
    return w;
}

// A click on a button's left end: a check box or radio button wider than its caption takes
// clicks on its box and caption only.
void clicar(QWidget &janela, const char *nome)
{
    QAbstractButton *b = achar<QAbstractButton>(janela, nome);
    const QPoint ponto
        = qobject_cast<QPushButton *>(b) ? b->rect().center() : QPoint(6, b->height() / 2);
    QTest::mouseClick(b, Qt::LeftButton, {}, ponto);
}

// Undertaking 96, of one work worth 9.531.560,00 over three months: the engineer (9.431.560,00,
// four levels deep: 01.001.001.001) 40 % in month 2 and 60 % in month 3, the shed (100.000,00)
// whole in month 1; the groups above them and the work's total rows stored as the schedule
// leaves them. Figures in millions, and shares of the work that are not whole numbers.
void gravarCronogramaEmMilhoes(ServidorOrcamento &srv)
{
    srv.criarEmpreendimento(96, QStringLiteral("Cronograma em milhões"), 1);
    srv.criarLinhas(96, 1,
        {{1, QStringLiteral("01000000000"), QStringLiteral("ADMINISTRAÇÃO LOCAL")},
            {2, QStringLiteral("01001000000"), QStringLiteral("EQUIPE")},
            {3, QStringLiteral("01001001000"), QStringLiteral("ENGENHARIA")},
            {4, QStringLiteral("01001001001"), QStringLiteral("Engenheiro residente"),
                QStringLiteral("m2"), 1000, 7545.25},
            {5, QStringLiteral("01002000000"), QStringLiteral("Barracão"), QStringLiteral("un"), 1,
                80000}});
    const double engenheiro = 9431560.00, barracao = 100000.00, obra = engenheiro + barracao;
    const auto parte = [obra](double v) { return std::round(v / obra * 10000) / 100; };
    srv.definirValores(
        96, 3, obra, {{1, obra}, {2, engenheiro}, {3, engenheiro}, {4, engenheiro}, {5, barracao}});
    // A period of a row worth `total`: its share of the row (none on the total rows) and of the
    // work.
    QList<ServidorOrcamento::PeriodoCronograma> periodos;
    const auto periodo = [&](int codigo, int p, double total, double valor) {
        periodos.append({codigo, p,
            codigo < 8888 ? std::optional<double>(std::round(valor / total * 10000) / 100)
                          : std::nullopt,
            valor, parte(valor)});
    };
    const double mes2 = 3772624.00, mes3 = 5658936.00;
    for (const int codigo : {2, 3, 4}) {
        periodo(codigo, 2, engenheiro, mes2);
        periodo(codigo, 3, engenheiro, mes3);
    }
    periodo(5, 1, barracao, barracao);
    periodo(1, 1, obra, barracao);
    periodo(1, 2, obra, mes2);
    periodo(1, 3, obra, mes3);
    periodo(8888, 1, obra, barracao);
    periodo(8888, 2, obra, mes2);
    periodo(8888, 3, obra, mes3);
    periodo(9999, 1, obra, barracao);
    periodo(9999, 2, obra, barracao + mes2);
    periodo(9999, 3, obra, obra);
    srv.criarCronograma(96, 1, periodos);
}

// Figures printed less than 1 mm after the figure before them on their line, which the eye
// reads as one ("9.431.556,200,24"): each pair as "before | after". The words and their boxes
// (in points) as `pdftotext -bbox` finds them.
QStringList figurasColadas(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {QStringLiteral("pdftotext não leu %1").arg(pdf)};
    static const QRegularExpression palavra(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"[\\d.]+\">([^<]*)</word>"));
    static const QRegularExpression figura(QStringLiteral("^[\\d.,%/]*\\d[\\d.,%/]*$"));
    struct Palavra
    {
        int pagina;
        double esquerda, topo, direita;
        QString texto;
    };
    QList<Palavra> figuras;
    const QStringList paginas
        = QString::fromUtf8(p.readAllStandardOutput()).split(QStringLiteral("<page "));
    for (int n = 0; n < paginas.size(); ++n) {
        for (auto it = palavra.globalMatch(paginas.at(n)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (figura.match(m.captured(4)).hasMatch())
                figuras.append({n, m.captured(1).toDouble(), m.captured(2).toDouble(),
                    m.captured(3).toDouble(), m.captured(4)});
        }
    }
    // By line (tops within 3 points: the fonts of a row differ), then from the left.
    std::sort(figuras.begin(), figuras.end(), [](const Palavra &a, const Palavra &b) {
        if (a.pagina != b.pagina)
            return a.pagina < b.pagina;
        if (std::abs(a.topo - b.topo) >= 3)
            return a.topo < b.topo;
        return a.esquerda < b.esquerda;
    });
    constexpr double Milimetro = 72 / 25.4;
    QStringList coladas;
    for (qsizetype i = 1; i < figuras.size(); ++i) {
        const Palavra &a = figuras.at(i - 1), &b = figuras.at(i);
        if (a.pagina == b.pagina && std::abs(a.topo - b.topo) < 3
            && b.esquerda - a.direita < Milimetro)
            coladas << a.texto + QStringLiteral(" | ") + b.texto;
    }
    return coladas;
}

} // namespace

class TstEmpreendimento : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void carregarEmpreendimento();
    void codigoAusente();
    void habilitacao_data();
    void habilitacao();
    void selecaoDeComposicoes();
    void servicosEscolhidos();
    void impressoraCancelada();
    void bdiDaPlanilhaDaObra();
    void planilhaVendaEmpreendimento();
    void planilhaVendaObra();
    void empreendimentoVazio();
    void cronogramaEmpreendimento();
    void cronogramaObra();
    void cronogramasEmMilhoes_data();
    void cronogramasEmMilhoes();
    void demonstrativos_data();
    void demonstrativos();
    void curvaABCInsumos();
    void memoriaEncargos();
    void relacaoInsumos_data();
    void relacaoInsumos();
    void demaisRelatorios_data();
    void demaisRelatorios();
    void figuras_data();
    void figuras();
    void entradaDoMenu();

private:
    // The chooser, shown and active, with `codigo` typed and the code box left.
    std::unique_ptr<TRptEmpreendimentoForm> abrir(const QString &codigo = {});
    QString impresso();
    // The reports of the boxes run on `codigo` (work 1 on the work tab), what the printer wrote.
    QString imprimir(
        int aba, const QStringList &caixas, const QString &codigo = QStringLiteral("94"));
    QStringList salvos() const;

    std::unique_ptr<EmpreendimentoRelatorios> m_base;
};

void TstEmpreendimento::initTestCase()
{
    m_base = std::make_unique<EmpreendimentoRelatorios>();
    QVERIFY2(m_base->pronto(), qPrintable(m_base->erro()));
}

void TstEmpreendimento::init()
{
    QFile::remove(m_base->dialogos.impressao);
    for (const QString &arquivo : std::as_const(m_base->dialogos.arquivos))
        QFile::remove(arquivo);
    m_base->dialogos.arquivos.clear();
    m_base->dialogos.perguntasImpressora = 0;
}

std::unique_ptr<TRptEmpreendimentoForm> TstEmpreendimento::abrir(const QString &codigo)
{
    auto w = std::make_unique<TRptEmpreendimentoForm>(m_base->broker());
    w->resize(1280, 1000);
    w->show();
    QApplication::setActiveWindow(w.get());
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("a janela não ficou ativa");
    if (!codigo.isEmpty()) {
        QLineEdit *edt = achar<QLineEdit>(*w, "edtCodigo");
        edt->setFocus();
        QTest::keyClicks(edt, codigo);
        QTest::keyClick(edt, Qt::Key_Tab);
    }
    return w;
}

QString TstEmpreendimento::impresso()
{
    return MascararDataHora(TextoLayout(m_base->dialogos.impressao));
}

// The text of each file written, its markup dropped.
QStringList TstEmpreendimento::salvos() const
{
    QStringList textos;
    static const QRegularExpression marcas(QStringLiteral("<[^>]*>"));
    for (const QString &nome : m_base->dialogos.arquivos) {
        QFile f(nome);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        textos << QString::fromUtf8(f.readAll())
                      .remove(marcas)
                      .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    }
    return textos;
}

// Typing 94 and leaving the box: 00094, its description, both works selected with their values,
// its reference period in the three boxes.
void TstEmpreendimento::carregarEmpreendimento()
{
    RegistroMensagens mensagens;
    auto w = abrir(QStringLiteral("94"));
    QCOMPARE(achar<QLineEdit>(*w, "edtCodigo")->text(), QStringLiteral("00094"));
    QCOMPARE(
        achar<QLineEdit>(*w, "edtDescricao")->text(), QStringLiteral("Escola Estadual Modelo"));
    QTableWidget *obras = achar<QTableWidget>(*w, "gridObras");
    QCOMPARE(obras->rowCount(), 2);
    QCOMPARE(obras->selectionModel()->selectedRows().size(), 2);
    QCOMPARE(obras->item(1, 0)->text(), QStringLiteral("02"));
    // The works' values in Reais, with the thousands point.
    QCOMPARE(obras->item(0, 2)->text(), QStringLiteral("3.000,00"));
    QCOMPARE(obras->item(1, 2)->text(), QStringLiteral("3.787,50"));
    QCOMPARE(achar<QComboBox>(*w, "dbxMes")->currentText(), QStringLiteral("Fevereiro"));
    QCOMPARE(achar<QSpinBox>(*w, "edtAno")->value(), 2024);
    QCOMPARE(achar<QLineEdit>(*w, "edtOrdem")->text(), QStringLiteral("1"));
    QVERIFY(mensagens.itens.isEmpty());

    // A code that names no undertaking says so and keeps nothing of the former one.
    QLineEdit *edt = achar<QLineEdit>(*w, "edtCodigo");
    edt->setFocus();
    edt->selectAll();
    QTest::keyClicks(edt, QStringLiteral("123456"));
    QTest::keyClick(edt, Qt::Key_Tab);
    QVERIFY(mensagens.contem(QStringLiteral("Empreendimento 123456 não encontrado.")));
    QCOMPARE(obras->rowCount(), 0);
}

// An empty code box prints nothing, says why and leaves the focus in the box.
void TstEmpreendimento::codigoAusente()
{
    RegistroMensagens mensagens;
    auto w = abrir();
    clicar(*w, "chkEmprPlanilhaOrcamentaria");
    clicar(*w, "btnImprimir");
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral(
            "Favor informar um código de empreendimento para imprimir os relatórios.")});
    QCOMPARE(mensagens.itens.at(0).tipo, shell::TipoMensagem::Informacao);
    QCOMPARE(m_base->dialogos.perguntasImpressora, 0);
    QVERIFY(achar<QLineEdit>(*w, "edtCodigo")->hasFocus());
    QVERIFY(!QFile::exists(m_base->dialogos.impressao));
}

void TstEmpreendimento::habilitacao_data()
{
    QTest::addColumn<QString>("relatorio");
    QTest::addColumn<QString>("opcao");
    QTest::newRow("summary: BDI") << "chkEmprResumoPlanilhas"
                                  << "chkShowBDI3";
    QTest::newRow("summary: responsible") << "chkEmprResumoPlanilhas"
                                          << "chkImprimirResponsavel3";
    QTest::newRow("undertaking sheet: cost sheet") << "chkEmprPlanilhaOrcamentaria"
                                                   << "rdbPlanilhaCusto";
    QTest::newRow("compositions: selection") << "chkEmprRelacaoServicosAnalitico"
                                             << "rdbEmprRelacaoServicosSelecao";
    QTest::newRow("undertaking schedule: SubItem") << "chkEmprCronograma"
                                                   << "rdbCronSubItemEmpr";
    QTest::newRow("undertaking inputs: price") << "chkEmprInsumos"
                                               << "chkPrecoInsumo";
    QTest::newRow("work sheet: proposal date") << "chkObraPlanilhaOrcamentaria"
                                               << "chkShowData1Obra";
    QTest::newRow("work inputs: price") << "chkObraInsumos"
                                        << "chkPrecoInsumoEmpr";
    QTest::newRow("work schedule: BDI") << "chkObraCronograma"
                                        << "chkShowBDI2Obra";
}

// An option starts disabled and follows its report's box, keeping its checked state.
void TstEmpreendimento::habilitacao()
{
    QFETCH(QString, relatorio);
    QFETCH(QString, opcao);
    auto w = abrir();
    achar<QTabWidget>(*w, "pgcEmprObra")->setCurrentIndex(relatorio.startsWith(u"chkObra") ? 1 : 0);
    QAbstractButton *o = achar<QAbstractButton>(*w, qPrintable(opcao));
    const bool marcada = o->isChecked();
    QVERIFY(!o->isEnabled());
    clicar(*w, qPrintable(relatorio));
    QVERIFY(o->isEnabled());
    clicar(*w, qPrintable(relatorio));
    QVERIFY(!o->isEnabled());
    QCOMPARE(o->isChecked(), marcada);
}

// "Seleção" enables the sources, the buttons and the service list; "Todas" disables them.
void TstEmpreendimento::selecaoDeComposicoes()
{
    auto w = abrir();
    QListWidget *fontes = achar<QListWidget>(*w, "lstEmprCompSelFontes");
    QPushButton *mais = achar<QPushButton>(*w, "btnEmprRelacaoServicosAdd");
    clicar(*w, "chkEmprRelacaoServicosAnalitico");
    QVERIFY(!fontes->isEnabled());
    clicar(*w, "rdbEmprRelacaoServicosSelecao");
    QVERIFY(fontes->isEnabled());
    QVERIFY(mais->isEnabled());
    QVERIFY(achar<QListWidget>(*w, "lstEmprCompSel")->isEnabled());
    clicar(*w, "rdbEmprRelacaoServicosTodos");
    QVERIFY(!fontes->isEnabled());
    QVERIFY(!mais->isEnabled());
}

// "+" adds the service found in the search once, and the sources give way to it; "-" takes the
// current one off. The run prints the chosen service's composition alone.
void TstEmpreendimento::servicosEscolhidos()
{
    RegistroMensagens mensagens;
    auto w = abrir(QStringLiteral("94"));
    QListWidget *escolhidos = achar<QListWidget>(*w, "lstEmprCompSel");
    QListWidget *fontes = achar<QListWidget>(*w, "lstEmprCompSelFontes");
    clicar(*w, "chkEmprRelacaoServicosAnalitico");
    clicar(*w, "rdbEmprRelacaoServicosSelecao");
    const auto escolher = [&](const QString &texto) {
        QTimer::singleShot(0, [texto] {
            QWidget *d = QApplication::activeModalWidget();
            QVERIFY2(d, "a pesquisa não abriu");
            // A failed check leaves no dialog waiting.
            const auto fechar = qScopeGuard([vivo = QPointer<QWidget>(d)] {
                if (vivo && vivo->isVisible())
                    vivo->close();
            });
            auto *argumento = d->findChild<QLineEdit *>(QStringLiteral("edtArgumento"));
            QVERIFY(argumento);
            QTest::keyClicks(argumento, texto);
            QTest::keyClick(argumento, Qt::Key_Return); // searches
            auto *grade = d->findChild<QAbstractItemView *>(QStringLiteral("GridFind"));
            QVERIFY(grade);
            QCOMPARE(grade->model()->rowCount(), 1);
            QTest::keyClick(argumento, Qt::Key_Return); // confirms
        });
        clicar(*w, "btnEmprRelacaoServicosAdd");
    };
    escolher(QStringLiteral("Estaca"));
    escolher(QStringLiteral("Estaca"));
    escolher(QStringLiteral("Placa"));
    QCOMPARE(escolhidos->count(), 2);
    QCOMPARE(escolhidos->item(0)->text(), QStringLiteral("00103/VOSK"));
    QCOMPARE(escolhidos->item(1)->text(), QStringLiteral("00101/VOSK"));
    QVERIFY(!fontes->isEnabled());
    escolhidos->setCurrentRow(1);
    clicar(*w, "btnEmprRelacaoServicosAddRemove");
    QCOMPARE(escolhidos->count(), 1);
    clicar(*w, "btnImprimir");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
    const QString texto = impresso();
    QVERIFY(texto.contains(QStringLiteral("Estaca pré-moldada")));
    QVERIFY(!texto.contains(QStringLiteral("Concreto armado")));
    QVERIFY(!texto.contains(QStringLiteral("Barracão de madeira")));
    escolhidos->setCurrentRow(0);
    clicar(*w, "btnEmprRelacaoServicosAddRemove");
    QCOMPARE(escolhidos->count(), 0);
    QVERIFY(fontes->isEnabled());
}

// The printer's dialog cancelled: nothing is written, nothing is said, and the run stops there
// (one question for two reports).
void TstEmpreendimento::impressoraCancelada()
{
    RegistroMensagens mensagens;
    auto w = abrir(QStringLiteral("94"));
    clicar(*w, "chkEmprResumoPlanilhas");
    clicar(*w, "chkEmprPlanilhaOrcamentaria");
    m_base->dialogos.cancelarImpressora = true;
    const auto restaurar = qScopeGuard([this] { m_base->dialogos.cancelarImpressora = false; });
    clicar(*w, "btnImprimir");
    QCOMPARE(m_base->dialogos.perguntasImpressora, 1);
    QVERIFY(!QFile::exists(m_base->dialogos.impressao));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
}

// The work's cost sheet clears and disables "B.D.I."; the report box off and on enables it.
void TstEmpreendimento::bdiDaPlanilhaDaObra()
{
    auto w = abrir();
    achar<QTabWidget>(*w, "pgcEmprObra")->setCurrentIndex(1);
    QCheckBox *bdi = achar<QCheckBox>(*w, "chkShowBDI1Obra");
    clicar(*w, "chkObraPlanilhaOrcamentaria");
    clicar(*w, "chkShowBDI1Obra");
    QVERIFY(bdi->isChecked());
    clicar(*w, "rdbPlanilhaCustoObra");
    QVERIFY(!bdi->isChecked());
    QVERIFY(!bdi->isEnabled());
    clicar(*w, "chkObraPlanilhaOrcamentaria");
    clicar(*w, "chkObraPlanilhaOrcamentaria");
    QVERIFY(bdi->isEnabled());
    clicar(*w, "rdbPlanilhaVendaObra");
    QVERIFY(bdi->isEnabled());
}

// The undertaking's sale sheet: each work under its heading with its own total, the hidden row
// left out, the undertaking's total in figures and in words, the proposal line asked for.
void TstEmpreendimento::planilhaVendaEmpreendimento()
{
    RegistroMensagens mensagens;
    auto w = abrir(QStringLiteral("94"));
    clicar(*w, "chkEmprPlanilhaOrcamentaria");
    clicar(*w, "chkShowData1");
    clicar(*w, "btnImprimir");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
    QCOMPARE(m_base->dialogos.perguntasImpressora, 1);
    const QString texto = impresso();
    QVERIFY(texto.contains(QStringLiteral("PLANILHA ORÇAMENTÁRIA DO EMPREENDIMENTO")));
    QVERIFY(texto.contains(QStringLiteral("15/03/2024")));
    QVERIFY(texto.contains(QStringLiteral("Ref : Fevereiro/2024-1")));
    QVERIFY(texto.contains(QStringLiteral("3.000,00")));
    QVERIFY(texto.contains(QStringLiteral("3.787,50")));
    QVERIFY(texto.contains(QStringLiteral("6.787,50")));
    QVERIFY(texto.contains(QStringLiteral("01.01.001.001")));
    QVERIFY(!texto.contains(QStringLiteral("Linha oculta")));
    QVERIFY(texto.contains(QStringLiteral("(seis mil, setecentos e oitenta e sete reais e")));
    VERIFICAR_REFERENCIA(
        m_base->dialogos.impressao, QStringLiteral("empreendimento-planilha-venda"));
}

// Work 2 alone on the work tab: one unit's value, the multiplier, the work's total.
void TstEmpreendimento::planilhaVendaObra()
{
    RegistroMensagens mensagens;
    auto w = abrir(QStringLiteral("94"));
    achar<QTabWidget>(*w, "pgcEmprObra")->setCurrentIndex(1);
    QTableWidget *obras = achar<QTableWidget>(*w, "gridObras");
    QTest::mouseClick(
        obras->viewport(), Qt::LeftButton, {}, obras->visualItemRect(obras->item(1, 1)).center());
    QCOMPARE(obras->selectionModel()->selectedRows().size(), 1);
    clicar(*w, "chkObraPlanilhaOrcamentaria");
    clicar(*w, "btnImprimir");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
    const QString texto = impresso();
    QVERIFY(texto.contains(QStringLiteral("PLANILHA ORÇAMENTÁRIA DA OBRA")));
    QVERIFY(texto.contains(QStringLiteral("Obra 2")));
    QVERIFY(texto.contains(QStringLiteral("1.262,50")));
    QVERIFY(texto.contains(QStringLiteral("3.787,50")));
    QVERIFY(!texto.contains(QStringLiteral("Linha oculta")));
    VERIFICAR_REFERENCIA(m_base->dialogos.impressao, QStringLiteral("obra-planilha-venda"));
}

// An undertaking without works prints its sheet empty, with its header, and no error.
void TstEmpreendimento::empreendimentoVazio()
{
    RegistroMensagens mensagens;
    auto w = abrir(QStringLiteral("95"));
    clicar(*w, "chkEmprPlanilhaOrcamentaria");
    clicar(*w, "btnImprimir");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
    const QString texto = impresso();
    QVERIFY(texto.contains(QStringLiteral("PLANILHA ORÇAMENTÁRIA DO EMPREENDIMENTO")));
    QVERIFY(texto.contains(QStringLiteral("Empreendimento vazio")));
}

// Seven periods print two pages (one print each): periods 1 to 5, then 6 and 7 with three empty
// columns; the totals run over the works, work 2's periods in the undertaking's 3 to 5.
void TstEmpreendimento::cronogramaEmpreendimento()
{
    RegistroMensagens mensagens;
    auto w = abrir(QStringLiteral("94"));
    clicar(*w, "chkEmprCronograma");
    clicar(*w, "rdbCronSubItemEmpr");
    clicar(*w, "btnSalvar");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
    const QStringList paginas = salvos();
    QCOMPARE(paginas.size(), 2);
    for (const char *titulo : {"1º MÊS", "3º MÊS", "5º MÊS"})
        QVERIFY2(paginas.at(0).contains(QString::fromUtf8(titulo)), titulo);
    QVERIFY(!paginas.at(0).contains(QStringLiteral("6º MÊS")));
    QVERIFY(paginas.at(1).contains(QStringLiteral("6º MÊS")));
    QVERIFY(paginas.at(1).contains(QStringLiteral("7º MÊS")));
    QVERIFY(!paginas.at(1).contains(QStringLiteral("8º MÊS")));
    // Period 3: 625,00 of work 1 and 2.250,00 of work 2; 42,36 % of 6.787,50; accumulated
    // 4.250,00 by then.
    QVERIFY(paginas.at(0).contains(QStringLiteral("2.875,00")));
    QVERIFY(paginas.at(0).contains(QStringLiteral("42,36")));
    QVERIFY(paginas.at(0).contains(QStringLiteral("4.250,00")));
    QVERIFY(paginas.at(0).contains(QStringLiteral("02.01.001")));
    QVERIFY(paginas.at(1).contains(QStringLiteral("6.787,50")));
    QVERIFY(
        paginas.at(1).contains(QStringLiteral("CRONOGRAMA FÍSICO-FINANCEIRO DO EMPREENDIMENTO")));
}

// A work's schedule of seven periods: two prints, the work's own stored totals; a work without
// schedule says so and prints nothing.
void TstEmpreendimento::cronogramaObra()
{
    RegistroMensagens mensagens;
    auto w = abrir(QStringLiteral("94"));
    achar<QTabWidget>(*w, "pgcEmprObra")->setCurrentIndex(1);
    QTableWidget *obras = achar<QTableWidget>(*w, "gridObras");
    QTest::mouseClick(
        obras->viewport(), Qt::LeftButton, {}, obras->visualItemRect(obras->item(0, 1)).center());
    clicar(*w, "chkObraCronograma");
    clicar(*w, "btnSalvar");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
    const QStringList paginas = salvos();
    QCOMPARE(paginas.size(), 2);
    QVERIFY(paginas.at(0).contains(QStringLiteral("CRONOGRAMA FÍSICO-FINANCEIRO DA OBRA")));
    QVERIFY(paginas.at(0).contains(QStringLiteral("TOTAL SIMPLES")));
    QVERIFY(paginas.at(0).contains(QStringLiteral("2.000,00"))); // accumulated by period 3
    QVERIFY(paginas.at(1).contains(QStringLiteral("3.000,00")));
}

void TstEmpreendimento::cronogramasEmMilhoes_data()
{
    QTest::addColumn<int>("aba");
    QTest::addColumn<QStringList>("caixas");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("referencia");
    QTest::newRow("undertaking") << 0 << QStringList {"chkEmprCronograma", "rdbCronSubItemEmpr"}
                                 << "01.01.001.001.001"
                                 << "empreendimento-cronograma";
    QTest::newRow("work") << 1 << QStringList {"chkObraCronograma", "rdbCronSubItemObra"}
                          << "01.001.001.001"
                          << "obra-cronograma";
}

// Schedules of figures in millions (undertaking 96): every figure apart from its neighbours,
// the item numbers whole, the totals in the Brazilian form.
void TstEmpreendimento::cronogramasEmMilhoes()
{
    QFETCH(int, aba);
    QFETCH(QStringList, caixas);
    QFETCH(QString, item);
    QFETCH(QString, referencia);
    if (m_base->servidor().servidor().contar(
            QStringLiteral("tb_empreendimento"), QStringLiteral("empr_nr_codigo = 96"))
        == 0)
        gravarCronogramaEmMilhoes(m_base->servidor());
    const QString texto = imprimir(aba, caixas, QStringLiteral("96"));
    QVERIFY(texto.contains(item));
    QVERIFY(texto.contains(QStringLiteral("3.772.624,00")));
    QVERIFY(texto.contains(QStringLiteral("39,58")));
    QVERIFY(!texto.contains(QStringLiteral("39.58")));
    QCOMPARE(figurasColadas(m_base->dialogos.impressao), QStringList());
    VERIFICAR_REFERENCIA(m_base->dialogos.impressao, referencia);
}

void TstEmpreendimento::demonstrativos_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("referencia");
    QTest::newRow("BDI") << "chkPlanilhaBDI"
                         << "PLANILHA DE B.D.I."
                         << "25,00%"
                         << "empreendimento-bdi";
    QTest::newRow("hourly social charges") << "chkPlanilhaEncargoSocial"
                                           << "PLANILHA DE ENCARGOS SOCIAIS HORISTA"
                                           << "120,50%"
                                           << "empreendimento-encargo-horista";
    QTest::newRow("management team") << "chkAdminLocal01"
                                     << "PLANILHA DA EQUIPE DIRIGENTE"
                                     << "VALOR TOTAL : 1.234,50"
                                     << "empreendimento-adm-local-equipe";
}

// The cost-model sheets of the undertaking: their title, rows and total.
void TstEmpreendimento::demonstrativos()
{
    QFETCH(QString, caixa);
    QFETCH(QString, titulo);
    QFETCH(QString, total);
    QFETCH(QString, referencia);
    RegistroMensagens mensagens;
    auto w = abrir(QStringLiteral("94"));
    clicar(*w, qPrintable(caixa));
    clicar(*w, "btnImprimir");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
    const QString texto = impresso();
    QVERIFY(texto.contains(titulo));
    QVERIFY2(texto.contains(total), qPrintable(texto));
    VERIFICAR_REFERENCIA(m_base->dialogos.impressao, referencia);
}

// The ABC curve of the undertaking's inputs: 50, 30 and 20 % run to 50, 80 and 100 %; the
// categories under it.
void TstEmpreendimento::curvaABCInsumos()
{
    RegistroMensagens mensagens;
    auto w = abrir(QStringLiteral("94"));
    clicar(*w, "chkEmprCurvaABCInsumo");
    clicar(*w, "btnImprimir");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
    const QString texto = impresso();
    QVERIFY(texto.contains(QStringLiteral("CURVA ABC DE INSUMOS DO EMPREENDIMENTO")));
    const qsizetype betoneira = texto.indexOf(QStringLiteral("Betoneira"));
    const qsizetype cimento = texto.indexOf(QStringLiteral("Cimento"));
    const qsizetype pedreiro = texto.indexOf(QStringLiteral("Pedreiro"));
    QVERIFY(betoneira >= 0 && betoneira < cimento && cimento < pedreiro);
    QVERIFY(texto.mid(cimento, texto.indexOf(u'\n', cimento) - cimento)
                .contains(QStringLiteral("80,00")));
    QVERIFY(texto.mid(pedreiro, texto.indexOf(u'\n', pedreiro) - pedreiro)
                .contains(QStringLiteral("100,00")));
}

// The calculation memory of the direct cost's complementary charges: 8,800 man-hours over seven
// periods at the configured prices, each term by hand and the total the budget's own
// calculation prices the row with, to the cent; no food basket for 5.71 workers.
void TstEmpreendimento::memoriaEncargos()
{
    using E = EmpreendimentoRelatorios;
    budget::PrecosEncargosComplementares precos;
    precos.transporte = E::PrecoTransporte;
    precos.refeicao = E::PrecoRefeicao;
    precos.salarioServente = E::SalarioServente;
    precos.salarioProfissional = E::SalarioProfissional;
    precos.seguro = E::PrecoSeguro;
    precos.epi = E::PrecoEpi;
    precos.exames = E::PrecoExames;
    const budget::TermosEncargosComplementares orcamento
        = budget::CalcularEncargosComplementares(E::HorasMaoDeObra, 7, precos);
    QCOMPARE(orcamento.total, 22290.29);

    RegistroMensagens mensagens;
    auto w = abrir(QStringLiteral("94"));
    clicar(*w, "chkEncComplCustoDireto");
    clicar(*w, "btnImprimir");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
    const QString texto = impresso();
    // SMC = 0,7 x 2.000 + 0,3 x 1.000; TVT = 8.800 x (2 x 4,40 / 8,8 - 0,06 x 1.700 / 196,9968);
    // TR = 8.800 x 0,85 x 17,60 / 8,8; TE = 8.800 / 2.363,9616 x 179,80 x 12 / 17,98;
    // TS = 8.800 x 22 / 220; TEPI = 8.800 x 44 / 220.
    for (const char *figura :
        {"1.700,00", "4.243,58", "14.960,00", "446,71", "880,00", "1.760,00", "22.290,29"}) {
        QVERIFY2(texto.contains(QString::fromLatin1(figura)), figura);
    }
    QVERIFY(!texto.contains(QStringLiteral("1.320,00"))); // 8.800 / 220 x 150: not due
}

void TstEmpreendimento::relacaoInsumos_data()
{
    QTest::addColumn<bool>("preco");
    QTest::newRow("with unit costs") << true;
    QTest::newRow("without unit costs") << false;
}

// The undertaking's inputs under their kinds' headings in the order of the kind's text, with
// their quantities (the unproductive one blank at zero) and, when asked, their unit costs.
void TstEmpreendimento::relacaoInsumos()
{
    QFETCH(bool, preco);
    RegistroMensagens mensagens;
    auto w = abrir(QStringLiteral("94"));
    clicar(*w, "chkEmprInsumos");
    if (!preco)
        clicar(*w, "chkPrecoInsumo"); // checked as the chooser starts
    clicar(*w, "btnImprimir");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
    const QStringList linhas = impresso().split(u'\n');
    const auto linha = [&linhas](const QString &inicio) {
        for (const QString &l : linhas) {
            if (l.trimmed().startsWith(inicio))
                return l.simplified();
        }
        return QString();
    };
    const QString custo = preco ? QStringLiteral(" 50,00") : QString();
    QCOMPARE(linha(QStringLiteral("00001/VOSK")),
        QStringLiteral("00001/VOSK Betoneira un 10,0000 10,0000") + custo);
    QCOMPARE(linha(QStringLiteral("00003/VOSK")),
        QStringLiteral("00003/VOSK Pedreiro un 20,0000 20,0000")
            + (preco ? QStringLiteral(" 10,00") : QString()));
    const int equipamento = linhas.indexOf(QStringLiteral("EQUIPAMENTO"));
    const int materiais = linhas.indexOf(QStringLiteral("MATERIAIS"));
    const int pessoal = linhas.indexOf(QStringLiteral("PESSOAL"));
    QVERIFY(equipamento >= 0 && equipamento < materiais && materiais < pessoal);
}

void TstEmpreendimento::demaisRelatorios_data()
{
    QTest::addColumn<int>("aba");
    QTest::addColumn<QStringList>("caixas");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("summary") << 0 << QStringList {"chkEmprResumoPlanilhas"}
                             << "RESUMO DO EMPREENDIMENTO";
    QTest::newRow("undertaking cost sheet")
        << 0 << QStringList {"chkEmprPlanilhaOrcamentaria", "rdbPlanilhaCusto"}
        << "PLANILHA DE CUSTOS DO EMPREENDIMENTO";
    QTest::newRow("compositions") << 0 << QStringList {"chkEmprRelacaoServicosAnalitico"}
                                  << "RELAÇÃO DE COMPOSIÇÕES DO EMPREENDIMENTO";
    QTest::newRow("services") << 0 << QStringList {"chkEmprRelacaoServicosSintetico"}
                              << "RELAÇÃO DE SERVIÇOS DO EMPREENDIMENTO";
    QTest::newRow("ABC of services")
        << 0 << QStringList {"chkEmprCurvaABCServico"} << "CURVA ABC DE SERVIÇOS DO EMPREENDIMENTO";
    QTest::newRow("monthly social charges") << 0 << QStringList {"chkPlanilhaEncargoSocial2"}
                                            << "PLANILHA DE ENCARGOS SOCIAIS MENSALISTA";
    QTest::newRow("memory of the direct cost")
        << 0 << QStringList {"chkEncComplCustoDireto"}
        << "MEMÓRIA DE CÁLCULO DOS ENCARGOS COMPLEMENTARES DO CUSTO DIRETO";
    QTest::newRow("memory of the management team")
        << 0 << QStringList {"chkEncComplCustoIndireto"}
        << "MEMÓRIA DE CÁLCULO DOS ENCARGOS COMPLEMENTARES DA EQUIPE DIRIGENTE";
    QTest::newRow("inputs") << 0 << QStringList {"chkEmprInsumos"}
                            << "RELAÇÃO DE INSUMOS DO EMPREENDIMENTO";
    QTest::newRow("work cost sheet")
        << 1 << QStringList {"chkObraPlanilhaOrcamentaria", "rdbPlanilhaCustoObra"}
        << "PLANILHA DE CUSTO DA OBRA";
    QTest::newRow("work inputs") << 1 << QStringList {"chkObraInsumos"}
                                 << "RELAÇÃO DE INSUMOS DA OBRA";
    QTest::newRow("work services")
        << 1 << QStringList {"chkObraRelacaoServicosSintetico"} << "RELAÇÃO DE SERVIÇOS DA OBRA";
    QTest::newRow("work compositions")
        << 1 << QStringList {"chkObraRelacaoServicosAnalitico"} << "RELAÇÃO DE COMPOSIÇÕES DA OBRA";
    QTest::newRow("work ABC of inputs")
        << 1 << QStringList {"chkObraCurvaABCInsumo"} << "CURVA ABC DE INSUMOS DA OBRA";
    QTest::newRow("work ABC of services")
        << 1 << QStringList {"chkObraCurvaABCServico"} << "CURVA ABC DE SERVIÇOS DA OBRA";
}

// Every other layout prints on the fixture, with its title and no error (work 1 on the work
// tab: the grid's first row).
void TstEmpreendimento::demaisRelatorios()
{
    QFETCH(int, aba);
    QFETCH(QStringList, caixas);
    QFETCH(QString, titulo);
    const QString texto = imprimir(aba, caixas);
    QVERIFY2(texto.contains(titulo), qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("00094")));
}

QString TstEmpreendimento::imprimir(int aba, const QStringList &caixas, const QString &codigo)
{
    RegistroMensagens mensagens;
    auto w = abrir(codigo);
    achar<QTabWidget>(*w, "pgcEmprObra")->setCurrentIndex(aba);
    if (aba == 1) {
        QTableWidget *obras = achar<QTableWidget>(*w, "gridObras");
        QTest::mouseClick(obras->viewport(), Qt::LeftButton, {},
            obras->visualItemRect(obras->item(0, 1)).center());
    }
    for (const QString &caixa : caixas)
        clicar(*w, qPrintable(caixa));
    clicar(*w, "btnImprimir");
    if (!mensagens.itens.isEmpty())
        qWarning("%s", qPrintable(mensagens.textos().join(u'\n')));
    if (m_base->dialogos.perguntasImpressora != 1 || !mensagens.itens.isEmpty())
        return {};
    return impresso();
}

void TstEmpreendimento::figuras_data()
{
    QTest::addColumn<int>("aba");
    QTest::addColumn<QStringList>("caixas");
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QStringList>("linhas"); // lines printed, blanks between words as one
    // The stake: its own composition names the sign as an auxiliary service (0.5), its analytic
    // one resolves it: 0.5 x 10 cement = 5, 3 + 0.5 x 7 = 6.5 hours of the mason.
    const QStringList estaca {"00103/VOSK m", "00002/VOSK Cimento un 5,0000 3,00 15,00",
        "00003/VOSK Pedreiro un 6,5000 10,00 65,00",
        "MÃO DE OBRA 65,00 MATERIAL 15,00 CUSTO TOTAL 80,00 PREÇO TOTAL 100,00",
        "EQUIPAMENTO 0,00 ENC.(120,5000%) 0,00 SERV. TERCEIRO 0,00 BDI(25,0000%) 20,00",
        "O 00101/VOSK Placa de obra em chapa m2 0,5000", "P 00003/VOSK Pedreiro un 3,0000"};
    const QStringList placa {"00002/VOSK Cimento un 10,0000 3,00 30,00",
        "00003/VOSK Pedreiro un 7,0000 10,00 70,00",
        "MÃO DE OBRA 70,00 MATERIAL 30,00 CUSTO TOTAL 100,00 PREÇO TOTAL 125,00",
        "EQUIPAMENTO 0,00 ENC.(120,5000%) 0,00 SERV. TERCEIRO 0,00 BDI(25,0000%) 25,00"};
    const QStringList barracao {"00001/VOSK Betoneira un 0,4000 50,00 20,00",
        "00002/VOSK Cimento un 10,0000 3,00 30,00",
        "MÃO DE OBRA 0,00 MATERIAL 30,00 CUSTO TOTAL 50,00 PREÇO TOTAL 62,50",
        "EQUIPAMENTO 20,00 ENC.(120,5000%) 0,00 SERV. TERCEIRO 0,00 BDI(25,0000%) 12,50"};
    const QStringList concreto {"00104/VOSK m3", "00001/VOSK Betoneira un 2,0000 50,00 100,00",
        "00002/VOSK Cimento un 50,0000 3,00 150,00", "00003/VOSK Pedreiro un 15,0000 10,00 150,00",
        "MÃO DE OBRA 150,00 MATERIAL 150,00 CUSTO TOTAL 400,00 PREÇO TOTAL 500,00",
        "EQUIPAMENTO 100,00 ENC.(120,5000%) 0,00 SERV. TERCEIRO 0,00 BDI(25,0000%) 100,00"};
    // In item order: the concrete (work 2's 01.001) before the sign (work 1's 01.001.001.001).
    QTest::newRow("undertaking compositions")
        << 0 << QStringList {"chkEmprRelacaoServicosAnalitico"} << "empreendimento-composicoes"
        << concreto + placa + barracao + estaca;
    QTest::newRow("work compositions")
        << 1 << QStringList {"chkObraRelacaoServicosAnalitico"} << "obra-composicoes"
        << QStringList {"00101/VOSK 01.001.001.001 m2"} + placa
            + QStringList {"00102/VOSK 01.001.002 m2"} + barracao
            + QStringList {"00103/VOSK 02.001 m"} + estaca.mid(1);
    // By group and description: unit cost and sale price.
    QTest::newRow("undertaking services")
        << 0 << QStringList {"chkEmprRelacaoServicosSintetico"} << "empreendimento-servicos"
        << QStringList {"Edificações(4)", "00102/VOSK Barracão de madeira m2 50,00 62,50",
               "00104/VOSK Concreto armado m3 400,00 500,00",
               "00103/VOSK Estaca pré-moldada m 80,00 100,00",
               "00101/VOSK Placa de obra em chapa m2 100,00 125,00"};
    QTest::newRow("work services")
        << 1 << QStringList {"chkObraRelacaoServicosSintetico"} << "obra-servicos"
        << QStringList {"00102/VOSK Barracão de madeira m2 50,00 62,50",
               "00103/VOSK Estaca pré-moldada m 80,00 100,00",
               "00101/VOSK Placa de obra em chapa m2 100,00 125,00"};
    // By total: quantity x unit cost, the share of the services' 5.400,00 (of work 1's 2.400,00).
    QTest::newRow("undertaking ABC of services")
        << 0 << QStringList {"chkEmprCurvaABCServico"} << "empreendimento-curva-servicos"
        << QStringList {"00104/VOSK Concreto armado m3 7,5000 400,00 3.000,00 55,56",
               "00102/VOSK Barracão de madeira m2 20,0000 50,00 1.000,00 18,52",
               "00103/VOSK Estaca pré-moldada m 10,0000 80,00 800,00 14,81",
               "00101/VOSK Placa de obra em chapa m2 6,0000 100,00 600,00 11,11"};
    QTest::newRow("work ABC of services")
        << 1 << QStringList {"chkObraCurvaABCServico"} << "obra-curva-servicos"
        << QStringList {"00102/VOSK Barracão de madeira m2 20,0000 50,00 1.000,00 41,67",
               "00103/VOSK Estaca pré-moldada m 10,0000 80,00 800,00 33,33",
               "00101/VOSK Placa de obra em chapa m2 6,0000 100,00 600,00 25,00"};
    QTest::newRow("summary") << 0 << QStringList {"chkEmprResumoPlanilhas"}
                             << "empreendimento-resumo"
                             << QStringList {"01 Obra 1 1 3.000,00 3.000,00 44,20",
                                    "02 Obra 2 3 1.262,50 3.787,50 55,80",
                                    "(seis mil, setecentos e oitenta e sete reais e cinquenta "
                                    "centavos) VALOR TOTAL DO EMPREENDIMENTO ====>> 6.787,50"};
    // Costs: work 1 2.400,00, work 2 three units of 1.010,00 (its hidden row left out of the
    // lines, not of the totals).
    QTest::newRow("undertaking cost sheet")
        << 0 << QStringList {"chkEmprPlanilhaOrcamentaria", "rdbPlanilhaCusto"}
        << "empreendimento-planilha-custo"
        << QStringList {"01 Obra 1 2.400,00 44,20", "01.01.001.001 PLACAS 600,00 25,00",
               "01.01.001.001.001 0101/ VOSK Placa de obra em chapa m2 6,00 100,00 600,00 25,00",
               "01.01.001.002 0102/ VOSK Barracão de madeira m2 20,00 50,00 1.000,00 41,67",
               "01.02 FUNDAÇÕES un 1,00 800,00 800,00 33,33",
               "01.02.001 0103/ VOSK Estaca pré-moldada m 10,00 80,00 800,00 33,33",
               "02 Obra 2 3.030,00 55,80",
               "02.01.001 0104/ VOSK Concreto armado m3 7,50 400,00 3.000,00 99,01",
               "(cinco mil, quatrocentos e trinta reais) CUSTO TOTAL DO EMPREENDIMENTO ======>> "
               "5.430,00"};
    QTest::newRow("work cost sheet")
        << 1 << QStringList {"chkObraPlanilhaOrcamentaria", "rdbPlanilhaCustoObra"}
        << "obra-planilha-custo"
        << QStringList {"01 SERVIÇOS PRELIMINARES 1.600,00 66,67",
               "01.001.001.001 0101/ VOSK Placa de obra em chapa m2 6,00 100,00 600,00 25,00",
               "02.001 0103/ VOSK Estaca pré-moldada m 10,00 80,00 800,00 33,33",
               "(dois mil e quatrocentos reais) CUSTO TOTAL DO ORÇAMENTO ======>> 2.400,00"};
}

// The services' reports, the summary and the cost sheets with the fixture's rows, each line's
// figures as the budget holds them (the services' costs adding up from their compositions), in
// the order the report gives them; the whole text against its reference.
void TstEmpreendimento::figuras()
{
    QFETCH(int, aba);
    QFETCH(QStringList, caixas);
    QFETCH(QString, referencia);
    QFETCH(QStringList, linhas);
    const QString texto = imprimir(aba, caixas);
    QVERIFY(!texto.isEmpty());
    QStringList impressas;
    for (const QString &l : texto.split(u'\n'))
        impressas << l.simplified();
    qsizetype depois = -1;
    for (const QString &l : linhas) {
        const qsizetype i = impressas.indexOf(l, depois + 1);
        QVERIFY2(i > depois, qPrintable(QStringLiteral("falta, nesta ordem: ") + l));
        depois = i;
    }
    VERIFICAR_REFERENCIA(m_base->dialogos.impressao, referencia);
}

// "Relatórios do Empreendimento" is enabled for every role and opens one window.
void TstEmpreendimento::entradaDoMenu()
{
    shell::TMainForm principal;
    m_base->servidor().conectar(principal.ConnectionBroker(), QStringLiteral("consulta"));
    RegistrarRelatorios(principal);
    principal.aplicarDireitos(shell::DireitosDoPerfil(QStringLiteral("ro_consulta"), true));
    QAction *a = principal.acao(QStringLiteral("actRelatorioEmpreendimento"));
    QVERIFY(a && a->isEnabled());
    a->trigger();
    a->trigger();
    QWidget *janela = principal.formulario(QStringLiteral("RptEmpreendimentoForm"));
    QVERIFY(janela);
    QCOMPARE(janela->windowTitle(), QStringLiteral("Relatórios do Empreendimento"));
    QCOMPARE(principal.mdiArea()->subWindowList().size(), 1);
}

QTEST_MAIN(TstEmpreendimento)
#include "tst_empreendimento.moc"
