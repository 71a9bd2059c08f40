// The undertaking's social-charges pages as a user walks them, against a real server over the
// small price base with models of February 2024: an undertaking of kind "Calculado" receives the
// models on entering pages 10 and 11; a value and a formula typed, the rows that read them and
// the '+' groups follow to the cent, and so does the percentage; saved and opened again, the
// same figures; calculated, the sheets, the percentages and the labour rows' prices agree with
// the pages. A period without a model between May 2007 and March 2009 sends the user back.

#include "client/budget/DlgConfCalculoFrm.h"
#include "client/budget/EmpreendimentoFrm.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "core/Numeros.h"
#include "tests/budget/JanelaEmpreendimento.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace vosk;
using namespace vosk::budget;

namespace {

// The sheet as "item formula = value" lines, in item order.
QStringList folha(data::ClientDataSet &ds)
{
    QStringList l;
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.withRecord(r, [&] {
            const data::Field *valor = ds.fieldByName("enci_vl_item");
            l << QStringLiteral("%1 %2 = %3")
                     .arg(ds.fieldByName("enci_nr_item")->asString(),
                         ds.fieldByName("enci_tx_formula")->asString(),
                         valor->isNull() ? QStringLiteral("-")
                                         : QString::number(valor->asFloat(), 'f', 4));
        });
    }
    return l;
}

void irPara(data::ClientDataSet &ds, const QString &item)
{
    QVERIFY(ds.locate(QStringLiteral("enci_nr_item"), {item}));
}

// The calculate button of the budget page, the options dialog answered with OK.
void calcular(JanelaEmpreendimento *j)
{
    const auto respondido = aoAbrir<TDlgConfCalculoForm>([](TDlgConfCalculoForm *d) {
        QTest::mouseClick(Achar<QAbstractButton>(d, QStringLiteral("btnOK")), Qt::LeftButton);
    });
    j->pressionar("btnCalcularEmpreendimento3");
    QVERIFY(*respondido);
}

void irParaItem(data::ClientDataSet &ds, const char *numero)
{
    QVERIFY(ds.locate(QStringLiteral("bdii_nr_item"), {QString::fromLatin1(numero)}));
}

// The BDI sheet as "item kind group percentage" lines, in number order.
QStringList linhasBDI(data::ClientDataSet &ds)
{
    QStringList l;
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.withRecord(r, [&] {
            l << QStringLiteral("%1 %2 %3 %4")
                     .arg(ds.fieldByName("bdii_nr_item")->displayText(),
                         ds.fieldByName("bdii_in_tipo")->asString(),
                         QString::number(ds.fieldByName("bdii_vl_incidencia")->asFloat()),
                         QString::number(ds.fieldByName("bdii_pr_incidencia")->asFloat(), 'f', 4));
        });
    }
    return l;
}

// "Calculado" chosen in a kind's drop-down list of the first page.
void escolherCalculado(JanelaEmpreendimento *j, const char *campo)
{
    auto *tipo = qobject_cast<QComboBox *>(
        j->registro("rvpEmpreendimento")->controle(QLatin1String(campo)));
    QVERIFY(tipo);
    QCOMPARE(tipo->currentText(), QStringLiteral("Arbitrado"));
    tipo->setFocus();
    QTest::keyClick(tipo, Qt::Key_Down);
    QCOMPARE(j->conjunto("cdsCadastro")->fieldByName(QLatin1String(campo))->asString(),
        QStringLiteral("C"));
}

double percentual(JanelaEmpreendimento *j, const char *campo)
{
    return j->conjunto("cdsCadastro")->fieldByName(QLatin1String(campo))->asFloat();
}

} // namespace

class TstPlanilhasEmpreendimento : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void encargosSociais();
    void referenciaCircular();
    void periodoSemEncargos();
    void semModeloAvisa();
    void grupoDigitadoConta();
    void planilhaBDI();

private:
    JanelaEmpreendimento *abrirJanela();
    void modelo(const char *tabela, const QString &item, const QString &descricao,
        const QString &unidade, const QString &formula, double valor, const QString &sinal);

    std::unique_ptr<ServidorOrcamento> m_srv;
    std::unique_ptr<data::ConnectionBroker> m_broker;
};

