// The data-aware tree and its window against the real server: nodes added, renamed, moved and
// deleted as a user does it, each change committed at once.

#include "client/data/ClientDataSet.h"
#include "client/shell/DBTreeFrm.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/gvFormIntegrator.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"
#include "tests/shell/Verificar.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace vosk;
using namespace vosk::shell;

namespace {

// The input-group tree as the price base's window shows it.
class TGrupoTeste : public TDBTreeForm
{
public:
    // The tree reads each node's key, parent key and caption from these three columns of
    // tb_grupo_insumo.
    explicit TGrupoTeste(data::ConnectionBroker &broker)
        : TDBTreeForm(broker)
    {
        setObjectName(QStringLiteral("GrupoInsumoForm"));
        cdsCadastro->setProviderName(QStringLiteral("dspGrupoInsumo"));
        gvFormIntegrator->Titulo = QStringLiteral("Grupo de Insumo");
        gvFormIntegrator->TableName = QStringLiteral("tb_grupo_insumo");
        treeTodos->setIDField(QStringLiteral("gpin_nr_codigo"));
        treeTodos->setParentIDField(QStringLiteral("gpin_nr_codigo_pai"));
        treeTodos->setDisplayField(QStringLiteral("gpin_tx_descricao"));
    }
};

// Another data window, whose undo rolls the server's transaction back.
class TFonteTeste : public TDBForm
{
public:
    explicit TFonteTeste(data::ConnectionBroker &broker)
        : TDBForm(broker)
    {
        cdsCadastro->setProviderName(QStringLiteral("dspFonte"));
        gvFormIntegrator->Titulo = QStringLiteral("Fonte");
    }
};

// Types a node's new text into the tree's editor.
bool digitarNoEditor(const QString &texto)
{
    // Held in a QPointer so the wait below can see the editor deleted once the view closes it.
    QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    VERIFICAR2(editor, "the node's editor has the focus");
    // Selecting first makes the typed text replace the node's current caption.
    editor->selectAll();
    digitar(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    VERIFICAR_ATE(!editor); // the view commits and closes its editor after the key
    return true;
}

} // namespace

class TstArvore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void editadaComoUsuario();
    void mudancasSobrevivem();
    void somenteLeitura();

private:
    // Counts the server's rows in tb_grupo_insumo that match an SQL condition, so a test checks
    // what was committed rather than what the tree shows.
    qint64 grupos(const QString &condicao)
    {
        return m_cliente->servidor().contar("tb_grupo_insumo", condicao);
    }
    // One client and one server serve all the slots, which run in declaration order, so each test
    // starts from the rows the earlier ones left.
    std::unique_ptr<ClienteDeTeste> m_cliente;
};

void TstArvore::initTestCase()
{
    m_cliente = std::make_unique<ClienteDeTeste>();
    QVERIFY2(m_cliente->pronto(), qPrintable(m_cliente->erro()));
    ServidorDeTeste &srv = m_cliente->servidor();
    // Parent 0 marks a root: Materiais (1) with Aço (2) and Madeira (3) under it, and Equipamentos
    // (10). Row 20 names parent 99, which no row has.
    for (const char *linha : {"1, 0, 'Materiais'", "2, 1, 'Aço'", "3, 1, 'Madeira'",
             "10, 0, 'Equipamentos'", "20, 99, 'Sem grupo pai'"}) {
        srv.executar(QStringLiteral("INSERT INTO tb_grupo_insumo (gpin_nr_codigo, "
                                    "gpin_nr_codigo_pai, gpin_tx_descricao) VALUES (%1)")
                         .arg(QString::fromUtf8(linha)));
    }
}

void TstArvore::editadaComoUsuario()
{
    RegistroMensagens mensagens;
    QPointer<TGrupoTeste> janela = new TGrupoTeste(m_cliente->broker());
    // Deleted on close, so the QPointer turns null and the final QTRY_VERIFY can wait for that.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    QVERIFY(exibir(janela));
    // The dataset may open after the window shows, so the test waits for it before reading the
    // tree.
    QTRY_VERIFY(cadastro(janela)->active());
    TDBTreeView *arvore = parte<TDBTreeView>(janela, "treeTodos");
    // Two roots, Materiais and Equipamentos.
    QCOMPARE(arvore->topLevelItemCount(), 2);
    QCOMPARE(arvore->topLevelItem(0)->text(0), QStringLiteral("Equipamentos"));
    QVERIFY2(!arvore->noDoId(20), "a record whose parent is missing is not shown");

    // Insert under "Materiais": the key is the table's maximum + 1 (20 is not in the tree)
    arvore->setCurrentItem(arvore->noDoId(1));
    arvore->setFocus();
    // Insert adds a child of the current node, Materiais, and leaves the new node current with its
    // editor open for the caption.
    QTest::keyClick(arvore, Qt::Key_Insert);
    QCOMPARE(TDBTreeView::idDoNo(arvore->currentItem()), qint64(21));
    QVERIFY(digitarNoEditor(QStringLiteral("Cimento")));
    // Counted on the server right after Return, with no save: the tree commits each change itself.
    QCOMPARE(grupos("gpin_nr_codigo = 21 AND gpin_nr_codigo_pai = 1 "
                    "AND gpin_tx_descricao = 'Cimento'"),
        qint64(1));

    // Rename in place
    arvore->setCurrentItem(arvore->noDoId(2));
    QTest::keyClick(arvore, Qt::Key_F2);
    QVERIFY(digitarNoEditor(QStringLiteral("Aço CA-50")));
    QCOMPARE(grupos("gpin_nr_codigo = 2 AND gpin_tx_descricao = 'Aço CA-50'"), qint64(1));

    // Move (what a drop of the node on another does)
    arvore->MoverNo(arvore->noDoId(21), arvore->noDoId(10));
    QCOMPARE(arvore->noDoId(21)->parent(), arvore->noDoId(10));
    QCOMPARE(grupos("gpin_nr_codigo = 21 AND gpin_nr_codigo_pai = 10"), qint64(1));

    // Delete "Materiais" with its subtree, after the question
    arvore->setCurrentItem(arvore->noDoId(1));
    // The default answer of RegistroMensagens is Yes, so the question is accepted and the deletion
    // goes ahead.
    acao(janela, "actExcluir")->trigger();
    QVERIFY(mensagens.contem("Deseja realmente excluir o(a) grupo de insumo selecionado?"));
    // Node 21 was moved under Equipamentos earlier, so deleting Materiais takes only 1, 2 and 3.
    QCOMPARE(grupos("gpin_nr_codigo IN (1, 2, 3)"), qint64(0));
    QVERIFY(!arvore->noDoId(1) && !arvore->noDoId(2));
    // Nothing stays pending in the dataset and Save stays disabled, because the delete was
    // committed as well.
    QCOMPARE(cadastro(janela)->changeCount(), 0);
    QVERIFY(!acao(janela, "actSalvar")->isEnabled());
    janela->close();
    QTRY_VERIFY(!janela);
}

