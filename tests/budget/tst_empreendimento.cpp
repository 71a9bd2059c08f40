// The undertaking window driven as a user drives it, against a real server over the small price
// base: a new undertaking saved with the next free code, a work, a budget typed with groups,
// codes found by F4 and F5, quantities, indent, outdent, move and collapse, the totals shown
// equal to the calculations', saved and found again as typed; a refused save keeps everything
// pending; the consultation role sees the undertaking read-only.

#include "client/budget/EmpreendimentoFrm.h"
#include "client/budget/EspelhoOrcamento.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/Sessao.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "tests/budget/JanelaEmpreendimento.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace vosk;
using namespace vosk::budget;

namespace {

const QString PerguntaCalculo = QStringLiteral(
    "Antes de salvar o empreendimento é recomendável calculá-lo, deseja efetuar o calculo agora?");

// The window's copy of the budget is what its datasets hold, read afresh.
void conferirEspelho(const JanelaEmpreendimento &j)
{
    const DocumentoEmpreendimento &d = j.documento();
    const Orcamento lido = LerOrcamento(d.Conjuntos(), d.PercentualBDI());
    const Orcamento &espelho = d.Espelho();
    QCOMPARE(espelho.obras.size(), lido.obras.size());
    for (int i = 0; i < lido.obras.size(); ++i) {
        const ObraOrcamento &a = espelho.obras.at(i);
        const ObraOrcamento &b = lido.obras.at(i);
        QCOMPARE(a.codigo, b.codigo);
        QCOMPARE(a.linhas, b.linhas);
        QCOMPARE(a.insumos, b.insumos);
        QCOMPARE(a.custoDireto, b.custoDireto);
        QCOMPARE(a.faturamento, b.faturamento);
    }
    QCOMPARE(espelho.insumos, lido.insumos);
    QCOMPARE(espelho.custoServicos, lido.custoServicos);
    QCOMPARE(espelho.obrasPercentuais, lido.obrasPercentuais);
    QCOMPARE(espelho.custoDireto, lido.custoDireto);
}

} // namespace

class TstEmpreendimento : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void caminhoDoOrcamento();
    void espelhoAposSalvarSoValores();
    void salvamentoRecusadoMantemPendente();
    void inserirObraNoEmpreendimentoNovo();
    void empreendedorSemPadrao();
    void consultaSomenteLeitura();
    void notasDoEmpreendimentoEDaObra();
    void abasCabem_data();
    void abasCabem();
    void textosDaJanela();
    void dataDaPropostaEErroAoSalvar();
    void pesquisaDeInsumo();

private:
    JanelaEmpreendimento *abrirJanela(data::ConnectionBroker &broker);

    std::unique_ptr<ServidorOrcamento> m_srv;
    std::unique_ptr<data::ConnectionBroker> m_broker;
};

void TstEmpreendimento::initTestCase()
{
    m_srv = std::make_unique<ServidorOrcamento>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    // Codes 1 and 3 taken: a new undertaking gets 2.
    m_srv->criarEmpreendimento(1, QStringLiteral("Escola"), 1);
    m_srv->criarEmpreendimento(3, QStringLiteral("Posto"), 0);
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
}

JanelaEmpreendimento *TstEmpreendimento::abrirJanela(data::ConnectionBroker &broker)
{
    return new JanelaEmpreendimento(broker);
}

