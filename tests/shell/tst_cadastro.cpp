// A data-entry window driven as a user drives it, against the real server: insert, save with a
// new key from the server, edit, undo, delete, a refused delete, a refused save whose changes
// all stay pending until a corrected save stores them, and the company's logo from a file.

#include "client/data/ClientDataSet.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/EmpresaFrm.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBImage.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"
#include "core/ArquivoComum.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"
#include "tests/shell/Verificar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <sys/stat.h>

using namespace vosk;
using namespace vosk::shell;

namespace {

// The companies window with a second dataset edited in a grid of the record page: the price
// sources, saved in the same transaction.
class TEmpresaComFontes : public TEmpresaForm
{
public:
    // CriarConjunto makes cdsFonte on the provider dspFonte, and the grid edits it on the record
    // page. The caption "Sigla" is the field name that the duplicate-key message quotes in
    // salvamentoRecusadoMantemTudo.
    explicit TEmpresaComFontes(data::ConnectionBroker &broker)
        : TEmpresaForm(broker)
    {
        auto *fontes = CriarConjunto(QStringLiteral("cdsFonte"), QStringLiteral("dspFonte"));
        auto *grade = new widgets::DBGrid(new widgets::DataSource(fontes, this), tabDetalhe);
        grade->setObjectName(QStringLiteral("gridFontes"));
        grade->setLayoutColunas(
            QStringLiteral("font_sg_fonte 8 \"Sigla\"; font_tx_descricao 40 \"Descrição\""));
        // Lets the Insert key add a row in the grid, which salvamentoRecusadoMantemTudo relies on.
        grade->insercaoPorTecla = true;
        tabDetalhe->layout()->addWidget(grade);
    }
};

// An input with its prices per period and each price's equipment cost: nested datasets two
// levels deep, none of their keys typed.
class TInsumoAninhado : public TDBForm
{
public:
    explicit TInsumoAninhado(data::ConnectionBroker &broker)
        : TDBForm(broker)
    {
        cdsCadastro->setProviderName(QStringLiteral("dspInsumo"));
        cdsCadastro->setParam(QStringLiteral("font_sg_fonte"), QStringLiteral("VOSK"));
        cdsCadastro->setParam(QStringLiteral("insu_nr_codigo"), qint64(0));
        // No provider: cdsPreco and cdsEquipamento take their rows from a nested field of the
        // level above. Prices come from qryInsumoPreco in an input row, and equipment costs from
        // qryInsumoPrecoEquipamento in a price row.
        auto *precos = CriarConjunto(QStringLiteral("cdsPreco"), QString());
        precos->setDataSetField(cdsCadastro, QStringLiteral("qryInsumoPreco"));
        auto *equipamentos = CriarConjunto(QStringLiteral("cdsEquipamento"), QString());
        equipamentos->setDataSetField(precos, QStringLiteral("qryInsumoPrecoEquipamento"));
        gvFormIntegrator->Titulo = QStringLiteral("Insumo");
        gvFormIntegrator->TableName = QStringLiteral("tb_insumo");
        // The key asked at the save is for insu_nr_codigo, with font_sg_fonte listed in
        // FieldsWhere. After the seeded input 40 under VOSK, the test expects 41.
        gvFormIntegrator->FieldIndex = QStringLiteral("insu_nr_codigo");
        gvFormIntegrator->FieldsWhere = QStringList {QStringLiteral("font_sg_fonte")};
    }
};

// The sources in one grid edited in place.
class TFonteGrade : public TDBGridForm
{
public:
    explicit TFonteGrade(data::ConnectionBroker &broker)
        : TDBGridForm(broker)
    {
        cdsCadastro->setProviderName(QStringLiteral("dspFonte"));
        gridTodos->setLayoutColunas(QStringLiteral("font_sg_fonte 8; font_tx_descricao 40"));
        gvFormIntegrator->Titulo = QStringLiteral("Fonte");
    }
};

data::ClientDataSet *conjunto(const QWidget *janela, const char *nome)
{
    // Any dataset of the window by object name, or null when there is none, as with parte.
    return parte<data::ClientDataSet>(janela, nome);
}

widgets::DBRecordView *registro(const QWidget *janela)
{
    return parte<widgets::DBRecordView>(janela, "rvpDetalhe");
}

// The page the window's notebook shows: "tabTodos" or "tabDetalhe".
QString paginaAtual(const QWidget *janela)
{
    // Gives the name of the notebook's current page, which the insert and save steps switch
    // between.
    return parte<QTabWidget>(janela, "pgcDefault")->currentWidget()->objectName();
}

void definir(data::ClientDataSet *ds, const char *campo, const packet::Value &valor)
{
    // Writes a field's value directly, without a control; the nested test fills its rows this way.
    ds->fieldByName(QLatin1String(campo))->setValue(valor);
}

QLineEdit *campo(TEmpresaForm *janela, const char *nome)
{
    // Null when the record page shows that field with a control other than a line edit.
    return qobject_cast<QLineEdit *>(registro(janela)->controle(QLatin1String(nome)));
}

// Replaces the text of a line edit as the user does: select all, type.
void redigitar(QLineEdit *edit, const QString &texto)
{
    // Takes the focus first so the key events reach the edit. Delete after selectAll empties it,
    // and the new text is then typed key by key.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    digitar(edit, texto);
}

// A cell of the grid typed in and confirmed.
bool digitarCelula(widgets::DBGrid *grade, const QString &campo, const QString &texto)
{
    grade->setFocus();
    // setCampoAtual moves to the column on the current row, and F2 opens its editor, which then
    // holds the focus.
    grade->setCampoAtual(campo);
    QTest::keyClick(grade, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    VERIFICAR2(editor, "the cell's editor has the focus");
    editor->selectAll();
    digitar(editor, texto);
    // Return commits the cell, and qWait(0) then lets queued events run so the value is in the
    // dataset before the caller goes on.
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
    return true;
}

} // namespace

class TstCadastro : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void inserirSalvarAlterarDesfazerExcluir();
    void exclusaoRecusada();
    void salvamentoRecusadoMantemTudo();
    void enterComoTabEPerguntaAoFechar();
    void chavesNosDetalhesAninhados();
    void gradeEditadaNoLugar();
    void logotipoAbertoELimpo();
    void logotipoArquivoEspecial_data();
    void logotipoArquivoEspecial();

private:
    qint64 empresas(const QString &condicao)
    {
        // Counts the server's rows in tb_empresa that match an SQL condition.
        return m_cliente->servidor().contar("tb_empresa", condicao);
    }
    std::unique_ptr<ClienteDeTeste> m_cliente;
    // A QPointer, because the window deletes itself when closed; a test that closes it leaves this
    // null, and cleanup then has nothing to do.
    QPointer<TEmpresaComFontes> m_janela;
};

