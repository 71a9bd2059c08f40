#pragma once

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QScopeGuard>
#include <QSize>
#include <QString>
#include <QTest>
#include <QTimer>

#include <memory>
#include <type_traits>

class QAbstractButton;
class QAction;
class QLabel;
class QWidget;

namespace vosk::data {
class ClientDataSet;
}
namespace vosk::widgets {
class DBGrid;
class DBRecordView;
} // namespace vosk::widgets

// The one object of that type and name under `raiz` (a window, a page, a dialog). A name that
// matches nothing, or more than one object, stops the test run with the name: a test reaches a
// control as the user sees it, never through a window's members.
QObject *AcharObjeto(const QObject *raiz, const QString &nome, const QMetaObject &tipo);
template<class T> T *Achar(const QObject *raiz, const QString &nome)
{
    return static_cast<T *>(AcharObjeto(raiz, nome, T::staticMetaObject));
}

// A budget window driven as a user drives it: its controls and datasets found by their names,
// and the user's actions on them (a tool-bar action clicked, a button pressed). The functions
// below act on the controls found; the window's questions are answered through
// RegistroMensagens.
class Condutor
{
public:
    // A window made elsewhere (by the main window, by a command).
    explicit Condutor(QWidget *janela)
        : m_janela(janela)
    { }
    // A window made for the test, shown at that size; it goes with the driver.
    Condutor(std::unique_ptr<QWidget> janela, const QSize &tamanho);
    virtual ~Condutor();
    Condutor(const Condutor &) = delete;
    Condutor &operator=(const Condutor &) = delete;

    QWidget *janela() const { return m_janela; }

    template<class T> T *achar(const QString &nome) const { return Achar<T>(m_janela, nome); }
    vosk::widgets::DBGrid *grade(const QString &nome) const;
    QAbstractButton *botao(const QString &nome) const;
    QAction *acao(const QString &nome) const;
    QLabel *rotulo(const QString &nome) const;
    vosk::widgets::DBRecordView *registro(const QString &nome) const;
    vosk::data::ClientDataSet *conjunto(const QString &nome) const;
    // The control of a field in a record panel.
    QWidget *campo(const QString &registro, const QString &campo) const;

    // The tool-bar button of an action clicked (it must be enabled).
    void clicar(const QString &acao) const;
    // A button clicked (it must be enabled).
    void pressionar(const QString &botao) const;

private:
    std::unique_ptr<QWidget> m_dono;
    QWidget *m_janela;
};

// A window of type J made over the connection for the test, shown.
template<class J, class B> std::unique_ptr<Condutor> AbrirJanela(B &broker, const QSize &tamanho)
{
    return std::make_unique<Condutor>(std::make_unique<J>(broker), tamanho);
}

// A record control's text replaced by typing, then Tab.
void redigitar(QWidget *controle, const QString &texto);

// A cell of a grid typed in (emptied for an empty text) and confirmed (the row stays open).
void digitarCelula(vosk::widgets::DBGrid *grade, const QString &campo, const QString &texto);

// A cell of the grid's row `linha` clicked with the mouse, as the user picks a row and column.
void clicarCelula(vosk::widgets::DBGrid *grade, int linha, const QString &campo);
// The grid's row showing that text in the field's column (an item number "01.002"); -1 when
// none does.
int linhaComTexto(vosk::widgets::DBGrid *grade, const QString &campo, const QString &texto);
// Keys typed where the focus is, as the user types them into a grid (the first key opens the
// cell's editor, the rest go into it), then `fim` (Tab, Enter).
void digitarTeclas(vosk::widgets::DBGrid *grade, const QString &texto, Qt::Key fim);

// A key in a grid, the window active and the grid focused.
void tecla(vosk::widgets::DBGrid *grade, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);

// A key with Ctrl in the window (the page shortcuts Ctrl+1 ... Ctrl+9).
void navegar(QWidget *janela, Qt::Key k);

// The next search shown (of that name, when one is given) answered: the argument typed,
// searched, the first row confirmed.
void escolherNaPesquisa(const QString &argumento, const QString &nome = {});

// The displayed text of a field in the grid's current row.
QString celula(vosk::widgets::DBGrid *g, const char *campo);

// A field's value and text in the dataset's current row.
double valor(const vosk::data::ClientDataSet &ds, const char *campo);
QString texto(const vosk::data::ClientDataSet &ds, const char *campo);

// The next modal window of that type (a dialog, a search) handled while the current command
// waits for it; left open by `f`, it is cancelled. While none shows yet it is looked for again at
// the next turns of the event loop. The flag returned tells whether it showed.
template<class D, class F>
std::shared_ptr<bool> aoAbrir(F &&f, int tentativas = 20, std::shared_ptr<bool> aberto = {})
{
    if (!aberto)
        aberto = std::make_shared<bool>(false);
    QTimer::singleShot(0, [f = std::forward<F>(f), tentativas, aberto]() mutable {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!d && tentativas > 0) {
            aoAbrir<D>(std::move(f), tentativas - 1, aberto);
            return;
        }
        QVERIFY2(d, D::staticMetaObject.className());
        *aberto = true;
        const auto fechar = qScopeGuard([d] {
            if (!d->isVisible())
                return;
            if constexpr (std::is_base_of_v<QDialog, D>)
                d->reject();
            else
                d->close();
        });
        f(d);
    });
    return aberto;
}
