// The undertaking window's local-administration and freight pages driven as a user drives them,
// against a real server over the small price base: sheet 1 copied from the installation's model
// the first time it is shown, a row's quantity and code changed (the groups, the sheet's total,
// the complementary charges and the budget row of kind "1" follow to the cent), a row marked as
// a service priced from the service; the freight pair of the model added, its second input
// changed (the budget row of kind "F" follows); saved and opened again with the same figures;
// the budget's row of kind "E" priced again when posted, from the hours as they stand.

#include "client/budget/DlgConfCalculoFrm.h"
#include "client/budget/EmpreendimentoFrm.h"
#include "client/budget/PlanilhasCusto.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/widgets/DBGrid.h"
#include "tests/budget/JanelaEmpreendimento.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace vosk;
using namespace vosk::budget;

namespace {

// The row whose field holds the value becomes current.
void irPara(data::ClientDataSet &ds, const char *campo, const packet::Value &v)
{
    QVERIFY2(ds.locate(QLatin1String(campo), {v}), campo);
}

// The sheet as "number description quantity term unit-cost total" lines, in number order.
QStringList folha(data::ClientDataSet &ds)
{
    QStringList r;
    for (int i = 0; i < ds.recordCount(); ++i) {
        ds.withRecord(i, [&] {
            r << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(FormatarNumeroItem(ds.fieldByName("adlc_nr_item")->asString()),
                         ds.fieldByName("adlc_tx_descricao")->asString())
                     .arg(valor(ds, "adlc_qn_quantidade"), 0, 'f', 2)
                     .arg(valor(ds, "adlc_nr_prazo"), 0, 'f', 2)
                     .arg(valor(ds, "adlc_vl_unitario"), 0, 'f', 2)
                     .arg(valor(ds, "adlc_vl_total"), 0, 'f', 2);
        });
    }
    return r;
}

// A sheet chosen in the navigation menu's entry of page 12.
void abrirFolha(JanelaEmpreendimento *j, int numero)
{
    QAction *a = j->achar<QMenu>("mmiAdminLocal")->actions().value(numero - 1);
    QVERIFY(a);
    a->trigger();
    QTest::qWait(0);
    QCOMPARE(j->paginaAtual(), IdPagina::AdminLocal);
}

// The budget's rows as "number kind value-kind description unit quantity cost", in number order.
QStringList linhasOrcamento(data::ClientDataSet &orc)
{
    QStringList r;
    for (int i = 0; i < orc.recordCount(); ++i) {
        orc.withRecord(i, [&] {
            r << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(orc.fieldByName("orca_nr_item")->asString(),
                         orc.fieldByName("orca_in_item")->asString(),
                         orc.fieldByName("orca_in_tipo_valor")->asString(),
                         orc.fieldByName("orca_tx_descricao")->asString(),
                         orc.fieldByName("orca_sg_unidade")->asString())
                     .arg(valor(orc, "orca_qn_quantidade_unico"), 0, 'f', 2)
                     .arg(valor(orc, "orca_vl_preco_custo"), 0, 'f', 2);
        });
    }
    return r;
}

// The undertaking calculated, its options' dialog confirmed.
void calcular(JanelaEmpreendimento *j)
{
    aoAbrir<TDlgConfCalculoForm>([](TDlgConfCalculoForm *d) {
        QTest::mouseClick(Achar<QAbstractButton>(d, QStringLiteral("btnOK")), Qt::LeftButton);
    });
    j->pressionar("btnCalcularEmpreendimento1");
}

// An entry of the sheet toolbar's complementary-items menu, chosen.
void inserirComplementar(JanelaEmpreendimento *j, const QString &entrada)
{
    QVERIFY(j->botao("btnInsereItensComplementares")->isEnabled());
    QCOMPARE(j->achar<QToolButton>("btnInsereItensComplementares")->menu(),
        j->achar<QMenu>("pupItenComplementares"));
    for (QAction *a : j->achar<QMenu>("pupItenComplementares")->actions()) {
        if (a->text() == entrada) {
            a->trigger();
            return;
        }
    }
    QFAIL(qPrintable(entrada));
}

} // namespace

class TstCustosEmpreendimento : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void administracaoLocal();
    void servicoPrecificadoPeloServico();
    void frete();
    void encargosDaObra();
    void consultaNaoAltera();
    void itensComplementares();
    void desfazerFolhasPreenchidas_data();
    void desfazerFolhasPreenchidas();

