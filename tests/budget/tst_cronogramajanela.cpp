// The schedules and a composition row's code search as a user meets them, against a real
// server over the small price base: an undertaking typed in the sheet and calculated with and
// without "Cálculo do Cronograma", its stored schedule rows saved and read again, the work's and
// the undertaking's schedule pages; the code search of a composition row through the real
// dialogs, and the standard combo steering the composition grid.

#include "client/budget/DlgConfCalculoFrm.h"
#include "client/budget/EmpreendimentoFrm.h"
#include "client/budget/paginas/GradeCronograma.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/DBFindFrm.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"
#include "core/Numeros.h"
#include "tests/budget/JanelaEmpreendimento.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace vosk;
using namespace vosk::budget;

namespace {

// The options dialog answered when it shows: the schedule ticked or not, then OK.
void responderOpcoes(bool cronograma)
{
    aoAbrir<TDlgConfCalculoForm>([cronograma](TDlgConfCalculoForm *d) {
        Achar<QCheckBox>(d, QStringLiteral("chkCronograma"))->setChecked(cronograma);
        QTest::mouseClick(Achar<QAbstractButton>(d, QStringLiteral("btnOK")), Qt::LeftButton);
    });
}

QString numero(const data::Field *f)
{
    return f->isNull() ? QStringLiteral("-") : QString::number(f->asFloat(), 'f', 2);
}

// The stored schedule rows of every work as "work.row.period pct/value/pct of the work".
QStringList gravados(JanelaEmpreendimento *j)
{
    QStringList t;
    data::ClientDataSet &obras = *j->conjunto("cdsObra");
    data::ClientDataSet &cron = *j->conjunto("cdsEmpreendimentoObraCronograma");
    for (int o = 1; o <= obras.recordCount(); ++o) {
        obras.setRecNo(o);
        for (int r = 0; r < cron.recordCount(); ++r) {
            cron.withRecord(r, [&] {
                t << QStringLiteral("%1.%2.%3 %4/%5/%6")
                         .arg(obras.fieldByName("obra_nr_codigo")->asInteger())
                         .arg(cron.fieldByName("orca_nr_codigo")->asInteger())
                         .arg(cron.fieldByName("cron_nr_periodo")->asInteger())
                         .arg(numero(cron.fieldByName("cron_pr_execucao")),
                             numero(cron.fieldByName("cron_vl_execucao")),
                             numero(cron.fieldByName("cron_pr_obra")));
            });
        }
    }
    obras.first();
    t.sort();
    return t;
}

// The stored rows the first work should have after a build over two periods with no rows
// before: each budget row whole in period 1, the totals from the work's value.
QStringList esperadosDaObra(JanelaEmpreendimento *j)
{
    QStringList t;
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    const bool filtrado = orc.filtered();
    orc.setFiltered(false);
    for (int r = 0; r < orc.recordCount(); ++r) {
        orc.withRecord(r, [&] {
            const qint64 codigo = orc.fieldByName("orca_nr_codigo")->asInteger();
            t << QStringLiteral("1.%1.1 100.00/%2/%3")
                     .arg(codigo)
                     .arg(numero(orc.fieldByName("orca_vl_total_venda")),
                         numero(orc.fieldByName("orca_pr_item")))
              << QStringLiteral("1.%1.2 -/-/-").arg(codigo);
        });
    }
    orc.setFiltered(filtrado);
    const QString valor = numero(j->conjunto("cdsObra")->fieldByName("obra_vl_faturamento"));
    t << QStringLiteral("1.8888.1 -/%1/100.00").arg(valor) << QStringLiteral("1.8888.2 -/0.00/0.00")
      << QStringLiteral("1.9999.1 -/%1/100.00").arg(valor)
      << QStringLiteral("1.9999.2 -/%1/100.00").arg(valor);
    t.sort();
    return t;
}

// The code cell of the composition grid's current row opened, and its button pressed.
void botaoDoCodigo(widgets::DBGrid *g)
{
    QApplication::setActiveWindow(g->window());
    g->setFocus();
    g->setCampoAtual(QStringLiteral("comp_nr_codigo"));
    QTest::keyClick(g, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor && !editor->actions().isEmpty(), "the code cell has its button");
    editor->actions().first()->trigger();
    QTest::qWait(0);
}

QString colunaAtual(widgets::DBGrid *g)
{
    const data::Field *f = g->campoDaColuna(g->currentIndex().column());
    return f ? f->fieldName().toLower() : QString();
}

bool temColuna(widgets::DBGrid *g, const QString &campo)
{
    return g->colunaDoCampo(campo) >= 0;
}

// The grid's columns as wide as their characters, and every figure (value, percentage, start,
// duration) shown whole in its cell: none squeezed to fit the grid's width. The texts that do not
// fit, as "field: text".
QStringList figurasCortadas(widgets::DBGrid *g)
{
    QStringList cortadas;
    const int digito = g->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int margem = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    for (const widgets::ColunaGrade &c : g->colunas()) {
        const int coluna = g->colunaDoCampo(c.campo);
        if (g->columnWidth(coluna) < c.largura * digito)
            cortadas << c.campo + QStringLiteral(": narrower than its characters");
        if (c.campo == QLatin1String("orca_tx_descricao"))
            continue;
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            const QString texto = g->model()->index(r, coluna).data().toString();
            if (g->fontMetrics().horizontalAdvance(texto) + 2 * margem > g->columnWidth(coluna))
                cortadas << c.campo + QStringLiteral(": ") + texto;
        }
    }
    return cortadas;
}

