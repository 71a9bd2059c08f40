/*
 * Drives a window in UI tests by object name. It finds actions and widgets among the window's
 * children, makes the window active and sends real mouse and key events through QTest, so the
 * window's own handlers run. A missing action fails the test through QTest::qFail. Helpers return
 * null, empty text or -1 when a lookup finds nothing. Grid helpers work on DBGrid by field name
 * through colunaDoCampo. Dialog helpers register, through aoAbrirDialogo, a handler that answers a
 * dialog once it opens.
 */
#include "tests/pricebase/Piloto.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/DBTreeView.h"
#include "client/widgets/DBGrid.h"
#include "tests/shell/ClienteDeTeste.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

using vosk::widgets::DBGrid;

Piloto::Piloto(QWidget *janela)
    : m_janela(janela)
{ }

void Piloto::ativar() const
{
    // Makes this window active so focus and key events go to it and not to another open top-level
    // window.
    QApplication::setActiveWindow(m_janela->window());
}

QAction *Piloto::acao(const QString &nome) const
{
    // A null window is reported like a missing action instead of crashing.
    QAction *a = m_janela ? m_janela->findChild<QAction *>(nome) : nullptr;
    if (!a)
        QTest::qFail(
            qPrintable(QStringLiteral("action '%1' not found").arg(nome)), __FILE__, __LINE__);
    // After qFail this returns null, so each caller checks before use.
    return a;
}

bool Piloto::habilitada(const QString &nome) const
{
    QAction *a = acao(nome);
    // A missing action counts as disabled, and the test has already failed.
    return a && a->isEnabled();
}

void Piloto::clicar(const QString &nome) const
{
    QAction *a = acao(nome);
    if (!a)
        return;
    if (!a->isEnabled()) {
        QTest::qFail(
            qPrintable(QStringLiteral("action '%1' disabled").arg(nome)), __FILE__, __LINE__);
        return;
    }
    ativar();
    // The first visible tool bar button for the action is clicked, as a user would. The action is
    // triggered directly only when no button shows.
    for (QToolBar *barra : m_janela->findChildren<QToolBar *>()) {
        if (QWidget *botao = barra->widgetForAction(a); botao && botao->isVisible()) {
            QTest::mouseClick(botao, Qt::LeftButton);
            return;
        }
    }
    a->trigger(); // an entry of the Edit menu only
}

void Piloto::pressionar(const QString &nome) const
{
    auto *b = widget<QAbstractButton>(nome);
    if (!b)
        return;
    if (!b->isEnabled()) {
        QTest::qFail(
            qPrintable(QStringLiteral("button '%1' disabled").arg(nome)), __FILE__, __LINE__);
        return;
    }
    ativar();
    QTest::mouseClick(b, Qt::LeftButton);
}

void Piloto::mostrarPagina(const QString &paginas, const QString &pagina) const
{
    auto *abas = widget<QTabWidget>(paginas);
    auto *p = widget<QWidget>(pagina);
    if (abas && p)
        abas->setCurrentWidget(p);
}

QString Piloto::paginaAtual(const QString &paginas) const
{
    auto *abas = widget<QTabWidget>(paginas);
    return abas && abas->currentWidget() ? abas->currentWidget()->objectName() : QString();
}

void Piloto::digitar(const QString &controle, const QString &texto) const
{
    auto *e = widget<QLineEdit>(controle);
    if (!e)
        return;
    ativar();
    // Selecting everything first makes the typed text replace the old value; Return then commits
    // it.
    e->setFocus();
    e->selectAll();
    ::digitar(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
}

void Piloto::escrever(const QString &controle, const QString &texto) const
{
    // Unlike digitar, this neither selects the old text nor presses Return, so nothing is
    // committed here.
    QWidget *e = widget(controle);
    if (!e)
        return;
    ativar();
    e->setFocus();
    ::digitar(e, texto);
}

QString Piloto::texto(const QString &controle) const
{
    QWidget *w = widget(controle);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *c = qobject_cast<QCheckBox *>(w))
        return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return t->toPlainText();
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return t->toPlainText();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    // A missing widget or an unlisted widget type gives empty text.
    return {};
}

void Piloto::marcar(const QString &controle) const
{
    QWidget *w = widget(controle);
    if (!w)
        return;
    ativar();
    // Clicks near the left edge at mid-height, for example (5, 10) on a widget 20 pixels high.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2));
}

QString Piloto::foco() const
{
    ativar();
    QWidget *f = QApplication::focusWidget();
    // Lower-cased so tests can compare names without minding case.
    return f ? f->objectName().toLower() : QString();
}

void Piloto::digitarNoFoco(const QString &texto) const
{
    ativar();
    QWidget *f = QApplication::focusWidget();
    QVERIFY2(f, "no focus");
    ::digitar(f, texto);
}

