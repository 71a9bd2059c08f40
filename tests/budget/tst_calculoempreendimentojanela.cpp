// The undertaking's calculation as a user runs it, against a real server over the small price
// base: an undertaking with two works and a budget of services and inputs typed in the sheet,
// calculated from the budget page's button through the options dialog, saved and opened again
// (the stored figures are the calculation's), calculated once more (nothing changes); Cancel in
// the dialog changes nothing; the services page shows the copied compositions and a composition
// row edited rebuilds its service; the re-import copies the chosen service again; the legacy
// sources substituted; the inconsistent rows of a stored budget mended.

#include "client/budget/DlgConfCalculoFrm.h"
#include "client/budget/EmpreendimentoFrm.h"
#include "client/budget/EspelhoEmpreendimento.h"
#include "client/budget/ReimportacaoServicosFrm.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/DBFindFrm.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "tests/budget/JanelaEmpreendimento.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace vosk;
using namespace vosk::budget;

namespace {

// The options dialog answered when it shows: the works ticked, then OK or Cancelar. The flag
// tells whether it showed.
std::shared_ptr<bool> responderOpcoes(bool ok, QList<int> marcar = {})
{
    return aoAbrir<TDlgConfCalculoForm>([ok, marcar](TDlgConfCalculoForm *d) {
        auto *obras = Achar<QListWidget>(d, QStringLiteral("chlObras"));
        for (int i : marcar)
            obras->item(i)->setCheckState(Qt::Checked);
        QTest::mouseClick(
            Achar<QAbstractButton>(d, ok ? QStringLiteral("btnOK") : QStringLiteral("btnCanelar")),
            Qt::LeftButton);
    });
}

QString n2(double v)
{
    return QString::number(v, 'f', 2);
}

QString n4(double v)
{
    return QString::number(v, 'f', 4);
}

// Every figure the calculation writes, as text lines (dates left out: the database keeps them
// to the second).
QStringList figuras(const Empreendimento &e)
{
    QStringList l;
    const Orcamento &o = e.orcamento;
    l << QStringLiteral("empreendimento bdi %1 es %2 bruto %3 direto %4 total %5")
             .arg(n4(o.bdi), n4(o.encargoSocial), n2(o.custoBruto), n2(o.custoDireto),
                 n2(o.faturamento));
    const auto valores = [](const ValoresServico &v) {
        return QStringLiteral("%1/%2/%3/%4/%5/%6")
            .arg(n2(v.equipamento), n2(v.material), n2(v.maodeobra), n2(v.encargoSocial),
                n2(v.terceiro), n2(v.unitario));
    };
    for (const ServicoEmpreendimento &s : e.servicos) {
        l << QStringLiteral("servico %1 %2 %3 custo %4 preco %5 qt %6 total %7 (%8) item %9")
                 .arg(s.chave.fonte, QString::number(s.chave.codigo), s.descricao, valores(s.custo),
                     valores(s.preco), n4(s.quantidadeTotal), n2(s.valorTotal),
                     n4(s.percentualTotal), s.numeroItem);
        for (const ComposicaoEmpreendimento &c : s.composicao) {
            l << QStringLiteral("  comp %1 %2 %3 %4 %5 %6 %7")
                     .arg(c.tipo, c.item.fonte, QString::number(c.item.codigo), n4(c.quantidade),
                         c.insumo, n2(c.custos.unitario), n2(c.custos.totalEncargo));
        }
        for (const ResumoEmpreendimento &r : s.resumo) {
            l << QStringLiteral("  resumo %1 %2 %3 %4 %5 %6")
                     .arg(r.insumo.fonte, QString::number(r.insumo.codigo), r.tipo,
                         n4(r.quantidade), n4(r.produtiva), n4(r.improdutiva));
        }
    }
    const auto insumo = [](const InsumoOrcamento &i) {
        return QStringLiteral("%1 %2 %3 %4 cu %5 qt %6/%7/%8 total %9 (%10)")
            .arg(i.fonte, QString::number(i.codigo), i.tipo, i.descricao, n2(i.custoUnitario),
                n4(i.quantidade), n4(i.quantidadeProdutiva), n4(i.quantidadeImprodutiva),
                n2(i.total), n4(i.percentual));
    };
    for (const InsumoOrcamento &i : o.insumos)
        l << QStringLiteral("insumo ") + insumo(i);
    for (const ObraOrcamento &obra : o.obras) {
        l << QStringLiteral("obra %1 direto %2 total %3")
                 .arg(QString::number(obra.codigo), n2(obra.custoDireto), n2(obra.faturamento));
        for (const LinhaOrcamento &r : obra.linhas) {
            l << QStringLiteral("  linha %1 %2%3 %4 cu %5 pv %6 tc %7 tv %8")
                     .arg(r.numero, r.fonte, QString::number(r.codigoItem), r.servicoInsumo,
                         n2(r.precoCusto), n2(r.precoVenda), n2(r.totalCusto), n2(r.totalVenda));
        }
        for (const ServicoObra &s : obra.servicos) {
            l << QStringLiteral("  servico %1 %2 cu %3 qt %4 total %5 item %6")
                     .arg(s.chave.fonte, QString::number(s.chave.codigo), n2(s.custoUnitario),
                         n4(s.quantidadeTotal), n2(s.valorTotal), s.numeroItem);
        }
        for (const InsumoOrcamento &i : obra.insumos)
            l << QStringLiteral("  insumo ") + insumo(i);
    }
    l.sort();
    return l;
}

const QStringList *achar(const QStringList &linhas, const QString &inicio, QString &saida)
{
    for (const QString &l : linhas) {
        if (l.startsWith(inicio)) {
            saida = l;
            return &linhas;
        }
    }
    return nullptr;
}

} // namespace

