// The cost-model windows driven as a user drives them, against a real server over the small
// price base: the hourly and monthly social-charges models (the open period's model copied from
// the previous period, a value typed, a row deleted, the period's percentage stored; a model
// typed from scratch, its group counted), the BDI model (rows inserted, indented, totalled, the
// BDI shown), the local-administration models (rows priced and totalled, the complementary
// charges), the freight model (a pair priced), and who may change them.

#include "client/budget/AdminLocal01Frm.h"
#include "client/budget/AdminLocal02Frm.h"
#include "client/budget/FreteFrm.h"
#include "client/budget/ModeloBDIFrm.h"
#include "client/budget/ModeloEncargoSocial2Frm.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/widgets/DBGrid.h"
#include "tests/budget/Condutor.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QToolBar>

using namespace vosk;
using namespace vosk::budget;

namespace {

// The row whose field holds the value becomes current.
void irPara(data::ClientDataSet &ds, const char *campo, const QVariant &valor)
{
    // Strings are searched as text and every other variant is converted with toLongLong, so the
    // helper locates rows by text or integer keys only; a fractional value would be truncated
    // before the search.
    const packet::Value v = valor.typeId() == QMetaType::QString
        ? packet::Value(valor.toString())
        : packet::Value(qint64(valor.toLongLong()));
    // When the locate fails, the failure message carries the searched value; QVERIFY2 returns from
    // this helper only, so the calling test records the failure and goes on.
    QVERIFY2(ds.locate(QLatin1String(campo), {v}), qPrintable(valor.toString()));
}

// Runs the query directly on the server, bypassing the windows, and reads the first column as a
// float; an empty result gives -1, so a test that expects a stored value sees the row's absence as
// a plain mismatch.
double numero(ServidorOrcamento &srv, const QString &sql)
{
    const packet::Dataset d = srv.servidor().consultar(sql);
    if (d.rows.empty())
        return -1;
    // The raw packet is loaded into a client dataset so the same field conversion the windows use
    // turns the column into a double.
    data::ClientDataSet ds;
    ds.setData(d);
    return ds.field(0)->asFloat();
}

// The sheet as "number description total" lines, in number order.
QStringList linhas(
    data::ClientDataSet &ds, const char *numero, const char *descricao, const char *valor)
{
    // Walks the records by index and formats each one inside withRecord; the value uses two
    // decimals with a dot, e.g. 5 becomes "01.001 Administração central 5.00".
    QStringList r;
    for (int i = 0; i < ds.recordCount(); ++i) {
        ds.withRecord(i, [&] {
            r << QStringLiteral("%1 %2 %3")
                     .arg(FormatarNumeroItem(ds.fieldByName(QLatin1String(numero))->asString()),
                         ds.fieldByName(QLatin1String(descricao))->asString(),
                         QString::number(ds.fieldByName(QLatin1String(valor))->asFloat(), 'f', 2));
        });
    }
    return r;
}

} // namespace

// The slots run in declaration order against a single server and share its data: encargosSociais
// saves March's models, encargosSemPeriodoAberto closes and reopens March, encargosDigitados
// removes and restores them, and the tb_config changes made by encargosComplementaresDaEquipe are
// not undone.
class TstModelosCusto : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void comandoCopia_data();
    void comandoCopia();
    void encargosSociais_data();
    void encargosSociais();
    void encargosSemPeriodoAberto();
    void encargosDigitados_data();
    void encargosDigitados();
    void modeloBDI();
    void administracaoLocal();
    void encargosComplementaresDaEquipe();
    void frete();
    void direitos_data();
    void direitos();

private:
    // Opens a window of type J through the cached broker; the user defaults to the one logged in
    // by initTestCase.
    template<class J> std::unique_ptr<Condutor> abrir(const QString &usuario = "orcamentista");
    // Started once in initTestCase and shared by every test; all the direct SQL checks go through
    // it.
    std::unique_ptr<ServidorOrcamento> m_srv;
    // The connection the windows open through; abrir replaces it when another user is asked for,
    // and direitos resets it.
    std::unique_ptr<data::ConnectionBroker> m_broker;
};