void TstCadastro::initTestCase()
{
    // One client serves all the slots. They run in declaration order, and the key numbers checked
    // below depend on what earlier slots stored or deleted.
    m_cliente = std::make_unique<ClienteDeTeste>();
    QVERIFY2(m_cliente->pronto(), qPrintable(m_cliente->erro()));
    // Company 7 makes 8 the next key. The source VOSK is the key that the refused save repeats and
    // the source of the nested input.
    m_cliente->servidor().executar("INSERT INTO tb_empresa (empr_nr_codigo, empr_tx_nome, "
                                   "empr_in_tipo) VALUES (7, 'Prefeitura', 'J')");
    m_cliente->servidor().executar("INSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao, "
                                   "font_in_referencia) VALUES ('VOSK', 'Fonte VOSK', 'S')");
}

void TstCadastro::init()
{
    // A fresh window for each test function, open with both datasets active before the test
    // starts.
    m_janela = new TEmpresaComFontes(m_cliente->broker());
    QVERIFY(abrirJanela(m_janela));
    QTRY_VERIFY(cadastro(m_janela)->active() && conjunto(m_janela, "cdsFonte")->active());
}

void TstCadastro::cleanup()
{
    QVERIFY(fecharJanela(m_janela));
}

void TstCadastro::inserirSalvarAlterarDesfazerExcluir()
{
    RegistroMensagens mensagens;
    TEmpresaComFontes *j = m_janela;
    // Shortcuts are sent to the window itself, as when a user presses them anywhere in it.
    QTest::keyClick(j, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(modoCadastro(j), 0);
    QCOMPARE(paginaAtual(j), QStringLiteral("tabDetalhe"));
    QLineEdit *nome = campo(j, "empr_tx_nome");
    QCOMPARE(QApplication::focusWidget(), nome);
    digitar(nome, QStringLiteral("Construtora D'Ávila"));
    auto *tipo = qobject_cast<QComboBox *>(registro(j)->controle("empr_in_tipo"));
    tipo->setFocus();
    QTest::keyClick(tipo, Qt::Key_Down); // "Pessoa Física"
    QVERIFY(acao(j, "actSalvar")->isEnabled() && !acao(j, "actAlterar")->isEnabled());
    QTest::keyClick(j, Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(modoCadastro(j), 2);
    QCOMPARE(paginaAtual(j), QStringLiteral("tabTodos"));
    // the key is the table's maximum + 1, asked at the save
    QCOMPARE(cadastro(j)->fieldByName("empr_nr_codigo")->asInteger(), qint64(8));
    // The apostrophe is doubled inside the SQL literal; the stored name has one.
    QCOMPARE(empresas("empr_nr_codigo = 8 AND empr_tx_nome = 'Construtora D''Ávila' AND "
                      "empr_in_tipo = 'F'"),
        qint64(1));

    // Edit, retype the city and save through the toolbar buttons; the key stays 8 after an update.
    QVERIFY(clicarAcao(j, "actAlterar"));
    redigitar(campo(j, "empr_tx_cidade"), QStringLiteral("Brevane"));
    QVERIFY(clicarAcao(j, "actSalvar"));
    QCOMPARE(empresas("empr_nr_codigo = 8 AND empr_tx_cidade = 'Brevane'"), qint64(1));
    QCOMPARE(cadastro(j)->fieldByName("empr_nr_codigo")->asInteger(), qint64(8));

    QVERIFY(clicarAcao(j, "actAlterar"));
    redigitar(campo(j, "empr_tx_cidade"), QStringLiteral("Outra"));
    // Undo drops the pending change, so the field reads the stored city again with nothing left to
    // send.
    QVERIFY(clicarAcao(j, "actDesfazer"));
    QCOMPARE(modoCadastro(j), 2);
    QCOMPARE(cadastro(j)->fieldByName("empr_tx_cidade")->asString(), QStringLiteral("Brevane"));
    QCOMPARE(cadastro(j)->changeCount(), 0);

    // Ctrl+D deletes, the question is answered Yes by default, and only company 7 remains in the
    // dataset.
    QTest::keyClick(j, Qt::Key_D, Qt::ControlModifier);
    QVERIFY(mensagens.contem("Deseja realmente excluir o(a) empreendedor atual?"));
    QCOMPARE(empresas("empr_nr_codigo = 8"), qint64(0));
    QCOMPARE(cadastro(j)->recordCount(), 1);
}

void TstCadastro::exclusaoRecusada()
{
    RegistroMensagens mensagens;
    TEmpresaComFontes *j = m_janela;
    QVERIFY(cadastro(j)->locate("empr_nr_codigo", {qint64(7)}));
    // another user deleted it meanwhile: the server finds no row to delete
    m_cliente->servidor().executar("DELETE FROM tb_empresa WHERE empr_nr_codigo = 7");
    QVERIFY(clicarAcao(j, "actExcluir"));
    QCOMPARE(mensagens.itens.size(), 2); // the question, then the server's refusal
    QCOMPARE(mensagens.itens.at(1).tipo, TipoMensagem::Erro);
    // The refused delete leaves the record in place, unchanged and current, with the window back
    // to browsing and no transaction open.
    QCOMPARE(cadastro(j)->fieldByName("empr_nr_codigo")->asInteger(), qint64(7));
    QCOMPARE(cadastro(j)->changeCount(), 0);
    QCOMPARE(modoCadastro(j), 2);
    QVERIFY(acao(j, "actAlterar")->isEnabled() && acao(j, "actExcluir")->isEnabled());
    QVERIFY(!m_cliente->broker().emTransacao());
    // Company 7 is stored again because the logo tests below locate it.
    m_cliente->servidor().executar("INSERT INTO tb_empresa (empr_nr_codigo, empr_tx_nome, "
                                   "empr_in_tipo) VALUES (7, 'Prefeitura', 'J')");
}

void TstCadastro::salvamentoRecusadoMantemTudo()
{
    RegistroMensagens mensagens;
    TEmpresaComFontes *j = m_janela;
    auto *gridFontes = parte<widgets::DBGrid>(j, "gridFontes");
    data::ClientDataSet *cdsFonte = conjunto(j, "cdsFonte");
    // A new company and, in the grid, a new source whose key VOSK already exists, both sent in one
    // save.
    QVERIFY(clicarAcao(j, "actInserir"));
    digitar(campo(j, "empr_tx_nome"), QStringLiteral("Consórcio Norte"));
    auto *tipo = qobject_cast<QComboBox *>(registro(j)->controle("empr_in_tipo"));
    tipo->setFocus();
    QTest::keyClick(tipo, Qt::Key_Down);
    gridFontes->setFocus();
    QTest::keyClick(gridFontes, Qt::Key_Insert);
    QVERIFY(digitarCelula(gridFontes, "font_sg_fonte", "VOSK")); // the key exists
    QVERIFY(digitarCelula(gridFontes, "font_tx_descricao", QStringLiteral("Fonte nova")));
    QVERIFY(clicarAcao(j, "actSalvar"));
    QCOMPARE(mensagens.itens.size(), 1);
    QCOMPARE(mensagens.itens.at(0).tipo, TipoMensagem::Erro);
    // the engine's refusal told in Portuguese, naming the field as the grid calls it
    QCOMPARE(mensagens.itens.at(0).texto,
        QStringLiteral("Já existe um registro com este valor em 'Sigla'; informe outro e salve "
                       "de novo."));
    // nothing stored, everything pending, the window still inserting
    QCOMPARE(empresas("empr_tx_nome = 'Consórcio Norte'"), qint64(0));
    // One pending change in each dataset, the new company and the new source, both kept for the
    // next save.
    QCOMPARE(cadastro(j)->changeCount(), 1);
    QCOMPARE(cdsFonte->changeCount(), 1);
    QCOMPARE(modoCadastro(j), 0);
    QVERIFY(acao(j, "actSalvar")->isEnabled() && acao(j, "actDesfazer")->isEnabled());
    // The refused save's transaction was ended with nothing stored, so nothing of it stays open on
    // the server.
    QVERIFY(!m_cliente->broker().emTransacao());

    // corrected, saved again: both stored, the key asked again
    mensagens.limpar();
    // The new source row is made current again by its description before its key is retyped.
    QVERIFY(cdsFonte->locate("font_tx_descricao", {QStringLiteral("Fonte nova")}));
    QVERIFY(digitarCelula(gridFontes, "font_sg_fonte", "NORTE"));
    QVERIFY(clicarAcao(j, "actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(modoCadastro(j), 2);
    QCOMPARE(cadastro(j)->changeCount(), 0);
    QCOMPARE(cdsFonte->changeCount(), 0);
    // Company 8 of the first test was deleted and the refused save stored nothing, so the key
    // asked again is 7 + 1 = 8.
    QCOMPARE(empresas("empr_tx_nome = 'Consórcio Norte' AND empr_nr_codigo = 8"), qint64(1));
    QCOMPARE(m_cliente->servidor().contar("tb_fonte", "font_sg_fonte = 'NORTE'"), qint64(1));
}

void TstCadastro::enterComoTabEPerguntaAoFechar()
{
    RegistroMensagens mensagens;
    TEmpresaComFontes *j = m_janela;
    QVERIFY(clicarAcao(j, "actInserir"));
    QLineEdit *nome = campo(j, "empr_tx_nome");
    QCOMPARE(QApplication::focusWidget(), nome);
    // Return in a field moves the focus onward, like Tab, and does not save: the mode is still 0.
    QTest::keyClick(nome, Qt::Key_Return);
    QVERIFY(QApplication::focusWidget() != nome);
    QCOMPARE(modoCadastro(j), 0);

    // Queued answers are used before the default. Cancel to the question about pending changes
    // keeps the window open, and then No closes it without saving.
    mensagens.respostas << BotaoCancelar;
    j->close();
    QVERIFY(j->isVisible());
    QVERIFY(mensagens.contem("deseja salvá-las antes de sair?"));
    mensagens.respostas << BotaoNao;
    j->close();
    // The window deletes itself, so m_janela turns null and cleanup has nothing left to close.
    QTRY_VERIFY(!m_janela);
}

// A new input saved with two prices and an equipment cost under each: the key asked at the save
// reaches every row of both nested levels, and each equipment cost takes its own price's period.
void TstCadastro::chavesNosDetalhesAninhados()
{
    RegistroMensagens mensagens;
    // Input 40 under VOSK makes 41 the key the save is expected to ask for.
    m_cliente->servidor().executar("INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, "
                                   "insu_tx_descricao, insu_tx_descricao_coleta, insu_sg_unidade, "
                                   "insu_sg_unidade_coleta, gpin_nr_codigo) VALUES ('VOSK', 40, "
                                   "'Areia', 'Areia', 'm3', 'm3', 1)");
    QPointer<TInsumoAninhado> j = new TInsumoAninhado(m_cliente->broker());
    QVERIFY(abrirJanela(j));
    data::ClientDataSet *cdsPreco = conjunto(j, "cdsPreco");
    data::ClientDataSet *cdsEquipamento = conjunto(j, "cdsEquipamento");
    // Both the input dataset and its nested prices must be active before the insert.
    QTRY_VERIFY(cadastro(j)->active() && cdsPreco->active());
    QVERIFY(clicarAcao(j, "actInserir"));
    // Fields are set directly, without controls, and the input's key is left empty for the save to
    // fill.
    definir(cadastro(j), "font_sg_fonte", QStringLiteral("VOSK"));
    definir(cadastro(j), "insu_tx_descricao", QStringLiteral("Trator de esteiras"));
    definir(cadastro(j), "insu_tx_descricao_coleta", QStringLiteral("Trator"));
    definir(cadastro(j), "insu_sg_unidade", QStringLiteral("h"));
    definir(cadastro(j), "insu_sg_unidade_coleta", QStringLiteral("h"));
    definir(cadastro(j), "gpin_nr_codigo", qint64(1));
    for (const int mes : {5, 6}) {
        // Each price is appended, and while it is the current price row, one equipment cost is
        // appended under it.
        cdsPreco->append();
        definir(cdsPreco, "peri_nr_ano", qint64(2024));
        definir(cdsPreco, "peri_nr_mes", qint64(mes));
        definir(cdsPreco, "peri_nr_ordem", qint64(1));
        // Set as text, as a control would set it, written with a decimal comma.
        cdsPreco->fieldByName("inpr_vl_adotado")->setText(QStringLiteral("210,40"));
        cdsEquipamento->append();
        // Set as text to 50 and then 60, a value distinct for each price, so the server check can
        // tell which period each equipment cost took.
        cdsEquipamento->fieldByName("ipeq_vl_produtivo")->setText(QString::number(mes * 10));
        definir(cdsEquipamento, "ineq_vl_potencia", 120.0);
        definir(cdsEquipamento, "ineq_nr_vida_util", qint64(6));
        definir(cdsEquipamento, "ineq_nr_horas_trab_ano", qint64(2000));
        definir(cdsEquipamento, "ineq_vl_coef_manutencao", 0.9);
        definir(cdsEquipamento, "ineq_vl_residual", qint64(15));
        definir(cdsEquipamento, "font_sg_fonte_comb", QStringLiteral("VOSK"));
        definir(cdsEquipamento, "insu_nr_codigo_comb", qint64(900));
        definir(cdsEquipamento, "ineq_pr_uso_material", 10.0);
        // The equipment cost is posted before its price row, so the inner level is closed first.
        cdsEquipamento->post();
        cdsPreco->post();
    }
    QVERIFY(clicarAcao(j, "actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(modoCadastro(j), 2);
    ServidorDeTeste &srv = m_cliente->servidor();
    QCOMPARE(srv.contar("tb_insumo", "insu_nr_codigo = 41"), qint64(1));
    QCOMPARE(
        srv.contar("tb_insumo_preco", "insu_nr_codigo = 41 AND font_sg_fonte = 'VOSK'"), qint64(2));
    // Month 5 must pair with value 50 and month 6 with 60, one row each, with the key 41 included.
    for (const int mes : {5, 6}) {
        QCOMPARE(srv.contar("tb_insumo_preco_equipamento",
                     QStringLiteral("font_sg_fonte = 'VOSK' AND insu_nr_codigo = 41 AND "
                                    "peri_nr_ano = 2024 AND peri_nr_mes = %1 AND peri_nr_ordem = 1 "
                                    "AND ipeq_vl_produtivo = %2")
                         .arg(mes)
                         .arg(mes * 10)),
            qint64(1));
    }
    QVERIFY(fecharJanela(j));
}

// A grid window: a row inserted and typed in its cells, saved; a cell changed and undone; the
// grid keeps its row while a change is pending; the row deleted.
void TstCadastro::gradeEditadaNoLugar()
{
    RegistroMensagens mensagens;
    QPointer<TFonteGrade> j = new TFonteGrade(m_cliente->broker());
    QVERIFY(abrirJanela(j));
    QTRY_VERIFY(cadastro(j)->active());
    auto *gridTodos = parte<widgets::DBGrid>(j, "gridTodos");
    const auto fontes = [this](const char *condicao) {
        return m_cliente->servidor().contar("tb_fonte", QLatin1String(condicao));
    };
    // Insert adds an empty row in the grid, and the two cells are then typed in place.
    QVERIFY(clicarAcao(j, "actInserir"));
    QVERIFY(digitarCelula(gridTodos, "font_sg_fonte", "SUL"));
    QVERIFY(digitarCelula(gridTodos, "font_tx_descricao", QStringLiteral("Fonte do sul")));
    QVERIFY(clicarAcao(j, "actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(modoCadastro(j), 2);
    QCOMPARE(fontes("font_sg_fonte = 'SUL' AND font_tx_descricao = 'Fonte do sul'"), qint64(1));

    QVERIFY(cadastro(j)->locate("font_sg_fonte", {QStringLiteral("SUL")}));
    // The row number is kept to check that the grid does not leave the row while the edit is
    // pending.
    const int linha = cadastro(j)->recNo();
    QVERIFY(clicarAcao(j, "actAlterar"));
    QVERIFY(digitarCelula(gridTodos, "font_tx_descricao", QStringLiteral("Outra")));
    // An arrow key that would leave the row: down from the first row, up from any other.
    QTest::keyClick(gridTodos, linha == 1 ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(cadastro(j)->recNo(), linha);
    // Undo restores the stored description and leaves nothing pending; the server never saw Outra.
    QVERIFY(clicarAcao(j, "actDesfazer"));
    QCOMPARE(
        cadastro(j)->fieldByName("font_tx_descricao")->asString(), QStringLiteral("Fonte do sul"));
    QCOMPARE(cadastro(j)->changeCount(), 0);
    QCOMPARE(fontes("font_tx_descricao = 'Outra'"), qint64(0));

    // Ctrl+D deletes the current row after the question, which is answered Yes by default.
    QTest::keyClick(j, Qt::Key_D, Qt::ControlModifier);
    QVERIFY(mensagens.contem("Deseja realmente excluir o(a) fonte atual?"));
    QCOMPARE(fontes("font_sg_fonte = 'SUL'"), qint64(0));
    QVERIFY(fecharJanela(j));
}

// The company's logo opened from a file while editing, saved, then cleared and saved again.
void TstCadastro::logotipoAbertoELimpo()
{
    RegistroMensagens mensagens;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("logo.png"));
    // A small solid-colour PNG written to a temporary folder, for escolherArquivo to hand to the
    // next file dialog.
    QImage imagem(130, 40, QImage::Format_RGB32);
    imagem.fill(Qt::darkBlue);
    QVERIFY(imagem.save(arquivo));
    TEmpresaComFontes *j = m_janela;
    auto *abrir = parte<QPushButton>(j, "btnAbrirImagem");
    QVERIFY(cadastro(j)->locate("empr_nr_codigo", {qint64(7)}));
    QTest::mouseClick(abrir, Qt::LeftButton); // browsing: nothing happens
    QVERIFY(cadastro(j)->fieldByName("empr_im_logotipo")->isNull());
    QVERIFY(clicarAcao(j, "actAlterar"));
    // Set just before the click that opens the file dialog, which it then answers with this file.
    escolherArquivo(arquivo);
    QTest::mouseClick(abrir, Qt::LeftButton);
    QVERIFY(clicarAcao(j, "actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(empresas("empr_nr_codigo = 7 AND empr_im_logotipo IS NOT NULL"), qint64(1));

    QVERIFY(clicarAcao(j, "actAlterar"));
    // Clear empties the logo field, and the save writes it back as NULL.
    QTest::mouseClick(parte<QPushButton>(j, "btnLimparImagem"), Qt::LeftButton);
    QVERIFY(clicarAcao(j, "actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(empresas("empr_nr_codigo = 7 AND empr_im_logotipo IS NULL"), qint64(1));
}

void TstCadastro::logotipoArquivoEspecial_data()
{
    QTest::addColumn<QString>("nome"); // in the test's folder
    // Both special files are made by the test itself: a named pipe, and a symbolic link that
    // points to it.
    QTest::newRow("a FIFO") << "fila.png";
    QTest::newRow("a link to a FIFO") << "ligado.png";
}

// A special file typed in "Abrir Logotipo" and opened with the dialog's button: refused with its
// reason (the dialog's button did nothing before, and nothing was said), the logo unchanged.
void TstCadastro::logotipoArquivoEspecial()
{
    QFETCH(QString, nome);
    RegistroMensagens mensagens;
    QTemporaryDir pasta;
    // A named pipe that only its owner can read and write; mkfifo returns 0 on success.
    QCOMPARE(::mkfifo(QFile::encodeName(pasta.filePath("fila.png")).constData(), 0600), 0);
    // The link is made in every row, though only the "a link to a FIFO" row types its name.
    QVERIFY(QFile::link(pasta.filePath("fila.png"), pasta.filePath("ligado.png")));
    const QString arquivo = pasta.filePath(nome);
    TEmpresaComFontes *j = m_janela;
    QVERIFY(cadastro(j)->locate("empr_nr_codigo", {qint64(7)}));
    QVERIFY(clicarAcao(j, "actAlterar"));
    // Set inside the dialog handler and read after the click that opened the dialog returns.
    bool habilitado = false;
    aoAbrirDialogo([&](QWidget *d) {
        auto *dialogo = qobject_cast<QFileDialog *>(d);
        QVERIFY2(dialogo, "no file dialog");
        auto *modelo = dialogo->findChild<QFileSystemModel *>();
        QVERIFY(modelo);
        QSignalSpy listada(modelo, &QFileSystemModel::directoryLoaded);
        // The name is typed only after the model reports that the folder has loaded.
        dialogo->setDirectory(pasta.path());
        QTRY_VERIFY(listada.contains({pasta.path()}));
        auto *campo = dialogo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(campo);
        campo->setFocus();
        QTest::keyClicks(campo, nome);
        auto *abrir = dialogo->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                          ->button(QDialogButtonBox::Open);
        // Records whether the dialog's Open button accepted the special file's name; it is checked
        // after the dialog closes.
        habilitado = abrir->isEnabled();
        QTest::mouseClick(abrir, Qt::LeftButton);
    });
    QTest::mouseClick(parte<QPushButton>(j, "btnAbrirImagem"), Qt::LeftButton);
    QVERIFY(habilitado);
    // Exactly one message, the one MensagemArquivoEspecial builds for the typed path, with no
    // question or other error.
    QCOMPARE(mensagens.textos(), QStringList {MensagemArquivoEspecial(arquivo)});
    QVERIFY(cadastro(j)->fieldByName("empr_im_logotipo")->isNull());
    // Undo ends the edit and leaves the company's stored logo untouched.
    QVERIFY(clicarAcao(j, "actDesfazer"));
    struct stat estado
    { };
    // The FIFO is still present, and still a FIFO, after the refused open.
    QCOMPARE(::stat(QFile::encodeName(pasta.filePath("fila.png")).constData(), &estado), 0);
    QVERIFY(S_ISFIFO(estado.st_mode));
}

// QTEST_MAIN builds the application and runs the slots in declaration order. The moc include
// supplies the code Q_OBJECT needs for this .cpp's class.
QTEST_MAIN(TstCadastro)
#include "tst_cadastro.moc"