DBGrid *Piloto::grade(const QString &nome) const
{
    return widget<DBGrid>(nome);
}

int Piloto::linhas(const QString &nome) const
{
    DBGrid *g = grade(nome);
    // -1 separates a missing grid from an empty one, which gives 0.
    return g ? g->model()->rowCount() : -1;
}

QString Piloto::celula(const QString &nome, int linha, const QString &campo) const
{
    DBGrid *g = grade(nome);
    if (!g)
        return {};
    const int coluna = g->colunaDoCampo(campo);
    // A hidden field fails the test. Reading then uses column -1, which gives an invalid index and
    // empty text.
    if (coluna < 0)
        QTest::qFail(
            qPrintable(QStringLiteral("column '%1' not shown").arg(campo)), __FILE__, __LINE__);
    return g->model()->index(linha, coluna).data().toString();
}

QString Piloto::celulaAtual(const QString &nome, const QString &campo) const
{
    // With no current row the row is -1, and the cell reads as empty text.
    return celula(nome, linhaAtual(nome), campo);
}

int Piloto::linhaAtual(const QString &nome) const
{
    DBGrid *g = grade(nome);
    return g ? g->currentIndex().row() : -1;
}

QString Piloto::campoAtual(const QString &nome) const
{
    DBGrid *g = grade(nome);
    return g ? g->campoAtual().toLower() : QString();
}

void Piloto::irPara(const QString &nome, int linha, const QString &campo) const
{
    DBGrid *g = grade(nome);
    if (!g)
        return;
    ativar();
    g->setFocus();
    const QModelIndex i = g->model()->index(linha, g->colunaDoCampo(campo));
    // Scrolled into view first so visualRect lies inside the viewport and the click lands on the
    // cell.
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
}

QWidget *Piloto::editarCelula(const QString &nome, const QString &campo) const
{
    DBGrid *g = grade(nome);
    if (!g)
        return nullptr;
    ativar();
    g->setFocus();
    g->setCampoAtual(campo);
    // F2 opens the editor of the current cell. The focus widget returned is that editor, or the
    // grid itself if none opened.
    QTest::keyClick(g, Qt::Key_F2);
    return QApplication::focusWidget();
}

