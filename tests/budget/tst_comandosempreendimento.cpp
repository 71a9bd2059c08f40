// The undertaking window's commands driven as a user drives them, against a real server over the
// small price base: the main menu's entry and a service opened from the service search; the
// sheet's views and the cells a row lets the user type in; the item properties (value kind);
// a row moved into another group and several services inserted at once; a work's multiplier;
// the order of the works; duplicate and delete; closing after a refused save; looking at the
// pages changes nothing, and the consultation role never stores what it sees computed; the
// reference period and the BDI captions; a second save numbers the sheet as the first did.

#include "client/budget/DlgSelItemOrcaFrm.h"
#include "client/budget/DlgSelServicoFrm.h"
#include "client/budget/EmpreendimentoFrm.h"
#include "client/budget/PlanilhasOrcamento.h"
#include "client/budget/Registro.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/JanelasPrecos.h"
#include "client/pricebase/ServicoFrm.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/Direitos.h"
#include "client/shell/MainFrm.h"
#include "client/shell/Mensagem.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "tests/budget/JanelaEmpreendimento.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/server/BrokerDeTeste.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace vosk;
using namespace vosk::budget;
using Linha = ServidorOrcamento::Linha;

namespace {

// The sheet every undertaking of these tests starts with, in its work 1.
const QString PerguntaCalculo = QStringLiteral(
    "Antes de salvar o empreendimento é recomendável calculá-lo, deseja efetuar o calculo agora?");

const QList<Linha> PlanilhaInicial = {
    {1, "01000000000", "Alvenarias"},
    {2, "01001000000", "Tijolo", "un", 100, 1.5},
    {3, "01002000000", "Areia média lavada", "m3", 2, 60, "VOSK", 2},
    {4, "01003000000", "Acabamento"},
    {5, "01003001000", "Reboco", "m2", 5, 20},
    {6, "02000000000", "Cobertura"},
    {7, "02001000000", "Telha", "un", 10, 3},
};

QStringList titulos(const widgets::DBGrid *g)
{
    QStringList t;
    for (int i = 0; i < g->model()->columnCount(); ++i)
        t << g->model()->headerData(i, Qt::Horizontal).toString();
    return t;
}

// A row found by its description among every row, hidden ones too; false when absent.
bool achar(data::ClientDataSet &orc, const QString &descricao)
{
    orc.setFiltered(false);
    const bool achou = orc.locate(QStringLiteral("orca_tx_descricao"), {descricao});
    return achou;
}

void escolherNoMenu(QToolButton *botao, QAction *acao)
{
    QTimer::singleShot(0, botao, [botao, acao] {
        QMenu *m = botao->menu();
        QTRY_VERIFY(m->isVisible());
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(acao).center());
    });
    QTest::mouseClick(botao, Qt::LeftButton);
    QTest::qWait(0);
}

void selecionarLinha(QTableWidget *grade, const QString &descricao)
{
    const QList<QTableWidgetItem *> achados = grade->findItems(descricao, Qt::MatchExactly);
    QVERIFY2(!achados.isEmpty(), qPrintable(descricao));
    const QRect r = grade->visualItemRect(achados.first());
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
}

// The schedule rows of an undertaking, "work/row/period" in key order: those the database
// holds of undertaking `codigo`, or those a window's dataset holds of every work.
QStringList linhasCronograma(ServidorOrcamento &srv, int codigo)
{
    QStringList linhas;
    const packet::Dataset d = srv.servidor().consultar(
        QStringLiteral("SELECT obra_nr_codigo, orca_nr_codigo, cron_nr_periodo FROM "
                       "tb_empreendimento_obra_cron WHERE empr_nr_codigo = :e ORDER BY "
                       "obra_nr_codigo, orca_nr_codigo, cron_nr_periodo"),
        {{"e", qint64(codigo)}});
    for (const packet::Row &r : d.rows) {
        linhas << QStringLiteral("%1/%2/%3")
                      .arg(packet::toText(r.at(0)), packet::toText(r.at(1)),
                          packet::toText(r.at(2)));
    }
    return linhas;
}

QStringList linhasCronograma(JanelaEmpreendimento &j)
{
    QStringList linhas;
    data::ClientDataSet &obras = *j.conjunto("cdsObra");
    data::ClientDataSet &cronograma = *j.conjunto("cdsEmpreendimentoObraCronograma");
    const int atual = obras.recNo();
    for (int o = 1; o <= obras.recordCount(); ++o) {
        obras.setRecNo(o);
        for (int r = 0; r < cronograma.recordCount(); ++r) {
            cronograma.withRecord(r, [&] {
                linhas << QStringLiteral("%1/%2/%3")
                              .arg(cronograma.fieldByName("obra_nr_codigo")->asString(),
                                  cronograma.fieldByName("orca_nr_codigo")->asString(),
                                  cronograma.fieldByName("cron_nr_periodo")->asString());
            });
        }
    }
    obras.setRecNo(atual);
    std::sort(linhas.begin(), linhas.end(), [](const QString &a, const QString &b) {
        const QStringList x = a.split(u'/');
        const QStringList y = b.split(u'/');
        for (int i = 0; i < 3; ++i) {
            if (x.at(i).toInt() != y.at(i).toInt())
                return x.at(i).toInt() < y.at(i).toInt();
        }
        return false;
    });
    return linhas;
}

// The rows of budget row `linha` among schedule rows "work/row/period".
QStringList daLinha(const QStringList &cronograma, int linha)
{
    return cronograma.filter(QRegularExpression(QStringLiteral("^\\d+/%1/").arg(linha)));
}

} // namespace

class TstComandosEmpreendimento : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void entradaDoMenuEServicoAberto();
    void visoesECelulasEditaveis();
    void propriedadesDoItem();
    void moverEInserirServicos();
    void fatorMultiplicador();
    void ordemDasObras();
    void duplicarEExcluir();
    void fecharAposSalvamentoRecusado();
    void salvarDeNovo_data();
    void salvarDeNovo();
    void salvarSemMoverLinhas_data();
    void salvarSemMoverLinhas();
    void cronogramaLimpoAoSalvar();
    void cronogramaDaLinhaExcluida();
    void linhaExcluidaLevaCronograma_data();
    void linhaExcluidaLevaCronograma();
    void outrasEstradasLevamCronograma_data();
    void outrasEstradasLevamCronograma();
    void abrirComCronogramaPreso();
    void olharPaginasNaoAltera();
    void consultaNaoGuarda();
    void referenciaELegendas();

private:
    // An undertaking with the starting sheet in work 1 (and `obras` works).
    void criar(int codigo, const QString &descricao, int obras = 1);
    std::unique_ptr<JanelaEmpreendimento> abrir(const QString &descricao);
    // The budget rows stored of the undertaking (of its work `obra` when one is given), by
    // number: "01.001 Tijolo 100" (number, description, quantity).
    QStringList guardada(int codigo, int obra = 0);

    std::unique_ptr<ServidorOrcamento> m_srv;
    std::unique_ptr<data::ConnectionBroker> m_broker;
};

void TstComandosEmpreendimento::initTestCase()
{
    m_srv = std::make_unique<ServidorOrcamento>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
}

void TstComandosEmpreendimento::criar(int codigo, const QString &descricao, int obras)
{
    m_srv->criarEmpreendimento(codigo, descricao, obras);
    m_srv->criarLinhas(codigo, 1, PlanilhaInicial);
}

std::unique_ptr<JanelaEmpreendimento> TstComandosEmpreendimento::abrir(const QString &descricao)
{
    auto janela = std::make_unique<JanelaEmpreendimento>(*m_broker);
    janela->localizar(descricao);
    return janela;
}

QStringList TstComandosEmpreendimento::guardada(int codigo, int obra)
{
    QStringList linhas;
    const packet::Dataset d = m_srv->servidor().consultar(
        QStringLiteral("SELECT orca_nr_item, orca_tx_descricao, orca_qn_quantidade_unico FROM "
                       "tb_empreendimento_obra_orca WHERE empr_nr_codigo = :e%1 ORDER BY "
                       "orca_nr_item")
            .arg(obra > 0 ? QStringLiteral(" AND obra_nr_codigo = :o") : QString()),
        obra > 0 ? packet::Params {{"e", qint64(codigo)}, {"o", qint64(obra)}}
                 : packet::Params {{"e", qint64(codigo)}});
    for (const packet::Row &r : d.rows) {
        linhas << QStringLiteral("%1 %2 %3")
                      .arg(FormatarNumeroItem(packet::toText(r.at(0))), packet::toText(r.at(1)),
                          QString::number(packet::toText(r.at(2)).toDouble()));
    }
    return linhas;
}

