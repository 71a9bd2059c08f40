// A work duplicated, an imported undertaking restructured and the proposal analysis of a work,
// driven in the undertaking window as a user drives it against a real server over the small
// price base.

#include "client/budget/AnalisePropostaFrm.h"
#include "client/budget/EmpreendimentoFrm.h"
#include "client/budget/Registro.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/Direitos.h"
#include "client/shell/MainFrm.h"
#include "client/shell/Mensagem.h"
#include "client/widgets/DBGrid.h"
#include "packet/Packet.h"
#include "tests/budget/JanelaEmpreendimento.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/reports/ApoioRelatorios.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vosk;
using namespace vosk::budget;
using Linha = ServidorOrcamento::Linha;

namespace {

// Drives the undertaking window against a shared test server. Each slot seeds its own undertaking
// with SQL and the row helpers, opens the window as the estimator role, clicks buttons while
// answering the recorded message boxes, and then checks the window's datasets and the database
// tables. The three question texts must match what the window shows word for word, because the
// recorded texts are compared exactly. QtTest runs initTestCase first, then the slots in
// declaration order. Each slot uses its own undertaking code (10, 40, 20, 30, 32 and 31), so
// seeded rows never meet across slots.
const QString PerguntaDuplicar = QStringLiteral(
    "Antes de continuar é necessário salvar o empreendimento, e após a duplicação da obra seu "
    "empreendimento será salvo também, deseja continuar com a duplicação?");
const QString PerguntaExcluir = QStringLiteral(
    "Após a exclusão da obra seu empreendimento será salvo, não podendo desfazer esta exclusão, "
    "deseja realmente excluir a obra selecionada?");
const QString PerguntaReestruturar = QStringLiteral(
    "Este empreendimento foi importado do GaruvOrca, para que você possa trabalhar neste "
    "empreendimento é necessário que o VOSK reestruture-o, deseja efetuar esta restruturação "
    "agora?");

// Rows 2 and 5 carry the only prices, so a work built from these rows costs 100 × 1.5 + 5 × 20 =
// 250.00. Row 3 is tied to source VOSK and code 10 but has no price. Row 5, marked 'E' under the
// '+' row 4, is the row duplication must still copy.
const QList<Linha> PlanilhaInicial = {
    {1, "01000000000", "Alvenarias"},
    {2, "01001000000", "Tijolo", "un", 100, 1.5},
    {3, "01002000000", "Argamassa de cimento e areia traço 1:4", "m3", 2, 0, "VOSK", 10},
    {4, "01003000000", "Acabamento", {}, 0, 0, {}, 0, QStringLiteral("+")},
    {5, "01003001000", "Reboco", "m2", 5, 20, {}, 0, QStringLiteral("E")},
};

// The condition goes to the server as raw SQL text, so callers build it by concatenating strings
// such as the `nova` and `emp` prefixes.
qint64 contar(ServidorOrcamento &srv, const char *tabela, const QString &condicao)
{
    return srv.servidor().contar(QLatin1String(tabela), condicao);
}

QString celula(const QTableWidget *g, int linha, int coluna)
{
    // Returns an empty string for a cell that has no item, so a check on a blank cell fails by
    // comparison instead of dereferencing null.
    return g->item(linha, coluna) ? g->item(linha, coluna)->text() : QString();
}

int marca(const QTableWidget *g, int linha, int coluna)
{
    // Unlike celula, this needs the item to exist. The checks below read marks of 0, 1, 2 and −1
    // from Qt::UserRole.
    return g->item(linha, coluna)->data(Qt::UserRole).toInt();
}

} // namespace

// Holds one server and one estimator broker for the whole run. The slots reuse them in declaration
// order, and habilitadoNaConsulta is the only place that swaps the broker.
class TstObrasAnalise : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void duplicarObra();
    void excluirObra();
    void reestruturarImportado();
    void analisarProposta();
    void imprimirAnalise();
    void analiseSobreJanelaMaximizada();

private:
    std::unique_ptr<JanelaEmpreendimento> janela();
    std::unique_ptr<JanelaEmpreendimento> abrirAnalise(
        int codigo, const QString &descricao, int empresa = 1);
    bool habilitadoNaConsulta(const QString &descricao, const QStringList &botoes);

    // Created once in initTestCase and kept for every slot, so data seeded by one slot stays in
    // the database for the rest of the run.
    std::unique_ptr<ServidorOrcamento> m_srv;
    // Replaced by habilitadoNaConsulta when it returns, so a window opened earlier still points at
    // a broker that is no longer this member.
    std::unique_ptr<data::ConnectionBroker> m_broker;
};

void TstObrasAnalise::initTestCase()
{
    m_srv = std::make_unique<ServidorOrcamento>();
    // A failure here stops the run before any slot touches a server that never became ready, and
    // it prints the server's own error.
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
}

std::unique_ptr<JanelaEmpreendimento> TstObrasAnalise::janela()
{
    // Each call builds a new window on the current broker. Slots call reset() on it when the
    // window must be closed before the next step.
    return std::make_unique<JanelaEmpreendimento>(*m_broker);
}