private:
    std::unique_ptr<JanelaEmpreendimento> abrir(const QString &descricao);
    // An undertaking (monthly social charges 80 %) whose work holds the team's row (kind "1")
    // and a freight row (kind "F").
    void criarEscola(int codigo, const QString &descricao);
    double orcamento(const char *coluna, const char *tipo);

    std::unique_ptr<ServidorOrcamento> m_srv;
    std::unique_ptr<data::ConnectionBroker> m_broker;
};

void TstCustosEmpreendimento::initTestCase()
{
    m_srv = std::make_unique<ServidorOrcamento>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    ServidorDeTeste &s = m_srv->servidor();
    // The complementary charges' inputs: transport diesel 5.00, servant 10.00, tradesman 12.00,
    // meal sand 60.00, examinations backhoe 150.00, insurance cement 0.85, kit scaffolding 15.00,
    // basket brick 0.50.
    s.executar(QStringLiteral(
        "UPDATE tb_config SET conf_sg_fonte_transporte = 'VOSK', conf_nr_codigo_transporte = 3, "
        "conf_sg_fonte_sal_servente = 'VOSK', conf_nr_codigo_sal_servente = 5, "
        "conf_sg_fonte_sal_profissional = 'VOSK', conf_nr_codigo_sal_profissional = 4, "
        "conf_sg_fonte_refeicao = 'VOSK', conf_nr_codigo_refeicao = 2, "
        "conf_sg_fonte_admissionais = 'VOSK', conf_nr_codigo_admissionais = 6, "
        "conf_sg_fonte_seguro = 'VOSK', conf_nr_codigo_seguro = 1, "
        "conf_sg_fonte_epi = 'VOSK', conf_nr_codigo_epi = 8, "
        "conf_sg_fonte_cesta = 'SINAPI', conf_nr_codigo_cesta = 501"));
    // Model sheet 1: the team (an engineer by the month, a tradesman by the hour priced from
    // the base) and the complementary charges' row.
    const struct
    {
        int codigo;
        const char *item, *descricao, *unidade, *marca;
        int insumo;
        double quantidade, prazo, unitario, total;
        const char *tipo;
    } modelo[] = {
        {1, "01000000000", "Equipe", "", "", 0, 0, 0, 0, 0, "V"},
        {2, "01001000000", "Engenheiro", "MES", "", 0, 1, 10, 5000, 50000, "V"},
        {3, "01002000000", "Pedreiro", "H", "I", 4, 2, 100, 0, 0, "V"},
        {4, "02000000000", "ENCARGOS COMPLEMENTARES", "", "", 0, 0, 0, 0, 0, "V"},
        {5, "02001000000", "Encargos complementares da equipe dirigente", "un", "", 0, 1, 1, 99, 99,
            "E"},
    };
    for (const auto &l : modelo) {
        const auto texto = [](const char *t) {
            return *t ? packet::Value(QString::fromUtf8(t)) : packet::Value();
        };
        s.executar(QStringLiteral("INSERT INTO tb_admin_local_01 (adlc_nr_codigo, adlc_nr_item, "
                                  "adlc_tx_descricao, adlc_sg_unidade, adlc_in_item, "
                                  "font_sg_fonte, adlc_nr_cod_insu_serv, adlc_qn_quantidade, "
                                  "adlc_nr_prazo, adlc_vl_unitario, adlc_vl_total, "
                                  "adlc_in_tipo_valor) VALUES (:c, :i, :d, :u, :m, :f, :n, :q, "
                                  ":p, :v, :t, :k)"),
            {{"c", qint64(l.codigo)}, {"i", QString::fromUtf8(l.item)},
                {"d", QString::fromUtf8(l.descricao)}, {"u", texto(l.unidade)},
                {"m", texto(l.marca)},
                {"f", l.insumo ? packet::Value(QStringLiteral("VOSK")) : packet::Value()},
                {"n", l.insumo ? packet::Value(qint64(l.insumo)) : packet::Value()},
                {"q", l.quantidade}, {"p", l.prazo}, {"v", l.unitario}, {"t", l.total},
                {"k", QString::fromUtf8(l.tipo)}});
    }
    // The freight model: sand less diesel.
    s.executar(QStringLiteral("INSERT INTO tb_insumo_frete (font_sg_fonte_1, insu_nr_codigo_1, "
                              "font_sg_fonte_2, insu_nr_codigo_2) VALUES ('VOSK', 2, 'VOSK', 3)"));

    criarEscola(1, QStringLiteral("Escola"));
    // A second undertaking: a tradesman's 100 hours and the direct cost's charges row.
    m_srv->criarEmpreendimento(2, QStringLiteral("Creche"), 1);
    m_srv->criarLinhas(2, 1,
        {{1, QStringLiteral("01000000000"), QStringLiteral("Obra")},
            {2, QStringLiteral("01001000000"), QStringLiteral("Pedreiro"), QStringLiteral("h"), 100,
                12, QStringLiteral("VOSK"), 4},
            {3, QStringLiteral("01002000000"),
                QStringLiteral("Encargos complementares da mão-de-obra direta"),
                QStringLiteral("un"), 1, 0, {}, 0, {}, QStringLiteral("E")}});
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
}