class TstCalculoEmpreendimentoJanela : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void calcularSalvarReabrir();
    void cancelarNaoMuda();
    void composicaoEditadaReconstroiServico();
    void composicaoDigitadaAceitaOuRecusada();
    void reimportacao();
    void substituicaoDeFontes();
    void inconsistenciasCorrigidas();
    void fonteSemCaixaECodigosLongos();

private:
    JanelaEmpreendimento *abrirJanela();
    // The calculation through a button of a page, its options accepted.
    void calcular(JanelaEmpreendimento *janela, const QString &botao);
    // A budget row of work 1 written straight to the database.
    void inserirLinha(int empreendimento, int codigo, const QString &numero, QChar servicoInsumo,
        const QString &fonte, int item, const QString &descricao, double quantidade);
    // An undertaking of its own for a test: the mortar (VOSK 10) and the backfill (VOSK 21, over
    // the excavation VOSK 20) in work 1, calculated and saved.
    void criarCalculado(int codigo, const QString &descricao);

    std::unique_ptr<ServidorOrcamento> m_srv;
    std::unique_ptr<data::ConnectionBroker> m_broker;
};

void TstCalculoEmpreendimentoJanela::initTestCase()
{
    m_srv = std::make_unique<ServidorOrcamento>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
}

JanelaEmpreendimento *TstCalculoEmpreendimentoJanela::abrirJanela()
{
    return new JanelaEmpreendimento(*m_broker);
}

void TstCalculoEmpreendimentoJanela::calcular(JanelaEmpreendimento *j, const QString &botao)
{
    const std::shared_ptr<bool> respondido = responderOpcoes(true);
    j->pressionar(botao);
    QVERIFY(*respondido);
}

