/*
 * Drives the reference-table windows through their widgets. PilotoCadastro reads the tool bar and
 * searches grid cells. PilotoFonte and PilotoIndice add their own grids and boxes on top of that.
 * PilotoArvore finds its data-aware tree each time by the object name given at construction. It
 * maps node ids to items through the tree's own lookup, so every node call depends on that tree
 * already holding the node.
 */
#include "tests/pricebase/PilotoReferencia.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/DBTreeView.h"
#include "tests/shell/ClienteDeTeste.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

QString PilotoCadastro::acoes() const
{
    // The letters always come in the order I, A, E. For example, insert and delete enabled with
    // alter disabled gives "IE".
    QString a;
    if (habilitada(QStringLiteral("actInserir")))
        a += u'I';
    if (habilitada(QStringLiteral("actAlterar")))
        a += u'A';
    if (habilitada(QStringLiteral("actExcluir")))
        a += u'E';
    return a;
}

int PilotoCadastro::linhaCom(const QString &grade, const QString &campo, const QString &texto) const
{
    // This is a linear scan, and the first matching row wins. Matching is exact text comparison of
    // the shown cell, so formatting matters.
    for (int i = 0; i < linhas(grade); ++i) {
        if (celula(grade, i, campo) == texto)
            return i;
    }
    return -1;
}

QString PilotoCadastro::titulo() const
{
    return texto(QStringLiteral("LblTitulo"));
}

void PilotoFonte::selecionar(const QString &sigla) const
{
    const QString g = QStringLiteral("gridTodos");
    const int linha = linhaCom(g, QStringLiteral("font_sg_fonte"), sigla);
    // When no row matches, the test fails with the missing abbreviation as its message.
    QVERIFY2(linha >= 0, qPrintable(sigla));
    // The click goes to the description column, but only the row choice matters to the caller.
    irPara(g, linha, QStringLiteral("font_tx_descricao"));
}

void PilotoIndice::localizar(const QString &texto) const
{
    escrever(QStringLiteral("dbeFind"), texto);
}

void PilotoIndice::teclaNoPeriodo(Qt::Key k) const
{
    if (auto *c = widget<QComboBox>(QStringLiteral("cbxPeriodo")))
        QTest::keyClick(c, k);
}

PilotoArvore::PilotoArvore(QWidget *janela, const QString &arvore)
    : PilotoCadastro(janela)
    , m_arvore(arvore)
{ }

vosk::shell::TDBTreeView *PilotoArvore::arvore() const
{
    return widget<vosk::shell::TDBTreeView>(m_arvore);
}

bool PilotoArvore::tem(qint64 grupo) const
{
    return arvore()->noDoId(grupo) != nullptr;
}

qint64 PilotoArvore::atual() const
{
    const QTreeWidgetItem *no = arvore()->currentItem();
    // A tree with no current node yields -1, which no key takes here.
    return no ? vosk::shell::TDBTreeView::idDoNo(no) : -1;
}

QString PilotoArvore::textoDo(qint64 grupo) const
{
    const QTreeWidgetItem *no = arvore()->noDoId(grupo);
    return no ? no->text(0) : QString();
}

void PilotoArvore::selecionar(qint64 grupo) const
{
    QTreeWidgetItem *no = arvore()->noDoId(grupo);
    QVERIFY2(no, qPrintable(QString::number(grupo)));
    arvore()->setCurrentItem(no);
}

void PilotoArvore::tecla(Qt::Key k) const
{
    // Activating the window first lets the focus and the key reach the tree as they would for a
    // user.
    QApplication::setActiveWindow(janela()->window());
    arvore()->setFocus();
    QTest::keyClick(arvore(), k);
}

void PilotoArvore::digitarNoEditor(const QString &texto) const
{
    // A guarded pointer is used because confirming the edit destroys the editor. The final wait
    // relies on it becoming null.
    QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor, "the node's editor has the focus");
    // Selecting all makes the typed text replace the node's old caption instead of adding to it.
    editor->selectAll();
    ::digitar(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!editor);
}

void PilotoArvore::duploClique(qint64 grupo) const
{
    vosk::shell::TDBTreeView *a = arvore();
    // Expanding and scrolling give the node a visible rectangle inside the viewport; a collapsed
    // or scrolled-out node has no point to double-click.
    a->expandAll();
    QTreeWidgetItem *no = a->noDoId(grupo);
    QVERIFY(no);
    a->scrollToItem(no);
    QTest::mouseDClick(a->viewport(), Qt::LeftButton, {}, a->visualItemRect(no).center());
}