void TstCustosEmpreendimento::criarEscola(int codigo, const QString &descricao)
{
    m_srv->criarEmpreendimento(codigo, descricao, 1);
    m_srv->servidor().executar(
        QStringLiteral("UPDATE tb_empreendimento SET empr_pr_encargo_social2 = 80 "
                       "WHERE empr_nr_codigo = %1")
            .arg(codigo));
    m_srv->criarLinhas(codigo, 1,
        {{1, QStringLiteral("01000000000"), QStringLiteral("Complementares")},
            {2, QStringLiteral("01001000000"), QStringLiteral("Equipe Dirigente"),
                QStringLiteral("un"), 1, 0, {}, 0, {}, QStringLiteral("1")},
            {3, QStringLiteral("01002000000"), QStringLiteral("Frete: óleo diesel"),
                QStringLiteral("l"), 0, 0, {}, 0, {}, QStringLiteral("F")}});
}

std::unique_ptr<JanelaEmpreendimento> TstCustosEmpreendimento::abrir(const QString &descricao)
{
    auto janela = std::make_unique<JanelaEmpreendimento>(*m_broker);
    janela->localizar(descricao);
    return janela;
}

double TstCustosEmpreendimento::orcamento(const char *coluna, const char *tipo)
{
    const packet::Dataset d = m_srv->servidor().consultar(
        QStringLiteral("SELECT %1 FROM tb_empreendimento_obra_orca WHERE empr_nr_codigo = 1 "
                       "AND orca_in_tipo_valor = '%2'")
            .arg(QLatin1String(coluna), QLatin1String(tipo)));
    if (d.rows.empty())
        return -1;
    data::ClientDataSet ds;
    ds.setData(d);
    return ds.field(0)->asFloat();
}