void TstCalculoEmpreendimentoJanela::inserirLinha(int empreendimento, int codigo,
    const QString &numero, QChar servicoInsumo, const QString &fonte, int item,
    const QString &descricao, double quantidade)
{
    const bool grupo = servicoInsumo.isNull();
    m_srv->servidor().executar(
        QStringLiteral("INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, "
                       "orca_nr_codigo, orca_nr_item, orca_in_item, orca_in_serv_insu, "
                       "font_sg_fonte, serv_nr_codigo, orca_tx_descricao, orca_sg_unidade, "
                       "orca_qn_quantidade_unico, orca_qn_quantidade, orca_in_tipo_valor) "
                       "VALUES (:e, 1, :c, :n, :g, :si, :f, :s, :d, :u, :q, :q, 'V')"),
        {{"e", qint64(empreendimento)}, {"c", qint64(codigo)}, {"n", numero},
            {"g", grupo ? QStringLiteral("G") : QStringLiteral("I")},
            {"si", grupo ? packet::Value() : packet::Value(QString(servicoInsumo))},
            {"f", grupo ? packet::Value() : packet::Value(fonte)},
            {"s", grupo ? packet::Value() : packet::Value(qint64(item))}, {"d", descricao},
            {"u", grupo ? packet::Value() : packet::Value(QStringLiteral("un"))},
            {"q", grupo ? packet::Value() : packet::Value(quantidade)}});
}

void TstCalculoEmpreendimentoJanela::criarCalculado(int codigo, const QString &descricao)
{
    m_srv->criarEmpreendimento(codigo, descricao, 1);
    inserirLinha(codigo, 1, "01000000000", QChar(), {}, 0, QStringLiteral("Alvenarias"), 0);
    inserirLinha(codigo, 2, "01001000000", u'S', "VOSK", 10, QStringLiteral("Argamassa"), 2);
    inserirLinha(codigo, 3, "01002000000", u'S', "VOSK", 21, QStringLiteral("Reaterro"), 4);
    RegistroMensagens mensagens;
    JanelaEmpreendimento j(*m_broker);
    j.localizar(descricao);
    calcular(&j, "btnCalcularEmpreendimento1");
    j.clicar("actSalvar");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(!j.pendente());
}