void TstPlanilhasEmpreendimento::initTestCase()
{
    m_srv = std::make_unique<ServidorOrcamento>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
    // The hourly model: group A counts (+), group B does not (-).
    const char *h = "tb_encargo_social";
    modelo(h, "A", "Grupo A", "", "", 0, "+");
    modelo(h, "A1", "INSS", "%", "", 20, "");
    modelo(h, "A2", "FGTS", "%", "", 8, "");
    modelo(h, "A3", "Reflexos", "%", "a1+a2*2", 36, "");
    modelo(h, "A4", "Seguro", "%", "", 2, "");
    modelo(h, "B", "Grupo B", "", "", 0, "-");
    modelo(h, "B1", "Outros", "%", "", 5, "");
    const char *m = "tb_encargo_social_2";
    modelo(m, "M", "Grupo M", "", "", 0, "+");
    modelo(m, "M1", "Férias", "%", "", 10, "");
    modelo(m, "M2", "Abono", "%", "M1*3", 30, "");

    m_srv->criarModeloBDI();

    m_srv->criarEmpreendimento(1, QStringLiteral("Escola"), 1);
    m_srv->servidor().executar(
        QStringLiteral("UPDATE tb_empreendimento SET empr_in_encargo_social = 'C', "
                       "empr_in_encargo_social2 = 'A', empr_pr_encargo_social2 = 0 "
                       "WHERE empr_nr_codigo = 1"));
    // A labour row (Pedreiro) and a material row.
    m_srv->criarLinhas(1, 1,
        {{1, QStringLiteral("01000000000"), QStringLiteral("Mão de obra")},
            {2, QStringLiteral("01001000000"), QStringLiteral("Pedreiro"), QStringLiteral("h"), 10,
                12, QStringLiteral("VOSK"), 4}});
}

void TstPlanilhasEmpreendimento::modelo(const char *tabela, const QString &item,
    const QString &descricao, const QString &unidade, const QString &formula, double valor,
    const QString &sinal)
{
    const auto vazio = [](const QString &t) { return t.isEmpty() ? packet::Value() : t; };
    m_srv->servidor().executar(
        QStringLiteral("INSERT INTO %1 (peri_nr_ano, peri_nr_mes, peri_nr_ordem, enci_nr_item, "
                       "enci_tx_descricao, enci_sg_unidade, enci_tx_formula, enci_vl_item, "
                       "enci_in_sinal) VALUES (2024, 2, 1, :i, :d, :u, :f, :v, :s)")
            .arg(QLatin1String(tabela)),
        {{"i", item}, {"d", descricao}, {"u", vazio(unidade)}, {"f", vazio(formula)},
            {"v", unidade.isEmpty() ? packet::Value() : packet::Value(valor)},
            {"s", vazio(sinal)}});
}

JanelaEmpreendimento *TstPlanilhasEmpreendimento::abrirJanela()
{
    return new JanelaEmpreendimento(*m_broker);
}