void TstCustosEmpreendimento::administracaoLocal()
{
    RegistroMensagens mensagens;
    auto janela = abrir(QStringLiteral("Escola"));
    JanelaEmpreendimento *j = janela.get();
    abrirFolha(j, 1);
    data::ClientDataSet &ds = *j->documento().Custos().AdminLocalAtual();
    QCOMPARE(&ds, j->conjunto("cdsEmpreendimentoAdminLocal01"));
    QCOMPARE(j->rotulo("lblAdminLocal")->text(), QStringLiteral("Planilha de Equipe Dirigente"));
    // The model copied; the tradesman priced at the reference period: 12.00 x 1.80 = 21.60.
    QCOMPARE(ds.recordCount(), 5);
    irPara(ds, "adlc_nr_codigo", qint64(3));
    QCOMPARE(valor(ds, "adlc_vl_unitario"), 21.60);
    QCOMPARE(valor(ds, "adlc_vl_total"), 4320.00);
    // The charges row priced for the undertaking (not the model's 99.00): 1 x 10 x 180 + 2 x 100
    // = 2000 hours give 2265.78 + 11590.91 + 84.70 + 7.73 + 136.36.
    irPara(ds, "adlc_nr_codigo", qint64(5));
    QCOMPARE(valor(ds, "adlc_vl_total"), 14085.48);
    QCOMPARE(valor(*j->conjunto("cdsCadastro"), "empr_vl_admin_local_01"), 68405.48);

    widgets::DBGrid *g = j->grade("gridAdminLocal");
    irPara(ds, "adlc_nr_codigo", qint64(2));
    digitarCelula(g, "adlc_qn_quantidade", QStringLiteral("2"));
    irPara(ds, "adlc_nr_codigo", qint64(3)); // the engineer's row posted on leaving it
    digitarCelula(g, "adlc_nr_cod_insu_serv", QStringLiteral("5"));
    irPara(ds, "adlc_nr_codigo", qint64(2));
    // The servant at 10.00 x 1.80 = 18.00; the team's hours 2 x 10 x 180 + 2 x 100 = 3800:
    // transport r2(3800 x (10 / 8.8 - 0.06 x 11.40 / 196.9968)) 4304.99, meals
    // r2(3800 x 0.85 x 60 / 8.8) 22022.73, examinations r2(3800 / 2363.9616 x 150 x 12 / 17.98)
    // 160.93, insurance r2(3800 x 0.85 / 220) 14.68, kit r2(3800 x 15 / 220) 259.09, no basket
    // (17.27 workers): 26762.42.
    QCOMPARE(folha(ds),
        QStringList(
            {"01 Equipe 0.00 0.00 0.00 103600.00", "01.001 Engenheiro 2.00 10.00 5000.00 100000.00",
                "01.002 Servente 2.00 100.00 18.00 3600.00",
                "02 ENCARGOS COMPLEMENTARES 0.00 0.00 0.00 26762.42",
                "02.001 Encargos complementares da equipe dirigente 1.00 1.00 26762.42 26762.42"}));
    QCOMPARE(valor(*j->conjunto("cdsCadastro"), "empr_vl_total_hh2"), 3800.0);
    QCOMPARE(valor(*j->conjunto("cdsCadastro"), "empr_vl_admin_local_01"), 130362.42);
    QCOMPARE(j->rotulo("txtTotalAdminLocal")->text(), QStringLiteral("130.362,42"));
    // The budget's team row carries the sheet's total.
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    irPara(orc, "orca_nr_codigo", qint64(2));
    QCOMPARE(valor(orc, "orca_vl_preco_custo"), 130362.42);
    QCOMPARE(valor(orc, "orca_vl_total_custo"), 130362.42);

    // Saved, and opened again: the same figures, nothing copied twice.
    mensagens.respostas << shell::BotaoNao; // no calculation before saving
    j->clicar("actSalvar");
    QCOMPARE(m_srv->servidor().contar("tb_empreendimento_adm_local_01", "empr_nr_codigo = 1"),
        qint64(5));
    QCOMPARE(orcamento("orca_vl_preco_custo", "1"), 130362.42);
    const QStringList antes = folha(ds);
    janela.reset();
    janela = abrir(QStringLiteral("Escola"));
    j = janela.get();
    abrirFolha(j, 1);
    QCOMPARE(folha(*j->documento().Custos().AdminLocalAtual()), antes);
    QCOMPARE(valor(*j->conjunto("cdsCadastro"), "empr_vl_admin_local_01"), 130362.42);
    QVERIFY(!j->pendente());
}