void TstCalculoEmpreendimentoJanela::calcularSalvarReabrir()
{
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    widgets::DBGrid *g = j->grade("gridPlanilha");

    j->clicar("actInserir");
    redigitar(j->campo("rvpEmpreendimento", "empr_tx_descricao"), QStringLiteral("Hospital"));
    redigitar(j->campo("rvpEmpreendimento", "empr_nm_responsavel"), QStringLiteral("Ana"));
    j->navegar(Qt::Key_5); // saved, the first work inserted
    QCOMPARE(j->obraAtual(), 1);
    QVERIFY(mensagens.contem("é necessário salvá-lo agora"));
    mensagens.limpar();
    redigitar(j->campo("rvpObra", "obra_tx_descricao"), QStringLiteral("Bloco A"));
    j->navegar(Qt::Key_6);
    digitarCelula(g, "orca_tx_descricao", QStringLiteral("Alvenarias"));
    tecla(g, Qt::Key_Insert); // 01.001: mortar, typed
    digitarCelula(g, "font_sg_fonte", QStringLiteral("VOSK"));
    digitarCelula(g, "serv_nr_codigo", QStringLiteral("10"));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("2"));
    tecla(g, Qt::Key_Insert); // 01.002: a wall with auxiliary services two deep
    digitarCelula(g, "font_sg_fonte", QStringLiteral("VOSK"));
    digitarCelula(g, "serv_nr_codigo", QStringLiteral("12"));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("3"));
    tecla(g, Qt::Key_Insert); // 01.003: sand, by F5
    g->setCampoAtual("serv_nr_codigo");
    j->escolherInsumo(QStringLiteral("Areia média"));
    tecla(g, Qt::Key_F5);
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("1,5"));
    tecla(g, Qt::Key_Insert); // 01.004: no code, a price of its own
    digitarCelula(g, "orca_tx_descricao", QStringLiteral("Limpeza final"));
    digitarCelula(g, "orca_sg_unidade", QStringLiteral("vb"));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("2"));
    digitarCelula(g, "orca_vl_preco_custo", QStringLiteral("10,5"));
    tecla(g, Qt::Key_Up);

    // The second work: an excavation per crew hour and labour.
    j->navegar(Qt::Key_5);
    QTest::mouseClick(j->botao("btnInserirObra2"), Qt::LeftButton);
    QCOMPARE(j->obraAtual(), 2);
    redigitar(j->campo("rvpObra", "obra_tx_descricao"), QStringLiteral("Bloco B"));
    j->navegar(Qt::Key_6);
    digitarCelula(g, "orca_tx_descricao", QStringLiteral("Terraplenagem"));
    tecla(g, Qt::Key_Insert);
    digitarCelula(g, "font_sg_fonte", QStringLiteral("VOSK"));
    digitarCelula(g, "serv_nr_codigo", QStringLiteral("21"));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("4"));
    tecla(g, Qt::Key_Insert);
    g->setCampoAtual("serv_nr_codigo");
    j->escolherInsumo(QStringLiteral("Pedreiro"));
    tecla(g, Qt::Key_F5);
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("5"));
    tecla(g, Qt::Key_Up);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));

    calcular(j, "btnCalcularEmpreendimento3");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    const Empreendimento calculado = empreendimentoLido(*j);
    const QStringList esperadas = figuras(calculado);
    QString linha;
    // The mortar by the undertaking's social charges (120.5 %): 297.50 + 66.00 material,
    // 100.00 labour and 120.50 charges: 584.00; its row of work 1 costs that.
    QVERIFY2(achar(esperadas, "servico VOSK 10 ", linha), qPrintable(esperadas.join('\n')));
    QVERIFY2(linha.contains("custo 0.00/363.50/100.00/120.50/0.00/584.00"), qPrintable(linha));
    QVERIFY(achar(esperadas, "  linha 01001000000 VOSK10 S cu 584.00", linha));
    // The auxiliary services are the undertaking's too, and the static source's keeps its cost.
    QVERIFY(achar(esperadas, "servico VOSK 11 ", linha));
    QVERIFY(achar(esperadas, "servico SINAPI 900 ", linha));
    QVERIFY2(linha.contains("/6.00 preco"), qPrintable(linha));
    QVERIFY(achar(esperadas, "servico VOSK 20 ", linha));
    // The row without code is an input of its own: 99 + work 01 + row code.
    QVERIFY2(achar(esperadas, "insumo VOSK 9901", linha), qPrintable(esperadas.join('\n')));
    QVERIFY2(linha.contains("cu 10.50 qt 2.0000/0.0000/0.0000 total 21.00"), qPrintable(linha));
    QCOMPARE(
        j->conjunto("cdsCadastro")->fieldByName("empr_in_calculo_automatico")->asString(), "S");
    QVERIFY(!j->documento().CalculoPendente());

    // Saved without a second calculation, opened again: the stored figures are the same.
    mensagens.limpar();
    j->clicar("actSalvar");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(!j->pendente());
    janela.reset(abrirJanela());
    j = janela.get();
    j->localizar(QStringLiteral("Hospital"));
    QCOMPARE(figuras(empreendimentoLido(*j)), esperadas);

    // Calculated again: nothing changes.
    j->navegar(Qt::Key_6);
    calcular(j, "btnCalcularEmpreendimento3");
    QCOMPARE(figuras(empreendimentoLido(*j)), esperadas);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