bool mesmaImagem(const QIcon &icone, const QPixmap &imagem)
{
    return icone.pixmap(imagem.size()).toImage().convertToFormat(QImage::Format_RGB32)
        == imagem.toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TstCronogramaJanela : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cronogramaCalculadoSalvoEExibido();
    void prazosEVisoesDoCronograma();
    void cronogramaDeEmpreiteira();
    void cronogramaDeValorZero();
    void codigosDosTotaisReservados();
    void linhaDigitadaAntesDoCronograma_data();
    void linhaDigitadaAntesDoCronograma();
    void pesquisaDoCodigoDaComposicao();

private:
    JanelaEmpreendimento *abrirJanela();

    std::unique_ptr<ServidorOrcamento> m_srv;
    std::unique_ptr<data::ConnectionBroker> m_broker;
};

void TstCronogramaJanela::initTestCase()
{
    m_srv = std::make_unique<ServidorOrcamento>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
}

JanelaEmpreendimento *TstCronogramaJanela::abrirJanela()
{
    return new JanelaEmpreendimento(*m_broker);
}

void TstCronogramaJanela::cronogramaCalculadoSalvoEExibido()
{
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    widgets::DBGrid *g = j->grade("gridPlanilha");

    j->clicar("actInserir");
    redigitar(j->campo("rvpEmpreendimento", "empr_tx_descricao"), QStringLiteral("Escola"));
    redigitar(j->campo("rvpEmpreendimento", "empr_nm_responsavel"), QStringLiteral("Rui"));
    mensagens.respostas << shell::BotaoSim; // saved before the work's page is used
    j->navegar(Qt::Key_5);
    QCOMPARE(j->obraAtual(), 1);
    mensagens.limpar();
    redigitar(j->campo("rvpObra", "obra_tx_descricao"), QStringLiteral("Bloco A"));
    // Two periods of a month for the undertaking and its work.
    j->conjunto("cdsCadastro")->fieldByName("empr_nr_periodo_cronograma")->setAsInteger(2);
    j->conjunto("cdsObra")->edit();
    j->conjunto("cdsObra")->fieldByName("obra_nr_periodo_cronograma")->setAsInteger(2);
    j->conjunto("cdsObra")->post();
    j->navegar(Qt::Key_6);
    digitarCelula(g, "orca_tx_descricao", QStringLiteral("Alvenarias"));
    tecla(g, Qt::Key_Insert);
    digitarCelula(g, "font_sg_fonte", QStringLiteral("VOSK"));
    digitarCelula(g, "serv_nr_codigo", QStringLiteral("10"));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("2"));
    tecla(g, Qt::Key_Insert);
    g->setCampoAtual("serv_nr_codigo");
    j->escolherInsumo(QStringLiteral("Areia média"));
    tecla(g, Qt::Key_F5);
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("1,5"));
    tecla(g, Qt::Key_Up);

    // Without "Cálculo do Cronograma" no schedule is built.
    responderOpcoes(false);
    j->pressionar("btnCalcularEmpreendimento3");
    QVERIFY(j->conjunto("cdsEmpreendimentoObraCronograma")->isEmpty());
    // With it, every row of the work whole in period 1, and the two total rows.
    responderOpcoes(true);
    j->pressionar("btnCalcularEmpreendimento3");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(j->conjunto("cdsObra")->fieldByName("obra_vl_faturamento")->asFloat() > 0);
    const QStringList calculados = gravados(j);
    QCOMPARE(calculados, esperadosDaObra(j));

    // Saved and opened again: the stored rows are the server's.
    j->clicar("actSalvar");
    QVERIFY(!j->pendente());
    janela.reset(abrirJanela());
    j = janela.get();
    j->localizar(QStringLiteral("Escola"));
    QCOMPARE(gravados(j), calculados);

    // A stored 30 % in period 1 of the first service row: the work's page completes it with the
    // remaining 70 % in period 2.
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    QVERIFY(orc.locate("orca_nr_item", {QStringLiteral("01001000000")}));
    const qint64 codigo = orc.fieldByName("orca_nr_codigo")->asInteger();
    const double valor = orc.fieldByName("orca_vl_total_venda")->asFloat();
    data::ClientDataSet &cron = *j->conjunto("cdsEmpreendimentoObraCronograma");
    QVERIFY(cron.locate("orca_nr_codigo;cron_nr_periodo", {codigo, qint64(1)}));
    cron.edit();
    cron.fieldByName("cron_pr_execucao")->setAsFloat(30);
    cron.post();
    j->navegar(Qt::Key_9);
    QCOMPARE(j->paginaAtual(), IdPagina::CronogramaObra);
    QCOMPARE(j->rotulo("lblNomeObra9")->text(), QStringLiteral("01 - Bloco A"));
    data::ClientDataSet &grade = *j->conjunto("cdsCronograma");
    QCOMPARE(grade.recordCount(), orc.recordCount() + 2);
    QVERIFY(grade.locate("orca_nr_codigo", {codigo}));
    QCOMPARE(grade.fieldByName("cron_pr_execucao_02")->asFloat(), 70.0);
    const double noPrimeiro = Arredondar(valor * 0.3, 2);
    QCOMPARE(grade.fieldByName("cron_vl_execucao_01")->asFloat(), noPrimeiro);
    QCOMPARE(
        grade.fieldByName("cron_vl_execucao_02")->asFloat(), Arredondar(valor - noPrimeiro, 2));
    QCOMPARE(j->grade("gridCronograma")->dataSource()->dataSet(), j->conjunto("cdsCronograma"));
    QVERIFY(cron.locate("orca_nr_codigo;cron_nr_periodo", {codigo, qint64(2)}));
    QCOMPARE(cron.fieldByName("cron_pr_execucao")->asFloat(), 70.0);
    grade.last();
    QCOMPARE(grade.fieldByName("orca_tx_descricao")->asString(),
        QStringLiteral("TOTAL ACUMULADO ===>>"));
    QCOMPARE(grade.fieldByName("cron_pr_obra_02")->asFloat(), 100.0);

    // 40 typed in period 1 of that row: period 2 takes 60, stored at once; 120 is refused.
    QVERIFY(grade.locate("orca_nr_codigo", {codigo}));
    digitarCelula(j->grade("gridCronograma"), "cron_pr_execucao_01", QStringLiteral("40"));
    QTest::qWait(0);
    QVERIFY(j->conjunto("cdsCronograma")->locate("orca_nr_codigo", {codigo}));
    QCOMPARE(grade.fieldByName("cron_pr_execucao_01")->asFloat(), 40.0);
    QCOMPARE(grade.fieldByName("cron_pr_execucao_02")->asFloat(), 60.0);
    QVERIFY(cron.locate("orca_nr_codigo;cron_nr_periodo", {codigo, qint64(2)}));
    QCOMPARE(cron.fieldByName("cron_pr_execucao")->asFloat(), 60.0);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    digitarCelula(j->grade("gridCronograma"), "cron_pr_execucao_01", QStringLiteral("120"));
    QTest::qWait(0);
    QVERIFY(mensagens.contem("não pode ultrapassar 100%"));
    mensagens.limpar();
    if (grade.state() != data::DataSetState::Browse)
        grade.cancel();
    QVERIFY(grade.locate("orca_nr_codigo", {codigo}));
    QCOMPARE(grade.fieldByName("cron_pr_execucao_01")->asFloat(), 40.0);
    // The total rows take no typing.
    grade.last();
    QVERIFY(!j->grade("gridCronograma")->OnPodeEditar(grade.fieldByName("cron_pr_execucao_01")));

    // The undertaking's page: the work row, its budget rows and the totals over two periods.
    j->navegar(Qt::Key_4);
    QCOMPARE(j->paginaAtual(), IdPagina::CronogramaEmpreendimento);
    QVERIFY(j->rotulo("lblNomeObra4")->text().endsWith(QStringLiteral(" - Escola")));
    data::ClientDataSet &emp = *j->conjunto("cdsCronogramaEmp");
    QCOMPARE(emp.recordCount(), orc.recordCount() + 3);
    emp.first();
    QCOMPARE(emp.fieldByName("orca_nr_item")->asString(), QStringLiteral("0100000000000"));
    QCOMPARE(emp.fieldByName("orca_nr_item")->displayText(), QStringLiteral("01"));
    QCOMPARE(emp.fieldByName("orca_vl_total_venda")->asFloat(),
        j->conjunto("cdsObra")->fieldByName("obra_vl_faturamento")->asFloat());
    QCOMPARE(emp.fieldByName("orca_pr_item")->asFloat(), 100.0);
    emp.last();
    QCOMPARE(emp.fieldByName("cron_pr_obra_02")->asFloat(), 100.0);
    QCOMPARE(j->grade("gridCronogramaEmp")->somenteLeitura(), true);
}