// A row marked "S" takes the service's description and price, never an input's.
void TstCustosEmpreendimento::servicoPrecificadoPeloServico()
{
    RegistroMensagens mensagens;
    auto janela = abrir(QStringLiteral("Escola"));
    JanelaEmpreendimento *j = janela.get();
    abrirFolha(j, 2); // the model of sheet 2 is empty
    data::ClientDataSet &ds = *j->documento().Custos().AdminLocalAtual();
    QCOMPARE(
        j->rotulo("lblAdminLocal")->text(), QStringLiteral("Planilha de Manutenção do Canteiro"));
    widgets::DBGrid *g = j->grade("gridAdminLocal");
    tecla(g, Qt::Key_Insert);
    QCOMPARE(FormatarNumeroItem(ds.fieldByName("adlc_nr_item")->asString()), "01");
    digitarCelula(g, "adlc_tx_descricao", QStringLiteral("Canteiro"));
    tecla(g, Qt::Key_Insert);
    QCOMPARE(FormatarNumeroItem(ds.fieldByName("adlc_nr_item")->asString()), "01.001");
    digitarCelula(g, "adlc_in_item", QStringLiteral("S"));
    digitarCelula(g, "font_sg_fonte", QStringLiteral("SINAPI"));
    digitarCelula(g, "adlc_nr_cod_insu_serv", QStringLiteral("900"));
    digitarCelula(g, "adlc_qn_quantidade", QStringLiteral("10"));
    digitarCelula(g, "adlc_nr_prazo", QStringLiteral("2"));
    QCOMPARE(valor(ds, "adlc_vl_total"), 120.00); // as typed, before the row posts
    irPara(ds, "adlc_tx_descricao", QStringLiteral("Canteiro"));
    irPara(ds, "adlc_nr_cod_insu_serv", qint64(900));
    QCOMPARE(ds.fieldByName("adlc_tx_descricao")->asString(),
        QStringLiteral("Chapisco de cimento e areia"));
    QCOMPARE(valor(ds, "adlc_vl_unitario"), 6.00);
    QCOMPARE(valor(ds, "adlc_vl_total"), 120.00);
    QCOMPARE(valor(*j->conjunto("cdsCadastro"), "empr_vl_admin_local_02"), 120.00);
    // Ctrl+Delete on the group, answered Yes: the group with its row.
    irPara(ds, "adlc_tx_descricao", QStringLiteral("Canteiro"));
    tecla(g, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(mensagens.contem("todos os SubItens também serão"));
    QCOMPARE(ds.recordCount(), 0);
    QCOMPARE(valor(*j->conjunto("cdsCadastro"), "empr_vl_admin_local_02"), 0.0);
}

void TstCustosEmpreendimento::frete()
{
    RegistroMensagens mensagens;
    auto janela = abrir(QStringLiteral("Escola"));
    JanelaEmpreendimento *j = janela.get();
    j->escolherPagina(IdPagina::Frete);
    QTest::qWait(0);
    QCOMPARE(j->paginaAtual(), IdPagina::Frete);
    data::ClientDataSet &fr = *j->conjunto("cdsEmpreendimentoFrete");
    // The model's pair added, priced from the base: sand 60.00 less diesel 5.00.
    QCOMPARE(fr.recordCount(), 1);
    QCOMPARE(fr.fieldByName("Descr1")->asString(), QStringLiteral("Areia média lavada"));
    QCOMPARE(valor(fr, "CustoFrete"), 55.00);
    // The pair priced the budget's freight row (linked to it as the "Frete" command links it).
    fr.edit();
    fr.fieldByName("obra_nr_codigo")->setAsInteger(1);
    fr.fieldByName("orca_nr_codigo")->setAsInteger(3);
    fr.post();
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    irPara(orc, "orca_nr_codigo", qint64(3));
    QCOMPARE(valor(orc, "orca_vl_preco_custo"), 55.00);
    // The second input changed to cement (0.85): the freight 59.15, the row follows.
    digitarCelula(j->grade("gridPlanilhaFrete"), "insu_nr_codigo_2", QStringLiteral("1"));
    fr.post();
    QCOMPARE(valor(fr, "CustoFrete"), 59.15);
    irPara(orc, "orca_nr_codigo", qint64(3));
    QCOMPARE(valor(orc, "orca_vl_preco_custo"), 59.15);
    QCOMPARE(valor(orc, "orca_qn_quantidade"), 0.0); // the undertaking uses no cement yet

    mensagens.respostas << shell::BotaoNao;
    j->clicar("actSalvar");
    QCOMPARE(m_srv->servidor().contar("tb_empreendimento_frete",
                 "empr_nr_codigo = 1 AND insu_nr_codigo_2 = 1 AND orca_nr_codigo = 3"),
        qint64(1));
    QCOMPARE(orcamento("orca_vl_preco_custo", "F"), 59.15);
    janela.reset();
    janela = abrir(QStringLiteral("Escola"));
    j = janela.get();
    j->escolherPagina(IdPagina::Frete);
    QTest::qWait(0);
    QCOMPARE(j->conjunto("cdsEmpreendimentoFrete")->recordCount(), 2); // the model's pair is back
    irPara(*j->conjunto("cdsEmpreendimentoFrete"), "insu_nr_codigo_2", qint64(1));
    QCOMPARE(valor(*j->conjunto("cdsEmpreendimentoFrete"), "CustoFrete"), 59.15);
}

// The budget's charges row: priced by the calculation, then again when posted, from the hours
// of every row as they stand (the tradesman's row just changed), the budget's cursor staying on
// the row being posted.
void TstCustosEmpreendimento::encargosDaObra()
{
    RegistroMensagens mensagens;
    auto janela = abrir(QStringLiteral("Creche"));
    JanelaEmpreendimento *j = janela.get();
    calcular(j);
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    // 100 hours: 113.29 + 579.55 + 4.23 + 0.39 + 6.82.
    irPara(orc, "orca_nr_codigo", qint64(3));
    QCOMPARE(valor(orc, "orca_vl_preco_custo"), 704.28);
    QCOMPARE(valor(*j->conjunto("cdsCadastro"), "empr_vl_total_hh"), 100.0);

    j->navegar(Qt::Key_6);
    widgets::DBGrid *g = j->grade("gridPlanilha");
    irPara(orc, "orca_nr_codigo", qint64(2));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("200"));
    irPara(orc, "orca_nr_codigo", qint64(3));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("1"));
    irPara(orc, "orca_nr_codigo", qint64(2));
    // 200 hours: 226.58 + 1159.09 + 8.47 + 0.77 + 13.64.
    irPara(orc, "orca_nr_codigo", qint64(3));
    QCOMPARE(valor(orc, "orca_vl_preco_custo"), 1408.55);
    QCOMPARE(valor(orc, "orca_vl_total_custo"), 1408.55);
}