void TstCalculoEmpreendimentoJanela::cancelarNaoMuda()
{
    criarCalculado(30, QStringLiteral("Maternidade"));
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Maternidade"));
    QVERIFY(!j->conjunto("cdsEmpreendimentoServico")->isEmpty());
    j->conjunto("cdsEmpreendimentoServico")->first();
    j->conjunto("cdsEmpreendimentoServico")->edit();
    j->conjunto("cdsEmpreendimentoServico")->fieldByName("serv_vl_custo_unitario")->setAsFloat(1);
    j->conjunto("cdsEmpreendimentoServico")->post();
    const QStringList antes = figuras(empreendimentoLido(*j));
    const std::shared_ptr<bool> cancelado = responderOpcoes(false);
    j->pressionar("btnCalcularEmpreendimento1");
    QVERIFY(*cancelado);
    QCOMPARE(figuras(empreendimentoLido(*j)), antes);

    // The save offers the calculation; Yes calculates, and the dialog left pending by Cancel
    // shows again.
    mensagens.respostas << shell::BotaoSim;
    const std::shared_ptr<bool> respondido = responderOpcoes(true);
    j->clicar("actSalvar");
    QVERIFY(*respondido);
    QVERIFY(mensagens.contem("recomendável calculá-lo"));
    QVERIFY(!j->pendente());
    QVERIFY(figuras(empreendimentoLido(*j)) != antes);
}

void TstCalculoEmpreendimentoJanela::composicaoEditadaReconstroiServico()
{
    criarCalculado(31, QStringLiteral("Policlínica"));
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Policlínica"));
    j->navegar(Qt::Key_2);
    QCOMPARE(j->paginaAtual(), IdPagina::ServicosEmpreendimento);
    data::ClientDataSet &servicos = *j->conjunto("cdsEmpreendimentoServico");
    QVERIFY(servicos.locate("font_sg_fonte;serv_nr_codigo", {QStringLiteral("VOSK"), qint64(10)}));
    data::ClientDataSet &comp = *j->conjunto("cdsEmpreendimentoComposicao");
    QCOMPARE(comp.recordCount(), 3);
    // Sand 1.1 m3 becomes 2.1: 60.00 more material.
    QVERIFY(comp.locate("comp_sg_fonte;comp_nr_codigo", {QStringLiteral("VOSK"), qint64(2)}));
    QCOMPARE(comp.fieldByName("DescricaoComp")->asString(), QStringLiteral("Areia média lavada"));
    QCOMPARE(comp.fieldByName("CustoUnitario")->asFloat(), 60.0);
    widgets::DBGrid *composicao
        = Achar<widgets::DBGrid>(j->pagina(IdPagina::ServicosEmpreendimento), "gridComposicao");
    digitarCelula(composicao, "comp_qn_quantidade", QStringLiteral("2,1"));
    tecla(composicao, Qt::Key_Up);
    QCOMPARE(servicos.fieldByName("serv_vl_custo_unitario")->asFloat(), 644.0);
    QCOMPARE(servicos.fieldByName("serv_vl_custo_material")->asFloat(), 423.5);
    data::ClientDataSet &resumo = *j->conjunto("cdsEmpreendimentoComposicaoResumo");
    QVERIFY(
        resumo.locate("font_sg_fonte_insu;insu_nr_codigo", {QStringLiteral("VOSK"), qint64(2)}));
    QCOMPARE(resumo.fieldByName("insu_qn_quantidade")->asFloat(), 2.1);

    // The excavation per crew hour becomes per unit: its backhoe counts 1 hour at the input's
    // price (150.00) instead of its productive and unproductive hours; the labour 2 hours (20.00
    // and 24.10 of charges).
    QVERIFY(servicos.locate("font_sg_fonte;serv_nr_codigo", {QStringLiteral("VOSK"), qint64(20)}));
    servicos.edit();
    servicos.fieldByName("serv_in_padrao")->setAsString(QStringLiteral("U"));
    servicos.post();
    QVERIFY(servicos.locate("font_sg_fonte;serv_nr_codigo", {QStringLiteral("VOSK"), qint64(20)}));
    QCOMPARE(servicos.fieldByName("serv_vl_custo_equipamento")->asFloat(), 150.0);
    QCOMPARE(servicos.fieldByName("serv_vl_custo_unitario")->asFloat(), 194.1);
    // Back to 'D' with no crew production: 1.
    servicos.edit();
    servicos.fieldByName("serv_vl_prod_equipe")->clear();
    servicos.fieldByName("serv_in_padrao")->setAsString(QStringLiteral("D"));
    servicos.post();
    QVERIFY(servicos.locate("font_sg_fonte;serv_nr_codigo", {QStringLiteral("VOSK"), qint64(20)}));
    QCOMPARE(servicos.fieldByName("serv_vl_prod_equipe")->asFloat(), 1.0);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(j->pendente());
}