void TstArvore::mudancasSobrevivem()
{
    RegistroMensagens mensagens;
    // A group added in the tree is committed at once...
    QPointer<TGrupoTeste> arvoreJanela = new TGrupoTeste(m_cliente->broker());
    arvoreJanela->setAttribute(Qt::WA_DeleteOnClose);
    QVERIFY(exibir(arvoreJanela));
    QTRY_VERIFY(cadastro(arvoreJanela)->active());
    TDBTreeView *arvore = parte<TDBTreeView>(arvoreJanela, "treeTodos");
    arvore->setCurrentItem(arvore->noDoId(10));
    arvore->setFocus();
    QTest::keyClick(arvore, Qt::Key_Insert);
    // Read from the tree, since the key depends on the rows that earlier tests left.
    const qint64 guindaste = TDBTreeView::idDoNo(arvore->currentItem());
    QVERIFY(digitarNoEditor(QStringLiteral("Guindaste")));
    arvoreJanela->close();
    QTRY_VERIFY(!arvoreJanela);

    // ...so another window's undo, which rolls its transaction back, leaves it there
    auto *outra = new TFonteTeste(m_cliente->broker());
    outra->setAttribute(Qt::WA_DeleteOnClose);
    QVERIFY(exibir(outra));
    // A transaction is opened by hand and undone through this window's action, which rolls it back
    // on the server. The group committed earlier was outside it.
    m_cliente->broker().StartTransaction();
    // A disabled QAction ignores trigger(), so the action is enabled first while the window has
    // nothing pending.
    acao(outra, "actDesfazer")->setEnabled(true);
    acao(outra, "actDesfazer")->trigger();
    QVERIFY(!m_cliente->broker().emTransacao());
    outra->close();

    // A fresh tree window loads again from the server, so the node found below comes from stored
    // rows.
    auto *janela = new TGrupoTeste(m_cliente->broker());
    janela->setAttribute(Qt::WA_DeleteOnClose);
    QVERIFY(exibir(janela));
    QTRY_VERIFY(cadastro(janela)->active());
    QTreeWidgetItem *no = parte<TDBTreeView>(janela, "treeTodos")->noDoId(guindaste);
    QVERIFY(no);
    QCOMPARE(no->text(0), QStringLiteral("Guindaste"));
    QCOMPARE(TDBTreeView::idDoNo(no->parent()), qint64(10));
    QCOMPARE(grupos(QStringLiteral("gpin_nr_codigo = %1 AND gpin_tx_descricao = 'Guindaste'")
                        .arg(guindaste)),
        qint64(1));
    // No question or error was raised through the whole sequence.
    QVERIFY(mensagens.itens.isEmpty());
    janela->close();
}

void TstArvore::somenteLeitura()
{
    auto *janela = new TGrupoTeste(m_cliente->broker());
    janela->setAttribute(Qt::WA_DeleteOnClose);
    QVERIFY(exibir(janela));
    QTRY_VERIFY(cadastro(janela)->active());
    TDBTreeView *arvore = parte<TDBTreeView>(janela, "treeTodos");
    // With the view read-only, Insert and Delete on node 10 must leave both the dataset and the
    // server as they were.
    arvore->setReadOnly(true);
    arvore->setCurrentItem(arvore->noDoId(10));
    const int antes = cadastro(janela)->recordCount();
    QTest::keyClick(arvore, Qt::Key_Insert);
    QTest::keyClick(arvore, Qt::Key_Delete);
    QCOMPARE(cadastro(janela)->recordCount(), antes);
    QCOMPARE(grupos("gpin_nr_codigo = 10"), qint64(1));
    janela->close();
}

// QTEST_MAIN builds the application and runs the slots. The moc include supplies the code Q_OBJECT
// needs for a class declared in this .cpp.
QTEST_MAIN(TstArvore)
#include "tst_arvore.moc"