void TstEmpreendimento::caminhoDoOrcamento()
{
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela(*m_broker));
    JanelaEmpreendimento *j = janela.get();
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");

    j->clicar("actInserir");
    // the record's panel shows the fields' captions, the works' panel too
    QCOMPARE(j->registro("rvpEmpreendimento")->rotulo("empr_tx_descricao")->text(),
        QStringLiteral("Descrição do Empreendimento"));
    QCOMPARE(j->registro("rvpObra")->rotulo("obra_nr_fator_multiplicador")->text(),
        QStringLiteral("Fator Multiplicador"));
    QCOMPARE(j->conjunto("cdsCadastro")->fieldByName("peri_nr_mes")->asInteger(), qint64(2));
    QCOMPARE(valor(*j->conjunto("cdsCadastro"), "empr_pr_encargo_social"), 120.5);
    redigitar(j->campo("rvpEmpreendimento", "empr_tx_descricao"), QStringLiteral("Creche"));
    redigitar(j->campo("rvpEmpreendimento", "empr_nm_responsavel"), QStringLiteral("Rui"));

    // The work's page asks to save the new undertaking first: it takes the free code 2, and
    // the page inserts the first work.
    j->navegar(Qt::Key_5);
    QVERIFY(mensagens.contem("é necessário salvá-lo agora"));
    QCOMPARE(j->conjunto("cdsCadastro")->fieldByName("empr_nr_codigo")->asInteger(), qint64(2));
    QCOMPARE(m_srv->servidor().contar("tb_empreendimento", "empr_nr_codigo = 2"), qint64(1));
    QCOMPARE(j->paginaAtual(), IdPagina::Obra);
    QCOMPARE(j->obraAtual(), 1);
    redigitar(j->campo("rvpObra", "obra_tx_descricao"), QStringLiteral("Creche Municipal"));
    redigitar(j->campo("rvpObra", "obra_tx_endereco"), QStringLiteral("Rua A"));
    redigitar(j->campo("rvpObra", "obra_sg_estado"), QStringLiteral("SP"));
    j->navegar(Qt::Key_6);
    QCOMPARE(j->paginaAtual(), IdPagina::Planilha);
    QCOMPARE(orc.recordCount(), 1); // the first row

    widgets::DBGrid *g = j->grade("gridPlanilha");
    digitarCelula(g, "orca_tx_descricao", QStringLiteral("Fundações"));
    tecla(g, Qt::Key_Insert); // 01.001, posted
    QCOMPARE(FormatarNumeroItem(orc.fieldByName("orca_nr_item")->asString()), "01.001");
    g->setCampoAtual("serv_nr_codigo");
    j->escolherInsumo(QStringLiteral("Areia média"));
    tecla(g, Qt::Key_F5);
    QCOMPARE(orc.fieldByName("orca_sg_unidade")->asString(), QStringLiteral("m3"));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("2,5"));
    tecla(g, Qt::Key_Insert); // posts 01.001, a new 01.002 for a code typed
    digitarCelula(g, "font_sg_fonte", QStringLiteral("SINAPI"));
    digitarCelula(g, "serv_nr_codigo", QStringLiteral("900"));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("10"));
    tecla(g, Qt::Key_Insert); // 01.003: labour found by F5
    g->setCampoAtual("serv_nr_codigo");
    j->escolherInsumo(QStringLiteral("Pedreiro"));
    tecla(g, Qt::Key_F5);
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("3"));
    tecla(g, Qt::Key_Insert); // 01.004: a service found by F4, never priced (cost 0)
    g->setCampoAtual("serv_nr_codigo");
    j->escolherServico(QStringLiteral("Argamassa"));
    tecla(g, Qt::Key_F4);
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("1"));
    tecla(g, Qt::Key_Up);
    QVERIFY2(mensagens.itens.size() == 1, qPrintable(mensagens.textos().join(" | ")));

    // Labour with its social charges: 12.00 x 2.205 = 26.46.
    QCOMPARE(planilha(orc),
        (QStringList {"01 G Fundações  0.00 0.00 289.38",
            "01.001 I Areia média lavada VOSK2 2.50 60.00 150.00",
            "01.002 I Chapisco de cimento e areia SINAPI900 10.00 6.00 60.00",
            "01.003 I Pedreiro VOSK4 3.00 26.46 79.38",
            "01.004 I Argamassa de cimento e areia traço 1:4 VOSK10 1.00 0.00 0.00"}));
    QCOMPARE(valor(*j->conjunto("cdsObra"), "obra_vl_custo_direto"), 289.38);
    QCOMPARE(valor(*j->conjunto("cdsCadastro"), "empr_vl_custo_direto"), 289.38);

    // Move 01.003 up and back down; a new last row outdented to a group 02 and indented back.
    QVERIFY(orc.locate("orca_nr_item", {QStringLiteral("01003000000")}));
    tecla(g, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(FormatarNumeroItem(orc.fieldByName("orca_nr_item")->asString()), "01.002");
    QCOMPARE(orc.fieldByName("orca_tx_descricao")->asString(), QStringLiteral("Pedreiro"));
    tecla(g, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(FormatarNumeroItem(orc.fieldByName("orca_nr_item")->asString()), "01.003");
    tecla(g, Qt::Key_End, Qt::ControlModifier);
    tecla(g, Qt::Key_Insert); // 01.005
    digitarCelula(g, "orca_tx_descricao", QStringLiteral("Alvenaria"));
    tecla(g, Qt::Key_Left, Qt::ControlModifier); // outdented: group 02
    QCOMPARE(FormatarNumeroItem(orc.fieldByName("orca_nr_item")->asString()), "02");
    QCOMPARE(orc.fieldByName("orca_in_item")->asString(), QStringLiteral("G"));
    tecla(g, Qt::Key_Right, Qt::ControlModifier); // indented back: 01.005
    QCOMPARE(FormatarNumeroItem(orc.fieldByName("orca_nr_item")->asString()), "01.005");
    tecla(g, Qt::Key_Left, Qt::ControlModifier);

    // The totals shown are the calculations' over the same rows.
    const Orcamento lido = LerOrcamento(j->documento().Conjuntos(), j->documento().PercentualBDI());
    const Orcamento calculado = budget::CalcularTotaisPlanilha(lido, false, 1);
    QCOMPARE(lido.custoDireto, calculado.custoDireto);
    QCOMPARE(lido.obras.at(0).linhas, calculado.obras.at(0).linhas);
    QVERIFY(j->rotulo("lblTotaisObra")->text().contains("289,38"));

    // Collapsing group 01 hides its items and changes no total.
    QVERIFY(orc.locate("orca_nr_item", {QStringLiteral("01000000000")}));
    g->setCampoAtual("orca_in_identacao");
    tecla(g, Qt::Key_Plus);
    QCOMPARE(orc.recordCount(), 2);
    QCOMPARE(valor(*j->conjunto("cdsCadastro"), "empr_vl_custo_direto"), 289.38);

    const QStringList digitada = planilha(orc);
    mensagens.limpar();
    mensagens.respostas << shell::BotaoNao; // no calculation before saving
    j->clicar("actSalvar");
    QVERIFY2(mensagens.textos() == QStringList {PerguntaCalculo},
        qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(!j->pendente());
    conferirEspelho(*j);

    // Found again by the search: everything as typed.
    janela.reset(abrirJanela(*m_broker));
    janela->localizar(QStringLiteral("Creche"));
    QCOMPARE(planilha(*janela->conjunto("cdsOrcamento")), digitada);
    QCOMPARE(valor(*janela->conjunto("cdsCadastro"), "empr_vl_custo_direto"), 289.38);
    QVERIFY(!janela->pendente());
    QVERIFY(!janela->acao("actSalvar")->isEnabled());

    // A quantity typed and saved: the window's copy of the budget keeps the rows it agrees with
    // through the save, and they are still what the sheet holds.
    JanelaEmpreendimento *k = janela.get();
    data::ClientDataSet &lida = *k->conjunto("cdsOrcamento");
    widgets::DBGrid *grade = k->grade("gridPlanilha");
    k->navegar(Qt::Key_6);
    QVERIFY(lida.locate("orca_nr_item", {QStringLiteral("01000000000")}));
    grade->setCampoAtual("orca_in_identacao");
    tecla(grade, Qt::Key_Minus); // group 01 shown again
    QVERIFY(lida.locate("orca_nr_item", {QStringLiteral("01002000000")}));
    digitarCelula(grade, "orca_qn_quantidade_unico", QStringLiteral("20"));
    tecla(grade, Qt::Key_Up);
    QCOMPARE(valor(*k->conjunto("cdsObra"), "obra_vl_custo_direto"), 349.38);
    mensagens.respostas << shell::BotaoNao;
    k->clicar("actSalvar");
    QVERIFY(!k->pendente());
    conferirEspelho(*k);
}

// A save that inserts and deletes no row keeps the window's copy of the budget and reads again
// only the sheets it does not agree with: with the values hidden, a row moved down in one work
// (its sheet numbered anew, left unread), a quantity typed in another, then saved. The copy is
// what the datasets hold, the cursor where it was, the move and the quantity stored.
void TstEmpreendimento::espelhoAposSalvarSoValores()
{
    m_srv->criarEmpreendimento(12, QStringLiteral("Quadra"), 2);
    m_srv->criarLinhas(12, 1,
        {{1, QStringLiteral("01000000000"), QStringLiteral("Piso")},
            {2, QStringLiteral("01001000000"), QStringLiteral("Concreto"), QStringLiteral("m3"), 2,
                300},
            {3, QStringLiteral("01002000000"), QStringLiteral("Pintura"), QStringLiteral("m2"), 10,
                15}});
    m_srv->criarLinhas(12, 2,
        {{1, QStringLiteral("01000000000"), QStringLiteral("Cobertura")},
            {2, QStringLiteral("01001000000"), QStringLiteral("Telha"), QStringLiteral("m2"), 40,
                30},
            {3, QStringLiteral("01002000000"), QStringLiteral("Calha"), QStringLiteral("m"), 12,
                45}});
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela(*m_broker));
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Quadra"));
    j->navegar(Qt::Key_6);
    j->acao("Escondervalores1")->trigger();
    data::ClientDataSet &obras = *j->conjunto("cdsObra");
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    QVERIFY(obras.locate("obra_nr_codigo", {qint64(1)}));
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Concreto")}));
    tecla(g, Qt::Key_Down, Qt::ControlModifier);
    QVERIFY(obras.locate("obra_nr_codigo", {qint64(2)}));
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Telha")}));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("50"));
    tecla(g, Qt::Key_Down);
    QCOMPARE(orc.fieldByName("orca_tx_descricao")->asString(), QStringLiteral("Calha"));
    mensagens.respostas << shell::BotaoNao;
    j->clicar("actSalvar");
    QVERIFY2(!j->pendente(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(obras.fieldByName("obra_nr_codigo")->asInteger(), 2);
    QCOMPARE(orc.fieldByName("orca_tx_descricao")->asString(), QStringLiteral("Calha"));
    conferirEspelho(*j);

    janela.reset(abrirJanela(*m_broker));
    janela->localizar(QStringLiteral("Quadra"));
    data::ClientDataSet &lidas = *janela->conjunto("cdsObra");
    data::ClientDataSet &lido = *janela->conjunto("cdsOrcamento");
    QVERIFY(lidas.locate("obra_nr_codigo", {qint64(1)}));
    QVERIFY(lido.locate("orca_tx_descricao", {QStringLiteral("Concreto")}));
    QCOMPARE(lido.fieldByName("orca_nr_item")->asString(), QStringLiteral("01002000000"));
    QVERIFY(lidas.locate("obra_nr_codigo", {qint64(2)}));
    QVERIFY(lido.locate("orca_tx_descricao", {QStringLiteral("Telha")}));
    QCOMPARE(lido.fieldByName("orca_qn_quantidade_unico")->asFloat(), 50.0);
}

void TstEmpreendimento::salvamentoRecusadoMantemPendente()
{
    RegistroMensagens mensagens;
    m_srv->servidor().executar(
        "ALTER TABLE tb_empreendimento_obra_orca ADD CONSTRAINT ck_teste_recusa "
        "CHECK (orca_tx_descricao IS NULL OR orca_tx_descricao <> 'Recusada')");
    // The rule was added behind the server's back: the statements a session keeps prepared from
    // earlier saves of these rows do not check it, those of a new session do.
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela(*m_broker));
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Escola"));
    j->navegar(Qt::Key_6);
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    QCOMPARE(orc.recordCount(), 1);
    digitarCelula(j->grade("gridPlanilha"), "orca_tx_descricao", QStringLiteral("Recusada"));
    tecla(j->grade("gridPlanilha"), Qt::Key_Insert);
    digitarCelula(j->grade("gridPlanilha"), "orca_tx_descricao", QStringLiteral("Outra"));
    QVERIFY(j->pendente());

    mensagens.limpar();
    mensagens.respostas << shell::BotaoNao;
    j->clicar("actSalvar");
    QCOMPARE(mensagens.itens.size(), 2); // the question to calculate, then the refusal
    // the database's rule told in Portuguese, its own text and names left out
    QVERIFY(mensagens.contem("O registro tem um valor que o banco de dados não aceita."));
    QVERIFY(!mensagens.contem("ck_teste_recusa") && !mensagens.contem("CHECK"));
    QVERIFY(j->pendente());
    QCOMPARE(orc.recordCount(), 2);
    QCOMPARE(
        m_srv->servidor().contar("tb_empreendimento_obra_orca", "empr_nr_codigo = 1"), qint64(0));

    // Mended, saved.
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Recusada")}));
    digitarCelula(j->grade("gridPlanilha"), "orca_tx_descricao", QStringLiteral("Aceita"));
    tecla(j->grade("gridPlanilha"), Qt::Key_Down);
    mensagens.limpar();
    mensagens.respostas << shell::BotaoNao;
    j->clicar("actSalvar");
    QVERIFY2(mensagens.textos() == QStringList {PerguntaCalculo},
        qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(
        m_srv->servidor().contar("tb_empreendimento_obra_orca", "empr_nr_codigo = 1"), qint64(2));
}

// "Inserir Obra" on the first page of a new undertaking: the question, the save, then the
// first work on its page (the work was once appended before the save, which refused it empty).
void TstEmpreendimento::inserirObraNoEmpreendimentoNovo()
{
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela(*m_broker));
    JanelaEmpreendimento *j = janela.get();
    j->clicar("actInserir");
    redigitar(j->campo("rvpEmpreendimento", "empr_tx_descricao"), QStringLiteral("Posto"));
    redigitar(j->campo("rvpEmpreendimento", "empr_nm_responsavel"), QStringLiteral("Ana"));
    QAbstractButton *botao = j->botao("btnInserirObra1");
    QTest::mouseClick(botao, Qt::LeftButton);
    QVERIFY2(mensagens.itens.size() == 1 && mensagens.contem("é necessário salvá-lo agora"),
        qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(j->paginaAtual(), IdPagina::Obra);
    QCOMPARE(j->conjunto("cdsObra")->recordCount(), 1);
    QCOMPARE(j->obraAtual(), 1);
    const qint64 codigo = j->conjunto("cdsCadastro")->fieldByName("empr_nr_codigo")->asInteger();
    QCOMPARE(m_srv->servidor().contar("tb_empreendimento",
                 QStringLiteral("empr_nr_codigo = %1 AND empr_tx_descricao = 'Posto'").arg(codigo)),
        qint64(1));

    // on a saved undertaking the button appends the next work at once
    mensagens.limpar();
    redigitar(j->campo("rvpObra", "obra_tx_descricao"), QStringLiteral("Posto de saúde"));
    j->escolherPagina(IdPagina::Empreendimento);
    QTest::mouseClick(botao, Qt::LeftButton);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(j->paginaAtual(), IdPagina::Obra);
    QCOMPARE(j->obraAtual(), 2);
}

// Without a default company the new undertaking's "Empreendedor" shows none (it holds none);
// the company chosen is the one the field holds.
void TstEmpreendimento::empreendedorSemPadrao()
{
    m_srv->servidor().executar(
        QStringLiteral("UPDATE tb_config SET conf_nr_empresa_padrao = NULL"));
    const auto restaurar = qScopeGuard([this] {
        m_srv->servidor().executar(
            QStringLiteral("UPDATE tb_config SET conf_nr_empresa_padrao = 1"));
    });
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela(*m_broker));
    JanelaEmpreendimento *j = janela.get();
    j->clicar("actInserir");
    // the record's control of the field
    auto *empresa
        = qobject_cast<QComboBox *>(j->campo("rvpEmpreendimento", "empr_nr_codigo_empresa"));
    QVERIFY(empresa);
    data::ClientDataSet &cadastro = *j->conjunto("cdsCadastro");
    QVERIFY(cadastro.fieldByName("empr_nr_codigo_empresa")->isNull());
    QCOMPARE(empresa->currentIndex(), -1);
    QCOMPARE(empresa->currentText(), QString());
    const int secretaria = empresa->findText(QStringLiteral("Secretaria de Obras"));
    QVERIFY(secretaria >= 0);
    empresa->setCurrentIndex(secretaria);
    emit empresa->activated(secretaria);
    QCOMPARE(cadastro.fieldByName("empr_nr_codigo_empresa")->asInteger(), qint64(1));
    QCOMPARE(empresa->currentText(), QStringLiteral("Secretaria de Obras"));
    j->clicar("actDesfazer");
}

void TstEmpreendimento::consultaSomenteLeitura()
{
    m_srv->criarEmpreendimento(7, QStringLiteral("Consultório"), 1);
    m_srv->criarLinhas(7, 1,
        {{1, QStringLiteral("01000000000"), QStringLiteral("Fundações")},
            {2, QStringLiteral("01001000000"), QStringLiteral("Areia média lavada"),
                QStringLiteral("m3"), 2, 60, QStringLiteral("VOSK"), 2}});
    RegistroMensagens mensagens;
    std::unique_ptr<data::ConnectionBroker> consulta = m_srv->entrar(QStringLiteral("consulta"));
    const auto voltar = qScopeGuard([this] { m_broker = m_srv->entrar("orcamentista"); });
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela(*consulta));
    JanelaEmpreendimento *j = janela.get();
    QVERIFY(!j->acao("actInserir")->isEnabled());
    j->localizar(QStringLiteral("Consultório"));
    QVERIFY(!j->acao("actInserir")->isEnabled());
    QVERIFY(!j->acao("actCalcular")->isEnabled());
    j->navegar(Qt::Key_6);
    QCOMPARE(j->paginaAtual(), IdPagina::Planilha);
    QVERIFY(j->grade("gridPlanilha")->somenteLeitura());
    tecla(j->grade("gridPlanilha"), Qt::Key_Insert);
    tecla(j->grade("gridPlanilha"), Qt::Key_Delete, Qt::ControlModifier);
    auto *descricao = qobject_cast<QLineEdit *>(j->campo("rvpEmpreendimento", "empr_tx_descricao"));
    QVERIFY(descricao->isReadOnly());
    QVERIFY(!j->pendente());
    QCOMPARE(j->conjunto("cdsCadastro")->changeCount(), 0);
}

// The notes of the undertaking and of its work are typed in memos (the work's are kept as bytes,
// in UTF-8); Enter in either goes on, to the work's page and to its sheet, Shift+Enter breaks the
// line; saved and found again, they read as typed.
void TstEmpreendimento::notasDoEmpreendimentoEDaObra()
{
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela(*m_broker));
    JanelaEmpreendimento *j = janela.get();
    j->clicar("actInserir");
    redigitar(j->campo("rvpEmpreendimento", "empr_tx_descricao"), QStringLiteral("Ambulatório"));
    redigitar(j->campo("rvpEmpreendimento", "empr_nm_responsavel"), QStringLiteral("Lia"));
    auto *notas
        = qobject_cast<QPlainTextEdit *>(j->campo("rvpEmpreendimento", "empr_tx_observacao"));
    QVERIFY(notas);
    notas->setFocus();
    digitar(notas, QStringLiteral("Acesso pela rua B"));
    QTest::keyClick(notas, Qt::Key_Return, Qt::ShiftModifier);
    digitar(notas, QStringLiteral("Sem garagem"));
    QCOMPARE(j->paginaAtual(), IdPagina::Empreendimento);
    QTest::keyClick(notas, Qt::Key_Return); // saved first, as any other page asks
    QVERIFY2(mensagens.contem("é necessário salvá-lo agora"),
        qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(j->paginaAtual(), IdPagina::Obra);
    const qint64 codigo = j->conjunto("cdsCadastro")->fieldByName("empr_nr_codigo")->asInteger();

    redigitar(j->campo("rvpObra", "obra_tx_descricao"), QStringLiteral("Ambulatório"));
    redigitar(j->campo("rvpObra", "obra_tx_endereco"), QStringLiteral("Rua B"));
    redigitar(j->campo("rvpObra", "obra_sg_estado"), QStringLiteral("SP"));
    auto *notasObra = qobject_cast<QPlainTextEdit *>(j->campo("rvpObra", "obra_tx_observacao"));
    QVERIFY(notasObra); // a memo, not a picture box
    notasObra->setFocus();
    digitar(notasObra, QStringLiteral("Térreo e 1º andar"));
    QTest::keyClick(notasObra, Qt::Key_Return);
    QCOMPARE(j->paginaAtual(), IdPagina::Planilha);

    mensagens.limpar();
    mensagens.respostas << shell::BotaoNao; // no calculation before saving
    j->clicar("actSalvar");
    QVERIFY(!j->pendente());
    const QByteArray utf8 = QStringLiteral("Térreo e 1º andar").toUtf8();
    QCOMPARE(m_srv->servidor().contar("tb_empreendimento_obra",
                 QStringLiteral("empr_nr_codigo = %1 AND obra_tx_observacao = x'%2'")
                     .arg(codigo)
                     .arg(QString::fromLatin1(utf8.toHex()))),
        qint64(1));

    janela.reset(abrirJanela(*m_broker));
    janela->localizar(QStringLiteral("Ambulatório"));
    auto *lidas
        = qobject_cast<QPlainTextEdit *>(janela->campo("rvpEmpreendimento", "empr_tx_observacao"));
    QCOMPARE(lidas->toPlainText(), QStringLiteral("Acesso pela rua B\nSem garagem"));
    auto *lidasObra
        = qobject_cast<QPlainTextEdit *>(janela->campo("rvpObra", "obra_tx_observacao"));
    QCOMPARE(lidasObra->toPlainText(), QStringLiteral("Térreo e 1º andar"));
}

// At 1280 and 1600 px the window shows all fourteen tabs at once, no scrolling: each tab inside
// the bar, its whole title in its hint; a title is cut only when it does not fit: the short ones
// ("B.D.I.", "Frete") are whole, no title is cut while a longer one is whole, and the cut ones
// share the room alike; a page is chosen by a click on its tab.
void TstEmpreendimento::abasCabem_data()
{
    QTest::addColumn<int>("largura");
    QTest::newRow("1280 px") << 1280;
    QTest::newRow("1600 px") << 1600;
}

void TstEmpreendimento::abasCabem()
{
    QFETCH(int, largura);
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela(*m_broker));
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Escola"));
    j->janela()->resize(largura, 800);
    QTest::qWait(0);
    QVERIFY(j->janela()->minimumSizeHint().width() <= 1280);
    auto *abas = j->achar<QTabWidget>(QStringLiteral("nbkEmpreendimento"));
    QTabBar *barra = abas->tabBar();
    QCOMPARE(barra->count(), 14);
    QVERIFY(j->janela()->width() <= largura);
    // The width a tab needs for its whole title, as the style spaces it.
    const int folga = barra->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, barra);
    const auto precisa = [barra, folga](int i) {
        return barra->fontMetrics().size(Qt::TextShowMnemonic, barra->tabText(i)).width() + folga;
    };
    const auto inteira
        = [barra, &precisa](int i) { return barra->tabRect(i).width() >= precisa(i); };
    QList<int> cortadas;
    for (int i = 0; i < barra->count(); ++i) {
        QVERIFY2(barra->rect().contains(barra->tabRect(i)), qPrintable(barra->tabToolTip(i)));
        QVERIFY(!barra->tabToolTip(i).isEmpty());
        if (!inteira(i))
            cortadas << i;
    }
    for (int i : std::as_const(cortadas)) {
        for (int k = 0; k < barra->count(); ++k) {
            QVERIFY2(!inteira(k) || precisa(k) <= precisa(i),
                qPrintable(barra->tabToolTip(i) + QStringLiteral(" cortada, inteira ")
                    + barra->tabToolTip(k)));
            QVERIFY2(inteira(k) || qAbs(barra->tabRect(k).width() - barra->tabRect(i).width()) <= 2,
                qPrintable(barra->tabToolTip(i) + QStringLiteral(" e ") + barra->tabToolTip(k)));
        }
    }
    QCOMPARE(barra->tabText(9), QStringLiteral("B.D.I."));
    QVERIFY(inteira(9));
    QCOMPARE(barra->tabText(13), QStringLiteral("Frete"));
    QVERIFY(inteira(13));
    QCOMPARE(barra->tabToolTip(11), QStringLiteral("Encargos Sociais Mensalistas"));
    const QRect frete = barra->tabRect(13);
    QTest::mouseClick(barra, Qt::LeftButton, {}, frete.center());
    QCOMPARE(j->paginaAtual(), IdPagina::Frete);
}