void TstCalculoEmpreendimentoJanela::composicaoDigitadaAceitaOuRecusada()
{
    criarCalculado(33, QStringLiteral("Ambulatório"));
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Ambulatório"));
    j->navegar(Qt::Key_2);
    data::ClientDataSet &servicos = *j->conjunto("cdsEmpreendimentoServico");
    QVERIFY(servicos.locate("font_sg_fonte;serv_nr_codigo", {QStringLiteral("VOSK"), qint64(10)}));
    QCOMPARE(servicos.fieldByName("serv_vl_custo_unitario")->asFloat(), 584.0);
    data::ClientDataSet &comp = *j->conjunto("cdsEmpreendimentoComposicao");
    widgets::DBGrid *composicao
        = Achar<widgets::DBGrid>(j->pagina(IdPagina::ServicosEmpreendimento), "gridComposicao");
    // The sand's row: a kind other than I or S, and a code the base does not price in the
    // reference period, are refused in the services window's words; the row keeps what it had.
    QVERIFY(comp.locate("comp_sg_fonte;comp_nr_codigo", {QStringLiteral("VOSK"), qint64(2)}));
    digitarCelula(composicao, "comp_in_tipo", QStringLiteral("X"));
    QVERIFY(mensagens.contem("favor digitar [I] para Insumo ou [S] para Serviço Auxiliar"));
    QCOMPARE(texto(comp, "comp_in_tipo"), QStringLiteral("I"));
    mensagens.limpar();
    digitarCelula(composicao, "comp_nr_codigo", QStringLiteral("999"));
    QVERIFY(mensagens.contem("O insumo informado não existe ou não tem preço para o período de "
                             "<fevereiro/2024-1>, favor corrigir."));
    QCOMPARE(comp.fieldByName("comp_nr_codigo")->asInteger(), qint64(2));
    mensagens.limpar();
    // The scaffold hire, which the undertaking lacks, is priced by the base: 1.1 x 15.00 in
    // place of 1.1 x 60.00 of sand.
    digitarCelula(composicao, "comp_nr_codigo", QStringLiteral("8"));
    tecla(composicao, Qt::Key_Up);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(servicos.locate("font_sg_fonte;serv_nr_codigo", {QStringLiteral("VOSK"), qint64(10)}));
    QCOMPARE(comp.recordCount(), 3);
    QCOMPARE(servicos.fieldByName("serv_vl_custo_terceiro")->asFloat(), 16.5);
    QCOMPARE(servicos.fieldByName("serv_vl_custo_unitario")->asFloat(), 534.5);
}