// Whether the consultation role, opening the undertaking so described, finds any of `botoes`
// enabled.
bool TstObrasAnalise::habilitadoNaConsulta(const QString &descricao, const QStringList &botoes)
{
    // A separate login, so the estimator's window and broker are not reused for the read-only
    // check.
    auto consulta = m_srv->entrar(QStringLiteral("consulta"));
    // Locals are destroyed in reverse order, so `leitura` closes first, then this guard logs the
    // estimator in again, and only then does `consulta` go away. This holds for every return path,
    // including a failed lookup.
    const auto voltar = qScopeGuard([this] { m_broker = m_srv->entrar("orcamentista"); });
    JanelaEmpreendimento leitura(*consulta);
    leitura.localizar(descricao);
    // Answers true as soon as one listed button is enabled. With an empty list it answers false.
    return std::any_of(botoes.begin(), botoes.end(),
        [&leitura](const QString &b) { return leitura.botao(b)->isEnabled(); });
}

// Work 1 of works 1 and 2 duplicated from its page: work 3 "Cópia de (Obra 1)" with work 1's
// address, multiplier and schedule, every row (the hidden one too), input, service and schedule
// row; the undertaking's input adds the copied quantity; saved before and after.
void TstObrasAnalise::duplicarObra()
{
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(10, QStringLiteral("Duplicar"), 2);
    m_srv->criarLinhas(10, 1, PlanilhaInicial);
    auto &srv = m_srv->servidor();
    // Work 1 gets a multiplier, a schedule period, an area and a note. The copy must keep the
    // first two and leave the last two null.
    srv.executar("UPDATE tb_empreendimento_obra SET obra_nr_fator_multiplicador = 2, "
                 "obra_nr_periodo_cronograma = 6, obra_vl_area_construida = 80, "
                 "obra_tx_observacao = 'nota' WHERE empr_nr_codigo = 10 AND obra_nr_codigo = 1");
    // The undertaking-level input row starts at 20 hours and 441.00. After duplication it must add
    // the copy's 20 hours.
    srv.executar("INSERT INTO tb_empreendimento_insumo (empr_nr_codigo, font_sg_fonte, "
                 "insu_nr_codigo, insu_tx_descricao, insu_sg_unidade, insu_in_tipo, insu_qn_total, "
                 "insu_vl_custo_unitario, insu_vl_custo_produtivo, insu_vl_custo_improdutivo, "
                 "insu_vl_total, insu_pr_total) VALUES (10, 'VOSK', 5, 'servente', 'h', 'P', 20, "
                 "10, 0, 0, 441, 100)");
    srv.executar("INSERT INTO tb_empreendimento_obra_insumo (empr_nr_codigo, obra_nr_codigo, "
                 "font_sg_fonte, insu_nr_codigo, insu_tx_descricao, insu_sg_unidade, "
                 "insu_vl_custo_unitario, insu_vl_custo_produtivo, insu_vl_custo_improdutivo, "
                 "insu_qn_total, insu_vl_total, insu_pr_total, insu_in_tipo) VALUES (10, 1, "
                 "'VOSK', 5, 'servente', 'h', 10, 0, 0, 20, 441, 100, 'P')");
    srv.executar("INSERT INTO tb_empreendimento_obra_servico (empr_nr_codigo, obra_nr_codigo, "
                 "font_sg_fonte, serv_nr_codigo, serv_tx_descricao, serv_sg_unidade, "
                 "serv_vl_custo_unitario) VALUES (10, 1, 'VOSK', 10, 'argamassa', 'm3', 200)");
    srv.executar("INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, obra_nr_codigo, "
                 "orca_nr_codigo, cron_nr_periodo, cron_pr_execucao) VALUES (10, 1, 2, 1, 100)");
    auto j = janela();
    j->localizar(QStringLiteral("Duplicar"));
    j->navegar(Qt::Key_5);
    // Key 5 opens the work page, and the duplicate button there must be live for the estimator
    // before either answer is tried.
    QVERIFY(j->botao("btnDuplicarObra2")->isEnabled());

    // No: nothing happens.
    mensagens.respostas << shell::BotaoNao;
    QTest::mouseClick(j->botao("btnDuplicarObra2"), Qt::LeftButton);
    QCOMPARE(mensagens.textos(), QStringList {PerguntaDuplicar});
    // Still two works after declining, so answering No writes nothing.
    QCOMPARE(j->conjunto("cdsObra")->recordCount(), 2);

    mensagens.limpar();
    mensagens.respostas << shell::BotaoSim;
    QTest::mouseClick(j->botao("btnDuplicarObra2"), Qt::LeftButton);
    // Exactly one message, the question: duplication saves without a further prompt or error.
    QVERIFY2(mensagens.textos() == QStringList {PerguntaDuplicar},
        qPrintable(mensagens.textos().join(" | ")));
    // The copy takes the next free work code (works 1 and 2 exist, so 3) and becomes the current
    // work.
    QCOMPARE(j->obraAtual(), 3);
    // No pending edits, because duplication saves the undertaking afterwards.
    QVERIFY(!j->pendente());

    const QString nova = QStringLiteral("empr_nr_codigo = 10 AND obra_nr_codigo = 3");
    const auto obra
        = srv.consultar("SELECT obra_tx_descricao, obra_tx_endereco, obra_nr_fator_multiplicador, "
                        "obra_nr_periodo_cronograma, obra_vl_area_construida, obra_tx_observacao "
                        "FROM tb_empreendimento_obra WHERE "
            + nova);
    QCOMPARE(obra.rows.size(), size_t(1));
    QStringList campos;
    for (const packet::Value &v : obra.rows.at(0))
        campos << packet::toText(v);
    // Only description, address, multiplier and period are compared as text. Area and note are
    // checked for null below.
    QCOMPARE(campos.mid(0, 4), (QStringList {"Cópia de (Obra 1)", "Rua 1", "2", "6"}));
    QVERIFY(packet::isNull(obra.rows.at(0).at(4)));
    QVERIFY(packet::isNull(obra.rows.at(0).at(5)));
    // All five rows of PlanilhaInicial are copied, and the next check confirms that the 'E' row is
    // among them.
    QCOMPARE(contar(*m_srv, "tb_empreendimento_obra_orca", nova), qint64(5));
    QCOMPARE(contar(*m_srv, "tb_empreendimento_obra_orca", nova + " AND orca_in_identacao = 'E'"),
        qint64(1));
    QCOMPARE(contar(*m_srv, "tb_empreendimento_obra_insumo", nova), qint64(1));
    QCOMPARE(contar(*m_srv, "tb_empreendimento_obra_servico", nova), qint64(1));
    QCOMPARE(contar(*m_srv, "tb_empreendimento_obra_cron", nova), qint64(1));
    // 20 + 20 hours of labour at 10.00 with 120.5 % charges: 882.00.
    const auto insumo = srv.consultar("SELECT insu_qn_total, insu_vl_total, insu_pr_total "
                                      "FROM tb_empreendimento_insumo WHERE empr_nr_codigo = 10");
    // 20 + 20 = 40 hours once the copy's input is added to the undertaking's.
    QCOMPARE(packet::toText(insumo.rows.at(0).at(0)).toDouble(), 40.0);
    QCOMPARE(packet::toText(insumo.rows.at(0).at(1)).toDouble(), 882.0);
    // The copy's totals are its copied rows' (the argamassa row has no price yet).
    QVERIFY(j->conjunto("cdsObra")->locate("obra_nr_codigo", {qint64(3)}));
    // The copy's direct cost is recomputed from its rows: 150.00 + 100.00 = 250.00, with row 3
    // adding nothing.
    QCOMPARE(valor(*j->conjunto("cdsObra"), "obra_vl_custo_direto"), 100 * 1.5 + 5 * 20.0);
    // Still only the single question after all the work above.
    QVERIFY2(mensagens.itens.size() == 1, qPrintable(mensagens.textos().join(" | ")));

    // The consultation role may not duplicate.
    j.reset();
    QVERIFY(!habilitadoNaConsulta(QStringLiteral("Duplicar"),
        {QStringLiteral("btnDuplicarObra1"), QStringLiteral("btnDuplicarObra2")}));
}

