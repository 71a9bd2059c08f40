#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QVBoxLayout;

namespace vosk::shell {

class TgvFormIntegrator;

// Every window that opens inside the main window: the title band, the Edit menu that the main
// window merges into its menu bar while the window is active, Enter as Tab, and the first-show
// step (AposExibir, run after the window has painted).
//
// A heir builds its controls in its constructor, into Corpo, and sets gvFormIntegrator there;
// FormCreate runs once, before the window first shows (or when Criar is called), base first.
class TChildForm : public QWidget
{
    Q_OBJECT
public:
    explicit TChildForm(QWidget *parent = nullptr);
    ~TChildForm() override;

    // The Edit menu the main window merges into its menu bar while this window is active.
    QMenu *menuEditar() const { return mmiEditar; }

    // Runs FormCreate once; showing the window calls it.
    void Criar();
    bool criado() const { return m_criado; }

    // Enter moves to the next control (not inside grids, rich texts or "edtArgumento").
    bool EnterComoTab() const { return m_enterComoTab; }
    void setEnterComoTab(bool ligado) { m_enterComoTab = ligado; }

    virtual void actFecharExecute();
    virtual void actImprimirExecute() { }

protected:
    // What heirs build on; tests find these by their object names.
    TgvFormIntegrator *gvFormIntegrator = nullptr;
    QWidget *PnlTitulo = nullptr;
    QLabel *ImgTitulo = nullptr;
    QLabel *LblTitulo = nullptr;
    QMenu *mmiEditar = nullptr; // "&Editar", captioned with the title
    QAction *actCorrecaoOrtografica = nullptr; // hidden, no behaviour
    QAction *actImprimir = nullptr;
    QAction *actFechar = nullptr;

    // The heir's controls go here.
    QVBoxLayout *Corpo() const { return m_corpo; }
    // Above the title band (the data windows' tool bar).
    QVBoxLayout *Topo() const { return m_topo; }

    virtual void FormCreate();
    virtual void FormShow();
    virtual void AposExibir();
    // Adds an action to the Edit menu and to the window, so its shortcut works inside it.
    void adicionarAcao(QAction *acao);

    void showEvent(QShowEvent *event) override;
    // A window closed from inside (its "Fechar", or by code) takes its frame in the main window
    // with it: the frame otherwise stays behind, empty, and listed in the Window menu.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    // A key pressed on one of this window's controls, before the window's own handling (Enter
    // as Tab): true when the heir took it.
    virtual bool FormKeyDown(QWidget *controle, QKeyEvent *tecla);

private:
    bool moverFoco(QObject *objeto, QEvent *evento);

    QVBoxLayout *m_topo = nullptr;
    QVBoxLayout *m_corpo = nullptr;
    bool m_enterComoTab = true;
    bool m_criado = false;
};

// Runs a window handler through Guardar: connect an action to it.
void LigarAcao(QAction *acao, QObject *contexto, std::function<void()> handler);

} // namespace vosk::shell