void TstCalculoEmpreendimentoJanela::reimportacao()
{
    criarCalculado(32, QStringLiteral("Pronto-socorro"));
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Pronto-socorro"));
    data::ClientDataSet &servicos = *j->conjunto("cdsEmpreendimentoServico");
    // The mortar's copy changed by hand; the re-import takes the base's composition again.
    QVERIFY(servicos.locate("font_sg_fonte;serv_nr_codigo", {QStringLiteral("VOSK"), qint64(10)}));
    data::ClientDataSet &comp = *j->conjunto("cdsEmpreendimentoComposicao");
    QVERIFY(comp.locate("comp_sg_fonte;comp_nr_codigo", {QStringLiteral("VOSK"), qint64(2)}));
    comp.deleteRecord();
    QCOMPARE(servicos.fieldByName("serv_vl_custo_unitario")->asFloat(), 518.0);
    aoAbrir<TReimportacaoServicosForm>([](TReimportacaoServicosForm *escolha) {
        auto *lista = Achar<QTableWidget>(escolha, QStringLiteral("cdsServicos"));
        for (int r = 0; r < lista->rowCount(); ++r) {
            if (lista->item(r, 1)->text() == "VOSK" && lista->item(r, 2)->text() == "10")
                lista->item(r, 0)->setCheckState(Qt::Checked);
        }
        QTest::mouseClick(Achar<QAbstractButton>(escolha, QStringLiteral("btnOK")), Qt::LeftButton);
    });
    j->pressionar("btnReimportServico1");
    QVERIFY(servicos.locate("font_sg_fonte;serv_nr_codigo", {QStringLiteral("VOSK"), qint64(10)}));
    QCOMPARE(comp.recordCount(), 3);
    QCOMPARE(servicos.fieldByName("serv_vl_custo_unitario")->asFloat(), 584.0);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// With "DUVAK" not a static source here, its rows take their "VOSK" successors; the undertaking
// is saved, the re-import chooser answered, the undertaking calculated and saved again.
void TstCalculoEmpreendimentoJanela::substituicaoDeFontes()
{
    RegistroMensagens mensagens;
    m_srv->servidor().executar("UPDATE tb_config SET conf_tx_bases_estaticas = 'SINAPI'");
    const auto restaurar = qScopeGuard([this] {
        m_srv->servidor().executar("UPDATE tb_config SET conf_tx_bases_estaticas = 'DUVAK;SINAPI'");
    });
    m_srv->criarEmpreendimento(20, QStringLiteral("Quartel"), 1);
    inserirLinha(20, 1, "01000000000", QChar(), {}, 0, QStringLiteral("Concretos"), 0);
    inserirLinha(20, 2, "01001000000", u'S', "DUVAK", 40, QStringLiteral("Concreto magro"), 2);
    inserirLinha(20, 3, "01002000000", u'I', "DUVAK", 101, QStringLiteral("Cimento"), 10);
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Quartel"));

    aoAbrir<TDlgConfCalculoForm>([](TDlgConfCalculoForm *d) {
        auto *substituir = Achar<QCheckBox>(d, QStringLiteral("chkSubstFontes"));
        QVERIFY(substituir->isEnabled());
        substituir->setChecked(true);
        QTest::mouseClick(Achar<QAbstractButton>(d, QStringLiteral("btnOK")), Qt::LeftButton);
    });
    // The chooser of the re-import, answered with nothing marked.
    QTimer escolha;
    QObject::connect(&escolha, &QTimer::timeout, [&escolha] {
        if (auto *f
            = qobject_cast<TReimportacaoServicosForm *>(QApplication::activeModalWidget())) {
            escolha.stop();
            QTest::mouseClick(Achar<QAbstractButton>(f, QStringLiteral("btnOK")), Qt::LeftButton);
        }
    });
    escolha.start(20);
    j->pressionar("btnCalcularEmpreendimento1");
    QVERIFY(!escolha.isActive());
    QVERIFY(mensagens.contem("irá substiruir todos os insumos e composições DUVAK/NUVA por VOSK"));
    QVERIFY(!j->pendente());
    ServidorDeTeste &banco = m_srv->servidor();
    QCOMPARE(banco.contar("tb_empreendimento_obra_orca",
                 "empr_nr_codigo = 20 AND font_sg_fonte = 'VOSK' AND serv_nr_codigo = 31"),
        qint64(1));
    QCOMPARE(banco.contar("tb_empreendimento_obra_orca",
                 "empr_nr_codigo = 20 AND font_sg_fonte = 'VOSK' AND serv_nr_codigo = 1"),
        qint64(1));
    QCOMPARE(banco.contar("tb_empreendimento_servico",
                 "empr_nr_codigo = 20 AND font_sg_fonte = 'VOSK' AND serv_nr_codigo = 31"),
        qint64(1));
    QCOMPARE(banco.contar("tb_empreendimento_servico",
                 "empr_nr_codigo = 20 AND font_sg_fonte = "
                 "'DUVAK'"),
        qint64(0));
}

// A stored service row whose source, code and description are an input's: the search offers to
// mend it; Yes makes it an input row, left pending for a calculation.
void TstCalculoEmpreendimentoJanela::inconsistenciasCorrigidas()
{
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(21, QStringLiteral("Creche Rural"), 1);
    inserirLinha(21, 1, "01000000000", QChar(), {}, 0, QStringLiteral("Serviços"), 0);
    inserirLinha(21, 2, "01001000000", u'S', "VOSK", 4, QStringLiteral("Pedreiro"), 3);
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Creche Rural"));
    QVERIFY(mensagens.contem("Foram detectadas algumas inconcistências na sua planilha"));
    QVERIFY(mensagens.contem("As inconcistências foram corrigidas"));
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    QVERIFY(orc.locate("orca_nr_codigo", {qint64(2)}));
    QCOMPARE(orc.fieldByName("orca_in_serv_insu")->asString(), QStringLiteral("I"));
    QVERIFY(j->pendente());
}

// A row whose source is typed in lower case finds the undertaking's service and takes its cost
// and counts in its quantity; items without code in a work numbered 100 and with a row code of
// 100000 each get an input of their own, never one shared code 0.
void TstCalculoEmpreendimentoJanela::fonteSemCaixaECodigosLongos()
{
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(22, QStringLiteral("Escola Norte"), 1);
    m_srv->servidor().executar(
        "INSERT INTO tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, "
        "obra_tx_endereco, obra_tx_municipio, obra_sg_estado, obra_nr_fator_multiplicador) "
        "VALUES (22, 100, 'Obra 100', 'Rua 100', 'Cidade 100', 'SP', 1)");
    inserirLinha(22, 1, "01000000000", QChar(), {}, 0, QStringLiteral("Alvenarias"), 0);
    inserirLinha(22, 2, "01001000000", u'S', "VOSK", 10, QStringLiteral("Argamassa"), 1);
    inserirLinha(22, 3, "01002000000", u'S', "vosk", 10, QStringLiteral("Argamassa"), 2);
    m_srv->criarLinhas(22, 1, {{100000, "01003000000", "Limpeza final", "vb", 2, 10.5}});
    m_srv->criarLinhas(22, 100,
        {{1, "01000000000", "Serviços gerais"}, {2, "01001000000", "Vigia", "mês", 3, 7},
            {3, "01002000000", "Placa da obra", "un", 1, 250}});
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Escola Norte"));
    calcular(j, "btnCalcularEmpreendimento1");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));

    const QStringList f = figuras(empreendimentoLido(*j));
    QString linha;
    QVERIFY2(achar(f, "servico VOSK 10 ", linha), qPrintable(f.join('\n')));
    QVERIFY2(linha.contains(" qt 3.0000 total 1752.00"), qPrintable(linha));
    QVERIFY2(achar(f, "  linha 01002000000 vosk10 S cu 584.00", linha), qPrintable(f.join('\n')));
    QVERIFY(!achar(f, "servico vosk ", linha) && !achar(f, "  servico vosk ", linha));
    // 1,000,000,000 + work x 1,000,000 + row code
    for (const char *insumo : {"insumo VOSK 1001100000 9 Limpeza final cu 10.50",
             "insumo VOSK 1100000002 9 Vigia cu 7.00",
             "insumo VOSK 1100000003 9 Placa da obra "
             "cu 250.00"})
        QVERIFY2(achar(f, QLatin1String(insumo), linha), qPrintable(f.join('\n')));
    QVERIFY(!achar(f, "insumo VOSK 0 ", linha));
}

QTEST_MAIN(TstCalculoEmpreendimentoJanela)
#include "tst_calculoempreendimentojanela.moc"