void Piloto::digitarCelula(const QString &nome, const QString &campo, const QString &texto) const
{
    auto *editor = qobject_cast<QLineEdit *>(editarCelula(nome, campo));
    QVERIFY2(editor, qPrintable(QStringLiteral("no editor on '%1'").arg(campo)));
    editor->selectAll();
    // With the old text selected, Backspace erases it and leaves the cell empty.
    if (texto.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace); // the value erased
    else
        ::digitar(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    // Processes pending events so the committed value reaches the data before the test reads it.
    QTest::qWait(0);
}

void Piloto::escolherNaCelula(const QString &nome, const QString &campo, const QString &opcao) const
{
    auto *combo = qobject_cast<QComboBox *>(editarCelula(nome, campo));
    QVERIFY2(combo, qPrintable(QStringLiteral("no drop-down on '%1'").arg(campo)));
    const int i = combo->findText(opcao);
    QVERIFY2(i >= 0, qPrintable(QStringLiteral("'%1' not in the list").arg(opcao)));
    combo->setCurrentIndex(i);
    QTest::keyClick(combo, Qt::Key_Return);
    QTest::qWait(0);
}

bool Piloto::abreEditor(const QString &nome, const QString &campo) const
{
    QWidget *editor = editarCelula(nome, campo);
    DBGrid *g = grade(nome);
    // An editor is open only when focus moved to a child of the grid. Escape then closes it
    // without committing.
    const bool aberto = editor && g && editor != g && g->isAncestorOf(editor);
    if (aberto)
        QTest::keyClick(editor, Qt::Key_Escape);
    return aberto;
}

void Piloto::tecla(const QString &nome, Qt::Key k, Qt::KeyboardModifiers mods) const
{
    DBGrid *g = grade(nome);
    if (!g)
        return;
    ativar();
    QWidget *alvo = QApplication::focusWidget();
    // Keys go to an editor already open inside the grid; otherwise the grid itself takes focus and
    // the key.
    if (!alvo || (alvo != g && !g->isAncestorOf(alvo))) {
        g->setFocus();
        alvo = g;
    }
    QTest::keyClick(alvo, k, mods);
    QTest::qWait(0);
}

void Piloto::duploClique(const QString &nome, int linha, const QString &campo) const
{
    DBGrid *g = grade(nome);
    if (!g)
        return;
    ativar();
    const QModelIndex i = g->model()->index(linha, g->colunaDoCampo(campo));
    g->scrollTo(i);
    const QPoint ponto = g->visualRect(i).center();
    // The single click first makes the cell current, so the double click acts on that cell.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, ponto);
}

namespace {

// In a search dialog: the text typed and searched (Return), the rows it finds counted.
void Pesquisar(QWidget *dialogo, const QString &texto, int linhas)
{
    auto *argumento = dialogo->findChild<QLineEdit *>(QStringLiteral("edtArgumento"));
    // A failed check returns only from this helper, so callers test currentTestFailed afterwards.
    QVERIFY(argumento);
    ::digitar(argumento, texto);
    QTest::keyClick(argumento, Qt::Key_Return);
    auto *resultado = dialogo->findChild<QAbstractItemView *>(QStringLiteral("GridFind"));
    QVERIFY(resultado);
    QCOMPARE(resultado->model()->rowCount(), linhas);
}

} // namespace

void Piloto::responderPesquisa(const QString &texto)
{
    aoAbrirDialogo([texto](QWidget *d) {
        Pesquisar(d, texto, 1);
        // Stops when the search did not find exactly one row, leaving the dialog unconfirmed.
        if (QTest::currentTestFailed())
            return;
        // A second Return confirms the single row found.
        QTest::keyClick(d->findChild<QLineEdit *>(QStringLiteral("edtArgumento")),
            Qt::Key_Return); // confirms
    });
}

void Piloto::responderPesquisaVazia(const QString &texto)
{
    aoAbrirDialogo([texto](QWidget *d) {
        Pesquisar(d, texto, 0);
        if (QTest::currentTestFailed())
            return;
        // An empty result is confirmed with btnOK, which must be enabled.
        auto *ok = d->findChild<QAbstractButton *>(QStringLiteral("btnOK"));
        QVERIFY(ok && ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
}

void Piloto::escolherArquivo(const QString &caminho)
{
    aoAbrirDialogo([caminho](QWidget *d) {
        auto *dialogo = qobject_cast<QFileDialog *>(d);
        QVERIFY(dialogo);
        dialogo->selectFile(caminho);
        // accept is called by name through the meta-object system, as pressing the dialog's accept
        // button would do.
        QMetaObject::invokeMethod(dialogo, "accept");
    });
}

QList<QLabel *> Piloto::miniaturas() const
{
    QList<QLabel *> m;
    if (QWidget *pagina = widget(QStringLiteral("PaginaImagens"))) {
        for (QLabel *l : pagina->findChildren<QLabel *>()) {
            // Thumbnails are the labels of the images page whose object name ends in ".jpg".
            if (l->objectName().endsWith(QLatin1String(".jpg")))
                m << l;
        }
    }
    return m;
}

QStringList Piloto::coluna(const QString &nome, const QString &campo) const
{
    QStringList textos;
    // For a missing grid linhas gives -1, so the loop does not run and the list is empty.
    for (int i = 0; i < linhas(nome); ++i)
        textos << celula(nome, i, campo);
    return textos;
}

void Piloto::clicarLinha(const QString &nome, int linha, Qt::KeyboardModifiers teclas) const
{
    DBGrid *g = grade(nome);
    if (!g)
        return;
    ativar();
    // Clicks column 1, or column 0 when the grid has a single column: min(1, 1 - 1) is 0.
    const QModelIndex indice = g->model()->index(linha, std::min(1, g->model()->columnCount() - 1));
    g->scrollTo(indice);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, teclas, g->visualRect(indice).center());
}

void Piloto::marcar(const QString &nome, const QList<int> &linhas) const
{
    for (int i = 0; i < linhas.size(); ++i)
        clicarLinha(nome, linhas.at(i), i == 0 ? Qt::KeyboardModifiers() : Qt::ControlModifier);
}

QList<int> Piloto::marcadas(const QString &nome) const
{
    QList<int> linhas;
    if (DBGrid *g = grade(nome)) {
        for (const QModelIndex &i : g->selectionModel()->selectedRows())
            linhas << i.row();
    }
    // Sorted so the result does not depend on the order in which rows were selected.
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

void Piloto::clicarTitulo(const QString &nome, const QString &campo) const
{
    DBGrid *g = grade(nome);
    if (!g)
        return;
    QHeaderView *h = g->horizontalHeader();
    const int coluna = g->colunaDoCampo(campo);
    // The middle of the column's header section, in header viewport coordinates.
    const QPoint ponto(
        h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, ponto);
}

void Piloto::clicarNo(const QString &nome, qint64 id) const
{
    auto *arvore = widget<vosk::shell::TDBTreeView>(nome);
    if (!arvore)
        return;
    // Expanding every node first lets the node be scrolled to and clicked. The check below
    // confirms the click made it current.
    arvore->expandAll();
    QTreeWidgetItem *no = arvore->noDoId(id);
    QVERIFY2(no, qPrintable(QString::number(id)));
    arvore->scrollToItem(no);
    QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(no).center());
    QCOMPARE(arvore->currentItem(), no);
}