// The consultation role sees the pages read-only: nothing copied from the models, no row
// inserted, nothing pending.
void TstCustosEmpreendimento::consultaNaoAltera()
{
    RegistroMensagens mensagens;
    m_broker = m_srv->entrar(QStringLiteral("consulta"));
    const auto voltar = qScopeGuard([this] { m_broker = m_srv->entrar("orcamentista"); });
    auto janela = abrir(QStringLiteral("Creche"));
    JanelaEmpreendimento *j = janela.get();
    abrirFolha(j, 1);
    QVERIFY(j->grade("gridAdminLocal")->somenteLeitura());
    tecla(j->grade("gridAdminLocal"), Qt::Key_Insert);
    QCOMPARE(j->documento().Custos().AdminLocalAtual()->recordCount(), 0);
    j->escolherPagina(IdPagina::Frete);
    QTest::qWait(0);
    QVERIFY(j->grade("gridPlanilhaFrete")->somenteLeitura());
    QCOMPARE(j->conjunto("cdsEmpreendimentoFrete")->recordCount(), 0);
    QVERIFY(!j->pendente());
    QCOMPARE(j->conjunto("cdsCadastro")->changeCount(), 0);
    j->navegar(Qt::Key_6);
    QVERIFY(!j->botao("btnInsereItensComplementares")->isEnabled());
}