void TstModelosCusto::initTestCase()
{
    // A server that fails to start makes initTestCase fail, and QtTest then skips every test, with
    // the server's error as the message.
    m_srv = std::make_unique<ServidorOrcamento>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    // February's models (the last closed period): group A signed '+' (10, 20 and A1+A2), group
    // B without sign (5), group C signed '-' (7): the models count every signed group, 67.
    for (const char *tabela : {"tb_encargo_social", "tb_encargo_social_2"}) {
        // Every column is kept as text; an empty string is stored as NULL, through texto for the
        // text columns and by the same test for the value.
        const struct
        {
            const char *item, *descricao, *unidade, *formula, *valor, *sinal;
        } linhas[] = {
            {"A", "Grupo A", "", "", "60", "+"},
            {"A1", "INSS", "%", "", "10", ""},
            {"A2", "FGTS", "%", "", "20", ""},
            {"A3", "Soma", "%", "A1+A2", "30", ""},
            {"B", "Grupo B", "", "", "", ""},
            {"B1", "Outro", "%", "", "5", ""},
            {"C", "Grupo C", "", "", "7", "-"},
            {"C1", "Dedução", "%", "", "7", ""},
        };
        // Turns an empty C string into a null Value, which is how group B gets no value and no
        // sign.
        const auto texto = [](const char *t) {
            return *t ? packet::Value(QString::fromUtf8(t)) : packet::Value();
        };
        // The same eight rows go into both tables for period 2024/2, order 1, so the hourly and
        // monthly windows start from identical February models.
        for (const auto &l : linhas) {
            m_srv->servidor().executar(
                QStringLiteral("INSERT INTO %1 (peri_nr_ano, peri_nr_mes, peri_nr_ordem, "
                               "enci_nr_item, enci_tx_descricao, enci_sg_unidade, "
                               "enci_tx_formula, enci_vl_item, enci_in_sinal) VALUES (2024, 2, 1, "
                               ":i, :d, :u, :f, :v, :s)")
                    .arg(QLatin1String(tabela)),
                {{"i", texto(l.item)}, {"d", texto(l.descricao)}, {"u", texto(l.unidade)},
                    {"f", texto(l.formula)},
                    {"v",
                        *l.valor ? packet::Value(QString::fromUtf8(l.valor).toDouble())
                                 : packet::Value()},
                    {"s", texto(l.sinal)}});
        }
    }
    // Logged in only after seeding, so the first window opened already sees February's models.
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
}

template<class J> std::unique_ptr<Condutor> TstModelosCusto::abrir(const QString &usuario)
{
    // Any user other than the default, or a broker reset by direitos, causes a new login whose
    // broker then stays cached; that is why direitos resets the broker before and after it runs.
    if (usuario != QLatin1String("orcamentista") || !m_broker)
        m_broker = m_srv->entrar(usuario);
    // Every window is opened at 1200x700, so the grids show the columns that the cell helpers type
    // into.
    return AbrirJanela<J>(*m_broker, QSize(1200, 700));
}

void TstModelosCusto::comandoCopia_data()
{
    // Each row pairs a procedure name and server kind with the exact command text expected.
    QTest::addColumn<QString>("procedimento");
    QTest::addColumn<bool>("firebird");
    QTest::addColumn<QString>("comando");
    // Firebird calls the procedure with EXECUTE PROCEDURE and parenthesised arguments; SQL Server
    // uses EXEC with bare arguments. Both list the source year, month and order, then the
    // target's.
    QTest::newRow("horista no Firebird")
        << "sp_duplicate_encargo_social" << true
        << "EXECUTE PROCEDURE sp_duplicate_encargo_social(2024, 2, 1, 2024, 3, 1)";
    QTest::newRow("mensalista no SQL Server")
        << "sp_duplicate_encargo_social_2" << false
        << "EXEC sp_duplicate_encargo_social_2 2024, 2, 1, 2024, 3, 1";
}

void TstModelosCusto::comandoCopia()
{
    QFETCH(QString, procedimento);
    QFETCH(bool, firebird);
    QFETCH(QString, comando);
    // Pure text building, with no server involved: source period 2024/2/1, target 2024/3/1.
    QCOMPARE(ComandoCopiaEncargos(procedimento, firebird, {2024, 2, 1}, {2024, 3, 1}), comando);
}

void TstModelosCusto::encargosSociais_data()
{
    QTest::addColumn<bool>("mensal");
    QTest::addColumn<QString>("campo");
    // Each row pairs a model with the tb_periodo column that receives its saved percentage.
    QTest::newRow("horista") << false << "peri_pr_encargo_social";
    QTest::newRow("mensalista") << true << "peri_pr_encargo_social_2";
}