// The texts the window shows: the record's captions, the hints of the work and calculate
// buttons, the work's entry of the navigation menu and of the "Navegar" drop-down, the service
// search's extra button; the "Exibir Valores" indicator is shown, never typed.
void TstEmpreendimento::textosDaJanela()
{
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela(*m_broker));
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Escola"));
    widgets::DBRecordView *registro = j->registro("rvpEmpreendimento");
    QCOMPARE(
        registro->rotulo("empr_in_calculo_automatico")->text(), QStringLiteral("Exibir Valores"));
    QCOMPARE(registro->rotulo("empr_dt_proposta")->text(), QStringLiteral("Data da Proposta"));
    auto *exibir
        = qobject_cast<QCheckBox *>(j->campo("rvpEmpreendimento", "empr_in_calculo_automatico"));
    QVERIFY(exibir);
    const bool marcado = exibir->isChecked();
    const QString antes = texto(*j->conjunto("cdsCadastro"), "empr_in_calculo_automatico");
    QTest::mouseClick(exibir, Qt::LeftButton, {}, QPoint(6, exibir->height() / 2));
    QCOMPARE(exibir->isChecked(), marcado);
    QCOMPARE(texto(*j->conjunto("cdsCadastro"), "empr_in_calculo_automatico"), antes);

    for (const char *botao : {"btnInserirObra1", "btnInserirObra2"})
        QCOMPARE(j->botao(botao)->toolTip(), QStringLiteral("Insere uma Obra"));
    for (const char *botao :
        {"btnCalcularEmpreendimento1", "btnCalcularEmpreendimento2", "btnCalcularEmpreendimento3"})
        QCOMPARE(j->botao(botao)->toolTip(), QStringLiteral("Efetua o cálculo do empreendimento"));

    const QList<QAction *> menu = j->achar<QMenu>(QStringLiteral("mmiNavegacao"))->actions();
    QMenu *suspenso = j->achar<QToolButton>(QStringLiteral("btnNavegacao"))->menu();
    QVERIFY(suspenso);
    QCOMPARE(menu.at(4)->text(), QStringLiteral("&5 - Obra"));
    QCOMPARE(suspenso->actions().at(4)->text(), QStringLiteral("&5 - Obras"));
    QCOMPARE(suspenso->actions().size(), menu.size());
    suspenso->actions().at(4)->trigger();
    QCOMPARE(j->paginaAtual(), IdPagina::Obra);
    QVERIFY(suspenso->actions().at(4)->isChecked());
    suspenso->actions().at(0)->trigger();
    QCOMPARE(j->paginaAtual(), IdPagina::Empreendimento);
    QVERIFY(!suspenso->actions().at(4)->isChecked());

    QWidget *servicos = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("FindServico"))
            servicos = w;
    }
    QVERIFY(servicos);
    QCOMPARE(Achar<QPushButton>(servicos, QStringLiteral("btnAbrirServico"))->toolTip(),
        QStringLiteral("Abre a tela de serviços com o serviço atualmente selecionado."));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// The proposal's date typed on the record page is saved (the reports print it); a save that