// The time line typed on the record panels (time unit, the undertaking's and the work's
// periods, the work's start) with the three refusals; page 8's titles from the work's start,
// its detailed view with a start and a duration typed, the groups-only toggle and the colours;
// saved and opened again with the same figures.
void TstCronogramaJanela::prazosEVisoesDoCronograma()
{
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(71, QStringLiteral("Prazos"), 1);
    m_srv->criarLinhas(71, 1,
        {{1, "01000000000", "Fundações"}, {2, "01001000000", "Estacas", "m", 10, 50},
            {3, "01002000000", "Blocos", "m3", 2, 300}});
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Prazos"));

    auto *unidade = j->achar<QComboBox>(QStringLiteral("cbxTipoPeriodo"));
    QCOMPARE(unidade->currentText(), QStringLiteral("Meses"));
    unidade->setFocus();
    QTest::keyClick(unidade, Qt::Key_Down);
    QCOMPARE(unidade->currentText(), QStringLiteral("Trimestres"));
    redigitar(j->campo("rvpEmpreendimento", "empr_nr_periodo_cronograma"), QStringLiteral("6"));
    j->navegar(Qt::Key_5);
    redigitar(j->campo("rvpObra", "obra_nr_periodo_cronograma"), QStringLiteral("4"));
    redigitar(j->campo("rvpObra", "obra_nr_periodo_inicio"), QStringLiteral("4"));
    QCOMPARE(mensagens.textos().join(" | "),
        QStringLiteral("O período da obra deve estar entre 1 e 3!"));
    mensagens.limpar();
    redigitar(j->campo("rvpObra", "obra_nr_periodo_inicio"), QStringLiteral("3"));
    redigitar(j->campo("rvpObra", "obra_nr_periodo_cronograma"), QStringLiteral("5"));
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("O período da obra deve estar entre 1 e 4!")});
    mensagens.limpar();
    j->navegar(Qt::Key_1);
    redigitar(j->campo("rvpEmpreendimento", "empr_nr_periodo_cronograma"), QStringLiteral("5"));
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("O período do empreendimento não deve ser menor que 6 devido a "
                                    "existência de obras com esse período!")});
    mensagens.limpar();
    QCOMPARE(j->conjunto("cdsCadastro")->fieldByName("empr_nr_periodo_cronograma")->asInteger(), 6);

    // Page 8 titles the work's four periods by the undertaking's periods 3 to 6.
    j->navegar(Qt::Key_9);
    widgets::DBGrid *g = j->grade("gridCronograma");
    const auto titulo = [g](const QString &campo) {
        return g->model()->headerData(g->colunaDoCampo(campo), Qt::Horizontal).toString();
    };
    QCOMPARE(titulo("cron_pr_execucao_01"), QStringLiteral("3º %"));
    QCOMPARE(titulo("cron_pr_execucao_04"), QStringLiteral("6º %"));
    QVERIFY(!temColuna(g, "cron_nr_inicio_01"));
    // The detailed view: five columns per period under its title; start and duration typed.
    j->acao(QStringLiteral("mmiExibirCronogramaObra2"))->trigger();
    QVERIFY(j->acao(QStringLiteral("mmiExibirCronogramaObra2"))->isChecked());
    QVERIFY(!j->acao(QStringLiteral("mmiExibirCronogramaObra1"))->isChecked());
    QCOMPARE(titulo("cron_nr_inicio_02"), QStringLiteral("4º Período\nIni"));
    QCOMPARE(titulo("cron_vl_execucao_02"), QStringLiteral("4º Período\nVlr"));
    data::ClientDataSet &grade = *j->conjunto("cdsCronograma");
    QVERIFY(grade.locate("orca_nr_codigo", {qint64(2)}));
    digitarCelula(g, "cron_nr_inicio_01", QStringLiteral("5"));
    QTest::qWait(0);
    QVERIFY(grade.locate("orca_nr_codigo", {qint64(2)}));
    digitarCelula(g, "cron_nr_duracao_01", QStringLiteral("2"));
    QTest::qWait(0);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    data::ClientDataSet &cron = *j->conjunto("cdsEmpreendimentoObraCronograma");
    QVERIFY(cron.locate("orca_nr_codigo;cron_nr_periodo", {qint64(2), qint64(1)}));
    QCOMPARE(cron.fieldByName("cron_nr_inicio")->asInteger(), 5);
    QCOMPARE(cron.fieldByName("cron_nr_duracao")->asInteger(), 2);

    // The groups-only toggle and back to the sheet's filter; a level-1 group's colours.
    const int linhas = grade.recordCount();
    QVERIFY(mesmaImagem(j->botao("gridCronogramaIButton")->icon(), imgMinus()));
    j->pressionar("gridCronogramaIButton");
    QCOMPARE(grade.recordCount(), 1);
    QCOMPARE(j->botao("gridCronogramaIButton")->toolTip(),
        QStringLiteral("Expande a tabela para exibição dos sub-itens"));
    QVERIFY(mesmaImagem(j->botao("gridCronogramaIButton")->icon(), imgPlus()));
    j->pressionar("gridCronogramaIButton");
    QCOMPARE(grade.recordCount(), linhas);
    QVERIFY(mesmaImagem(j->botao("gridCronogramaIButton")->icon(), imgMinus()));
    grade.first();
    const widgets::EstiloCelula estilo
        = g->estiloDaCelula(g->model()->index(0, g->colunaDoCampo("orca_tx_descricao")), false);
    QCOMPARE(estilo.fundo, QColor(204, 230, 230));
    QVERIFY(estilo.negrito);

    // Saved and opened again: the time line and the typed start and duration stay.
    j->clicar("actSalvar");
    QVERIFY(!j->pendente());
    janela.reset(abrirJanela());
    j = janela.get();
    j->localizar(QStringLiteral("Prazos"));
    data::ClientDataSet &e = *j->conjunto("cdsCadastro");
    QCOMPARE(e.fieldByName("empr_nr_periodo_cronograma")->asInteger(), 6);
    QCOMPARE(e.fieldByName("empr_in_periodo_cronograma")->asString(), QStringLiteral("T"));
    data::ClientDataSet &o = *j->conjunto("cdsObra");
    QCOMPARE(o.fieldByName("obra_nr_periodo_inicio")->asInteger(), 3);
    QCOMPARE(o.fieldByName("obra_nr_periodo_cronograma")->asInteger(), 4);
    j->navegar(Qt::Key_9);
    data::ClientDataSet &reaberta = *j->conjunto("cdsCronograma");
    QVERIFY(reaberta.locate("orca_nr_codigo", {qint64(2)}));
    QCOMPARE(reaberta.fieldByName("cron_nr_inicio_01")->asInteger(), 5);
    QCOMPARE(reaberta.fieldByName("cron_nr_duracao_01")->asInteger(), 2);
    QCOMPARE(reaberta.fieldByName("cron_pr_execucao_01")->asFloat(), 100.0);
}