// The complementary items appended from the sheet's toolbar menu: the direct cost's charges
// (priced from the 100 hours of the tradesman, as the calculation prices the row already there),
// the local administration at the head of the sheet (each row priced by its sheet's total) and the
// freight rows, each linked to its pair.
void TstCustosEmpreendimento::itensComplementares()
{
    RegistroMensagens mensagens;
    auto janela = abrir(QStringLiteral("Creche"));
    JanelaEmpreendimento *j = janela.get();
    // The calculation gathers the undertaking's inputs, whose labour the hours count.
    calcular(j);
    j->navegar(Qt::Key_6);
    QCOMPARE(j->botao("btnInsereItensComplementares")->toolTip(),
        QStringLiteral("Insere itens complementares na planilha orçamentária"));
    QStringList entradas;
    for (QAction *a : j->achar<QMenu>("pupItenComplementares")->actions())
        entradas << (a->isSeparator() ? QStringLiteral("|") : a->text());
    QCOMPARE(entradas,
        QStringList({"Administração Local", "   - Equipe Dirigente", "   - Manutenção do Canteiro",
            "   - Equipamentos de Apoio à Produção", "|", "Encargos Complementares", "|",
            "Frete"}));
    data::ClientDataSet *orc = j->conjunto("cdsOrcamento");
    inserirComplementar(j, QStringLiteral("Encargos Complementares"));
    QCOMPARE(linhasOrcamento(*orc).mid(3),
        QStringList({"02000000000 G V ENCARGOS COMPLEMENTARES  0.00 0.00",
            "02001000000 I E Encargos complementares da mão-de-obra direta un 1.00 704.28"}));

    janela.reset();
    criarEscola(3, QStringLiteral("Escola Leste"));
    janela = abrir(QStringLiteral("Escola Leste"));
    j = janela.get();
    abrirFolha(j, 1); // sheet 1 copied from the model
    j->navegar(Qt::Key_6);
    orc = j->conjunto("cdsOrcamento");
    inserirComplementar(j, QStringLiteral("Administração Local"));
    const auto total = [j](const char *campo) {
        return QString::number(valor(*j->conjunto("cdsCadastro"), campo), 'f', 2);
    };
    // Sheet 1 as copied from the model and priced for the undertaking.
    QCOMPARE(total("empr_vl_admin_local_01"), QStringLiteral("68405.48"));
    const QStringList admin = linhasOrcamento(*orc);
    QCOMPARE(admin.mid(0, 4),
        QStringList({"01000000000 G V ADMINISTRAÇÃO LOCAL  0.00 0.00",
            "01001000000 I 1 Equipe Dirigente un 1.00 " + total("empr_vl_admin_local_01"),
            "01002000000 I 2 Manutenção do Canteiro un 1.00 " + total("empr_vl_admin_local_02"),
            "01003000000 I 3 Equipamentos de Apoio à Produção un 1.00 "
                + total("empr_vl_admin_local_03")}));
    QVERIFY2(
        admin.value(4).startsWith("02000000000 G V Complementares"), qPrintable(admin.value(4)));
    QCOMPARE(admin.size(), 7);

    inserirComplementar(j, QStringLiteral("Frete"));
    data::ClientDataSet &fr = *j->conjunto("cdsEmpreendimentoFrete");
    QVERIFY(fr.recordCount() > 0);
    QStringList esperado {"03000000000 G V FRETE  0.00 0.00"};
    for (int r = 1; r <= fr.recordCount(); ++r) {
        fr.setRecNo(r);
        QCOMPARE(fr.fieldByName("obra_nr_codigo")->asInteger(), 1);
        const qint64 codigo = fr.fieldByName("orca_nr_codigo")->asInteger();
        irPara(*orc, "orca_nr_codigo", codigo);
        double quantidade = 0;
        data::ClientDataSet &insumos = *j->conjunto("cdsEmpreendimentoInsumo");
        if (insumos.locate(QStringLiteral("font_sg_fonte;insu_nr_codigo"),
                {fr.fieldByName("font_sg_fonte_2")->value(),
                    fr.fieldByName("insu_nr_codigo_2")->value()}))
            quantidade = valor(insumos, "insu_qn_total");
        esperado << QStringLiteral("%1 I F Frete: %2 %3 %4 %5")
                        .arg(QStringLiteral("03%1").arg(r, 3, 10, QLatin1Char('0'))
                                + QStringLiteral("000000"),
                            fr.fieldByName("Descr2")->asString(),
                            fr.fieldByName("Unid2")->asString())
                        .arg(quantidade, 0, 'f', 2)
                        .arg(valor(fr, "CustoFrete"), 0, 'f', 2);
    }
    QCOMPARE(linhasOrcamento(*orc).mid(7), esperado);
    QCOMPARE(mensagens.textos(), QStringList());
}

// A sheet filled from its model when first shown is a change to save; "Desfazer" takes it back
// and leaves nothing to save, even for an undertaking whose budget has a charges row (its hours
// are not stored by reading the budget again).
void TstCustosEmpreendimento::desfazerFolhasPreenchidas_data()
{
    QTest::addColumn<IdPagina>("pagina");
    QTest::newRow("local administration") << IdPagina::AdminLocal;
    QTest::newRow("freight") << IdPagina::Frete;
}

void TstCustosEmpreendimento::desfazerFolhasPreenchidas()
{
    QFETCH(IdPagina, pagina);
    RegistroMensagens mensagens;
    auto janela = abrir(QStringLiteral("Creche"));
    JanelaEmpreendimento *j = janela.get();
    QVERIFY(!j->pendente());
    if (pagina == IdPagina::AdminLocal)
        abrirFolha(j, 1);
    else
        j->escolherPagina(pagina);
    QTest::qWait(0);
    QVERIFY(j->pendente());
    j->clicar("actDesfazer");
    QVERIFY(!j->pendente());
    QCOMPARE(j->conjunto("cdsCadastro")->state(), data::DataSetState::Browse);
    QVERIFY(!j->acao("actDesfazer")->isEnabled());
}

QTEST_MAIN(TstCustosEmpreendimento)
#include "tst_custosempreendimento.moc"