// fails for another reason than a refused row says so in the save's own words and keeps the
// changes pending.
void TstEmpreendimento::dataDaPropostaEErroAoSalvar()
{
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(40, QStringLiteral("Ginásio"), 1);
    std::unique_ptr<data::ConnectionBroker> broker = m_srv->entrar(QStringLiteral("orcamentista"));
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela(*broker));
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Ginásio"));
    redigitar(j->campo("rvpEmpreendimento", "empr_dt_proposta"), QStringLiteral("15032024"));
    j->clicar("actSalvar");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(m_srv->servidor().contar(
                 "tb_empreendimento", "empr_nr_codigo = 40 AND empr_dt_proposta = '2024-03-15'"),
        qint64(1));
    QCOMPARE(qobject_cast<QLineEdit *>(j->campo("rvpEmpreendimento", "empr_dt_proposta"))->text(),
        QStringLiteral("15/03/2024"));

    redigitar(
        j->campo("rvpEmpreendimento", "empr_tx_descricao"), QStringLiteral("Ginásio coberto"));
    broker->desconectar();
    j->clicar("actSalvar");
    QCOMPARE(mensagens.itens.size(), 1);
    QVERIFY2(mensagens.itens.at(0).texto.startsWith(
                 QStringLiteral("Erro não esperado pelo sistema, favor indormar ao suporte técnico "
                                "oa seguinte mensagem: ")),
        qPrintable(mensagens.itens.at(0).texto));
    QCOMPARE(mensagens.itens.at(0).tipo, shell::TipoMensagem::Erro);
    QVERIFY(j->pendente());
    QCOMPARE(
        texto(*j->conjunto("cdsCadastro"), "empr_tx_descricao"), QStringLiteral("Ginásio coberto"));
}

