// A data-entry window driven as a user drives it, against the real server: insert, save with a
// new key from the server, edit, undo, delete, a refused delete, and a refused save whose
// changes all stay pending until a corrected save stores them.

#include "client/data/ClientDataSet.h"
#include "client/shell/EmpresaFrm.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

using namespace vosk;
using namespace vosk::shell;

namespace {

// The companies window with a second dataset edited in a grid of the record page: the price
// sources, saved in the same transaction.
class TEmpresaComFontes : public TEmpresaForm
{
public:
    explicit TEmpresaComFontes(data::ConnectionBroker &broker)
        : TEmpresaForm(broker)
    {
        cdsFonte = CriarConjunto(QStringLiteral("cdsFonte"), QStringLiteral("dspFonte"));
        gridFontes = new widgets::DBGrid(new widgets::DataSource(cdsFonte, this), tabDetalhe);
        gridFontes->setLayoutColunas(QStringLiteral("font_sg_fonte 8; font_tx_descricao 40"));
        gridFontes->insercaoPorTecla = true;
        tabDetalhe->layout()->addWidget(gridFontes);
    }
    data::ClientDataSet *cdsFonte = nullptr;
    widgets::DBGrid *gridFontes = nullptr;
};

void clicar(TDBForm *janela, QAction *acao)
{
    QVERIFY2(acao->isEnabled(), qPrintable(acao->objectName()));
    QWidget *botao = janela->tbrEditar->widgetForAction(acao);
    QVERIFY(botao);
    QTest::mouseClick(botao, Qt::LeftButton);
}

QLineEdit *campo(TEmpresaForm *janela, const char *nome)
{
    return qobject_cast<QLineEdit *>(janela->rvpDetalhe->controle(QLatin1String(nome)));
}

// Replaces the text of a line edit as the user does: select all, type.
void redigitar(QLineEdit *edit, const QString &texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    digitar(edit, texto);
}

// A cell of the grid typed in and confirmed.
void digitarCelula(widgets::DBGrid *grade, const QString &campo, const QString &texto)
{
    grade->setFocus();
    grade->setCampoAtual(campo);
    QTest::keyClick(grade, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor, "the cell's editor has the focus");
    editor->selectAll();
    digitar(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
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

private:
    qint64 empresas(const QString &condicao)
    {
        return m_cliente->servidor().contar("tb_empresa", condicao);
    }
    std::unique_ptr<ClienteDeTeste> m_cliente;
    QPointer<TEmpresaComFontes> m_janela;
};

void TstCadastro::initTestCase()
{
    m_cliente = std::make_unique<ClienteDeTeste>();
    QVERIFY2(m_cliente->pronto(), qPrintable(m_cliente->erro()));
    m_cliente->servidor().executar("INSERT INTO tb_empresa (empr_nr_codigo, empr_tx_nome, "
                                   "empr_in_tipo) VALUES (7, 'Prefeitura', 'J')");
    m_cliente->servidor().executar("INSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao, "
                                   "font_in_referencia) VALUES ('VOSK', 'Fonte VOSK', 'S')");
}

void TstCadastro::init()
{
    m_janela = new TEmpresaComFontes(m_cliente->broker());
    m_janela->setAttribute(Qt::WA_DeleteOnClose);
    exibir(m_janela);
    QTRY_VERIFY(m_janela->cdsCadastro->active() && m_janela->cdsFonte->active());
}

void TstCadastro::cleanup()
{
    if (m_janela) {
        RegistroMensagens respostas; // "No" to a pending change
        respostas.respostas << BotaoNao;
        m_janela->close();
    }
    QTRY_VERIFY(!m_janela);
}

void TstCadastro::inserirSalvarAlterarDesfazerExcluir()
{
    RegistroMensagens mensagens;
    TEmpresaComFontes *j = m_janela;
    QTest::keyClick(j, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(j->ModoCadastro, 0);
    QCOMPARE(j->pgcDefault->currentWidget(), j->tabDetalhe);
    QLineEdit *nome = campo(j, "empr_tx_nome");
    QCOMPARE(QApplication::focusWidget(), nome);
    digitar(nome, QStringLiteral("Construtora D'Ávila"));
    auto *tipo = qobject_cast<QComboBox *>(j->rvpDetalhe->controle("empr_in_tipo"));
    tipo->setFocus();
    QTest::keyClick(tipo, Qt::Key_Down); // "Pessoa Física"
    QVERIFY(j->actSalvar->isEnabled() && !j->actAlterar->isEnabled());
    QTest::keyClick(j, Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(j->ModoCadastro, 2);
    QCOMPARE(j->pgcDefault->currentWidget(), j->tabTodos);
    // the key is the table's maximum + 1, asked at the save
    QCOMPARE(j->cdsCadastro->fieldByName("empr_nr_codigo")->asInteger(), qint64(8));
    QCOMPARE(empresas("empr_nr_codigo = 8 AND empr_tx_nome = 'Construtora D''Ávila' AND "
                      "empr_in_tipo = 'F'"),
        qint64(1));

    clicar(j, j->actAlterar);
    redigitar(campo(j, "empr_tx_cidade"), QStringLiteral("Brevane"));
    clicar(j, j->actSalvar);
    QCOMPARE(empresas("empr_nr_codigo = 8 AND empr_tx_cidade = 'Brevane'"), qint64(1));
    QCOMPARE(j->cdsCadastro->fieldByName("empr_nr_codigo")->asInteger(), qint64(8));

    clicar(j, j->actAlterar);
    redigitar(campo(j, "empr_tx_cidade"), QStringLiteral("Outra"));
    clicar(j, j->actDesfazer);
    QCOMPARE(j->ModoCadastro, 2);
    QCOMPARE(j->cdsCadastro->fieldByName("empr_tx_cidade")->asString(), QStringLiteral("Brevane"));
    QCOMPARE(j->cdsCadastro->changeCount(), 0);

    QTest::keyClick(j, Qt::Key_D, Qt::ControlModifier);
    QVERIFY(mensagens.contem("Deseja realmente excluir o(a) empreendedor atual?"));
    QCOMPARE(empresas("empr_nr_codigo = 8"), qint64(0));
    QCOMPARE(j->cdsCadastro->recordCount(), 1);
}

void TstCadastro::exclusaoRecusada()
{
    RegistroMensagens mensagens;
    TEmpresaComFontes *j = m_janela;
    QVERIFY(j->cdsCadastro->locate("empr_nr_codigo", {qint64(7)}));
    // another user deleted it meanwhile: the server finds no row to delete
    m_cliente->servidor().executar("DELETE FROM tb_empresa WHERE empr_nr_codigo = 7");
    clicar(j, j->actExcluir);
    QCOMPARE(mensagens.itens.size(), 2); // the question, then the server's refusal
    QCOMPARE(mensagens.itens.at(1).tipo, TipoMensagem::Erro);
    QCOMPARE(j->cdsCadastro->fieldByName("empr_nr_codigo")->asInteger(), qint64(7));
    QCOMPARE(j->cdsCadastro->changeCount(), 0);
    QCOMPARE(j->ModoCadastro, 2);
    QVERIFY(j->actAlterar->isEnabled() && j->actExcluir->isEnabled());
    QVERIFY(!m_cliente->broker().emTransacao());
    m_cliente->servidor().executar("INSERT INTO tb_empresa (empr_nr_codigo, empr_tx_nome, "
                                   "empr_in_tipo) VALUES (7, 'Prefeitura', 'J')");
}

void TstCadastro::salvamentoRecusadoMantemTudo()
{
    RegistroMensagens mensagens;
    TEmpresaComFontes *j = m_janela;
    clicar(j, j->actInserir);
    digitar(campo(j, "empr_tx_nome"), QStringLiteral("Consórcio Norte"));
    auto *tipo = qobject_cast<QComboBox *>(j->rvpDetalhe->controle("empr_in_tipo"));
    tipo->setFocus();
    QTest::keyClick(tipo, Qt::Key_Down);
    j->gridFontes->setFocus();
    QTest::keyClick(j->gridFontes, Qt::Key_Insert);
    digitarCelula(j->gridFontes, "font_sg_fonte", "VOSK"); // the key exists
    digitarCelula(j->gridFontes, "font_tx_descricao", QStringLiteral("Fonte nova"));
    clicar(j, j->actSalvar);
    QCOMPARE(mensagens.itens.size(), 1);
    QCOMPARE(mensagens.itens.at(0).tipo, TipoMensagem::Erro);
    QVERIFY2(mensagens.itens.at(0).texto.contains("PK", Qt::CaseInsensitive)
            || mensagens.itens.at(0).texto.contains("violation", Qt::CaseInsensitive),
        qPrintable(mensagens.itens.at(0).texto));
    // nothing stored, everything pending, the window still inserting
    QCOMPARE(empresas("empr_tx_nome = 'Consórcio Norte'"), qint64(0));
    QCOMPARE(j->cdsCadastro->changeCount(), 1);
    QCOMPARE(j->cdsFonte->changeCount(), 1);
    QCOMPARE(j->ModoCadastro, 0);
    QVERIFY(j->actSalvar->isEnabled() && j->actDesfazer->isEnabled());
    QVERIFY(!m_cliente->broker().emTransacao());

    // corrected, saved again: both stored, the key asked again
    mensagens.limpar();
    QVERIFY(j->cdsFonte->locate("font_tx_descricao", {QStringLiteral("Fonte nova")}));
    digitarCelula(j->gridFontes, "font_sg_fonte", "NORTE");
    clicar(j, j->actSalvar);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(j->ModoCadastro, 2);
    QCOMPARE(j->cdsCadastro->changeCount(), 0);
    QCOMPARE(j->cdsFonte->changeCount(), 0);
    QCOMPARE(empresas("empr_tx_nome = 'Consórcio Norte' AND empr_nr_codigo = 8"), qint64(1));
    QCOMPARE(m_cliente->servidor().contar("tb_fonte", "font_sg_fonte = 'NORTE'"), qint64(1));
}

void TstCadastro::enterComoTabEPerguntaAoFechar()
{
    RegistroMensagens mensagens;
    TEmpresaComFontes *j = m_janela;
    clicar(j, j->actInserir);
    QLineEdit *nome = campo(j, "empr_tx_nome");
    QCOMPARE(QApplication::focusWidget(), nome);
    QTest::keyClick(nome, Qt::Key_Return);
    QVERIFY(QApplication::focusWidget() != nome);
    QCOMPARE(j->ModoCadastro, 0);

    mensagens.respostas << BotaoCancelar;
    j->close();
    QVERIFY(j->isVisible());
    QVERIFY(mensagens.contem("deseja salvá-las antes de sair?"));
    mensagens.respostas << BotaoNao;
    j->close();
    QTRY_VERIFY(!m_janela);
}

QTEST_MAIN(TstCadastro)
#include "tst_cadastro.moc"
