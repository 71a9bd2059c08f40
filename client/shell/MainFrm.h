#pragma once

#include "client/shell/Direitos.h"
#include "packet/Table.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QMdiArea;
class QMenu;
class QToolBar;

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::shell {

class ConexaoServidor;
class DialogosLogin;
class VerificadorVersao;
class VigiaConexao;

// How an action opens its MDI child window: the window's Name and what creates it.
struct JanelaDaAcao
{
    QString nome; // "InsumoForm" ...
    std::function<QWidget *()> criar; // empty: not built yet, its entry stays disabled
};

// The client's MDI parent window: connection, menus, tool bar, rights by role, background
// picture, version check.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // The start-up: program files put in place, background, version check, login sequence.
    // False when the user cancelled the login (the program ends).
    bool FormCreate();

    // True when an MDI child of that Name (case-insensitive) is open.
    bool FormularioAberto(const QString &nome) const;
    QWidget *formulario(const QString &nome) const;

    ConexaoServidor &conexao() { return *m_conexao; }
    // The connection every dataset of every window uses.
    data::ConnectionBroker &ConnectionBroker();
    const packet::Table &cdsConfig() const { return m_cdsConfig; }
    QAction *acao(const QString &nome) const;
    QMdiArea *mdiArea() const { return m_mdi; }
    VerificadorVersao &verificador() { return *m_verificador; }

    // What an action opens (the Name of the window and what creates it). An entry whose window
    // nobody registered stays disabled whatever the rights.
    void registrarJanela(const QString &acao, JanelaDaAcao janela);
    void registrarJanela(const QString &acao, std::function<QWidget *()> criar);
    // The common case: a window of class Janela, created on the main window's connection.
    template<class Janela> void registrarJanela(const char *acao, const char *nome)
    {
        registrarJanela(QLatin1String(acao),
            JanelaDaAcao {QLatin1String(nome),
                [this]() -> QWidget * { return new Janela(ConnectionBroker()); }});
    }

    // The entries' states; the login applies DireitosDoPerfil.
    void aplicarDireitos(const Direitos &direitos);
    bool entradaVisivel(const QString &nome) const;
    bool entradaHabilitada(const QString &nome) const;

    // Tests replace the dialogs of the login sequence.
    void definirDialogos(DialogosLogin *dialogos) { m_dialogos = dialogos; }

    // Handlers.
    bool actLogoutExecute(); // false: the user cancelled, the program ends
    void actSairExecute();
    void actAutoUpdateExecute();
    void actCreditosExecute();
    void actManualOnLineExecute();
    void actAlterarSenhaExecute();
    void abrirJanela(const QString &acao);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void criarAcoes();
    void criarMenus();
    void criarBarra();
    void carregarFundo();
    void aoConectar(const packet::Table &config);
    void atualizarMenuJanela();
    void mesclarMenu(); // the active child's Edit menu in the menu bar
    bool janelaDisponivel(const QString &acao) const;
    void posicionar(const QString &acao, QWidget *janela);
    QString tituloInicial() const;
    bool reconectar(); // after a lost connection: the same server and user again

    std::unique_ptr<ConexaoServidor> m_conexao;
    VerificadorVersao *m_verificador = nullptr;
    VigiaConexao *m_vigia = nullptr;
    std::unique_ptr<DialogosLogin> m_dialogosQt;
    DialogosLogin *m_dialogos = nullptr;
    QMdiArea *m_mdi = nullptr;
    QMenu *m_menuJanela = nullptr;
    std::map<QString, QAction *> m_acoes;
    std::map<QString, QMenu *> m_menus;
    std::map<QString, JanelaDaAcao> m_janelas;
    Direitos m_direitos; // the last applied
    QAction *m_menuMesclado = nullptr;
    // Context of the merged menus' watches: a member, it goes (and takes them along) before
    // the base window deletes the children whose end they watch.
    QObject m_vigiasMenu;
    QAction *m_tbPreferencias = nullptr;
    packet::Table m_cdsConfig;
    bool m_entregue = false; // the updater took over at start-up
};

// The main window's MDI area; null without a main window (a window shown alone, in tests).
QMdiArea *AreaPrincipal();

// A secondary window (one a window opens: a where-used list) shown as a child of the main
// window's area, centred in its visible part, large enough for its controls; it closes with
// the window that opened it. Shown again, it comes to the front. Without a main window, a window
// of its own.
void MostrarComoFilha(QWidget *janela);

// A dialog or a window of its own placed at the middle of the main window (when one is shown).
void CentrarNaJanelaPrincipal(QWidget *janela);

} // namespace vosk::shell