// The sheet's input search (F5): every column's title whole, and an input's code in one form on
// both pages, the criteria's result and a group's list ("000002").
void TstEmpreendimento::pesquisaDeInsumo()
{
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela(*m_broker));
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Escola"));
    j->navegar(Qt::Key_6);
    QCOMPARE(j->paginaAtual(), IdPagina::Planilha);
    widgets::DBGrid *g = j->grade("gridPlanilha");
    g->setCampoAtual("serv_nr_codigo");
    QStringList codigos;
    const auto aberto = aoAbrir<shell::TDBFindForm>([&codigos](shell::TDBFindForm *d) {
        auto *texto = Achar<QLineEdit>(d, QStringLiteral("edtArgumento"));
        texto->selectAll();
        QTest::keyClick(texto, Qt::Key_Delete);
        digitar(texto, QStringLiteral("Areia média"));
        QTest::mouseClick(
            Achar<QAbstractButton>(d, QStringLiteral("btnLocalizar")), Qt::LeftButton);
        auto *resultado = Achar<widgets::DBGrid>(d, QStringLiteral("GridFind"));
        QCOMPARE(resultado->model()->rowCount(), 1);
        for (int c = 0; c < resultado->model()->columnCount(); ++c) {
            QVERIFY2(resultado->columnWidth(c) >= resultado->horizontalHeader()->sectionSizeHint(c),
                qPrintable(resultado->model()->headerData(c, Qt::Horizontal).toString()));
        }
        codigos << resultado->model()
                       ->index(0, resultado->colunaDoCampo(QStringLiteral("insu_nr_codigo")))
                       .data()
                       .toString();
        auto *paginas = Achar<QTabWidget>(d, QStringLiteral("pgcFindInsumo"));
        paginas->setCurrentWidget(Achar<QWidget>(d, QStringLiteral("tabGrupo")));
        auto *arvore = Achar<shell::TDBTreeView>(d, QStringLiteral("treeGrupoInsumo"));
        QTreeWidgetItem *agregados = arvore->noDoId(11);
        QVERIFY(agregados);
        arvore->setCurrentItem(agregados);
        auto *lista = Achar<widgets::DBGrid>(d, QStringLiteral("gridInsumos"));
        const int coluna = lista->colunaDoCampo(QStringLiteral("insu_nr_codigo"));
        for (int r = 0; r < lista->model()->rowCount(); ++r) {
            const QModelIndex i = lista->model()->index(r, coluna);
            if (lista->model()
                    ->index(r, lista->colunaDoCampo(QStringLiteral("insu_tx_descricao")))
                    .data()
                    .toString()
                    .startsWith(QStringLiteral("Areia média")))
                codigos << i.data().toString();
        }
        paginas->setCurrentWidget(Achar<QWidget>(d, QStringLiteral("tabArgumento")));
    });
    tecla(g, Qt::Key_F5);
    QVERIFY(*aberto);
    QCOMPARE(codigos, QStringList({QStringLiteral("000002"), QStringLiteral("000002")}));
}

QTEST_MAIN(TstEmpreendimento)
#include "tst_empreendimento.moc"