// An undertaking imported from a contractor's file, whose schedule stores only the periods in
// which a row is executed (40 % in month 2 and 60 % in month 3, nothing in month 1): both
// schedule pages keep those periods, with no negative share anywhere; the detailed views show
// every figure whole (millions included), scrolling sideways; the work grid's editor yellow
// while the typed text is not a number yet; the undertaking grid's groups-only toggle.
void TstCronogramaJanela::cronogramaDeEmpreiteira()
{
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(72, QStringLiteral("Empreiteira"), 1);
    m_srv->criarLinhas(72, 1,
        {{1, "01000000000", "ADMINISTRAÇÃO LOCAL DA OBRA E CANTEIRO"},
            {2, "01001000000", "Engenheiro residente", "m2", 1000, 7545.25},
            {3, "01002000000", "Barracão", "un", 1, 80000}});
    // The totals as the contractor's file gives them: 9.431.560,00 and 100.000,00.
    const double engenheiro = 9431560.00, barracao = 100000.00, obra = engenheiro + barracao;
    m_srv->definirValores(72, 3, obra, {{1, obra}, {2, engenheiro}, {3, barracao}});
    const auto parte = [obra](double v) { return Arredondar(v / obra * 100, 2); };
    m_srv->criarCronograma(72, 1,
        {{2, 2, 40, 3772624.00, parte(3772624.00)}, {2, 3, 60, 5658936.00, parte(5658936.00)},
            {3, 1, 100, barracao, parte(barracao)}});

    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Empreiteira"));
    const auto percentuais = [](data::ClientDataSet &ds, int periodos) {
        QStringList t;
        for (int p = 1; p <= periodos; ++p)
            t << numero(ds.fieldByName(QStringLiteral("cron_pr_execucao_0%1").arg(p)));
        return t.join(u'/');
    };
    const auto negativos = [](data::ClientDataSet &ds, int periodos) {
        QStringList t;
        for (int r = 0; r < ds.recordCount(); ++r) {
            ds.withRecord(r, [&] {
                for (int p = 1; p <= periodos; ++p) {
                    for (const char *prefixo : {"cron_pr_execucao_0", "cron_pr_obra_0"}) {
                        const data::Field *f
                            = ds.fieldByName(QLatin1String(prefixo) + QString::number(p));
                        if (!f->isNull() && f->asFloat() < 0)
                            t << ds.fieldByName("orca_tx_descricao")->asString() + u' '
                                    + f->fieldName() + u' ' + numero(f);
                    }
                }
            });
        }
        return t;
    };

    // The undertaking's page: the engineer in months 2 and 3 only.
    j->navegar(Qt::Key_4);
    data::ClientDataSet &emp = *j->conjunto("cdsCronogramaEmp");
    QVERIFY(emp.locate("obra_nr_codigo;orca_nr_codigo", {qint64(1), qint64(2)}));
    QCOMPARE(percentuais(emp, 3), QStringLiteral("-/40.00/60.00"));
    QCOMPARE(negativos(emp, 3), QStringList());
    // The work's page: the stored periods kept, month 1 left empty, nothing negative.
    j->navegar(Qt::Key_9);
    data::ClientDataSet &grade = *j->conjunto("cdsCronograma");
    QVERIFY(grade.locate("orca_nr_codigo", {qint64(2)}));
    QCOMPARE(percentuais(grade, 3), QStringLiteral("-/40.00/60.00"));
    QCOMPARE(grade.fieldByName("cron_vl_execucao_03")->asFloat(), 5658936.00);
    QVERIFY(grade.locate("orca_nr_codigo", {qint64(1)}));
    QCOMPARE(percentuais(grade, 3), QStringLiteral("1.05/39.58/59.37"));
    QCOMPARE(negativos(grade, 3), QStringList());
    QStringList engenheiroGravado;
    for (const QString &g : gravados(j)) {
        if (g.startsWith(QStringLiteral("1.2.")))
            engenheiroGravado << g;
    }
    QCOMPARE(engenheiroGravado,
        QStringList(
            {"1.2.1 -/-/-", "1.2.2 40.00/3772624.00/39.58", "1.2.3 60.00/5658936.00/59.37"}));

    // The editor: yellow while "-" is no number, white again with "-5".
    widgets::DBGrid *g = j->grade("gridCronograma");
    QVERIFY(grade.locate("orca_nr_codigo", {qint64(2)}));
    QApplication::setActiveWindow(j->janela());
    g->setFocus();
    g->setCampoAtual(QStringLiteral("cron_pr_execucao_02"));
    QTest::keyClick(g, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->palette().color(QPalette::Base), QColor(Qt::white));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("-"));
    QCOMPARE(editor->palette().color(QPalette::Base), QColor(Qt::yellow));
    QTest::keyClicks(editor, QStringLiteral("5"));
    QCOMPARE(editor->palette().color(QPalette::Base), QColor(Qt::white));
    QTest::keyClick(editor, Qt::Key_Escape);
    QTest::qWait(0);
    if (grade.state() != data::DataSetState::Browse)
        grade.cancel();
    QVERIFY(mensagens.itens.isEmpty());

    // The detailed views: every figure whole, the grids scrolling sideways.
    j->acao(QStringLiteral("mmiExibirCronogramaObra2"))->trigger();
    QCOMPARE(figurasCortadas(g).join(QStringLiteral(" | ")), QString());
    QCOMPARE(g->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    j->acao(QStringLiteral("mmiExibirCronogramaEmpr2"))->trigger();
    j->navegar(Qt::Key_4);
    widgets::DBGrid *ge = j->grade("gridCronogramaEmp");
    QCOMPARE(figurasCortadas(ge).join(QStringLiteral(" | ")), QString());
    QCOMPARE(ge->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // Built again in the detailed view (the work's page turned to anew).
    j->navegar(Qt::Key_9);
    QCOMPARE(figurasCortadas(g).join(QStringLiteral(" | ")), QString());

    // The undertaking grid's toggle: the groups (the work and its group) with imgPlus, then
    // every row again with imgMinus.
    j->navegar(Qt::Key_4);
    const int todas = emp.recordCount();
    QVERIFY(mesmaImagem(j->botao("gridCronogramaEmpIButton")->icon(), imgMinus()));
    j->pressionar("gridCronogramaEmpIButton");
    QCOMPARE(emp.recordCount(), 2);
    QVERIFY(mesmaImagem(j->botao("gridCronogramaEmpIButton")->icon(), imgPlus()));
    j->pressionar("gridCronogramaEmpIButton");
    QCOMPARE(emp.recordCount(), todas);
    QVERIFY(mesmaImagem(j->botao("gridCronogramaEmpIButton")->icon(), imgMinus()));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// An undertaking and its work of value 0 (rows priced at 0): both schedule pages, in the detailed
// view, show the totals rows' percentage as 0 until the last period, which shows 100, and the
// running total ends at 100.
void TstCronogramaJanela::cronogramaDeValorZero()
{
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(73, QStringLiteral("Valor zero"), 1);
    m_srv->criarLinhas(73, 1,
        {{1, "01000000000", "Serviços preliminares"},
            {2, "01001000000", "Limpeza do terreno", "m2", 10, 0}});
    m_srv->definirValores(73, 3, 0, {{1, 0}, {2, 0}});
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Valor zero"));
    // The totals rows' "%" of each period as the grid shows it, simple then accumulated.
    const auto totais = [](widgets::DBGrid *g) {
        QStringList t;
        const QAbstractItemModel *m = g->model();
        for (int r = m->rowCount() - 2; r < m->rowCount(); ++r) {
            QStringList celulas;
            for (int p = 1; p <= 3; ++p) {
                const int c = g->colunaDoCampo(QStringLiteral("cron_pr_obra_0%1").arg(p));
                celulas << m->index(r, c).data().toString();
            }
            t << celulas.join(u'/');
        }
        return t;
    };

    j->acao(QStringLiteral("mmiExibirCronogramaEmpr2"))->trigger();
    j->navegar(Qt::Key_4);
    QCOMPARE(j->paginaAtual(), IdPagina::CronogramaEmpreendimento);
    QCOMPARE(totais(j->grade("gridCronogramaEmp")), QStringList({"0/0/100", "0/0/100"}));
    j->navegar(Qt::Key_9);
    j->acao(QStringLiteral("mmiExibirCronogramaObra2"))->trigger();
    QCOMPARE(totais(j->grade("gridCronograma")), QStringList({"0/0/100", "0/0/100"}));
    QStringList totaisGravados;
    for (const QString &g : gravados(j)) {
        if (g.startsWith(QStringLiteral("1.8888.")) || g.startsWith(QStringLiteral("1.9999.")))
            totaisGravados << g;
    }
    QCOMPARE(totaisGravados,
        QStringList({"1.8888.1 -/0.00/0.00", "1.8888.2 -/0.00/0.00", "1.8888.3 -/0.00/100.00",
            "1.9999.1 -/0.00/0.00", "1.9999.2 -/0.00/0.00", "1.9999.3 -/0.00/100.00"}));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// A work whose largest row code is 8887: the row inserted next takes 8889, never 8888, the code
// of the schedule's "TOTAL SIMPLES" rows; the schedule calculated and saved keeps the new row's
// rows apart from the totals'.
void TstCronogramaJanela::codigosDosTotaisReservados()
{
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(74, QStringLiteral("Códigos reservados"), 1);
    m_srv->criarLinhas(
        74, 1, {{1, "01000000000", "Fundações"}, {8887, "01001000000", "Estaca", "m", 10, 50}});
    m_srv->servidor().executar(
        QStringLiteral("UPDATE tb_empreendimento_obra SET obra_nr_periodo_cronograma = 1 WHERE "
                       "empr_nr_codigo = 74"));
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Códigos reservados"));
    j->navegar(Qt::Key_6);
    widgets::DBGrid *g = j->grade("gridPlanilha");
    clicarCelula(g, g->model()->rowCount() - 1, QStringLiteral("orca_nr_item"));
    tecla(g, Qt::Key_Insert);
    digitarLinhaAMao(g, QStringLiteral("Bloco"), QStringLiteral("m3"), QStringLiteral("2"),
        QStringLiteral("300"));
    tecla(g, Qt::Key_Up);
    responderOpcoes(true);
    j->pressionar("btnCalcularEmpreendimento3");
    j->clicar("actSalvar");
    QVERIFY(!j->pendente());
    const auto lista = [this](const char *sql) {
        QStringList t;
        for (const packet::Row &r : m_srv->servidor().consultar(QLatin1String(sql)).rows) {
            QStringList celulas;
            for (const packet::Value &v : r)
                celulas << packet::toText(v);
            t << celulas.join(u' ');
        }
        return t;
    };
    QCOMPARE(lista("SELECT orca_nr_codigo, orca_nr_item FROM tb_empreendimento_obra_orca WHERE "
                   "empr_nr_codigo = 74 ORDER BY 1"),
        QStringList({"1 01000000000", "8887 01001000000", "8889 01002000000"}));
    // Each budget row whole in the one period (sale at the BDI of 25 %), the totals the work's.
    QCOMPARE(lista("SELECT orca_nr_codigo, cron_nr_periodo, cron_vl_execucao, cron_pr_obra FROM "
                   "tb_empreendimento_obra_cron WHERE empr_nr_codigo = 74 ORDER BY 1, 2"),
        QStringList({"1 1 1375.00 100.00", "8887 1 625.00 45.45", "8888 1 1375.00 100.00",
            "8889 1 750.00 54.55", "9999 1 1375.00 100.00"}));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// A quantity typed and the row left open, then a schedule page turned to: the row is posted as
// leaving it would, its group's total and the work's follow it (the build's quiet walk over the
// works posted it without them).
void TstCronogramaJanela::linhaDigitadaAntesDoCronograma_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("pagina");
    QTest::newRow("cronograma do empreendimento") << 75 << int(Qt::Key_4);
    QTest::newRow("cronograma da obra") << 76 << int(Qt::Key_9);
}

void TstCronogramaJanela::linhaDigitadaAntesDoCronograma()
{
    QFETCH(int, codigo);
    QFETCH(int, pagina);
    RegistroMensagens mensagens;
    const QString descricao = QStringLiteral("Linha aberta %1").arg(codigo);
    m_srv->criarEmpreendimento(codigo, descricao, 1);
    m_srv->criarLinhas(codigo, 1,
        {{1, "01000000000", "Fundações"}, {2, "01001000000", "Estaca", "m", 10, 50},
            {3, "02000000000", "Estrutura"}, {4, "02001000000", "Pilar", "m3", 4, 300}});
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(descricao);
    j->navegar(Qt::Key_6);
    widgets::DBGrid *g = j->grade("gridPlanilha");
    clicarCelula(g, linhaComTexto(g, QStringLiteral("orca_tx_descricao"), QStringLiteral("Pilar")),
        QStringLiteral("orca_qn_quantidade_unico"));
    digitarCelula(g, QStringLiteral("orca_qn_quantidade_unico"), QStringLiteral("5"));
    QCOMPARE(j->conjunto("cdsOrcamento")->state(), data::DataSetState::Edit);
    j->navegar(Qt::Key(pagina));
    j->navegar(Qt::Key_6);
    const int grupo = linhaComTexto(g, QStringLiteral("orca_nr_item"), QStringLiteral("02"));
    QCOMPARE(g->model()
                 ->index(grupo, g->colunaDoCampo(QStringLiteral("orca_vl_total_custo_unico")))
                 .data()
                 .toString(),
        QStringLiteral("1.500,00"));
    QCOMPARE(j->rotulo("lblTotaisObra")->text(),
        QStringLiteral("Custo Direto da Obra  <b>2.000,00</b>"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

void TstCronogramaJanela::pesquisaDoCodigoDaComposicao()
{
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(70, QStringLiteral("Composições"), 1);
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Composições"));
    j->navegar(Qt::Key_6);
    widgets::DBGrid *g = j->grade("gridPlanilha");
    digitarCelula(g, "orca_tx_descricao", QStringLiteral("Terraplenagem"));
    tecla(g, Qt::Key_Insert);
    digitarCelula(g, "font_sg_fonte", QStringLiteral("VOSK"));
    digitarCelula(g, "serv_nr_codigo", QStringLiteral("20"));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("1"));
    tecla(g, Qt::Key_Up);
    responderOpcoes(true);
    j->pressionar("btnCalcularEmpreendimento3");

    j->navegar(Qt::Key_2);
    Pagina *pagina = j->pagina(IdPagina::ServicosEmpreendimento);
    Achar<QTabWidget>(pagina, QStringLiteral("tabServicos"))->setCurrentIndex(1);
    data::ClientDataSet &servicos = *j->conjunto("cdsEmpreendimentoServico");
    QVERIFY(servicos.locate("font_sg_fonte;serv_nr_codigo", {QStringLiteral("VOSK"), qint64(20)}));
    widgets::DBGrid *gc = Achar<widgets::DBGrid>(pagina, QStringLiteral("gridComposicao"));
    // A crew standard shows the equipment's hours.
    QVERIFY(temColuna(gc, "comp_vl_produtividade"));

    // An input row: the input search at the reference period; the chosen input goes into the
    // row and the cursor to the quantity.
    data::ClientDataSet &comp = *j->conjunto("cdsEmpreendimentoComposicao");
    comp.append();
    QCOMPARE(comp.fieldByName("comp_in_tipo")->asString(), QStringLiteral("I"));
    j->escolherInsumo(QStringLiteral("Areia média"));
    botaoDoCodigo(gc);
    QCOMPARE(comp.fieldByName("comp_sg_fonte")->asString(), QStringLiteral("VOSK"));
    QCOMPARE(comp.fieldByName("comp_nr_codigo")->asInteger(), 2);
    QCOMPARE(colunaAtual(gc), QStringLiteral("comp_qn_quantidade"));
    comp.cancel();

    // A service row: the service search; Cancel leaves the row as it was and the cursor on the
    // code.
    comp.append();
    comp.fieldByName("comp_in_tipo")->setAsString(QStringLiteral("S"));
    aoAbrir<QWidget>([](QWidget *busca) {
        QCOMPARE(busca->objectName(), QStringLiteral("FindServico"));
        QTest::mouseClick(
            Achar<QAbstractButton>(busca, QStringLiteral("btnCancela")), Qt::LeftButton);
    });
    botaoDoCodigo(gc);
    QVERIFY(comp.fieldByName("comp_nr_codigo")->isNull());
    QCOMPARE(colunaAtual(gc), QStringLiteral("comp_nr_codigo"));
    comp.cancel();

    // The standard changed to "Custo Unitário" in its combo: the service is priced per unit
    // and the composition grid loses the equipment's hours.
    auto *padrao = Achar<QComboBox>(pagina, QStringLiteral("dbxPadrao"));
    QApplication::setActiveWindow(j->janela());
    padrao->setFocus();
    QTest::qWait(0);
    QCOMPARE(padrao->currentText(), QStringLiteral("D.N.E.R."));
    QTest::keyClick(padrao, Qt::Key_Down); // the next entry, "Custo Unitário"
    QCOMPARE(padrao->currentText(), QStringLiteral("Custo Unitário"));
    gc->setFocus();
    QTest::qWait(0);
    QVERIFY(servicos.locate("font_sg_fonte;serv_nr_codigo", {QStringLiteral("VOSK"), qint64(20)}));
    QCOMPARE(servicos.fieldByName("serv_in_padrao")->asString(), QStringLiteral("U"));
    QCOMPARE(servicos.fieldByName("serv_vl_custo_equipamento")->asFloat(), 150.0);
    QVERIFY(!temColuna(gc, "comp_vl_produtividade"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

QTEST_MAIN(TstCronogramaJanela)
#include "tst_cronogramajanela.moc"