void TstModelosCusto::encargosSociais()
{
    QFETCH(bool, mensal);
    QFETCH(QString, campo);
    RegistroMensagens mensagens;
    // The same steps drive either form, chosen by the data row; each form writes its own table, so
    // the hourly run leaves the monthly model untouched.
    std::unique_ptr<Condutor> j
        = mensal ? abrir<TEncargoSocial2Form>() : abrir<TEncargoSocialForm>();
    data::ClientDataSet &ds = *j->conjunto("cdsCadastro");

    // The newest period (March, open) first, without a model yet; February shows its own.
    auto *periodo = j->achar<QComboBox>("lkpPeriodo");
    // Index 0 is the newest period, the open March.
    QCOMPARE(periodo->itemText(0), QStringLiteral("março/2024-1"));
    QCOMPARE(ds.recordCount(), 0);
    periodo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which only user interaction emits in Qt, so the
    // signal the window listens to is raised by hand.
    emit periodo->activated(1);
    QCOMPARE(ds.recordCount(), 8);
    // The sheet stays read-only until Alterar is clicked.
    QVERIFY(j->grade("gridPlanilha")->somenteLeitura());

    // Alterar starts March from February's model.
    j->clicar("actAlterar");
    // Alterar switches back to the open period and locks the combo, so the copy always lands in
    // March.
    QCOMPARE(periodo->currentIndex(), 0);
    QVERIFY(!periodo->isEnabled());
    QCOMPARE(ds.recordCount(), 8);
    // The copied total equals February's 60 + 7, before any edit.
    QCOMPARE(j->rotulo("lblValorTotal")->text(), QStringLiteral("67,0000"));

    // A1 from 10 to 15: A3 (A1+A2) follows, group A carries 70, the total 77.
    irPara(ds, "enci_nr_item", "A1");
    // The Down key leaves the edited row, after which the dependent rows are read.
    digitarCelula(j->grade("gridPlanilha"), "enci_vl_item", QStringLiteral("15"));
    tecla(j->grade("gridPlanilha"), Qt::Key_Down);
    irPara(ds, "enci_nr_item", "A3");
    // A3 = A1 + A2 = 15 + 20 = 35.
    QCOMPARE(ds.fieldByName("enci_vl_item")->asFloat(), 35.0);
    irPara(ds, "enci_nr_item", "A");
    // Group A sums its rows: 15 + 20 + 35 = 70, so the total becomes 70 + 7 = 77.
    QCOMPARE(ds.fieldByName("enci_vl_item")->asFloat(), 70.0);
    QCOMPARE(j->rotulo("lblValorTotal")->text(), QStringLiteral("77,0000"));

    // A formula naming an item the sheet does not have is refused.
    irPara(ds, "enci_nr_item", "B1");
    digitarCelula(j->grade("gridPlanilha"), "enci_tx_formula", QStringLiteral("A1+Z9"));
    QVERIFY(mensagens.contem("O parâmetro <Z9> da fórmula informada não existe na tabela"));
    // The refused formula leaves the field empty; cancel then drops B1's pending edit so that the
    // next steps start from a posted row.
    QCOMPARE(ds.fieldByName("enci_tx_formula")->asString(), QString());
    ds.cancel();

    // Deleting C1 leaves group C at 0: the percentage no longer counts it.
    irPara(ds, "enci_nr_item", "C1");
    // Ctrl+Delete removes the current row, and with it group C's 7: the total falls from 77 to 70.
    tecla(j->grade("gridPlanilha"), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(ds.recordCount(), 7);
    QCOMPARE(j->rotulo("lblValorTotal")->text(), QStringLiteral("70,0000"));

    // Saving ends editing: the grid is read-only again and the period can be chosen again.
    j->clicar("actSalvar");
    QVERIFY(j->grade("gridPlanilha")->somenteLeitura());
    QVERIFY(periodo->isEnabled());
    const QString tabela = mensal ? "tb_encargo_social_2" : "tb_encargo_social";
    QCOMPARE(numero(*m_srv,
                 QStringLiteral("SELECT %1 FROM tb_periodo WHERE peri_nr_ano = 2024 AND "
                                "peri_nr_mes = 3")
                     .arg(campo)),
        70.0);
    QCOMPARE(numero(*m_srv,
                 QStringLiteral("SELECT enci_vl_item FROM %1 WHERE peri_nr_mes = 3 AND "
                                "enci_nr_item = 'A3'")
                     .arg(tabela)),
        35.0);
    // March holds the seven saved rows, while February keeps its eight, so the copy changed only
    // the target period.
    QCOMPARE(m_srv->servidor().contar(tabela, "peri_nr_mes = 3"), qint64(7));
    QCOMPARE(m_srv->servidor().contar(tabela, "peri_nr_mes = 2"), qint64(8));

    // A labour input typed on a row: "mês" and 220 hours of February's price (12.00).
    j->clicar("actAlterar");
    irPara(ds, "enci_nr_item", "B1");
    // The source is typed before the code, because a code typed without a source is refused, as
    // administracaoLocal shows.
    digitarCelula(j->grade("gridPlanilha"), "font_sg_fonte", QStringLiteral("VOSK"));
    digitarCelula(j->grade("gridPlanilha"), "insu_nr_codigo", QStringLiteral("4"));
    QCOMPARE(ds.fieldByName("enci_sg_unidade")->asString(), QStringLiteral("mês"));
    // 220 hours times February's 12.00 gives 2640; the unit and description come from the input as
    // well.
    QCOMPARE(ds.fieldByName("enci_vl_item")->asFloat(), 2640.0);
    QCOMPARE(ds.fieldByName("enci_tx_descricao")->asString(), QStringLiteral("Pedreiro"));
    // A formula typed computes its own row, then the rows that read it.
    irPara(ds, "enci_nr_item", "A2");
    digitarCelula(j->grade("gridPlanilha"), "enci_tx_formula", QStringLiteral("A1*2"));
    tecla(j->grade("gridPlanilha"), Qt::Key_Down);
    irPara(ds, "enci_nr_item", "A2");
    // The row's own value follows its formula first: A2 = 15 x 2 = 30.
    QCOMPARE(ds.fieldByName("enci_vl_item")->asFloat(), 30.0);
    irPara(ds, "enci_nr_item", "A3");
    // Then the row that reads A2 is recomputed: A3 = 15 + 30 = 45.
    QCOMPARE(ds.fieldByName("enci_vl_item")->asFloat(), 45.0);
    // This second edit is left without Salvar, so the checks made above against the server still
    // describe what the next test finds in March.
    j->clicar("actDesfazer");
    QVERIFY(j->grade("gridPlanilha")->somenteLeitura());
}

void TstModelosCusto::encargosSemPeriodoAberto()
{
    RegistroMensagens mensagens;
    // March is closed only while the window loads, and reopened at once; the window keeps the
    // periods it read, while later tests see March open again.
    m_srv->servidor().executar(QStringLiteral(
        "UPDATE tb_periodo SET peri_dt_fechamento = CURRENT_TIMESTAMP WHERE peri_nr_mes = 3"));
    auto j = abrir<TEncargoSocialForm>();
    m_srv->servidor().executar(
        QStringLiteral("UPDATE tb_periodo SET peri_dt_fechamento = NULL WHERE peri_nr_mes = 3"));
    j->clicar("actAlterar");
    QVERIFY(mensagens.contem("Não existe um período em aberto, então o encargo social não pode "
                             "ser alterado."));
    // After the refusal the window stays out of editing: Salvar is disabled and the grid is
    // read-only.
    QVERIFY(!j->acao("actSalvar")->isEnabled());
    QVERIFY(j->grade("gridPlanilha")->somenteLeitura());
}

void TstModelosCusto::encargosDigitados_data()
{
    // The same two rows, hourly and monthly, as encargosSociais.
    encargosSociais_data();
}

// A model typed from scratch in the open period (nothing to copy: the previous period has no
// model): a group and three lines. The group row typed counts in the percentage, which is saved
// with the sheet.
void TstModelosCusto::encargosDigitados()
{
    QFETCH(bool, mensal);
    QFETCH(QString, campo);
    const QString tabela = mensal ? "tb_encargo_social_2" : "tb_encargo_social";
    // The percentage that encargosSociais stored is kept, so the guard can put it back.
    const double percentual = numero(
        *m_srv, QStringLiteral("SELECT %1 FROM tb_periodo WHERE peri_nr_mes = 3").arg(campo));
    // March's saved model is deleted and February's rows are moved to January, so the previous
    // period has nothing to copy and Alterar starts from an empty sheet.
    m_srv->servidor().executar(QStringLiteral("DELETE FROM %1 WHERE peri_nr_mes = 3").arg(tabela));
    m_srv->servidor().executar(
        QStringLiteral("UPDATE %1 SET peri_nr_mes = 1 WHERE peri_nr_mes = 2").arg(tabela));
    // qScopeGuard runs on any exit, including the early return of a failed QCOMPARE: it deletes
    // the typed March rows, moves January back to February and restores the percentage.
    const auto voltar = qScopeGuard([&] {
        m_srv->servidor().executar(
            QStringLiteral("DELETE FROM %1 WHERE peri_nr_mes = 3").arg(tabela));
        m_srv->servidor().executar(
            QStringLiteral("UPDATE %1 SET peri_nr_mes = 2 WHERE peri_nr_mes = 1").arg(tabela));
        m_srv->servidor().executar(
            QStringLiteral("UPDATE tb_periodo SET %1 = :v WHERE peri_nr_mes = 3").arg(campo),
            {{"v", percentual}});
    });
    RegistroMensagens mensagens;
    std::unique_ptr<Condutor> j
        = mensal ? abrir<TEncargoSocial2Form>() : abrir<TEncargoSocialForm>();
    data::ClientDataSet &ds = *j->conjunto("cdsCadastro");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    j->clicar("actAlterar");
    QCOMPARE(ds.recordCount(), 0);

    const struct
    {
        // Values are typed as a user types them, with a decimal comma: "2,5".
        const char *item, *descricao, *unidade, *valor;
    } digitadas[] = {
        {"A", "Encargos básicos", "", ""},
        {"A1", "INSS", "%", "20"},
        {"A2", "FGTS", "%", "8"},
        {"A3", "Salário educação", "%", "2,5"},
    };
    tecla(g, Qt::Key_Insert);
    for (const auto &l : digitadas) {
        // Compares addresses, so only the first entry skips the Down key; the Insert before the
        // loop already opened its row.
        if (&l != digitadas)
            tecla(g, Qt::Key_Down); // the row typed posted, a new one below it
        digitarCelula(g, "enci_nr_item", QString::fromUtf8(l.item));
        digitarCelula(g, "enci_tx_descricao", QString::fromUtf8(l.descricao));
        // Empty unit and value are not typed at all, which leaves the group row A with no value of
        // its own.
        if (*l.unidade)
            digitarCelula(g, "enci_sg_unidade", QString::fromUtf8(l.unidade));
        if (*l.valor)
            digitarCelula(g, "enci_vl_item", QString::fromUtf8(l.valor));
    }
    tecla(g, Qt::Key_Up); // the last row posted
    // Any message at all fails the test, and every message text is shown joined by " | ".
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(ds.recordCount(), 4);
    irPara(ds, "enci_nr_item", "A");
    // The group adds its three lines: 20 + 8 + 2.5 = 30.5, and that is also the whole sheet's
    // total.
    QCOMPARE(ds.fieldByName("enci_vl_item")->asFloat(), 30.5);
    QCOMPARE(j->rotulo("lblValorTotal")->text(), QStringLiteral("30,5000"));

    j->clicar("actSalvar");
    QCOMPARE(numero(*m_srv,
                 QStringLiteral("SELECT %1 FROM tb_periodo WHERE peri_nr_mes = 3").arg(campo)),
        30.5);
    // The typed group row is saved with the sign '+', which is what makes it count in the
    // percentage.
    QCOMPARE(m_srv->servidor().contar(
                 tabela, "peri_nr_mes = 3 AND enci_nr_item = 'A' AND enci_in_sinal = '+'"),
        qint64(1));
}

void TstModelosCusto::modeloBDI()
{
    RegistroMensagens mensagens;
    auto j = abrir<TBDIForm>();
    data::ClientDataSet &ds = *j->conjunto("cdsCadastro");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    // The BDI model starts empty, so the BDI shown is 0 %.
    QCOMPARE(j->rotulo("lblBDI")->text(), QStringLiteral("0,00%"));
    // The outdent action is enabled only while editing.
    QVERIFY(!j->acao("actVoltarNivel")->isEnabled());
    j->clicar("actAlterar");
    QVERIFY(j->acao("actVoltarNivel")->isEnabled());

    // 01 Custos indiretos: 01.001 (group 1, 5 %), 01.002 (group 2, 3 %); 02 Lucro: sale 10 %.
    tecla(g, Qt::Key_Insert);
    digitarCelula(g, "bdii_tx_descricao", QStringLiteral("Custos indiretos"));
    // Insert on the group row just typed opens its first sub-item, 01.001, whose type defaults to
    // C.
    tecla(g, Qt::Key_Insert);
    QCOMPARE(ds.fieldByName("bdii_in_tipo")->asString(), QStringLiteral("C"));
    digitarCelula(g, "bdii_tx_descricao", QStringLiteral("Administração central"));
    digitarCelula(g, "bdii_sg_unidade", QStringLiteral("%"));
    digitarCelula(g, "bdii_vl_incidencia", QStringLiteral("1"));
    digitarCelula(g, "bdii_pr_incidencia", QStringLiteral("5"));
    tecla(g, Qt::Key_Insert);
    digitarCelula(g, "bdii_tx_descricao", QStringLiteral("Seguros"));
    digitarCelula(g, "bdii_sg_unidade", QStringLiteral("%"));
    digitarCelula(g, "bdii_vl_incidencia", QStringLiteral("2"));
    digitarCelula(g, "bdii_pr_incidencia", QStringLiteral("3"));
    tecla(g, Qt::Key_Insert);
    digitarCelula(g, "bdii_tx_descricao", QStringLiteral("Lucro"));
    // The fourth row is opened as 01.003; Ctrl+Left outdents it to the next level-1 number, 02.
    tecla(g, Qt::Key_Left, Qt::ControlModifier); // outdented to 02
    QCOMPARE(FormatarNumeroItem(ds.fieldByName("bdii_nr_item")->asString()), "02");
    tecla(g, Qt::Key_Insert);
    digitarCelula(g, "bdii_tx_descricao", QStringLiteral("Lucro bruto"));
    digitarCelula(g, "bdii_sg_unidade", QStringLiteral("%"));
    digitarCelula(g, "bdii_vl_incidencia", QStringLiteral("3"));
    digitarCelula(g, "bdii_pr_incidencia", QStringLiteral("10"));
    // The type column is a drop-down, so the choice is written straight into the field; edit()
    // puts the record into edit mode first, as setAsString requires.
    g->setCampoAtual("bdii_in_tipo");
    ds.edit(); // the drop-down's choice
    ds.fieldByName("bdii_in_tipo")->setAsString(QStringLiteral("F"));
    tecla(g, Qt::Key_Up);
    // Each group's percentage is the sum of its rows: 01 = 5 + 3 = 8, and 02 = 10.
    QCOMPARE(linhas(ds, "bdii_nr_item", "bdii_tx_descricao", "bdii_pr_incidencia"),
        QStringList({"01 Custos indiretos 8.00", "01.001 Administração central 5.00",
            "01.002 Seguros 3.00", "02 Lucro 10.00", "02.001 Lucro bruto 10.00"}));
    // ((1.05 x 1.03) / 0.90 - 1) x 100
    QCOMPARE(j->rotulo("lblBDI")->text(), QStringLiteral("20,17%"));

    // Seguros moved up: the two items exchange their numbers, none repeated.
    irPara(ds, "bdii_tx_descricao", "Seguros");
    tecla(g, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(FormatarNumeroItem(ds.fieldByName("bdii_nr_item")->asString()), "01.001");
    // A new row inside the group takes the current number; the followers shift.
    tecla(g, Qt::Key_Insert);
    // Insert on 01.001 gives the new row that same number, and Seguros and Administração central
    // each move down one number.
    QCOMPARE(FormatarNumeroItem(ds.fieldByName("bdii_nr_item")->asString()), "01.001");
    digitarCelula(g, "bdii_tx_descricao", QStringLiteral("Riscos"));
    digitarCelula(g, "bdii_sg_unidade", QStringLiteral("%"));
    digitarCelula(g, "bdii_vl_incidencia", QStringLiteral("1"));
    digitarCelula(g, "bdii_pr_incidencia", QStringLiteral("1"));
    tecla(g, Qt::Key_Down);
    QCOMPARE(linhas(ds, "bdii_nr_item", "bdii_tx_descricao", "bdii_pr_incidencia"),
        QStringList({"01 Custos indiretos 9.00", "01.001 Riscos 1.00", "01.002 Seguros 3.00",
            "01.003 Administração central 5.00", "02 Lucro 10.00", "02.001 Lucro bruto 10.00"}));
    // Deleting Riscos totals the group again (a gap in the numbers, no repeat).
    irPara(ds, "bdii_tx_descricao", "Riscos");
    tecla(g, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(ds.recordCount(), 5);
    // With Riscos gone, group 01 returns to 8 %, and so the BDI returns to 20.17 %.
    QCOMPARE(j->rotulo("lblBDI")->text(), QStringLiteral("20,17%"));

    j->clicar("actSalvar");
    QVERIFY(g->somenteLeitura());
    // Group 01 is stored under its eleven-character number, and its total of 8 is saved with it.
    QCOMPARE(m_srv->servidor().contar("tb_bdi"), qint64(5));
    QCOMPARE(numero(*m_srv,
                 "SELECT bdii_pr_incidencia FROM tb_bdi WHERE bdii_nr_item = "
                 "'01000000000'"),
        8.0);
    QCOMPARE(numero(*m_srv,
                 "SELECT bdii_vl_incidencia FROM tb_bdi WHERE bdii_tx_descricao = "
                 "'Seguros'"),
        2.0);
}

void TstModelosCusto::administracaoLocal()
{
    RegistroMensagens mensagens;
    auto j = abrir<TAdminLocal02Form>();
    data::ClientDataSet &ds = *j->conjunto("cdsCadastro");
    // The fields named as the messages name them.
    QCOMPARE(ds.fieldByName("adlc_nr_cod_insu_serv")->rotulo(), QStringLiteral("Cod I/S"));
    QCOMPARE(ds.fieldByName("adlc_in_item")->rotulo(), QStringLiteral("I/S"));
    QCOMPARE(ds.fieldByName("adlc_tx_descricao")->rotulo(), QStringLiteral("Descricao do Item"));
    widgets::DBGrid *g = j->grade("gridPlanilha");
    j->clicar("actAlterar");
    tecla(g, Qt::Key_Insert);
    digitarCelula(g, "adlc_tx_descricao", QStringLiteral("Canteiro"));
    tecla(g, Qt::Key_Insert);
    // A code typed before its source asks for the source.
    digitarCelula(g, "adlc_nr_cod_insu_serv", QStringLiteral("2"));
    QVERIFY2(mensagens.contem("Informe a fonte do insumo 2."),
        qPrintable(mensagens.textos().join(" | ")));
    // A refused code leaves the field null, so the row is not priced.
    QVERIFY(ds.fieldByName("adlc_nr_cod_insu_serv")->isNull());
    // An input priced at the last closed period (February): sand at 60.00.
    digitarCelula(g, "font_sg_fonte", QStringLiteral("VOSK"));
    digitarCelula(g, "adlc_in_item", QStringLiteral("I"));
    digitarCelula(g, "adlc_nr_cod_insu_serv", QStringLiteral("2"));
    QCOMPARE(ds.fieldByName("adlc_tx_descricao")->asString(), QStringLiteral("Areia média lavada"));
    // The price comes from the last closed period, February, even though March is open.
    QCOMPARE(ds.fieldByName("adlc_vl_unitario")->asFloat(), 60.0);
    digitarCelula(g, "adlc_qn_quantidade", QStringLiteral("2"));
    digitarCelula(g, "adlc_nr_prazo", QStringLiteral("3"));
    // The total is quantity x term x price = 2 x 3 x 60 = 360, computed while the row is still
    // being edited.
    QCOMPARE(ds.fieldByName("adlc_vl_total")->asFloat(), 360.0); // before the row posts
    // Insert on 01.001 opens 01.002 below it.
    tecla(g, Qt::Key_Insert);
    // A service row is priced from the service, never from an input of the same code.
    digitarCelula(g, "font_sg_fonte", QStringLiteral("SINAPI"));
    digitarCelula(g, "adlc_in_item", QStringLiteral("S"));
    digitarCelula(g, "adlc_nr_cod_insu_serv", QStringLiteral("900"));
    QCOMPARE(ds.fieldByName("adlc_tx_descricao")->asString(),
        QStringLiteral("Chapisco de cimento e areia"));
    digitarCelula(g, "adlc_qn_quantidade", QStringLiteral("1"));
    digitarCelula(g, "adlc_nr_prazo", QStringLiteral("1"));
    // A service row's unit price is typed by hand here: 1 x 1 x 6.5 = 6.50.
    digitarCelula(g, "adlc_vl_unitario", QStringLiteral("6,5"));
    // A mark other than I or S is refused.
    digitarCelula(g, "adlc_in_item", QStringLiteral("X"));
    // The S mark already set is what prices the row, as the totals below show.
    QVERIFY(mensagens.contem("Para o campo I/S só é permitido informar os seguintes valores"));
    tecla(g, Qt::Key_Up);
    // The group total is 360 + 6.50 = 366.50.
    QCOMPARE(linhas(ds, "adlc_nr_item", "adlc_tx_descricao", "adlc_vl_total"),
        QStringList({"01 Canteiro 366.50", "01.001 Areia média lavada 360.00",
            "01.002 Chapisco de cimento e areia 6.50"}));

    // An empty row is dropped at the save.
    irPara(ds, "adlc_tx_descricao", "Chapisco de cimento e areia");
    // Insert opens an empty 01.003 that is left blank; the save discards it, so three rows reach
    // the table.
    tecla(g, Qt::Key_Insert);
    j->clicar("actSalvar");
    QCOMPARE(m_srv->servidor().contar("tb_admin_local_02"), qint64(3));
    QCOMPARE(numero(*m_srv,
                 "SELECT adlc_vl_total FROM tb_admin_local_02 WHERE adlc_nr_item = "
                 "'01000000000'"),
        366.5);

    // Deleting a row totals its group again.
    j->clicar("actAlterar");
    irPara(ds, "adlc_tx_descricao", "Chapisco de cimento e areia");
    // Removing the service row brings the group back to the sand row's 360 alone.
    tecla(g, Qt::Key_Delete, Qt::ControlModifier);
    j->clicar("actSalvar");
    QCOMPARE(numero(*m_srv,
                 "SELECT adlc_vl_total FROM tb_admin_local_02 WHERE adlc_nr_item = "
                 "'01000000000'"),
        360.0);
}

void TstModelosCusto::encargosComplementaresDaEquipe()
{
    RegistroMensagens mensagens;
    // Transport: diesel (5.00 in February), meals: sand (60.00), for the figures' sake.
    m_srv->servidor().executar(QStringLiteral(
        "UPDATE tb_config SET conf_sg_fonte_transporte = 'VOSK', conf_nr_codigo_transporte = 3, "
        "conf_sg_fonte_refeicao = 'VOSK', conf_nr_codigo_refeicao = 2"));
    auto j = abrir<TAdminLocal01Form>();
    data::ClientDataSet &ds = *j->conjunto("cdsCadastro");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    // The complementary-charges action is enabled only while editing.
    QVERIFY(!j->acao("actEncCompl")->isEnabled());
    j->clicar("actAlterar");
    QVERIFY(j->acao("actEncCompl")->isEnabled());
    tecla(g, Qt::Key_Insert);
    digitarCelula(g, "adlc_tx_descricao", QStringLiteral("Equipe"));
    tecla(g, Qt::Key_Insert);
    digitarCelula(g, "adlc_tx_descricao", QStringLiteral("Engenheiro"));
    digitarCelula(g, "adlc_sg_unidade", QStringLiteral("MES"));
    digitarCelula(g, "adlc_qn_quantidade", QStringLiteral("1"));
    digitarCelula(g, "adlc_nr_prazo", QStringLiteral("12"));
    tecla(g, Qt::Key_Insert);
    digitarCelula(g, "adlc_tx_descricao", QStringLiteral("Encarregado"));
    digitarCelula(g, "adlc_sg_unidade", QStringLiteral("H"));
    digitarCelula(g, "adlc_qn_quantidade", QStringLiteral("2"));
    digitarCelula(g, "adlc_nr_prazo", QStringLiteral("200"));
    tecla(g, Qt::Key_Up);
    // The action adds a new level-1 group with a single row and leaves that row current.
    j->clicar("actEncCompl");
    // 1 x 12 x 180 + 2 x 200 = 2560 hours, 291 days: 291 x 5.00 x 2 + 291 x 60.00.
    QCOMPARE(ds.fieldByName("adlc_tx_descricao")->asString(),
        QStringLiteral("Encargos complementares da equipe dirigente"));
    QCOMPARE(FormatarNumeroItem(ds.fieldByName("adlc_nr_item")->asString()), "02.001");
    // 291 x 5.00 x 2 = 2910 and 291 x 60.00 = 17460, which add up to 20370; the quantity is 1, so
    // the total equals the unit price.
    QCOMPARE(ds.fieldByName("adlc_vl_unitario")->asFloat(), 20370.0);
    QCOMPARE(ds.fieldByName("adlc_vl_total")->asFloat(), 20370.0);
    irPara(ds, "adlc_tx_descricao", "ENCARGOS COMPLEMENTARES");
    QCOMPARE(FormatarNumeroItem(ds.fieldByName("adlc_nr_item")->asString()), "02");
    QCOMPARE(ds.fieldByName("adlc_vl_total")->asFloat(), 20370.0);
    j->clicar("actSalvar");
    QVERIFY(!j->acao("actEncCompl")->isEnabled());
    // The added row is saved with the value type 'E'; exactly one such row exists in the table.
    QCOMPARE(m_srv->servidor().contar("tb_admin_local_01", "adlc_in_tipo_valor = 'E'"), qint64(1));
}

void TstModelosCusto::frete()
{
    RegistroMensagens mensagens;
    auto j = abrir<TFreteForm>();
    data::ClientDataSet &ds = *j->conjunto("cdsCadastro");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    j->clicar("actAlterar");
    tecla(g, Qt::Key_Insert);
    // One row pairs two inputs: sand (code 2) as the first and diesel (code 3) as the second, both
    // from VOSK.
    digitarCelula(g, "font_sg_fonte_1", QStringLiteral("VOSK"));
    digitarCelula(g, "insu_nr_codigo_1", QStringLiteral("2"));
    digitarCelula(g, "font_sg_fonte_2", QStringLiteral("VOSK"));
    digitarCelula(g, "insu_nr_codigo_2", QStringLiteral("3"));
    j->clicar("actSalvar");
    // The description and the freight cost are computed fields, filled in after the save.
    QCOMPARE(ds.fieldByName("Descr1")->asString(), QStringLiteral("Areia média lavada"));
    QCOMPARE(ds.fieldByName("CustoFrete")->asFloat(), 55.0); // 60.00 - 5.00
    QCOMPARE(m_srv->servidor().contar("tb_insumo_frete",
                 "font_sg_fonte_1 = 'VOSK' AND insu_nr_codigo_1 = 2 AND insu_nr_codigo_2 = 3"),
        qint64(1));
}

void TstModelosCusto::direitos_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("indice");
    QTest::addColumn<QString>("fonte");
    // Expected state of Alterar in the two social-charges windows.
    QTest::addColumn<bool>("encargos"); // the social-charges models
    // Expected state of Alterar in the BDI, local-administration and freight windows.
    QTest::addColumn<bool>("outros"); // BDI, local administration, freight
    // Only the default user, with the expected index and source in tb_config, may change
    // everything; read-only users and another index may change nothing; another default source
    // blocks only the non-social-charges models.
    QTest::newRow("administrador da central") << "orcamentista"
                                              << "DUVAK"
                                              << "VOSK" << true << true;
    QTest::newRow("consulta na central") << "consulta"
                                         << "DUVAK"
                                         << "VOSK" << false << false;
    QTest::newRow("outra instalação") << "orcamentista"
                                      << "OUTRO"
                                      << "VOSK" << false << false;
    QTest::newRow("outra fonte padrão") << "orcamentista"
                                        << "DUVAK"
                                        << "OUTRA" << true << false;
}

void TstModelosCusto::direitos()
{
    QFETCH(QString, usuario);
    QFETCH(QString, indice);
    QFETCH(QString, fonte);
    QFETCH(bool, encargos);
    QFETCH(bool, outros);
    m_srv->servidor().executar(
        QStringLiteral("UPDATE tb_config SET conf_sg_indice_1 = :i, conf_sg_fonte_padrao = :f"),
        {{"i", indice}, {"f", fonte}});
    // On exit the configuration is put back and the broker dropped, so the next abrir logs in
    // again as the default user instead of reusing this row's login.
    const auto restaurar = qScopeGuard([this] {
        m_srv->servidor().executar(QStringLiteral(
            "UPDATE tb_config SET conf_sg_indice_1 = 'DUVAK', conf_sg_fonte_padrao = 'VOSK'"));
        m_broker.reset();
    });
    // Dropping the broker forces a new login under the configuration just written, even for the
    // default user.
    m_broker.reset();
    // Each window is opened and checked, then destroyed at the end of its statement; only
    // TAdminLocal01Form stands for the two local-administration forms here.
    QCOMPARE(abrir<TEncargoSocialForm>(usuario)->acao("actAlterar")->isEnabled(), encargos);
    QCOMPARE(abrir<TEncargoSocial2Form>(usuario)->acao("actAlterar")->isEnabled(), encargos);
    QCOMPARE(abrir<TBDIForm>(usuario)->acao("actAlterar")->isEnabled(), outros);
    QCOMPARE(abrir<TAdminLocal01Form>(usuario)->acao("actAlterar")->isEnabled(), outros);
    QCOMPARE(abrir<TFreteForm>(usuario)->acao("actAlterar")->isEnabled(), outros);
}

// QTEST_MAIN creates the QApplication that the windows need.
QTEST_MAIN(TstModelosCusto)
#include "tst_modeloscusto.moc"