void TstComandosEmpreendimento::entradaDoMenuEServicoAberto()
{
    RegistroMensagens mensagens;
    criar(10, QStringLiteral("Menu"));
    shell::TMainForm principal;
    RegistrarJanelasOrcamento(principal);
    pricebase::RegistrarJanelasPrecos(principal);
    m_srv->conectar(principal.ConnectionBroker(), QStringLiteral("orcamentista"));
    principal.aplicarDireitos(shell::DireitosDoPerfil(QStringLiteral("ro_admin"), false));
    principal.resize(1400, 900);
    exibir(&principal);

    principal.acao(QStringLiteral("actEmpreendimento"))->trigger();
    QTRY_VERIFY(principal.FormularioAberto(QStringLiteral("EmpreendimentoForm")));
    auto *form = principal.formulario(QStringLiteral("EmpreendimentoForm"));
    QVERIFY(form);
    QTest::qWait(20);
    const auto janela = std::make_unique<JanelaEmpreendimento>(form);
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Menu"));
    QCOMPARE(j->janela()->windowTitle(), QStringLiteral("Empreendimento: 000010 - Menu"));

    // "Abrir Serviço" in the service search: the services window shows the service found.
    j->escolherPagina(IdPagina::Planilha);
    QVERIFY(j->conjunto("cdsOrcamento")->locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    j->grade("gridPlanilha")->setCampoAtual("serv_nr_codigo");
    QTimer::singleShot(0, [] {
        QWidget *busca = QApplication::activeModalWidget();
        QVERIFY(busca);
        QCOMPARE(busca->objectName(), QStringLiteral("FindServico"));
        auto *argumento = Achar<QLineEdit>(busca, QStringLiteral("edtArgumento"));
        argumento->selectAll();
        QTest::keyClick(argumento, Qt::Key_Delete);
        digitar(argumento, QStringLiteral("Argamassa"));
        QTest::mouseClick(
            Achar<QPushButton>(busca, QStringLiteral("btnLocalizar")), Qt::LeftButton);
        QTest::mouseClick(
            Achar<QPushButton>(busca, QStringLiteral("btnAbrirServico")), Qt::LeftButton);
    });
    tecla(j->grade("gridPlanilha"), Qt::Key_F4);
    QTRY_VERIFY(principal.FormularioAberto(QStringLiteral("ServicoForm")));
    auto *servico = qobject_cast<pricebase::TServicoForm *>(
        principal.formulario(QStringLiteral("ServicoForm")));
    QVERIFY(servico);
    QCOMPARE(cadastro(servico)->fieldByName("serv_nr_codigo")->asInteger(), qint64(10));
    QCOMPARE(texto(*cadastro(servico), "font_sg_fonte"), QStringLiteral("VOSK"));
    // The row the search started from keeps what it had.
    QCOMPARE(texto(*j->conjunto("cdsOrcamento"), "orca_tx_descricao"), QStringLiteral("Tijolo"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    principal.mdiArea()->closeAllSubWindows();
}

void TstComandosEmpreendimento::visoesECelulasEditaveis()
{
    RegistroMensagens mensagens;
    criar(20, QStringLiteral("Visões"));
    auto janela = abrir(QStringLiteral("Visões"));
    JanelaEmpreendimento *j = janela.get();
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    j->navegar(Qt::Key_6);

    // A group row's quantity, and the price of a row from a price source, take no typing; a
    // free row's price does.
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Alvenarias")}));
    g->setCampoAtual("orca_qn_quantidade_unico");
    tecla(g, Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget(), g);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Areia média lavada")}));
    g->setCampoAtual("orca_vl_preco_custo");
    tecla(g, Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget(), g);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    digitarCelula(g, "orca_vl_preco_custo", QStringLiteral("2"));
    tecla(g, Qt::Key_Down);
    QVERIFY(achar(orc, QStringLiteral("Tijolo")));
    QCOMPARE(valor(orc, "orca_vl_total_custo_unico"), 200.0);
    orc.setFiltered(true);

    const QStringList comuns
        = {" ", "Nº Item", "Fonte", " ", "Ser/Ins", "Descrição do Item", "Unid.", "Quant."};
    QCOMPARE(titulos(g), comuns + QStringList({"Custo Unit.", "Valor de Custo", "(%)"}));
    QCOMPARE(titulos(j->grade("gridObras")),
        (QStringList {"Código", "Descrição da Obra", "Valor da Obra", "(%)"}));
    QVERIFY(j->rotulo("lblTotaisObra")->isVisible());

    escolherNoMenu(j->achar<QToolButton>("btnExibirCustoVenda"), j->acao("PlanilhadeVenda1"));
    QCOMPARE(titulos(g), comuns + QStringList({"Preço Unit.", "Valor de Venda", "(%)"}));
    QVERIFY(j->rotulo("lblTotaisObra")->text().contains("B.D.I. da Obra(25,00)"));

    escolherNoMenu(j->achar<QToolButton>("btnExibirCustoVenda"), j->acao("Escondervalores1"));
    QCOMPARE(titulos(g), comuns + QStringList({"Custo Unit."}));
    QCOMPARE(titulos(j->grade("gridObras")), (QStringList {"Código", "Descrição da Obra"}));
    QVERIFY(!j->rotulo("lblTotaisObra")->isVisible());
    QVERIFY(!j->rotulo("lblTotaisEmpreendimento")->isVisible());
    QVERIFY(j->acao("Escondervalores1")->isChecked() && !j->acao("PlanilhadeCusto1")->isChecked());

    escolherNoMenu(j->achar<QToolButton>("btnExibirCustoVenda"), j->acao("PlanilhadeCusto1"));
    QCOMPARE(titulos(g).size(), 11);
    QVERIFY(j->rotulo("lblTotaisObra")->isVisible());

    // A collapsed group shows one unit of its totals.
    j->clicar("actCalcular");
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Acabamento")}));
    g->setCampoAtual("orca_in_identacao");
    tecla(g, Qt::Key_Plus);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Acabamento")}));
    QCOMPARE(celula(g, "orca_qn_quantidade_unico"), QStringLiteral("1,00"));
    QCOMPARE(celula(g, "orca_sg_unidade"), QStringLiteral("un"));
    QCOMPARE(celula(g, "orca_vl_preco_custo"), QStringLiteral("100,00"));
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    QCOMPARE(celula(g, "orca_qn_quantidade_unico"), QStringLiteral("100,00"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

void TstComandosEmpreendimento::propriedadesDoItem()
{
    RegistroMensagens mensagens;
    criar(30, QStringLiteral("Propriedades"), 2);
    m_srv->servidor().executar(
        "UPDATE tb_empreendimento SET empr_vl_custo_bruto = 1234.50 WHERE empr_nr_codigo = 30");
    m_srv->servidor().executar("UPDATE tb_empreendimento_obra SET obra_nr_fator_multiplicador = 2 "
                               "WHERE empr_nr_codigo = 30 AND obra_nr_codigo = 2");
    m_srv->criarLinhas(
        30, 2, {{1, "01000000000", "Pintura"}, {2, "01001000000", "Tinta", "l", 4, 25}});
    auto janela = abrir(QStringLiteral("Propriedades"));
    JanelaEmpreendimento *j = janela.get();
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    j->navegar(Qt::Key_6);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Alvenarias")}));
    QVERIFY(!j->botao("btnProriedadeItem")->isEnabled());

    // '%' on a work of multiplier 1: the row leaves the price base and costs 10 % of the gross
    // direct cost.
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Areia média lavada")}));
    QVERIFY(j->botao("btnProriedadeItem")->isEnabled());
    QTest::mouseClick(j->botao("btnProriedadeItem"), Qt::LeftButton);
    QWidget *painel = j->achar<QWidget>("pnlPropriedadeItem");
    QVERIFY(painel->isVisible());
    QVERIFY(!j->grade("gridPlanilha")->isEnabled());
    QCOMPARE(j->achar<QComboBox>("cbxTipoItem")->currentText(), QStringLiteral("Padrão"));
    QVERIFY(!j->campo("rvpPropriedadeItem", "orca_pr_bdi_lici")->isEnabled());
    QTest::keyClick(j->achar<QComboBox>("cbxTipoItem"), Qt::Key_Down);
    QCOMPARE(texto(orc, "orca_in_tipo_valor"), QStringLiteral("%"));
    QVERIFY(texto(orc, "font_sg_fonte").isEmpty());
    QVERIFY(orc.fieldByName("serv_nr_codigo")->isNull());
    QVERIFY(j->campo("rvpPropriedadeItem", "orca_pr_bdi_lici")->isEnabled());
    redigitar(j->campo("rvpPropriedadeItem", "orca_pr_bdi_lici"), QStringLiteral("10"));
    QTest::mouseClick(Achar<QAbstractButton>(painel, "btnOK"), Qt::LeftButton);
    QVERIFY(!painel->isVisible());
    QVERIFY(j->grade("gridPlanilha")->isEnabled());
    QCOMPARE(orc.state(), data::DataSetState::Browse);
    // 10 % of the gross direct cost as the totals bring it up to date after the post: the
    // 1,234.50 stored plus work 1's rows other than '%' (280.00), which it did not count yet.
    QCOMPARE(valor(orc, "orca_vl_preco_custo"), 151.45);
    QCOMPARE(valor(orc, "orca_qn_quantidade_unico"), 1.0);

    // Refused on a work of multiplier 2: the row keeps its kind.
    QTest::mouseClick(j->botao("btnNextObra2"), Qt::LeftButton);
    QCOMPARE(j->obraAtual(), 2);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tinta")}));
    QTest::mouseClick(j->botao("btnProriedadeItem"), Qt::LeftButton);
    mensagens.limpar();
    QTest::keyClick(j->achar<QComboBox>("cbxTipoItem"), Qt::Key_Down);
    QVERIFY(mensagens.contem(
        "Este recurso só pode ser utilizado nas obras com fator multiplicador 1."));
    QCOMPARE(j->achar<QComboBox>("cbxTipoItem")->currentText(), QStringLiteral("Padrão"));
    QCOMPARE(texto(orc, "orca_in_tipo_valor"), QStringLiteral("V"));
    QTest::mouseClick(Achar<QAbstractButton>(painel, "btnOK"), Qt::LeftButton);
    QVERIFY(!painel->isVisible());
}

void TstComandosEmpreendimento::moverEInserirServicos()
{
    RegistroMensagens mensagens;
    criar(40, QStringLiteral("Subitens"));
    auto janela = abrir(QStringLiteral("Subitens"));
    JanelaEmpreendimento *j = janela.get();
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    j->navegar(Qt::Key_6);

    // "Telha" into the level-2 group "Acabamento": its last sub-item, at level 3.
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Telha")}));
    aoAbrir<TDlgSelItemOrcaForm>([](TDlgSelItemOrcaForm *d) {
        QTreeWidgetItem *alvo = nullptr;
        auto *arvore = Achar<QTreeWidget>(d, QStringLiteral("treeItens"));
        for (QTreeWidgetItemIterator it(arvore); *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String("01003000000"))
                alvo = *it;
        }
        QVERIFY(alvo);
        arvore->setCurrentItem(alvo);
        QTest::mouseClick(Achar<QAbstractButton>(d, QStringLiteral("btnOK")), Qt::LeftButton);
    });
    QTest::mouseClick(j->botao("btnMoveSubItens"), Qt::LeftButton);
    QCOMPARE(texto(orc, "orca_tx_descricao"), QStringLiteral("Telha"));
    QCOMPARE(FormatarNumeroItem(texto(orc, "orca_nr_item")), QStringLiteral("01.003.002"));

    // Two services chosen in the group named like the row's first-level group, in the order
    // chosen, at the end of that group.
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    aoAbrir<TDlgSelServicoForm>([](TDlgSelServicoForm *d) {
        QCOMPARE(Achar<QTreeWidget>(d, QStringLiteral("treeGrupos"))->currentItem()->text(0),
            QStringLiteral("Alvenarias e argamassas"));
        auto *servicos = Achar<QTableWidget>(d, QStringLiteral("gridServicos"));
        selecionarLinha(servicos, QStringLiteral("Parede de alvenaria chapiscada"));
        selecionarLinha(servicos, QStringLiteral("Argamassa de cimento e areia traço 1:4"));
        QTest::mouseClick(Achar<QAbstractButton>(d, QStringLiteral("btnOK")), Qt::LeftButton);
    });
    QTest::mouseClick(j->botao("btnInserirServicos"), Qt::LeftButton);
    QCOMPARE(
        texto(orc, "orca_tx_descricao"), QStringLiteral("Argamassa de cimento e areia traço 1:4"));
    QCOMPARE(planilha(orc),
        (QStringList {"01 G Alvenarias  0.00 0.00 400.00", "01.001 I Tijolo  100.00 1.50 150.00",
            "01.002 I Areia média lavada VOSK2 2.00 60.00 120.00",
            "01.003 G Acabamento  0.00 0.00 130.00", "01.003.001 I Reboco  5.00 20.00 100.00",
            "01.003.002 I Telha  10.00 3.00 30.00",
            "01.004 I Parede de alvenaria chapiscada VOSK12 0.00 0.00 0.00",
            "01.005 I Argamassa de cimento e areia traço 1:4 VOSK10 0.00 0.00 0.00",
            "02 G Cobertura  0.00 0.00 0.00"}));

    // Under a collapsed group the new row is hidden and the cursor stays on the group.
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Acabamento")}));
    j->grade("gridPlanilha")->setCampoAtual("orca_in_identacao");
    tecla(j->grade("gridPlanilha"), Qt::Key_Plus);
    aoAbrir<TDlgSelServicoForm>([](TDlgSelServicoForm *d) {
        selecionarLinha(Achar<QTableWidget>(d, QStringLiteral("gridServicos")),
            QStringLiteral("Alvenaria de tijolo cerâmico furado"));
        QTest::mouseClick(Achar<QAbstractButton>(d, QStringLiteral("btnOK")), Qt::LeftButton);
    });
    QTest::mouseClick(j->botao("btnInserirServicos"), Qt::LeftButton);
    QCOMPARE(texto(orc, "orca_tx_descricao"), QStringLiteral("Acabamento"));
    QVERIFY(achar(orc, QStringLiteral("Alvenaria de tijolo cerâmico furado")));
    QCOMPARE(FormatarNumeroItem(texto(orc, "orca_nr_item")), QStringLiteral("01.003.003"));
    QCOMPARE(texto(orc, "orca_in_identacao"), QStringLiteral("E"));
    orc.setFiltered(true);

    // A cancelled chooser changes nothing.
    const QStringList antes = planilha(orc);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    aoAbrir<TDlgSelItemOrcaForm>([](TDlgSelItemOrcaForm *d) { d->reject(); });
    QTest::mouseClick(j->botao("btnMoveSubItens"), Qt::LeftButton);
    QCOMPARE(planilha(orc), antes);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));

    mensagens.limpar();
    mensagens.respostas << shell::BotaoNao; // no calculation before saving
    j->clicar("actSalvar");
    QVERIFY2(mensagens.textos() == QStringList {PerguntaCalculo},
        qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(
        m_srv->servidor().contar("tb_empreendimento_obra_orca", "empr_nr_codigo = 40"), qint64(10));
}

void TstComandosEmpreendimento::fatorMultiplicador()
{
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(50, QStringLiteral("Fator"), 1);
    m_srv->servidor().executar(
        "UPDATE tb_empreendimento SET empr_vl_admin_local_01 = 500 WHERE empr_nr_codigo = 50");
    QList<Linha> linhas = PlanilhaInicial;
    linhas[3].marca = QStringLiteral("+"); // "Acabamento" collapsed,
    linhas[4].marca = QStringLiteral("E"); // "Reboco" hidden under it
    Linha equipe {8, "02002000000", "Equipe", "mês", 3, 500};
    equipe.tipoValor = QStringLiteral("1");
    linhas.append(equipe);
    m_srv->criarLinhas(50, 1, linhas);
    auto janela = abrir(QStringLiteral("Fator"));
    JanelaEmpreendimento *j = janela.get();
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");

    j->navegar(Qt::Key_5);
    redigitar(j->campo("rvpObra", "obra_nr_fator_multiplicador"), QStringLiteral("2"));
    // Every row of the work, the hidden one too: quantity and totals for two units.
    QVERIFY(achar(orc, QStringLiteral("Reboco")));
    QCOMPARE(valor(orc, "orca_qn_quantidade"), 10.0);
    QCOMPARE(valor(orc, "orca_vl_total_custo_unico"), 100.0);
    QCOMPARE(valor(orc, "orca_vl_total_custo"), 200.0);
    QCOMPARE(valor(orc, "orca_vl_total_venda"), 250.0);
    // A local-administration row: one unit at the sheet's total, twice.
    QVERIFY(achar(orc, QStringLiteral("Equipe")));
    QCOMPARE(valor(orc, "orca_qn_quantidade_unico"), 1.0);
    QCOMPARE(valor(orc, "orca_qn_quantidade"), 2.0);
    QCOMPARE(valor(orc, "orca_vl_preco_custo"), 500.0);
    QCOMPARE(valor(orc, "orca_vl_total_custo"), 1000.0);
    QVERIFY(achar(orc, QStringLiteral("Acabamento")));
    QVERIFY(orc.fieldByName("orca_qn_quantidade")->isNull());
    orc.setFiltered(true);

    mensagens.limpar();
    mensagens.respostas << shell::BotaoNao; // no calculation before saving
    j->clicar("actSalvar");
    QVERIFY2(mensagens.textos() == QStringList {PerguntaCalculo},
        qPrintable(mensagens.textos().join(" | ")));
    const auto r = m_srv->servidor().consultar(
        "SELECT orca_qn_quantidade, orca_vl_total_custo FROM tb_empreendimento_obra_orca "
        "WHERE empr_nr_codigo = 50 AND orca_tx_descricao = 'Reboco'");
    QCOMPARE(packet::toText(r.rows.at(0).at(0)).toDouble(), 10.0);
    QCOMPARE(packet::toText(r.rows.at(0).at(1)).toDouble(), 200.0);
}

void TstComandosEmpreendimento::ordemDasObras()
{
    RegistroMensagens mensagens;
    criar(60, QStringLiteral("Troca"), 2);
    m_srv->criarLinhas(
        60, 2, {{1, "01000000000", "Pintura"}, {2, "01001000000", "Tinta", "l", 4, 25}});
    auto janela = abrir(QStringLiteral("Troca"));
    JanelaEmpreendimento *j = janela.get();
    const auto descricaoObra = [this](int obra) {
        const auto r = m_srv->servidor().consultar(
            QStringLiteral("SELECT obra_tx_descricao FROM tb_empreendimento_obra "
                           "WHERE empr_nr_codigo = 60 AND obra_nr_codigo = %1")
                .arg(obra));
        return packet::toText(r.rows.at(0).at(0));
    };
    const auto linhasDaObra = [this](int obra, const char *descricao) {
        return m_srv->servidor().contar("tb_empreendimento_obra_orca",
            QStringLiteral("empr_nr_codigo = 60 AND obra_nr_codigo = %1 AND "
                           "orca_tx_descricao = '%2'")
                .arg(obra)
                .arg(QLatin1String(descricao)));
    };
    QCOMPARE(j->obraAtual(), 1);
    QVERIFY(!j->botao("btnObraUp")->isHidden() && j->botao("btnObraUp")->isEnabled());

    // With a change pending the undertaking is saved first (asked); the works exchange places
    // with every row of theirs; the moved work stays current.
    redigitar(j->campo("rvpEmpreendimento", "empr_nm_responsavel"), QStringLiteral("Rui"));
    QTest::mouseClick(j->botao("btnObraDown"), Qt::LeftButton);
    QVERIFY(mensagens.contem("Antes de efetuar a troca de ordem das obras o empreendimento será "
                             "salvo, deseja continuar?"));
    QCOMPARE(descricaoObra(1), QStringLiteral("Obra 2"));
    QCOMPARE(descricaoObra(2), QStringLiteral("Obra 1"));
    QCOMPARE(linhasDaObra(1, "Tinta"), qint64(1));
    QCOMPARE(linhasDaObra(2, "Tijolo"), qint64(1));
    QCOMPARE(linhasDaObra(1, "Tijolo"), qint64(0));
    QCOMPARE(m_srv->servidor().contar(
                 "tb_empreendimento", "empr_nr_codigo = 60 AND empr_nm_responsavel = 'Rui'"),
        qint64(1));
    QCOMPARE(j->obraAtual(), 2);
    QCOMPARE(texto(*j->conjunto("cdsObra"), "obra_tx_descricao"), QStringLiteral("Obra 1"));
    QVERIFY(!j->pendente());

    // The last work goes no further down; up brings it back.
    mensagens.limpar();
    QTest::mouseClick(j->botao("btnObraDown"), Qt::LeftButton);
    QCOMPARE(descricaoObra(2), QStringLiteral("Obra 1"));
    QTest::mouseClick(j->botao("btnObraUp"), Qt::LeftButton);
    QCOMPARE(descricaoObra(1), QStringLiteral("Obra 1"));
    QCOMPARE(linhasDaObra(1, "Tijolo"), qint64(1));
    QCOMPARE(linhasDaObra(2, "Tinta"), qint64(1));
    QCOMPARE(j->obraAtual(), 1);
    j->navegar(Qt::Key_6);
    QVERIFY(j->conjunto("cdsOrcamento")->locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

void TstComandosEmpreendimento::duplicarEExcluir()
{
    RegistroMensagens mensagens;
    criar(70, QStringLiteral("Duplicação"));
    auto janela = abrir(QStringLiteral("Duplicação"));
    JanelaEmpreendimento *j = janela.get();
    QVERIFY(j->acao("actDuplicacaoEmpreendimento")->isEnabled());

    // Offered only with nothing pending.
    redigitar(j->campo("rvpEmpreendimento", "empr_nm_responsavel"), QStringLiteral("Rui"));
    QVERIFY(!j->acao("actDuplicacaoEmpreendimento")->isEnabled());
    QVERIFY(!j->acao("actExcluir")->isEnabled());
    j->clicar("actDesfazer");
    QVERIFY(j->acao("actDuplicacaoEmpreendimento")->isEnabled());

    j->clicar("actDuplicacaoEmpreendimento");
    QVERIFY(mensagens.contem("Deseja realmente duplicar o empreendimento atual?"));
    const qint64 copia = j->conjunto("cdsCadastro")->fieldByName("empr_nr_codigo")->asInteger();
    QVERIFY(copia != 70);
    QCOMPARE(texto(*j->conjunto("cdsCadastro"), "empr_tx_descricao"), QStringLiteral("Duplicação"));
    const QString daCopia = QStringLiteral("empr_nr_codigo = %1").arg(copia);
    QCOMPARE(m_srv->servidor().contar("tb_empreendimento_obra_orca", daCopia), qint64(7));
    j->navegar(Qt::Key_6);
    QVERIFY(j->conjunto("cdsOrcamento")->locate("orca_tx_descricao", {QStringLiteral("Reboco")}));

    // Deleted with everything under it; the original stays.
    mensagens.limpar();
    j->clicar("actExcluir");
    QVERIFY(mensagens.contem("Deseja realmente excluir permanentemente o empreendimento atual?"));
    QCOMPARE(m_srv->servidor().contar("tb_empreendimento", daCopia), qint64(0));
    QCOMPARE(m_srv->servidor().contar("tb_empreendimento_obra", daCopia), qint64(0));
    QCOMPARE(m_srv->servidor().contar("tb_empreendimento_obra_orca", daCopia), qint64(0));
    QCOMPARE(
        m_srv->servidor().contar("tb_empreendimento_obra_orca", "empr_nr_codigo = 70"), qint64(7));
    QVERIFY(j->conjunto("cdsCadastro")->isEmpty());
    QCOMPARE(j->paginaAtual(), IdPagina::Empreendimento);
    QVERIFY(!j->pendente());
    QVERIFY(!j->acao("actExcluir")->isEnabled());
    QVERIFY(!j->acao("actDuplicacaoEmpreendimento")->isEnabled());
    QCOMPARE(mensagens.itens.size(), 1);
}

void TstComandosEmpreendimento::fecharAposSalvamentoRecusado()
{
    RegistroMensagens mensagens;
    criar(80, QStringLiteral("Fechamento"));
    m_srv->servidor().executar(
        "ALTER TABLE tb_empreendimento_obra_orca ADD CONSTRAINT ck_teste_fechamento "
        "CHECK (orca_tx_descricao IS NULL OR orca_tx_descricao <> 'Recusada')");
    const auto retirar = qScopeGuard([this] {
        m_srv->servidor().executar(
            "ALTER TABLE tb_empreendimento_obra_orca DROP CONSTRAINT ck_teste_fechamento");
    });
    auto janela = abrir(QStringLiteral("Fechamento"));
    JanelaEmpreendimento *j = janela.get();
    j->navegar(Qt::Key_6);
    QVERIFY(j->conjunto("cdsOrcamento")->locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    digitarCelula(j->grade("gridPlanilha"), "orca_tx_descricao", QStringLiteral("Recusada"));
    tecla(j->grade("gridPlanilha"), Qt::Key_Down);

    // Cancel keeps it open; Yes with a refused save keeps it open with the change pending.
    mensagens.respostas = {shell::BotaoCancelar};
    QVERIFY(!j->janela()->close());
    QVERIFY(j->janela()->isVisible());
    mensagens.respostas = {shell::BotaoSim};
    QVERIFY(!j->janela()->close());
    QVERIFY(mensagens.contem("O registro tem um valor que o banco de dados não aceita."));
    QVERIFY(j->janela()->isVisible());
    QVERIFY(j->pendente());
    QVERIFY(achar(*j->conjunto("cdsOrcamento"), QStringLiteral("Recusada")));
    QCOMPARE(m_srv->servidor().contar("tb_empreendimento_obra_orca",
                 "empr_nr_codigo = 80 AND orca_tx_descricao = 'Tijolo'"),
        qint64(1));

    // No: undone and closed.
    mensagens.respostas = {shell::BotaoNao};
    QVERIFY(j->janela()->close());
}

// A sheet stored with a gap in its numbers: the first save numbers it again; a second save,
// after a quantity typed or an empty row inserted, stores the same numbers (the empty row
// dropped).
void TstComandosEmpreendimento::salvarDeNovo_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<bool>("linhaVazia");
    QTest::addColumn<QString>("descricaoNova"); // typed into the inserted row
    QTest::addColumn<QStringList>("esperada");
    QTest::newRow("quantidade") << 120 << false << QString()
                                << QStringList {"01 Alvenarias 0", "01.001 Tijolo 100",
                                       "01.002 Reboco 5", "02 Cobertura 0", "02.001 Telha 12"};
    QTest::newRow("linha vazia") << 121 << true << QString()
                                 << QStringList {"01 Alvenarias 0", "01.001 Tijolo 100",
                                        "01.002 Reboco 5", "02 Cobertura 0", "02.001 Telha 10"};
    // Only the second group is numbered again, to the numbers of the whole sheet's numbering.
    QTest::newRow("linha nova no segundo grupo")
        << 122 << true << QStringLiteral("Calha")
        << QStringList {"01 Alvenarias 0", "01.001 Tijolo 100", "01.002 Reboco 5", "02 Cobertura 0",
               "02.001 Telha 10", "02.002 Calha 0"};
}

void TstComandosEmpreendimento::salvarDeNovo()
{
    QFETCH(int, codigo);
    QFETCH(bool, linhaVazia);
    QFETCH(QString, descricaoNova);
    QFETCH(QStringList, esperada);
    RegistroMensagens mensagens;
    const QString descricao = QStringLiteral("Salvar de novo %1").arg(codigo);
    m_srv->criarEmpreendimento(codigo, descricao, 1);
    m_srv->criarLinhas(codigo, 1,
        {{1, "01000000000", "Alvenarias"}, {2, "01001000000", "Tijolo", "un", 100, 1.5},
            {3, "01003000000", "Reboco", "m2", 5, 20}, {4, "02000000000", "Cobertura"},
            {5, "02001000000", "Telha", "un", 10, 3}});
    auto janela = abrir(descricao);
    JanelaEmpreendimento *j = janela.get();
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    j->navegar(Qt::Key_6);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("100"));
    tecla(g, Qt::Key_Down);
    mensagens.respostas << shell::BotaoNao; // no calculation before saving
    j->clicar("actSalvar");
    QVERIFY(!j->pendente());
    QCOMPARE(guardada(codigo),
        (QStringList {"01 Alvenarias 0", "01.001 Tijolo 100", "01.002 Reboco 5", "02 Cobertura 0",
            "02.001 Telha 10"}));

    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Telha")}));
    if (linhaVazia) {
        tecla(g, Qt::Key_Insert);
        QCOMPARE(orc.fieldByName("orca_tx_descricao")->asString(), QString());
        if (!descricaoNova.isEmpty()) {
            digitarCelula(g, "orca_tx_descricao", descricaoNova);
            digitarCelula(g, "orca_sg_unidade", QStringLiteral("m"));
        }
    } else {
        digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("12"));
    }
    tecla(g, Qt::Key_Up);
    mensagens.respostas << shell::BotaoNao;
    j->clicar("actSalvar");
    QVERIFY2(!j->pendente(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(guardada(codigo), esperada);
}

// The first save after the open reads and numbers the open sheet only when its stored rows are
// not numbered as the renumbering numbers them; another work's rows moved by a save made with
// them closed are numbered at the next save made on them. The rows stored are the same either way.
void TstComandosEmpreendimento::salvarSemMoverLinhas_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("numeroReboco"); // as stored
    QTest::addColumn<int>("numeracoes"); // of the sheet by the first save
    QTest::newRow("planilha numerada") << 140 << "01002000000" << 0;
    QTest::newRow("planilha com lacuna") << 141 << "01003000000" << 1;
}

void TstComandosEmpreendimento::salvarSemMoverLinhas()
{
    QFETCH(int, codigo);
    QFETCH(QString, numeroReboco);
    QFETCH(int, numeracoes);
    RegistroMensagens mensagens;
    const QString descricao = QStringLiteral("Sem mover %1").arg(codigo);
    m_srv->criarEmpreendimento(codigo, descricao, 2);
    for (int obra = 1; obra <= 2; ++obra) {
        m_srv->criarLinhas(codigo, obra,
            {{1, "01000000000", "Alvenarias"}, {2, "01001000000", "Tijolo", "un", 100, 1.5},
                {3, numeroReboco, "Reboco", "m2", 5, 20}, {4, "02000000000", "Cobertura"},
                {5, "02001000000", "Calha", "m", 10, 3}});
    }
    auto janela = abrir(descricao);
    JanelaEmpreendimento *j = janela.get();
    const DocumentoEmpreendimento &doc = j->documento();
    data::ClientDataSet &obras = *j->conjunto("cdsObra");
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    j->navegar(Qt::Key_6);
    const auto salvar = [&] {
        mensagens.respostas << shell::BotaoNao; // no calculation before saving
        j->clicar("actSalvar");
        QVERIFY2(!j->pendente(), qPrintable(mensagens.textos().join(" | ")));
    };

    // Work 2's "Calha" left without description and unit, then a quantity of work 1 saved with
    // work 1 open: only work 1 is numbered, if at all; work 2's rows are stored as they stand.
    const int antes = doc.Planilhas().NumeracoesAoSalvar();
    QVERIFY(obras.locate("obra_nr_codigo", {qint64(2)}));
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Calha")}));
    digitarCelula(g, "orca_tx_descricao", QString());
    digitarCelula(g, "orca_sg_unidade", QString());
    tecla(g, Qt::Key_Up);
    QVERIFY(obras.locate("obra_nr_codigo", {qint64(1)}));
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("120"));
    tecla(g, Qt::Key_Down);
    salvar();
    QCOMPARE(doc.Planilhas().NumeracoesAoSalvar() - antes, numeracoes);
    QCOMPARE(guardada(codigo, 1),
        (QStringList {"01 Alvenarias 0", "01.001 Tijolo 120", "01.002 Reboco 5", "02 Cobertura 0",
            "02.001 Calha 10"}));
    QCOMPARE(guardada(codigo, 2).size(), 5);
    QCOMPARE(orc.fieldByName("orca_tx_descricao")->asString(), QStringLiteral("Reboco"));

    // Saved again on work 2: its rows moved, so it is numbered, the row without text dropped.
    QVERIFY(obras.locate("obra_nr_codigo", {qint64(2)}));
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("130"));
    tecla(g, Qt::Key_Down);
    salvar();
    QCOMPARE(doc.Planilhas().NumeracoesAoSalvar() - antes, numeracoes + 1);
    QCOMPARE(guardada(codigo, 2),
        (QStringList {
            "01 Alvenarias 0", "01.001 Tijolo 130", "01.002 Reboco 5", "02 Cobertura 0"}));
}

// The schedule keeps no rows of budget rows the save removed, not even those the window never
// held (stored after it read the undertaking), and keeps the other rows' ones; a save that
// removes and adds no row leaves the schedule as the server holds it.
void TstComandosEmpreendimento::cronogramaLimpoAoSalvar()
{
    RegistroMensagens mensagens;
    const int codigo = 130;
    m_srv->criarEmpreendimento(codigo, QStringLiteral("Cronograma limpo"), 1);
    m_srv->criarLinhas(codigo, 1,
        {{1, "01000000000", "Alvenarias"}, {2, "01001000000", "Tijolo", "un", 100, 1.5},
            {3, "01002000000", "Reboco", "m2", 5, 20}});
    const auto cronograma = [this, codigo] {
        QList<int> linhas;
        const packet::Dataset d = m_srv->servidor().consultar(
            "SELECT orca_nr_codigo FROM tb_empreendimento_obra_cron WHERE empr_nr_codigo = :e "
            "ORDER BY orca_nr_codigo",
            {{"e", qint64(codigo)}});
        for (const packet::Row &r : d.rows)
            linhas << packet::toText(r.at(0)).toInt();
        return linhas;
    };
    auto janela = abrir(QStringLiteral("Cronograma limpo"));
    JanelaEmpreendimento *j = janela.get();
    // Rows of rows 2 and 3 stored after the window read the undertaking.
    for (const int linha : {2, 3}) {
        m_srv->servidor().executar(
            "INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, obra_nr_codigo, "
            "orca_nr_codigo, cron_nr_periodo, cron_pr_execucao) VALUES (:e, 1, :o, 1, 100)",
            {{"e", qint64(codigo)}, {"o", qint64(linha)}});
    }
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    j->navegar(Qt::Key_6);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("90"));
    tecla(g, Qt::Key_Down);
    mensagens.respostas << shell::BotaoNao; // no calculation before saving
    j->clicar("actSalvar");
    QVERIFY(!j->pendente());
    QCOMPARE(cronograma(), (QList<int> {2, 3}));

    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Reboco")}));
    mensagens.respostas << shell::BotaoSim; // the row deleted
    tecla(g, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(!orc.locate("orca_tx_descricao", {QStringLiteral("Reboco")}));
    mensagens.respostas << shell::BotaoNao;
    j->clicar("actSalvar");
    QVERIFY2(!j->pendente(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(cronograma(), QList<int> {2});
}

// A calculated undertaking (its schedule stored for every row), a row deleted and saved, then
// calculated and saved again in the same window: the schedule rows of the deleted row, which the
// database deleted with it, are no longer the window's either, and the second save is not
// refused for a row "not found". Opened again with a schedule row of no budget row that free SQL
// stored meanwhile, the window holds it as the server does, and a calculation (which drops it)
// and its save go through.
void TstComandosEmpreendimento::cronogramaDaLinhaExcluida()
{
    RegistroMensagens mensagens;
    const int codigo = 131;
    m_srv->criarEmpreendimento(codigo, QStringLiteral("Linha sem cronograma"), 1);
    m_srv->criarLinhas(codigo, 1,
        {{1, "01000000000", "Alvenarias"}, {2, "01001000000", "Tijolo", "un", 100, 1.5},
            {3, "01002000000", "Reboco", "m2", 5, 20}});
    const auto cronograma = [this, codigo] {
        return m_srv->servidor().contar(QStringLiteral("tb_empreendimento_obra_cron"),
            QStringLiteral("empr_nr_codigo = %1 AND orca_nr_codigo = 3").arg(codigo));
    };
    auto janela = abrir(QStringLiteral("Linha sem cronograma"));
    JanelaEmpreendimento *j = janela.get();
    j->clicar("actCalcular");
    j->clicar("actSalvar");
    QVERIFY(!j->pendente());
    QVERIFY(cronograma() > 0);

    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    j->navegar(Qt::Key_6);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Reboco")}));
    mensagens.respostas << shell::BotaoSim; // the row deleted
    tecla(g, Qt::Key_Delete, Qt::ControlModifier);
    mensagens.respostas << shell::BotaoNao; // not calculated first
    j->clicar("actSalvar");
    QVERIFY(!j->pendente());
    QCOMPARE(cronograma(), qint64(0));
    j->clicar("actCalcular");
    j->clicar("actSalvar");
    QVERIFY2(!j->pendente(), qPrintable(mensagens.textos().join(" | ")));

    // A schedule row of no budget row stored meanwhile: found again, and a calculation and its
    // save go through.
    m_srv->servidor().executar(
        "INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, obra_nr_codigo, "
        "orca_nr_codigo, cron_nr_periodo, cron_pr_execucao) VALUES (:e, 1, 77, 1, 100)",
        {{"e", qint64(codigo)}});
    j->localizar(QStringLiteral("Linha sem cronograma"));
    j->navegar(Qt::Key_6);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("120"));
    tecla(g, Qt::Key_Up);
    j->clicar("actCalcular");
    j->clicar("actSalvar");
    QVERIFY2(!j->pendente(), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY2(!mensagens.contem(QStringLiteral("não foi encontrado")),
        qPrintable(mensagens.textos().join(" | ")));
}

void TstComandosEmpreendimento::linhaExcluidaLevaCronograma_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("antes"); // what is done before the row is deleted
    QTest::addColumn<QString>("depois"); // after it is deleted, before the save
    QTest::newRow("excluída e salva") << 133 << ""
                                      << "";
    // The schedule built again deletes the rows of the row it no longer finds.
    QTest::newRow("excluída, cronograma refeito e salva") << 134 << ""
                                                          << "cronograma";
    // The work's new total changes every schedule row's share of it, the deleted row's too.
    QTest::newRow("cronograma refeito com outro total, excluída e salva") << 135 << "cronograma"
                                                                          << "";
    // The new row takes a code of its own, not the deleted row's, and its schedule is stored.
    QTest::newRow("excluída, outra inserida, cronograma refeito e salva") << 136 << ""
                                                                          << "inserir";
    // Another user holds the row: the save is refused and undone, and the window holds the
    // schedule the server holds.
    QTest::newRow("excluída, salvamento recusado e desfeito") << 137 << ""
                                                              << "recusar";
}

// A budget row deleted in the window and saved: the database deletes its schedule rows with it,
// the window keeps none of them either, and its copy of the schedule is the server's; a later
// calculation and save go through.
void TstComandosEmpreendimento::linhaExcluidaLevaCronograma()
{
    QFETCH(int, codigo);
    QFETCH(QString, antes);
    QFETCH(QString, depois);
    RegistroMensagens mensagens;
    const QString descricao = QStringLiteral("Linha excluída %1").arg(codigo);
    m_srv->criarEmpreendimento(codigo, descricao, 1);
    m_srv->criarLinhas(codigo, 1,
        {{1, "01000000000", "Alvenarias"}, {2, "01001000000", "Tijolo", "un", 100, 1.5},
            {3, "01002000000", "Reboco", "m2", 5, 20}});
    auto janela = abrir(descricao);
    JanelaEmpreendimento *j = janela.get();
    // Calculated, the work's schedule page turned to (it builds the schedule again, writing
    // the rows that changed) and left.
    const auto refazerCronograma = [&] {
        j->clicar("actCalcular");
        j->navegar(Qt::Key_9);
        j->navegar(Qt::Key_6);
    };
    // The schedule built again and saved (calculated again when it asks): nothing else is said.
    const auto calcularESalvar = [&] {
        refazerCronograma();
        j->clicar("actSalvar");
        QVERIFY2(!j->pendente(), qPrintable(mensagens.textos().join(" | ")));
        mensagens.itens.removeIf(
            [](const RegistroMensagens::Item &m) { return m.texto == PerguntaCalculo; });
        QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
        QCOMPARE(linhasCronograma(*j), linhasCronograma(*m_srv, codigo));
    };
    calcularESalvar();
    QVERIFY(!daLinha(linhasCronograma(*m_srv, codigo), 3).isEmpty());

    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    j->navegar(Qt::Key_6);
    if (antes == QLatin1String("cronograma")) {
        QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
        digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("300"));
        tecla(g, Qt::Key_Up);
        refazerCronograma();
    }
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Reboco")}));
    mensagens.respostas << shell::BotaoSim; // the row deleted
    tecla(g, Qt::Key_Delete, Qt::ControlModifier);
    if (depois == QLatin1String("cronograma")) {
        refazerCronograma();
    } else if (depois == QLatin1String("inserir")) {
        QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
        tecla(g, Qt::Key_Insert);
        digitarCelula(g, "orca_tx_descricao", QStringLiteral("Pintura"));
        digitarCelula(g, "orca_sg_unidade", QStringLiteral("m2"));
        digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("8"));
        digitarCelula(g, "orca_vl_preco_custo", QStringLiteral("12"));
        tecla(g, Qt::Key_Up);
        refazerCronograma();
    }
    std::unique_ptr<data::ConnectionBroker> outro;
    if (depois == QLatin1String("recusar")) {
        outro = m_srv->entrar(QStringLiteral("orcamentista"));
        outro->StartTransaction();
        outro->Execute(QStringLiteral("dspSQL"), {},
            QStringLiteral("UPDATE tb_empreendimento_obra_orca SET orca_tx_descricao = "
                           "orca_tx_descricao WHERE empr_nr_codigo = %1 AND orca_nr_codigo = 3")
                .arg(codigo));
    }
    mensagens.respostas << shell::BotaoNao; // not calculated first
    j->clicar("actSalvar");
    if (outro) {
        // Refused: the row and its schedule are still stored, and the delete still pending.
        QVERIFY(j->pendente());
        QCOMPARE(m_srv->servidor().contar(QStringLiteral("tb_empreendimento_obra_orca"),
                     QStringLiteral("empr_nr_codigo = %1 AND orca_nr_codigo = 3").arg(codigo)),
            qint64(1));
        QVERIFY(!daLinha(linhasCronograma(*m_srv, codigo), 3).isEmpty());
        outro->Rollback();
        j->clicar("actDesfazer");
        QVERIFY(!j->pendente());
        QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Reboco")}));
        QVERIFY(!daLinha(linhasCronograma(*j), 3).isEmpty());
        QCOMPARE(linhasCronograma(*j), linhasCronograma(*m_srv, codigo));
        // Deleted again, and saved with nobody holding it.
        mensagens.limpar();
        mensagens.respostas << shell::BotaoSim;
        tecla(g, Qt::Key_Delete, Qt::ControlModifier);
        mensagens.respostas << shell::BotaoNao;
        j->clicar("actSalvar");
    }
    QVERIFY2(!j->pendente(), qPrintable(mensagens.textos().join(" | ")));
    mensagens.limpar();
    QCOMPARE(daLinha(linhasCronograma(*m_srv, codigo), 3), QStringList());
    QCOMPARE(linhasCronograma(*j), linhasCronograma(*m_srv, codigo));
    if (depois == QLatin1String("inserir")) {
        const packet::Dataset nova = m_srv->servidor().consultar(
            QStringLiteral("SELECT orca_nr_codigo FROM tb_empreendimento_obra_orca WHERE "
                           "empr_nr_codigo = %1 AND orca_tx_descricao = 'Pintura'")
                .arg(codigo));
        QCOMPARE(int(nova.rows.size()), 1);
        const int pintura = packet::toText(nova.rows.at(0).at(0)).toInt();
        QVERIFY(!daLinha(linhasCronograma(*m_srv, codigo), pintura).isEmpty());
    }
    calcularESalvar();
    QCOMPARE(daLinha(linhasCronograma(*m_srv, codigo), 3), QStringList());
}

void TstComandosEmpreendimento::outrasEstradasLevamCronograma_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("comando"); // free SQL; empty: an apply of the undertaking's
                                          // provider that deletes row 3 of work 1
    QTest::addColumn<QStringList>("restam"); // the schedule rows left, "work/row/period"
    const QStringList semLinha3 {"1/2/1", "1/2/2", "1/8888/1", "1/9999/1", "2/1/1"};
    QTest::newRow("SQL livre exclui a linha")
        << 150 << "DELETE FROM tb_empreendimento_obra_orca WHERE %1 AND orca_nr_codigo = 3"
        << semLinha3;
    QTest::newRow("SQL livre dá outro código à linha")
        << 151
        << "UPDATE tb_empreendimento_obra_orca SET orca_nr_codigo = 30 WHERE %1 AND "
           "orca_nr_codigo = 3"
        << semLinha3;
    QTest::newRow("SQL livre passa a linha a outra obra")
        << 152
        << "UPDATE tb_empreendimento_obra_orca SET obra_nr_codigo = 2 WHERE %1 AND "
           "orca_nr_codigo = 3"
        << semLinha3;
    QTest::newRow("aplicação do provedor exclui a linha") << 153 << "" << semLinha3;
    // What keeps a row or carries it along keeps its schedule.
    QTest::newRow("SQL livre altera a quantidade da linha")
        << 154
        << "UPDATE tb_empreendimento_obra_orca SET orca_qn_quantidade_unico = 7 WHERE %1 AND "
           "orca_nr_codigo = 3"
        << QStringList {"1/2/1", "1/2/2", "1/3/1", "1/3/2", "1/8888/1", "1/9999/1", "2/1/1"};
    QTest::newRow("SQL livre dá outro código à obra")
        << 155 << "UPDATE tb_empreendimento_obra SET obra_nr_codigo = 5 WHERE %1"
        << QStringList {"2/1/1", "5/2/1", "5/2/2", "5/3/1", "5/3/2", "5/8888/1", "5/9999/1"};
    QTest::newRow("SQL livre exclui a obra")
        << 156 << "DELETE FROM tb_empreendimento_obra WHERE %1" << QStringList {"2/1/1"};
}

// A budget row deleted, or given another key, by another road than the undertaking window's
// save (free SQL, another client's apply), as a budget user: its schedule rows go with it in the
// same statement; the schedule's total rows, and every row of a row kept or carried along with
// its work, stay.
void TstComandosEmpreendimento::outrasEstradasLevamCronograma()
{
    QFETCH(int, codigo);
    QFETCH(QString, comando);
    QFETCH(QStringList, restam);
    m_srv->criarEmpreendimento(codigo, QStringLiteral("Outra estrada %1").arg(codigo), 2);
    m_srv->criarLinhas(codigo, 1,
        {{1, "01000000000", "Alvenarias"}, {2, "01001000000", "Tijolo", "un", 100, 1.5},
            {3, "01002000000", "Reboco", "m2", 5, 20}});
    m_srv->criarLinhas(codigo, 2, {{1, "01000000000", "Pintura", "m2", 10, 8}});
    m_srv->criarCronograma(codigo, 1,
        {{2, 1, 50, 75, 20}, {2, 2, 50, 75, 20}, {3, 1, 40, 40, 10}, {3, 2, 60, 60, 15},
            {8888, 1, {}, 115, 30}, {9999, 1, {}, 115, 30}});
    m_srv->criarCronograma(codigo, 2, {{1, 1, 100, 80, 100}});
    QCOMPARE(linhasCronograma(*m_srv, codigo).size(), 7);

    data::ConnectionBroker orcamento;
    EntrarComBroker(orcamento, m_srv->servidor(), QStringLiteral("orcamento%1").arg(codigo),
        QStringLiteral("ro_orcamento"));
    const QString daObra1
        = QStringLiteral("empr_nr_codigo = %1 AND obra_nr_codigo = 1").arg(codigo);
    if (!comando.isEmpty()) {
        orcamento.Execute(QStringLiteral("dspSQL"), {}, comando.arg(daObra1));
    } else {
        data::ClientDataSet empreendimento;
        data::ClientDataSet obras;
        data::ClientDataSet linhas;
        empreendimento.setRemoteServer(&orcamento);
        empreendimento.setProviderName(QStringLiteral("dspEmpreendimento"));
        empreendimento.setParam(QStringLiteral("empr_nr_codigo"), qint64(codigo));
        obras.setDataSetField(&empreendimento, QStringLiteral("qryEmpreendimentoObra"));
        linhas.setDataSetField(&obras, QStringLiteral("qryEmpreendimentoObraOrcamento"));
        empreendimento.open();
        QVERIFY(obras.locate(QStringLiteral("obra_nr_codigo"), {qint64(1)}));
        QVERIFY(linhas.locate(QStringLiteral("orca_nr_codigo"), {qint64(3)}));
        linhas.deleteRecord();
        QCOMPARE(empreendimento.applyUpdates(0), 0);
    }
    QCOMPARE(linhasCronograma(*m_srv, codigo), restam);
}

// A writing user opens an undertaking while another user's transaction holds schedule rows of
// it (changed, not committed), one of them of a budget row no longer stored: the open only
// reads, so it is neither refused nor kept waiting, and it shows the rows as last committed.
void TstComandosEmpreendimento::abrirComCronogramaPreso()
{
    RegistroMensagens mensagens;
    const int codigo = 138;
    const QString descricao = QStringLiteral("Cronograma preso");
    m_srv->criarEmpreendimento(codigo, descricao, 1);
    m_srv->criarLinhas(codigo, 1,
        {{1, "01000000000", "Alvenarias"}, {2, "01001000000", "Tijolo", "un", 100, 1.5}});
    // Row 77 has no budget row: stored by free SQL.
    m_srv->criarCronograma(codigo, 1, {{2, 1, 100, 150, 100}, {77, 1, 100, 10, 5}});
    std::unique_ptr<data::ConnectionBroker> outro = m_srv->entrar(QStringLiteral("orcamentista"));
    outro->StartTransaction();
    outro->Execute(QStringLiteral("dspSQL"), {},
        QStringLiteral("UPDATE tb_empreendimento_obra_cron SET cron_pr_execucao = 50 WHERE "
                       "empr_nr_codigo = %1")
            .arg(codigo));
    const auto soltar = qScopeGuard([&outro] { outro->Rollback(); });

    auto janela = abrir(descricao);
    JanelaEmpreendimento *j = janela.get();
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(j->janela()->windowTitle(), QStringLiteral("Empreendimento: 000138 - ") + descricao);
    j->navegar(Qt::Key_6);
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Alvenarias")}));
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    QCOMPARE(linhasCronograma(*j), (QStringList {"1/2/1", "1/77/1"}));
    data::ClientDataSet &cronograma = *j->conjunto("cdsEmpreendimentoObraCronograma");
    for (int r = 0; r < cronograma.recordCount(); ++r) {
        cronograma.withRecord(
            r, [&] { QCOMPARE(cronograma.fieldByName("cron_pr_execucao")->asFloat(), 100.0); });
    }
}

void TstComandosEmpreendimento::olharPaginasNaoAltera()
{
    RegistroMensagens mensagens;
    criar(90, QStringLiteral("Páginas"), 2);
    auto janela = abrir(QStringLiteral("Páginas"));
    JanelaEmpreendimento *j = janela.get();
    // The schedule pages store the schedule rows an undertaking lacks; once saved, looking at
    // them again changes nothing.
    j->navegar(Qt::Key_9);
    j->navegar(Qt::Key_4);
    QVERIFY(j->pendente());
    mensagens.respostas << shell::BotaoNao; // not calculated first
    j->clicar("actSalvar");
    QVERIFY(!j->pendente());
    mensagens.limpar();
    for (int k = Qt::Key_1; k <= Qt::Key_9; ++k)
        j->navegar(Qt::Key(k));
    for (QAction *a : j->achar<QMenu>("mmiNavegacao")->actions())
        a->trigger();
    j->navegar(Qt::Key_1);
    QVERIFY(!j->pendente());
    QCOMPARE(j->conjunto("cdsCadastro")->changeCount(), 0);
    QVERIFY(!j->acao("actSalvar")->isEnabled());
    QVERIFY(j->acao("actDuplicacaoEmpreendimento")->isEnabled());
    // Refreshing reads the configuration again, not the undertaking.
    j->clicar("actAtualizar");
    QVERIFY(!j->pendente());
    QCOMPARE(j->conjunto("cdsConfig")->recordCount(), 1);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

void TstComandosEmpreendimento::consultaNaoGuarda()
{
    RegistroMensagens mensagens;
    criar(100, QStringLiteral("Consultado"));
    std::unique_ptr<data::ConnectionBroker> consulta = m_srv->entrar(QStringLiteral("consulta"));
    const auto voltar = qScopeGuard([this] { m_broker = m_srv->entrar("orcamentista"); });
    auto janela = std::make_unique<JanelaEmpreendimento>(*consulta);
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Consultado"));
    for (QWidget *w : std::initializer_list<QWidget *> {j->botao("btnObraUp"),
             j->botao("btnObraDown"), j->botao("btnMoveSubItens"), j->botao("btnInserirServicos"),
             j->botao("btnProriedadeItem"), j->achar<QComboBox>("cbxReferencia")})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(!j->acao("actDuplicacaoEmpreendimento")->isEnabled());
    QVERIFY(!j->acao("actExcluir")->isEnabled());

    // Figures a page computes are shown, never pending, never stored.
    j->navegar(Qt::Key_6);
    j->documento().Recalcular(Mudanca::Orcamento);
    QCOMPARE(valor(*j->conjunto("cdsCadastro"), "empr_vl_custo_direto"), 400.0);
    QVERIFY(j->rotulo("lblTotaisEmpreendimento")->text().contains("400,00"));
    QVERIFY(!j->pendente());
    QVERIFY(!j->acao("actSalvar")->isEnabled());
    QVERIFY(j->acao("actLocalizar")->isEnabled());
    QVERIFY(j->janela()->close());
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(m_srv->servidor().contar(
                 "tb_empreendimento", "empr_nr_codigo = 100 AND empr_vl_custo_direto > 0"),
        qint64(0));
}

void TstComandosEmpreendimento::referenciaELegendas()
{
    RegistroMensagens mensagens;
    criar(110, QStringLiteral("Referência"));
    auto janela = abrir(QStringLiteral("Referência"));
    JanelaEmpreendimento *j = janela.get();
    QVERIFY(j->rotulo("lblTotaisEmpreendimento")
                ->text()
                .contains("Vlr B.D.I. do Empreendimento(25,00)"));
    QCOMPARE(j->achar<QComboBox>("cbxReferencia")->count(), 2);
    QCOMPARE(
        j->achar<QComboBox>("cbxReferencia")->currentText(), QStringLiteral("fevereiro/2024-1"));
    QTest::keyClick(j->achar<QComboBox>("cbxReferencia"), Qt::Key_Down);
    QCOMPARE(j->conjunto("cdsCadastro")->fieldByName("peri_nr_mes")->asInteger(), qint64(1));
    QVERIFY(j->pendente());
    j->clicar("actDesfazer");
    QCOMPARE(j->conjunto("cdsCadastro")->fieldByName("peri_nr_mes")->asInteger(), qint64(2));
    QCOMPARE(
        j->achar<QComboBox>("cbxReferencia")->currentText(), QStringLiteral("fevereiro/2024-1"));

    // Without BDI the captions drop the percentage.
    m_srv->servidor().executar(
        "UPDATE tb_empreendimento SET empr_pr_bdi = 0 WHERE empr_nr_codigo = 110");
    j->localizar(QStringLiteral("Referência"));
    QVERIFY(j->rotulo("lblTotaisEmpreendimento")->text().contains("Valor do B.D.I.:"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

QTEST_MAIN(TstComandosEmpreendimento)
#include "tst_comandosempreendimento.moc"
