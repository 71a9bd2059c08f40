#pragma once

#include "server/windows/CaixaMensagem.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QSortFilterProxyModel;
class QSystemTrayIcon;
class QTableView;
class QTimer;

namespace vosk::server {
class MonitorConexoes;
}

namespace vosk::server::windows {

class ModeloConexoes;

// The server's window: the connection monitor's grid, the status bar with the database and
// user of vosk_svr.ini, the count of users and the version, and the tray icon with its menu.
// The sessions change the monitor from their threads; the window redraws on its own thread
// from a snapshot taken after each change is signalled.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    TMainForm(server::MonitorConexoes &monitor, const QString &arquivoIni,
        const QString &pastaPrograma, QWidget *parent = nullptr);
    ~TMainForm() override;

    void setCaixaMensagem(CaixaMensagem caixa) { m_caixa = std::move(caixa); }

    // Shows the tray icon and leaves the window hidden, or shows the window where the desktop
    // has no tray: minimized and not activated for a server a client started (`semDestaque`),
    // so it never comes over the client's window nor takes its first clicks.
    void mostrarInicial(bool semDestaque = false);

    ModeloConexoes *modelo() const { return m_modelo; }
    bool temBandeja() const { return m_bandeja != nullptr; }

    QTableView *gridTodos = nullptr;
    QLabel *pnlDB = nullptr;
    QLabel *pnlUser = nullptr;
    QLabel *pnlCountConnections = nullptr;
    QLabel *lblVersao = nullptr;
    QMenu *pupVOSK = nullptr;
    QAction *mmiAbrir = nullptr;
    QAction *mmiFechar = nullptr;

public slots:
    void mmiAbrirClick();
    void mmiFecharClick();
    void BackupdoBancodeDados1Click();
    void RestaurarBancodeDados1Click();
    // Takes a new snapshot of the monitor (the window's thread only).
    void atualizarMonitor();

signals:
    // The window was closed: the program ends.
    void encerrar();

protected:
    void changeEvent(QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void FormCreate(const QString &arquivoIni);
    void criarGrade();
    void criarBarraStatus();
    void criarMenu();
    QWidget *criarLegenda();
    void agendarAtualizacao();
    void AppMinimize();
    int sessoesAbertas() const;

    server::MonitorConexoes &m_monitor;
    const QString m_arquivoIni;
    const QString m_pastaPrograma;
    CaixaMensagem m_caixa;
    ModeloConexoes *m_modelo = nullptr;
    QSortFilterProxyModel *m_ordem = nullptr;
    QSystemTrayIcon *m_bandeja = nullptr;
    QTimer *m_atualizacao = nullptr;
    bool m_fecharPeloMenu = false;
};

// Open sessions of the monitor: rows not yet released.
int sessoesAbertas(const server::MonitorConexoes &monitor);

} // namespace vosk::server::windows
