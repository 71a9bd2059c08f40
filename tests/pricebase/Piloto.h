#pragma once

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

class QAction;
class QLabel;
class QAbstractItemView;

namespace vosk::widgets {
class DBGrid;
}

// A window of the price base driven as a user drives it: its widgets found by object name, the
// user's actions (a tool-bar button, a push button, a page, typing in a control or in a grid's
// cell, a choice in a drop-down, a key) and what the user reads (a control's text, a cell, a
// label). The drivers of the windows stand on it; the tests never reach the windows' members.
class Piloto
{
public:
    explicit Piloto(QWidget *janela);
    virtual ~Piloto() = default;

    QWidget *janela() const { return m_janela; }
    bool aberta() const { return !m_janela.isNull(); }

    // A widget of the window by its object name (any depth; a record view's control by its
    // field's name, whatever its case); fails the test when absent.
    template<class W = QWidget> W *widget(const QString &nome) const
    {
        W *w = m_janela ? m_janela->findChild<W *>(nome) : nullptr;
        for (W *c : m_janela && !w ? m_janela->findChildren<W *>() : QList<W *>()) {
            if (!w && c->objectName().compare(nome, Qt::CaseInsensitive) == 0)
                w = c;
        }
        if (!w)
            QTest::qFail(
                qPrintable(QStringLiteral("widget '%1' not found").arg(nome)), __FILE__, __LINE__);
        return w;
    }
    QAction *acao(const QString &nome) const;

    // --- actions
    // An action's tool-bar button clicked (its menu entry when it has no button); the action
    // must be enabled.
    void clicar(const QString &acao) const;
    bool habilitada(const QString &acao) const;
    // A push button (or tool button) clicked; it must be enabled.
    void pressionar(const QString &botao) const;
    // The page of a tab widget shown, by the page's object name.
    void mostrarPagina(const QString &paginas, const QString &pagina) const;
    QString paginaAtual(const QString &paginas) const;

    // --- record controls (a record view's control is named after its field)
    // The control's text replaced by typing, then Return.
    void digitar(const QString &controle, const QString &texto) const;
    // Keys typed into the control after what it holds (a search box), without Return.
    void escrever(const QString &controle, const QString &texto) const;
    // What the control shows (a line's text, a combo's caption, a check box's state "S"/"N").
    QString texto(const QString &controle) const;
    // A check box clicked.
    void marcar(const QString &controle) const;
    // The widget with the focus once the window is active (its object name in lower case, empty
    // when none).
    QString foco() const;
    // Keys typed where the focus is, the window active.
    void digitarNoFoco(const QString &texto) const;

    // --- grids
    int linhas(const QString &grade) const;
    // The text shown in a cell (row from 0).
    QString celula(const QString &grade, int linha, const QString &campo) const;
    QString celulaAtual(const QString &grade, const QString &campo) const;
    int linhaAtual(const QString &grade) const;
    QString campoAtual(const QString &grade) const;
    // The grid focused on a row (clicked) and a column.
    void irPara(const QString &grade, int linha, const QString &campo) const;
    // A cell typed in and confirmed with Return (the row stays open).
    void digitarCelula(const QString &grade, const QString &campo, const QString &texto) const;
    // A cell's drop-down opened and the option of that caption chosen, confirmed with Return.
    void escolherNaCelula(const QString &grade, const QString &campo, const QString &opcao) const;
    // Whether the current row's cell opens an editor (F2) to type or choose in; the editor is
    // closed again (Escape).
    bool abreEditor(const QString &grade, const QString &campo) const;
    // A key in the grid (or in its open editor), the window active.
    void tecla(const QString &grade, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) const;
    // A double click on a cell.
    void duploClique(const QString &grade, int linha, const QString &campo) const;
    // The texts of a column, top to bottom.
    QStringList coluna(const QString &grade, const QString &campo) const;
    // A click on a row (Ctrl: added to the marked ones).
    void clicarLinha(const QString &grade, int linha, Qt::KeyboardModifiers teclas = {}) const;
    // Rows marked: a click on the first, Ctrl+click on the others.
    void marcar(const QString &grade, const QList<int> &linhas) const;
    // The rows marked (selected), top to bottom.
    QList<int> marcadas(const QString &grade) const;
    // A click on a column's title (sorting by it).
    void clicarTitulo(const QString &grade, const QString &campo) const;
    // A click on a tree's node (a data-aware tree, by the node's key).
    void clicarNo(const QString &arvore, qint64 id) const;

    // The thumbnails of the pictures page ("PaginaImagens"), in the order shown.
    QList<QLabel *> miniaturas() const;

    // --- what opens over the window
    // The next search dialog answered: the text searched, its only row confirmed.
    static void responderPesquisa(const QString &texto);
    // The next search dialog answered: the text searched, which finds no row, then "&OK".
    static void responderPesquisaVazia(const QString &texto);
    // The next modal dialog handled by `f` (closed afterwards when still open).
    template<class F> static void aoAbrirDialogo(F &&f)
    {
        QTimer::singleShot(0, [f = std::forward<F>(f)] {
            QWidget *d = QApplication::activeModalWidget();
            QVERIFY2(d, "no modal dialog");
            const QPointer<QWidget> vivo(d);
            const auto fechar = qScopeGuard([vivo] {
                if (vivo && vivo->isVisible())
                    vivo->close();
            });
            f(d);
        });
    }
    // The next file dialog answered with this file.
    static void escolherArquivo(const QString &caminho);

protected:
    vosk::widgets::DBGrid *grade(const QString &nome) const;
    void ativar() const;
    // The cell's editor opened (F2) on the current row: the widget focused then.
    QWidget *editarCelula(const QString &grade, const QString &campo) const;

private:
    QPointer<QWidget> m_janela;
};