// Work 2 of three deleted from its page: No changes nothing; Yes removes its rows, services,
// inputs and schedule rows, work 3 becomes work 2 with its rows and menu item, the totals follow
// the works left; the last work deleted with the values omitted; the consultation role may not
// delete.
void TstObrasAnalise::excluirObra()
{
    RegistroMensagens mensagens;
    // Three works, each seeded with different rows so that the renumbered survivor can be
    // recognised by its 'Tinta' row.
    m_srv->criarEmpreendimento(40, QStringLiteral("Excluir"), 3);
    m_srv->criarLinhas(
        40, 1, {{1, "01000000000", "Alvenarias"}, {2, "01001000000", "Tijolo", "un", 100, 1.5}});
    m_srv->criarLinhas(40, 2, PlanilhaInicial);
    m_srv->criarLinhas(
        40, 3, {{1, "01000000000", "Pintura"}, {2, "01001000000", "Tinta", "l", 10, 30}});
    auto &srv = m_srv->servidor();
    // The totals as stored: 150.00, 250.00 and 300.00 of direct cost.
    srv.executar("UPDATE tb_empreendimento_obra SET obra_vl_custo_direto = "
                 "IIF(obra_nr_codigo = 1, 150, IIF(obra_nr_codigo = 2, 250, 300)) "
                 "WHERE empr_nr_codigo = 40");
    srv.executar("UPDATE tb_empreendimento SET empr_vl_custo_direto = 700 "
                 "WHERE empr_nr_codigo = 40");
    // Only work 2 gets an input, a service and a schedule row, so after deletion those three
    // tables must be empty for the undertaking.
    srv.executar("INSERT INTO tb_empreendimento_obra_insumo (empr_nr_codigo, obra_nr_codigo, "
                 "font_sg_fonte, insu_nr_codigo, insu_tx_descricao, insu_sg_unidade, "
                 "insu_vl_custo_unitario, insu_vl_custo_produtivo, insu_vl_custo_improdutivo, "
                 "insu_qn_total, insu_vl_total, insu_pr_total, insu_in_tipo) VALUES (40, 2, "
                 "'VOSK', 5, 'servente', 'h', 10, 0, 0, 20, 441, 100, 'P')");
    srv.executar("INSERT INTO tb_empreendimento_obra_servico (empr_nr_codigo, obra_nr_codigo, "
                 "font_sg_fonte, serv_nr_codigo, serv_tx_descricao, serv_sg_unidade, "
                 "serv_vl_custo_unitario) VALUES (40, 2, 'VOSK', 10, 'argamassa', 'm3', 200)");
    srv.executar("INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, obra_nr_codigo, "
                 "orca_nr_codigo, cron_nr_periodo, cron_pr_execucao) VALUES (40, 2, 2, 1, 100)");
    auto j = janela();
    j->localizar(QStringLiteral("Excluir"));
    j->navegar(Qt::Key_5);
    // Finds the work menu action whose data is the work code, or null, so both presence and
    // absence of a menu item can be checked.
    const auto itemDaObra = [&j](int codigo) -> QAction * {
        for (QAction *a : j->achar<QMenu>("pupObra")->actions()) {
            if (a->data().toInt() == codigo)
                return a;
        }
        return nullptr;
    };
    QVERIFY(itemDaObra(2));
    // Triggering the menu item is how the user switches to work 2 before deleting it.
    itemDaObra(2)->trigger();
    QCOMPARE(j->obraAtual(), 2);
    QVERIFY(j->botao("btnExcluirObra1")->isEnabled());
    QVERIFY(j->botao("btnExcluirObra2")->isEnabled());
    const QString emp = QStringLiteral("empr_nr_codigo = 40");
    // No: nothing happens.
    mensagens.respostas << shell::BotaoNao;
    QTest::mouseClick(j->botao("btnExcluirObra2"), Qt::LeftButton);
    QCOMPARE(mensagens.textos(), QStringList {PerguntaExcluir});
    // Declining leaves all three works and keeps work 2 current with nothing pending.
    QCOMPARE(j->conjunto("cdsObra")->recordCount(), 3);
    QCOMPARE(j->obraAtual(), 2);
    QVERIFY(!j->pendente());
    mensagens.limpar();
    mensagens.respostas << shell::BotaoSim;
    QTest::mouseClick(j->botao("btnExcluirObra2"), Qt::LeftButton);
    QVERIFY2(mensagens.textos() == QStringList {PerguntaExcluir},
        qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(!j->pendente());
    // Two works are left. The current work is still code 2, but it now holds the former "Obra 3".
    QCOMPARE(j->conjunto("cdsObra")->recordCount(), 2);
    QCOMPARE(j->obraAtual(), 2);
    QCOMPARE(texto(*j->conjunto("cdsObra"), "obra_tx_descricao"), QStringLiteral("Obra 3"));
    // The menu loses the code-3 item, and the code-2 item is retitled with a two-digit code and
    // the survivor's description.
    QVERIFY(!itemDaObra(3));
    QVERIFY(itemDaObra(2));
    QCOMPARE(itemDaObra(2)->text(), QStringLiteral("02 - Obra 3"));
    // In the database: the former work 3 is work 2 with its two rows, nothing of the old work 2.
    const auto descricoes = srv.consultar("SELECT obra_nr_codigo, obra_tx_descricao FROM "
                                          "tb_empreendimento_obra WHERE empr_nr_codigo = 40 "
                                          "ORDER BY obra_nr_codigo");
    QStringList obras;
    for (const auto &linha : descricoes.rows)
        obras << packet::toText(linha.at(0)) + " " + packet::toText(linha.at(1));
    QCOMPARE(obras, (QStringList {"1 Obra 1", "2 Obra 3"}));
    // Work 2 now holds the two rows that came from work 3, one of them 'Tinta'. No rows remain
    // under code 3.
    QCOMPARE(
        contar(*m_srv, "tb_empreendimento_obra_orca", emp + " AND obra_nr_codigo = 2"), qint64(2));
    QCOMPARE(contar(*m_srv, "tb_empreendimento_obra_orca",
                 emp + " AND obra_nr_codigo = 2 AND orca_tx_descricao = 'Tinta'"),
        qint64(1));
    QCOMPARE(
        contar(*m_srv, "tb_empreendimento_obra_orca", emp + " AND obra_nr_codigo = 3"), qint64(0));
    // Each of these tables held rows only for the deleted work, so a count over the whole
    // undertaking must be zero.
    for (const char *tabela : {"tb_empreendimento_obra_insumo", "tb_empreendimento_obra_servico",
             "tb_empreendimento_obra_cron"}) {
        QCOMPARE(contar(*m_srv, tabela, emp), qint64(0));
    }
    // The undertaking's direct cost is the two works' left: 150.00 + 300.00.
    const auto total = srv.consultar(
        "SELECT empr_vl_custo_direto FROM tb_empreendimento WHERE empr_nr_codigo = 40");
    // 700.00 − 250.00 = 450.00: the undertaking total follows the deleted work's stored direct
    // cost.
    QCOMPARE(packet::toText(total.rows.at(0).at(0)).toDouble(), 450.0);
    QVERIFY2(mensagens.itens.size() == 1, qPrintable(mensagens.textos().join(" | ")));
    // The last work deleted with the values omitted: nothing to renumber.
    j->acao("Escondervalores1")->setChecked(true);
    mensagens.respostas << shell::BotaoSim;
    // The current work is the last-numbered one, 2, so no later work needs to be renumbered. Work
    // 1 remains with its two rows.
    QTest::mouseClick(j->botao("btnExcluirObra1"), Qt::LeftButton);
    QVERIFY(!j->pendente());
    QCOMPARE(j->obraAtual(), 1);
    QCOMPARE(contar(*m_srv, "tb_empreendimento_obra", emp), qint64(1));
    QCOMPARE(contar(*m_srv, "tb_empreendimento_obra_orca", emp), qint64(2));
    // The consultation role may not delete.
    j.reset();
    QVERIFY(!habilitadoNaConsulta(QStringLiteral("Excluir"),
        {QStringLiteral("btnExcluirObra1"), QStringLiteral("btnExcluirObra2")}));
}

// An undertaking marked imported: No leaves it untouched and marked; Yes drops its own services
// (with compositions and summaries), inputs and the works' services and inputs, and the
// calculation rebuilds them from the budget rows; it stays in editing, marked restructured.
void TstObrasAnalise::reestruturarImportado()
{
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(20, QStringLiteral("Importado"), 1);
    m_srv->criarLinhas(20, 1, PlanilhaInicial);
    auto &srv = m_srv->servidor();
    // The 'S' flag is what makes the window ask the restructuring question when the undertaking is
    // located.
    srv.executar("UPDATE tb_empreendimento SET empr_in_imported = 'S' WHERE empr_nr_codigo = 20");
    // A stale copy of a service the rows do not use, with its composition, and a stale input.
    srv.executar("INSERT INTO tb_empreendimento_servico (empr_nr_codigo, font_sg_fonte, "
                 "serv_nr_codigo, serv_tx_descricao, serv_sg_unidade, gpsv_nr_codigo, "
                 "serv_nr_nivel, serv_vl_custo_unitario) VALUES (20, 'VOSK', 11, 'alvenaria', "
                 "'m2', 11, 1, 99)");
    srv.executar("INSERT INTO tb_empreendimento_composicao (empr_nr_codigo, font_sg_fonte, "
                 "serv_nr_codigo, comp_in_tipo, comp_sg_fonte, comp_nr_codigo, comp_qn_quantidade) "
                 "VALUES (20, 'VOSK', 11, 'I', 'VOSK', 4, 0.8)");
    // Input 8 is likewise unused by the rows. Input 5 is expected only as a result of the rebuild.
    srv.executar("INSERT INTO tb_empreendimento_insumo (empr_nr_codigo, font_sg_fonte, "
                 "insu_nr_codigo, insu_tx_descricao, insu_sg_unidade, insu_in_tipo, insu_qn_total, "
                 "insu_vl_custo_unitario, insu_vl_custo_produtivo, insu_vl_custo_improdutivo, "
                 "insu_vl_total, insu_pr_total) VALUES (20, 'VOSK', 8, 'andaime', 'm2', 'S', 1, "
                 "15, 0, 0, 15, 100)");
    srv.executar("INSERT INTO tb_empreendimento_obra_servico (empr_nr_codigo, obra_nr_codigo, "
                 "font_sg_fonte, serv_nr_codigo, serv_tx_descricao, serv_sg_unidade, "
                 "serv_vl_custo_unitario) VALUES (20, 1, 'VOSK', 11, 'alvenaria', 'm2', 99)");
    const QString emp = QStringLiteral("empr_nr_codigo = 20");

    mensagens.respostas << shell::BotaoNao;
    {
        auto j = janela();
        j->localizar(QStringLiteral("Importado"));
        QCOMPARE(mensagens.textos(), QStringList {PerguntaReestruturar});
        QCOMPARE(texto(*j->conjunto("cdsCadastro"), "empr_in_imported"), QStringLiteral("S"));
        QVERIFY(!j->pendente());
        // With No, the stale service is still loaded and nothing is pending.
        QCOMPARE(j->conjunto("cdsEmpreendimentoServico")->recordCount(), 1);
    }

    mensagens.limpar();
    mensagens.respostas << shell::BotaoSim;
    auto j = janela();
    j->localizar(QStringLiteral("Importado"));
    // `contains` rather than an exact match, because the Yes path may show further messages after
    // the question.
    QVERIFY2(mensagens.textos().contains(PerguntaReestruturar),
        qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(texto(*j->conjunto("cdsCadastro"), "empr_in_imported"), QStringLiteral("N"));
    // Restructuring happens in the window and leaves edits pending. Nothing reaches the database
    // until the save below.
    QVERIFY(j->pendente());
    data::ClientDataSet &servicos = *j->conjunto("cdsEmpreendimentoServico");
    // The stale service 11 is gone, and service 10, which row 3 uses, is rebuilt.
    QVERIFY(!servicos.locate("font_sg_fonte;serv_nr_codigo", {QStringLiteral("VOSK"), qint64(11)}));
    QVERIFY(servicos.locate("font_sg_fonte;serv_nr_codigo", {QStringLiteral("VOSK"), qint64(10)}));
    data::ClientDataSet &insumos = *j->conjunto("cdsEmpreendimentoInsumo");
    // The stale input 8 is gone, and input 5 comes back through the rebuild.
    QVERIFY(!insumos.locate("font_sg_fonte;insu_nr_codigo", {QStringLiteral("VOSK"), qint64(8)}));
    QVERIFY(insumos.locate("font_sg_fonte;insu_nr_codigo", {QStringLiteral("VOSK"), qint64(5)}));

    // The calculation ran: the save asks nothing.
    mensagens.limpar();
    // The save must raise no message; any prompt here would mean the calculation had not yet run.
    j->clicar("actSalvar");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    // After saving, the database holds the 'N' flag, and the stale composition, work service and
    // input are removed.
    QCOMPARE(contar(*m_srv, "tb_empreendimento", emp + " AND empr_in_imported = 'N'"), qint64(1));
    QCOMPARE(contar(*m_srv, "tb_empreendimento_composicao", emp + " AND serv_nr_codigo = 11"),
        qint64(0));
    QCOMPARE(contar(*m_srv, "tb_empreendimento_obra_servico", emp + " AND serv_nr_codigo = 11"),
        qint64(0));
    QCOMPARE(
        contar(*m_srv, "tb_empreendimento_insumo", emp + " AND insu_nr_codigo = 8"), qint64(0));
}

// The analysis of work 1 opened from the work page: bid values against the proposed ones and
// the work's services against the reference prices; a threshold typed re-marks the copies; a
// second press fills the same window again.
// An undertaking of that code, description and company whose work 1 has bid values (written as
// stored) and two services, the analysis thresholds 20, 70, 10, 70 and 10 %, the analysis opened
// from the work page.
std::unique_ptr<JanelaEmpreendimento> TstObrasAnalise::abrirAnalise(
    int codigo, const QString &descricao, int empresa)
{
    // Always a single work. The `empresa` argument only changes the company code written below.
    m_srv->criarEmpreendimento(codigo, descricao, 1);
    // Row 5 is marked 'E' under the '+' row 4, which is why the analysis grid shows four of the
    // five rows and the print never contains its description.
    m_srv->criarLinhas(codigo, 1,
        {{1, "01000000000", "Alvenarias"}, {2, "01001000000", "Tijolo", "un", 100, 1.5},
            {3, "01002000000", "Reboco", "m2", 5, 20},
            {4, "01003000000", "Oculto", {}, 0, 0, {}, 0, QStringLiteral("+")},
            {5, "01003001000", "Sob o oculto", "m2", 1, 1000, {}, 0, QStringLiteral("E")}});
    auto &srv = m_srv->servidor();
    // Substitutes only the undertaking code into %1, so a statement with a second value, like the
    // company update, is formatted separately.
    const auto executar
        = [&srv, codigo](const char *sql) { srv.executar(QString::fromUtf8(sql).arg(codigo)); };
    // The thresholds the checks rely on: subitem 20 % above and 70 % below, total 10 % above and
    // 70 % below, and a bid BDI of 10 %.
    executar("UPDATE tb_empreendimento SET empr_pr_bdi_lici = 10, empr_pr_subitem_maior = 20, "
             "empr_pr_subitem_menor = 70, empr_pr_total_maior = 10, empr_pr_total_menor = 70, "
             "empr_pr_peso_item_maior = 10 WHERE empr_nr_codigo = %1");
    srv.executar(QStringLiteral("UPDATE tb_empreendimento SET empr_nr_codigo_empresa = %1 WHERE "
                                "empr_nr_codigo = %2")
                     .arg(empresa)
                     .arg(codigo));
    // Bid totals: Tijolo 150.00 (proposed 188.00: 25.33 % above), Reboco 125.00 (the same).
    executar("UPDATE tb_empreendimento_obra_orca SET orca_vl_total_venda_lici = 150 "
             "WHERE empr_nr_codigo = %1 AND orca_nr_codigo = 2");
    executar("UPDATE tb_empreendimento_obra_orca SET orca_vl_total_venda_lici = 125 "
             "WHERE empr_nr_codigo = %1 AND orca_nr_codigo = 3");
    // Gives the group row a full bid share, which the analysis shows as mark 1 in column 10.
    executar("UPDATE tb_empreendimento_obra_orca SET orca_pr_item = 100, "
             "orca_pr_item_lici = 100 WHERE empr_nr_codigo = %1 AND orca_nr_codigo = 1");
    // DUVAK 40 is priced 299.00 in the reference period: base 328.90 with the bid BDI of 10 %;
    // proposed 250.00 x 1.25 = 312.50.
    executar("INSERT INTO tb_empreendimento_obra_servico (empr_nr_codigo, obra_nr_codigo, "
             "font_sg_fonte, serv_nr_codigo, serv_tx_descricao, serv_sg_unidade, "
             "serv_vl_custo_unitario) VALUES (%1, 1, 'DUVAK', 40, 'concreto', 'm3', 250)");
    executar("INSERT INTO tb_empreendimento_obra_servico (empr_nr_codigo, obra_nr_codigo, "
             "font_sg_fonte, serv_nr_codigo, serv_tx_descricao, serv_sg_unidade, "
             "serv_vl_custo_unitario) VALUES (%1, 1, 'VOSK', 10, 'argamassa', 'm3', 200)");
    auto j = janela();
    j->localizar(descricao);
    j->navegar(Qt::Key_5);
    // Pressing the analysis button on the work page opens the analysis window. Callers read it
    // back through analiseAberta().
    QTest::mouseClick(j->botao("btnAnalise2"), Qt::LeftButton);
    return j;
}

void TstObrasAnalise::analisarProposta()
{
    RegistroMensagens mensagens;
    auto j = abrirAnalise(30, QStringLiteral("Análise"));
    QWidget *analise = j->analiseAberta();
    QVERIFY(analise);
    QVERIFY(analise->isVisible());
    QCOMPARE(analise->windowTitle(), QStringLiteral("Análise de Proposta"));
    // The helper searches inside the analysis window only, not the undertaking window.
    const Condutor a(analise);
    // Every column's title whole ("Descrição do Serviço" among them).
    for (const char *nome : {"gridPlanilha", "gridServico"}) {
        auto *grade = a.achar<QTableWidget>(QLatin1String(nome));
        for (int c = 0; c < grade->columnCount(); ++c) {
            // A column narrower than its header's size hint would cut its title, so every column
            // must be at least that wide.
            QVERIFY2(grade->columnWidth(c) >= grade->horizontalHeader()->sectionSizeHint(c),
                qPrintable(grade->horizontalHeaderItem(c)->text()));
        }
    }

    // The rows the window shows, the hidden one left out.
    QTableWidget *g = a.achar<QTableWidget>("gridPlanilha");
    // Rows 1 to 4 are shown. Row 5, under the hidden group, is left out.
    QCOMPARE(g->rowCount(), 4);
    QCOMPARE(celula(g, 1, 0), QStringLiteral("01.001"));
    QCOMPARE(celula(g, 1, 5), QStringLiteral("150,00"));
    QCOMPARE(celula(g, 1, 6), QStringLiteral("188,00"));
    // 188.00 / 150.00 − 1 = 0.2533, shown as 25,33 in the Brazilian number format.
    QCOMPARE(celula(g, 1, 7), QStringLiteral("25,33"));
    // 25.33 % exceeds the 20 % upper threshold, so column 8 marks 0. The lower-threshold column
    // marks 1.
    QCOMPARE(marca(g, 1, 8), 0);
    QCOMPARE(marca(g, 1, 9), 1);
    QCOMPARE(marca(g, 1, 10), -1);
    QCOMPARE(g->item(1, 3)->foreground().color(), QColor(Qt::red));
    QCOMPARE(marca(g, 0, 10), 1); // the group's share as bid
    QCOMPARE(a.rotulo("pnlTotalLicitado")->text(), QStringLiteral("275,00"));
    QCOMPARE(a.rotulo("pnlTotalProposto")->text(), QStringLiteral("313,00"));
    // 313.00 / 275.00 − 1 = 0.1382, shown as 13,82 %, above the 10 % total threshold.
    QCOMPARE(a.rotulo("pnlDiferenca")->text(), QStringLiteral("13,82%"));
    QCOMPARE(a.rotulo("imgAnalise1")->property("aprovado").toBool(), false);
    QCOMPARE(a.rotulo("imgAnalise2")->property("aprovado").toBool(), true);
    QCOMPARE(a.rotulo("imgAnalise3")->property("aprovado").toBool(), false);

    QTableWidget *s = a.achar<QTableWidget>("gridServico");
    QCOMPARE(s->rowCount(), 2);
    // The service grid's row order is not fixed, so the row is chosen by its source text.
    const int duvak = celula(s, 0, 0) == QLatin1String("DUVAK") ? 0 : 1;
    QCOMPARE(celula(s, duvak, 4), QStringLiteral("328,90"));
    QCOMPARE(celula(s, duvak, 5), QStringLiteral("312,50"));
    // 312.50 − 328.90 = −16.40, and −16.40 / 328.90 = −4.99 %.
    QCOMPARE(celula(s, duvak, 6), QStringLiteral("-16,40"));
    QCOMPARE(celula(s, duvak, 7), QStringLiteral("-4,99"));
    QCOMPARE(marca(s, duvak, 8), 1);
    QCOMPARE(marca(s, duvak, 9), 1);
    // The other service's mark is 2, not 0 or 1.
    QCOMPARE(marca(s, 1 - duvak, 8), 2);

    // A threshold of 30 % lets the rows pass: retitled columns, every picture passes but the
    // total's first.
    auto *p1 = a.achar<QLineEdit>("dbeItemPerc1");
    // The old value is cleared before typing, so the field holds exactly "30" and not text
    // appended to the old 20.
    p1->selectAll();
    QTest::keyClick(p1, Qt::Key_Delete);
    digitar(p1, QStringLiteral("30"));
    QCOMPARE(g->horizontalHeaderItem(8)->text(), QStringLiteral("> 30%"));
    QCOMPARE(s->horizontalHeaderItem(8)->text(), QStringLiteral("> 30%"));
    // With 30 %, Tijolo's 25.33 % now passes. The total's first picture still fails, since 13.82 %
    // exceeds 10 %.
    QCOMPARE(marca(g, 1, 8), 1);
    QCOMPARE(a.rotulo("imgAnalise3")->property("aprovado").toBool(), true);
    QCOMPARE(a.rotulo("imgAnalise1")->property("aprovado").toBool(), false);

    // A second press fills the same window again with the undertaking's thresholds.
    QTest::mouseClick(j->botao("btnAnalise2"), Qt::LeftButton);
    // A second press reuses the open window instead of opening another. It reloads the
    // undertaking's 20 % threshold, so Tijolo's mark goes back to 0.
    QCOMPARE(j->analiseAberta(), analise);
    QCOMPARE(marca(g, 1, 8), 0);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    a.pressionar("btnFechar");
    // Closing is asynchronous, so the check polls until the window is gone.
    QTRY_VERIFY(!j->analiseAberta());
}

// "Imprimir" prints the analysis as it shows, under the undertaking's company (not the
// installation's): the preview (a PDF file offered, as in every report), the printer through its
// dialog, a PDF file with the analysis' name offered; Ctrl+P prints too.
void TstObrasAnalise::imprimirAnalise()
{
    RegistroMensagens mensagens;
    QTemporaryDir pasta;
    apoio::Dialogos dialogos;
    dialogos.arquivo = pasta.filePath(QStringLiteral("analise.pdf"));
    dialogos.impressao = pasta.filePath(QStringLiteral("impressora.pdf"));
    // Routes the file, printer and preview dialogs to the recording stub, so printing neither
    // blocks nor asks the user.
    reports::setReportDialogs(&dialogos);
    // Restores the default dialogs even if a check fails, so later slots do not print through a
    // stub that no longer exists.
    const auto restaurar = qScopeGuard([] { reports::setReportDialogs(nullptr); });
    // Company 2 has a name and city that differ from the installation's, so the header shows which
    // company the print uses.
    m_srv->servidor().executar(QStringLiteral(
        "INSERT INTO tb_empresa (empr_nr_codigo, empr_tx_nome, empr_tx_cidade, empr_sg_estado, "
        "empr_nr_cnpj_cpf, empr_in_tipo) VALUES (2, 'Construtora Rio Claro', 'Varonde', 'BV', "
        "'11222333000181', 'J')"));
    // Its own code, 32, keeps this undertaking apart from the 30 used by analisarProposta.
    auto j = abrirAnalise(32, QStringLiteral("Impressa"), 2);
    QWidget *analise = j->analiseAberta();
    QVERIFY(analise);
    const Condutor a(analise);
    QVERIFY(a.botao("btnImprimir")->isEnabled());

    a.acao("actVisualizar")->trigger();
    QCOMPARE(dialogos.previews, 1);
    QVERIFY(dialogos.previewOfereciaPdf);
    // The preview's text is checked for the header, both grids with the same values as the screen,
    // the totals and the verdict.
    const QString texto = dialogos.texto;
    for (const char *esperado :
        {"ANÁLISE DE PROPOSTA", "Ref : fevereiro/2024-1", "Empreendimento: 000032 - Impressa",
            "Obra: 01 - Obra 1", "SubItem maior que 20,00%", "> 20,00%", "< 70,00%", "01.001",
            "Tijolo", "150,00", "188,00", "25,33", "FALHA", "OK", "Valor Total Licitado: 275,00",
            "Valor Total Proposto: 313,00", "Diferença (%): 13,82%", "Situação Final: REPROVADA",
            "SERVIÇOS DA OBRA", "328,90", "312,50", "-4,99", "N/A", "RptAnaliseProposta",
            "Construtora Rio Claro", "Varonde-BV CNPJ : 11.222.333/0001-81"}) {
        QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
    }
    // The installation's company name must not appear, because the print uses the undertaking's
    // company.
    QVERIFY2(!texto.contains(QStringLiteral("Secretaria de Obras")), "the installation's company");
    QVERIFY2(!texto.contains(QStringLiteral("Sob o oculto")), "a row hidden in the sheet");

    a.acao("actImprimir")->trigger();
    QCOMPARE(dialogos.perguntasImpressora, 1);
    QVERIFY(dialogos.ultimoPermitiaArquivo);
    // The printer dialog was pointed at a file, and it must not be empty.
    QVERIFY(QFileInfo(dialogos.impressao).size() > 0);

    a.acao("actSalvarPdf")->trigger();
    QCOMPARE(dialogos.dispositivosArquivo.constLast(), QStringLiteral("PDFFile"));
    const QFileInfo proposto(dialogos.sugestoes.constLast());
    // The suggested name starts with the window title and ends in .pdf, and it must not name a
    // file that already exists.
    QVERIFY2(proposto.fileName().startsWith(QStringLiteral("Análise de Proposta"))
            && proposto.suffix() == QLatin1String("pdf") && !proposto.exists(),
        qPrintable(proposto.filePath()));
    QFile pdf(dialogos.arquivo);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // The first five bytes are the PDF signature, so the saved file really is a PDF and not just a
    // created file.
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    a.pressionar("btnFechar");
    QTRY_VERIFY(!j->analiseAberta());
}

// The analysis opened from an undertaking window maximized in the main window's area: the
// analysis fills the area, its bottom strip (the totals, the thresholds, "Fechar") in sight.
void TstObrasAnalise::analiseSobreJanelaMaximizada()
{
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(31, QStringLiteral("Maximizada"), 1);
    m_srv->criarLinhas(31, 1, PlanilhaInicial);
    shell::TMainForm principal;
    // The undertaking and analysis forms must be registered before the main window's action can
    // open them.
    RegistrarJanelasOrcamento(principal);
    m_srv->conectar(principal.ConnectionBroker(), QStringLiteral("orcamentista"));
    // Rights are applied for the admin profile so that the undertaking action and the analysis
    // button are enabled in the main window.
    principal.aplicarDireitos(shell::DireitosDoPerfil(QStringLiteral("ro_admin"), false));
    // A fixed size, so the layout of the maximized area is the same on every run.
    principal.resize(1280, 800);
    QVERIFY(exibir(&principal));
    principal.acao(QStringLiteral("actEmpreendimento"))->trigger();
    // The form may open after the trigger returns, so the check polls for it.
    QTRY_VERIFY(principal.FormularioAberto(QStringLiteral("EmpreendimentoForm")));
    QWidget *form = principal.formulario(QStringLiteral("EmpreendimentoForm"));
    QVERIFY(form);
    // The form sits inside an MDI subwindow, and it is that subwindow that gets maximized.
    auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    QVERIFY(sub);
    sub->showMaximized();
    // Short waits give the maximized layout time to settle before positions are read.
    QTest::qWait(20);
    const JanelaEmpreendimento j(form);
    j.localizar(QStringLiteral("Maximizada"));
    j.navegar(Qt::Key_5);
    QTest::mouseClick(j.botao("btnAnalise2"), Qt::LeftButton);
    QMdiArea *area = principal.mdiArea();
    // The analysis must open as its own subwindow in the same area and become the active one.
    QMdiSubWindow *analise = area->activeSubWindow();
    QVERIFY(analise && analise->widget());
    QCOMPARE(analise->widget()->objectName(), QStringLiteral("AnalisePropostaForm"));
    QTest::qWait(20);
    const QRect visivel = area->viewport()->rect();
    for (const char *nome : {"pnlTotalLicitado", "imgAnalise3", "dbeItemPerc1", "btnFechar"}) {
        auto *w = Achar<QWidget>(analise->widget(), QLatin1String(nome));
        QVERIFY2(w->isVisible(), nome);
        // Each widget's rectangle, mapped into the viewport, must lie fully inside it. The failure
        // message gives position, size and viewport size.
        const QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        QVERIFY2(visivel.contains(r),
            qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside %6x%7")
                           .arg(QLatin1String(nome))
                           .arg(r.x())
                           .arg(r.y())
                           .arg(r.width())
                           .arg(r.height())
                           .arg(visivel.width())
                           .arg(visivel.height())));
    }
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    // Closes the subwindows before the main window is destroyed at the end of the scope.
    area->closeAllSubWindows();
}

QTEST_MAIN(TstObrasAnalise)
#include "tst_obrasanalise.moc"