void TstPlanilhasEmpreendimento::encargosSociais()
{
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Escola"));
    data::ClientDataSet &horista = *j->conjunto("cdsEmpreendimentoEncargoSocial");
    data::ClientDataSet &mensalista = *j->conjunto("cdsEmpreendimentoEncargoSocial2");
    QVERIFY(horista.isEmpty());

    // Page 10: the model copied; A3 = 20 + 8 x 2; only the '+' group counts: 66.
    j->escolherPagina(IdPagina::EncargosHoristas);
    QCOMPARE(j->paginaAtual(), IdPagina::EncargosHoristas);
    QCOMPARE(folha(horista),
        QStringList({"A  = 66.0000", "A1  = 20.0000", "A2  = 8.0000", "A3 a1+a2*2 = 36.0000",
            "A4  = 2.0000", "B  = -", "B1  = 5.0000"}));
    QCOMPARE(percentual(j, "empr_pr_encargo_social"), 66.0);
    QCOMPARE(j->rotulo("lblEncargoSocial")->text(), QStringLiteral("66,00%"));
    QVERIFY(!j->grade("gridEncargoSocial")->somenteLeitura());

    // A value typed: the formula that reads it and the group follow.
    widgets::DBGrid *g = j->grade("gridEncargoSocial");
    irPara(horista, "A1");
    digitarCelula(g, "enci_vl_item", QStringLiteral("25,5"));
    tecla(g, Qt::Key_Down);
    QCOMPARE(folha(horista),
        QStringList({"A  = 77.0000", "A1  = 25.5000", "A2  = 8.0000", "A3 a1+a2*2 = 41.5000",
            "A4  = 2.0000", "B  = -", "B1  = 5.0000"}));
    QCOMPARE(percentual(j, "empr_pr_encargo_social"), 77.0);
    // A formula typed: its row computed at once.
    irPara(horista, "A3");
    digitarCelula(g, "enci_tx_formula", QStringLiteral("A1+A2/3"));
    tecla(g, Qt::Key_Up);
    QCOMPARE(folha(horista),
        QStringList({"A  = 63.6667", "A1  = 25.5000", "A2  = 8.0000", "A3 A1+A2/3 = 28.1667",
            "A4  = 2.0000", "B  = -", "B1  = 5.0000"}));
    QCOMPARE(percentual(j, "empr_pr_encargo_social"), 63.6667);
    QCOMPARE(j->rotulo("lblEncargoSocial")->text(), QStringLiteral("63,6667%"));
    // A deleted row leaves the percentage.
    irPara(horista, "A4");
    mensagens.respostas << shell::BotaoSim;
    tecla(g, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(percentual(j, "empr_pr_encargo_social"), 61.6667);
    QCOMPARE(mensagens.textos(), QStringList({"Excluir o registro?"}));
    mensagens.limpar();

    // The monthly kind chosen on the first page: the monthly model copied at once, its formulas
    // over its own rows.
    j->escolherPagina(IdPagina::Empreendimento);
    QVERIFY(mensalista.isEmpty());
    escolherCalculado(j, "empr_in_encargo_social2");
    QCOMPARE(percentual(j, "empr_pr_encargo_social2"), 40.0);
    j->escolherPagina(IdPagina::EncargosMensalistas);
    QCOMPARE(
        folha(mensalista), QStringList({"M  = 40.0000", "M1  = 10.0000", "M2 M1*3 = 30.0000"}));
    irPara(mensalista, "M1");
    // Enter after the value, the row's last cell the user types in, posts it and goes on to M2.
    digitarCelula(j->grade("gridEncargoSocial2"), "enci_vl_item", QStringLiteral("12,25"));
    QCOMPARE(texto(mensalista, "enci_nr_item"), QStringLiteral("M2"));
    QCOMPARE(
        folha(mensalista), QStringList({"M  = 49.0000", "M1  = 12.2500", "M2 M1*3 = 36.7500"}));
    QCOMPARE(percentual(j, "empr_pr_encargo_social2"), 49.0);
    QCOMPARE(j->rotulo("lblEncargoSocial2")->text(), QStringLiteral("49,00%"));

    // Saved without calculating, opened again: the same sheets and percentages.
    mensagens.respostas << shell::BotaoNao;
    j->clicar("actSalvar");
    QVERIFY(!j->pendente());
    const QStringList horas = folha(horista);
    const QStringList meses = folha(mensalista);
    janela.reset(abrirJanela());
    j = janela.get();
    j->localizar(QStringLiteral("Escola"));
    QCOMPARE(folha(*j->conjunto("cdsEmpreendimentoEncargoSocial")), horas);
    QCOMPARE(folha(*j->conjunto("cdsEmpreendimentoEncargoSocial2")), meses);
    QCOMPARE(percentual(j, "empr_pr_encargo_social"), 61.6667);
    QCOMPARE(percentual(j, "empr_pr_encargo_social2"), 49.0);

    // Calculated: the sheets and percentages as the pages left them, and the labour row priced
    // with the hourly percentage.
    mensagens.limpar();
    j->escolherPagina(IdPagina::Planilha);
    calcular(j);
    QCOMPARE(folha(*j->conjunto("cdsEmpreendimentoEncargoSocial")), horas);
    QCOMPARE(folha(*j->conjunto("cdsEmpreendimentoEncargoSocial2")), meses);
    QCOMPARE(percentual(j, "empr_pr_encargo_social"), 61.6667);
    QCOMPARE(percentual(j, "empr_pr_encargo_social2"), 49.0);
    data::ClientDataSet &insumos = *j->conjunto("cdsEmpreendimentoInsumo");
    QVERIFY(insumos.locate(
        QStringLiteral("font_sg_fonte;insu_nr_codigo"), {QStringLiteral("VOSK"), qint64(4)}));
    const double custo = insumos.fieldByName("insu_vl_custo_unitario")->asFloat();
    QVERIFY(custo > 0);
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    QVERIFY(orc.locate(QStringLiteral("orca_nr_item"), {QStringLiteral("01001000000")}));
    QCOMPARE(orc.fieldByName("orca_vl_preco_custo")->asFloat(),
        Arredondar(custo * (1 + 61.6667 / 100), 2));

    // A value changed on page 10, calculated again: the labour row follows.
    j->escolherPagina(IdPagina::EncargosHoristas);
    irPara(*j->conjunto("cdsEmpreendimentoEncargoSocial"), "A1");
    digitarCelula(j->grade("gridEncargoSocial"), "enci_vl_item", QStringLiteral("30"));
    tecla(j->grade("gridEncargoSocial"), Qt::Key_Down);
    QCOMPARE(percentual(j, "empr_pr_encargo_social"), 70.6667);
    j->escolherPagina(IdPagina::Planilha);
    calcular(j);
    QCOMPARE(percentual(j, "empr_pr_encargo_social"), 70.6667);
    QVERIFY(orc.locate(QStringLiteral("orca_nr_item"), {QStringLiteral("01001000000")}));
    QCOMPARE(orc.fieldByName("orca_vl_preco_custo")->asFloat(),
        Arredondar(custo * (1 + 70.6667 / 100), 2));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// Formulas that read each other are computed as the sheet walks them; the user is told which
// items form the cycle, once; the group and the percentage take the values computed.
void TstPlanilhasEmpreendimento::referenciaCircular()
{
    m_srv->criarEmpreendimento(4, QStringLiteral("Creche"), 1);
    m_srv->servidor().executar(QStringLiteral(
        "UPDATE tb_empreendimento SET empr_in_encargo_social2 = 'C' WHERE empr_nr_codigo = 4"));
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Creche"));
    mensagens.limpar();
    j->escolherPagina(IdPagina::EncargosMensalistas);
    data::ClientDataSet &ds = *j->conjunto("cdsEmpreendimentoEncargoSocial2");
    irPara(ds, "M1");
    digitarCelula(j->grade("gridEncargoSocial2"), "enci_tx_formula", QStringLiteral("M2/2"));
    tecla(j->grade("gridEncargoSocial2"), Qt::Key_Down);
    QCOMPARE(mensagens.textos(),
        QStringList({"Referência circular entre as fórmulas dos itens M1, M2: seus valores foram "
                     "calculados na ordem da planilha e podem não estar corretos, favor corrigir "
                     "as fórmulas."}));
    irPara(ds, "M1");
    const double m1 = ds.fieldByName("enci_vl_item")->asFloat();
    irPara(ds, "M2");
    const double m2 = ds.fieldByName("enci_vl_item")->asFloat();
    QVERIFY(m1 != 10 && m2 != 30);
    QCOMPARE(percentual(j, "empr_pr_encargo_social2"), Arredondar(m1 + m2, 4));
}

// Between May 2007 and March 2009 the hourly model was not kept: a sheet of kind "Calculado"
// without one sends the user back to the first page.
void TstPlanilhasEmpreendimento::periodoSemEncargos()
{
    m_srv->criarEmpreendimento(2, QStringLiteral("Posto"), 1);
    m_srv->servidor().executar(
        QStringLiteral("UPDATE tb_empreendimento SET empr_in_encargo_social = 'C', "
                       "peri_nr_ano = 2008, peri_nr_mes = 5 WHERE empr_nr_codigo = 2"));
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Posto"));
    mensagens.limpar();
    j->escolherPagina(IdPagina::EncargosHoristas);
    QCOMPARE(j->paginaAtual(), IdPagina::Empreendimento);
    QCOMPARE(mensagens.textos(),
        QStringList({"Entre Maio/2007 e Março/2009 a planilha de Encargos Sociais foi "
                     "desabilitada dentro do VOSK, favor voltar o <Tipo de Encargo> para "
                     "\"Arbitrado\" e construir sua planilha, se necessário, fora do VOSK!"}));
}

// "Calculado" chosen where the reference period has no model: the user is told which model is
// missing, never left with a percentage silently turned 0 at the next calculation.
void TstPlanilhasEmpreendimento::semModeloAvisa()
{
    m_srv->criarEmpreendimento(5, QStringLiteral("Ginásio"), 1);
    m_srv->servidor().executar(
        QStringLiteral("UPDATE tb_empreendimento SET peri_nr_mes = 1 WHERE empr_nr_codigo = 5"));
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Ginásio"));
    mensagens.limpar();
    escolherCalculado(j, "empr_in_encargo_social");
    QCOMPARE(mensagens.textos(),
        QStringList({"Não há \"Modelo de Encargo Social Horista\" no período de referência "
                     "01/2024: a planilha de Encargos Sociais Horistas ficou vazia e o seu "
                     "percentual calculado será 0%. Cadastre o modelo do período ou volte o "
                     "tipo de encargo para \"Arbitrado\"."}));
    QVERIFY(j->conjunto("cdsEmpreendimentoEncargoSocial")->isEmpty());
}

// The sign column is not shown: a group row typed on the hourly sheet counts ('+'), so the
// items typed under it add to the percentage.
void TstPlanilhasEmpreendimento::grupoDigitadoConta()
{
    m_srv->criarEmpreendimento(6, QStringLiteral("Quadra"), 1);
    m_srv->servidor().executar(QStringLiteral(
        "UPDATE tb_empreendimento SET empr_in_encargo_social = 'C' WHERE empr_nr_codigo = 6"));
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Quadra"));
    j->escolherPagina(IdPagina::EncargosHoristas);
    QCOMPARE(percentual(j, "empr_pr_encargo_social"), 66.0);
    data::ClientDataSet &ds = *j->conjunto("cdsEmpreendimentoEncargoSocial");
    widgets::DBGrid *g = j->grade("gridEncargoSocial");
    irPara(ds, "B1");
    tecla(g, Qt::Key_Insert);
    digitarCelula(g, "enci_nr_item", QStringLiteral("C"));
    digitarCelula(g, "enci_tx_descricao", QStringLiteral("Grupo C"));
    tecla(g, Qt::Key_Insert);
    digitarCelula(g, "enci_nr_item", QStringLiteral("C1"));
    digitarCelula(g, "enci_tx_descricao", QStringLiteral("Adicional"));
    digitarCelula(g, "enci_sg_unidade", QStringLiteral("%"));
    digitarCelula(g, "enci_vl_item", QStringLiteral("4"));
    tecla(g, Qt::Key_Up);
    QCOMPARE(folha(ds),
        QStringList({"A  = 66.0000", "A1  = 20.0000", "A2  = 8.0000", "A3 a1+a2*2 = 36.0000",
            "A4  = 2.0000", "B  = -", "B1  = 5.0000", "C  = 4.0000", "C1  = 4.0000"}));
    irPara(ds, "C");
    QCOMPARE(ds.fieldByName("enci_in_sinal")->asString(), QStringLiteral("+"));
    QCOMPARE(percentual(j, "empr_pr_encargo_social"), 70.0);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// Page 9: the model copied into an undertaking of kind "Calculado", rows changed, the percentage
// and (after the question on entering the budget sheet) the sale prices follow; saved and opened
// again the same; calculated, the same.
void TstPlanilhasEmpreendimento::planilhaBDI()
{
    m_srv->criarEmpreendimento(3, QStringLiteral("Clínica"), 1);
    m_srv->criarLinhas(3, 1,
        {{1, QStringLiteral("01000000000"), QStringLiteral("Serviços")},
            {2, QStringLiteral("01001000000"), QStringLiteral("Pintura"), QStringLiteral("m2"), 1,
                100}});
    RegistroMensagens mensagens;
    std::unique_ptr<JanelaEmpreendimento> janela(abrirJanela());
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Clínica"));
    data::ClientDataSet &bdi = *j->conjunto("cdsEmpreendimentoBDI");
    QVERIFY(bdi.isEmpty());
    mensagens.limpar();
    // The kind "Calculado" chosen: the model copied, the percentage from it, no longer typed.
    escolherCalculado(j, "empr_in_bdi");
    QCOMPARE(bdi.recordCount(), 5);
    QCOMPARE(percentual(j, "empr_pr_bdi"), 16.67);
    QApplication::setActiveWindow(j->janela()); // the wait dialog of the copy took it
    redigitar(j->campo("rvpEmpreendimento", "empr_pr_bdi"), QStringLiteral("30"));
    QCOMPARE(mensagens.textos(),
        QStringList({"Este percentual é calculado pela sua planilha enquanto o tipo é "
                     "\"Calculado\"."}));
    QCOMPARE(percentual(j, "empr_pr_bdi"), 16.67);
    mensagens.limpar();

    // Copied: group rows carry their sums; ((1 + 0.05) / (1 - 0.10) - 1) x 100.
    j->escolherPagina(IdPagina::BDI);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(linhasBDI(bdi),
        QStringList({"01 C 0 5.0000", "01.001 C 1 4.0000", "01.002 C 1 1.0000", "02 F 0 10.0000",
            "02.001 F 2 10.0000"}));
    QCOMPARE(percentual(j, "empr_pr_bdi"), 16.67);
    QCOMPARE(j->documento().PercentualBDI(), 16.67);
    QCOMPARE(j->rotulo("lblBDI")->text(), QStringLiteral("16,67%"));
    QVERIFY(j->rotulo("LblTituloBDI")->text().endsWith(QStringLiteral(" - Clínica")));

    // A percentage and a group typed: ((1.04 x 1.03) / 0.9 - 1) x 100.
    widgets::DBGrid *g = j->grade("gridBDI");
    irParaItem(bdi, "01002000000");
    digitarCelula(g, "bdii_pr_incidencia", QStringLiteral("3"));
    tecla(g, Qt::Key_Down);
    QCOMPARE(percentual(j, "empr_pr_bdi"), 18.89);
    irParaItem(bdi, "01002000000");
    digitarCelula(g, "bdii_vl_incidencia", QStringLiteral("3"));
    tecla(g, Qt::Key_Down);
    QCOMPARE(linhasBDI(bdi),
        QStringList({"01 C 0 7.0000", "01.001 C 1 4.0000", "01.002 C 3 3.0000", "02 F 0 10.0000",
            "02.001 F 2 10.0000"}));
    QCOMPARE(percentual(j, "empr_pr_bdi"), 19.02);
    // An input chosen for a row: its description and unit, the group number stays.
    irParaItem(bdi, "01001000000");
    digitarCelula(g, "font_sg_fonte", QStringLiteral("VOSK"));
    digitarCelula(g, "insu_nr_codigo", QStringLiteral("4"));
    tecla(g, Qt::Key_Up);
    QCOMPARE(bdi.fieldByName("bdii_nr_item")->asString(), QStringLiteral("01000000000"));
    irParaItem(bdi, "01001000000");
    QCOMPARE(bdi.fieldByName("bdii_tx_descricao")->asString(), QStringLiteral("Pedreiro"));
    QCOMPARE(bdi.fieldByName("bdii_sg_unidade")->asString(), QStringLiteral("mês"));
    QCOMPARE(bdi.fieldByName("bdii_vl_incidencia")->asFloat(), 1.0);
    QCOMPARE(percentual(j, "empr_pr_bdi"), 19.02);
    QVERIFY(j->documento().BDIPendente());
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));

    // The budget sheet entered: the question, Yes calculates; the sale price at 19.02 %.
    mensagens.respostas << shell::BotaoSim;
    j->escolherPagina(IdPagina::Planilha);
    QCOMPARE(mensagens.textos(),
        QStringList({"Antes de entrar na planilha de orçamento é necessário recalcular o BDI, "
                     "deseja efetuar agora?"}));
    QVERIFY(!j->documento().BDIPendente());
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    QVERIFY(orc.locate(QStringLiteral("orca_nr_item"), {QStringLiteral("01001000000")}));
    QCOMPARE(orc.fieldByName("orca_vl_preco_venda")->asFloat(), 119.02);
    QCOMPARE(percentual(j, "empr_pr_bdi"), 19.02);
    const QStringList linhas = linhasBDI(bdi);

    // Saved (the calculation just done, nothing asked), opened again: the same sheet and
    // percentage; no question on the budget sheet.
    mensagens.limpar();
    j->clicar("actSalvar");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(!j->pendente());
    janela.reset(abrirJanela());
    j = janela.get();
    j->localizar(QStringLiteral("Clínica"));
    mensagens.limpar();
    QCOMPARE(linhasBDI(*j->conjunto("cdsEmpreendimentoBDI")), linhas);
    QCOMPARE(percentual(j, "empr_pr_bdi"), 19.02);
    j->escolherPagina(IdPagina::BDI);
    j->escolherPagina(IdPagina::Planilha);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(!j->pendente());
    calcular(j);
    QCOMPARE(linhasBDI(*j->conjunto("cdsEmpreendimentoBDI")), linhas);
    QCOMPARE(percentual(j, "empr_pr_bdi"), 19.02);
    QVERIFY(j->conjunto("cdsOrcamento")
                ->locate(QStringLiteral("orca_nr_item"), {QStringLiteral("01001000000")}));
    QCOMPARE(j->conjunto("cdsOrcamento")->fieldByName("orca_vl_preco_venda")->asFloat(), 119.02);

    // The outline commands. Insert on the last row: its next sibling, of its parent's kind.
    j->escolherPagina(IdPagina::BDI);
    data::ClientDataSet &b = *j->conjunto("cdsEmpreendimentoBDI");
    widgets::DBGrid *grade = j->grade("gridBDI");
    irParaItem(b, "02001000000");
    tecla(grade, Qt::Key_Insert);
    QCOMPARE(b.fieldByName("bdii_nr_item")->asString(), QStringLiteral("02002000000"));
    QCOMPARE(b.fieldByName("bdii_in_tipo")->asString(), QStringLiteral("F"));
    digitarCelula(grade, "bdii_tx_descricao", QStringLiteral("Lucro"));
    digitarCelula(grade, "bdii_sg_unidade", QStringLiteral("%"));
    digitarCelula(grade, "bdii_vl_incidencia", QStringLiteral("2"));
    digitarCelula(grade, "bdii_pr_incidencia", QStringLiteral("5"));
    tecla(grade, Qt::Key_Up);
    // (1.04 x 1.03) / (1 - 0.15)
    QCOMPARE(percentual(j, "empr_pr_bdi"), 26.02);
    QVERIFY(j->documento().BDIPendente());
    // Ctrl+Delete on a group: the group with its sub-items, after the question.
    irParaItem(b, "02000000000");
    mensagens.limpar();
    mensagens.respostas << shell::BotaoSim;
    tecla(grade, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(mensagens.textos(),
        QStringList({"Se o grupo de itens atual for excluido todos os SubItens também serão, "
                     "deseja continuar? "}));
    QCOMPARE(percentual(j, "empr_pr_bdi"), 7.12);
    // Ctrl+Left: 01.002 becomes the level-1 row 02 (an item: the group before it still sums it,
    // as the group sums walk the sheet).
    irParaItem(b, "01002000000");
    tecla(grade, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(linhasBDI(b), QStringList({"01 C 0 7.0000", "01.001 C 1 4.0000", "02 C 3 3.0000"}));
    QCOMPARE(percentual(j, "empr_pr_bdi"), 7.12);
    // The button "Avança um nível" puts it back under 01.
    QTest::mouseClick(j->botao("btnAvancarBDI"), Qt::LeftButton);
    QCOMPARE(
        linhasBDI(b), QStringList({"01 C 0 7.0000", "01.001 C 1 4.0000", "01.002 C 3 3.0000"}));
    QCOMPARE(mensagens.textos().size(), 1);
}

QTEST_MAIN(TstPlanilhasEmpreendimento)
#include "tst_planilhasempreendimento.moc"
