/*
 * Builds and runs the server's main window: a grid over a snapshot of the connection monitor, a
 * status bar, a legend, and a menu that lives in the tray, or in the menu bar when there is no
 * tray. Session threads signal the monitor. A queued connection brings each signal to the window's
 * thread, where a single-shot timer folds a burst of signals into one refresh of the model. The
 * menu opens the backup and restore dialogs as modal children, and the restore dialog gets a live
 * count of open sessions. Closing asks for confirmation only when the operator closes while
 * sessions remain open, and then emits encerrar.
 */
#include "server/windows/MainFrm.h"

#include "core/IniFile.h"
#include "server/Configuracao.h"
#include "server/MonitorConexoes.h"
#include "server/windows/Aparencia.h"
#include "server/windows/BackupFrm.h"
#include "server/windows/ModeloConexoes.h"
#include "server/windows/RestoreFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace vosk::server::windows {

namespace {

// Serves as both the window title and the tray icon's tooltip.
const QString Titulo = QStringLiteral("VOSK Server - FIREBIRD");
const int IntervaloAtualizacao = 100; // ms: a burst of logins is drawn once

// A coloured square and its label, for the legend of the title band.
QWidget *itemLegenda(int status, const QString &texto, QWidget *pai)
{
    auto *item = new QWidget(pai);
    auto *layout = new QHBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *quadrado = new QLabel(item);
    quadrado->setFixedSize(12, 12);
    quadrado->setAutoFillBackground(true);
    QPalette paleta = quadrado->palette();
    // A status that corDoStatus gives no colour shows a black square.
    paleta.setColor(QPalette::Window, corDoStatus(status).value_or(Qt::black));
    quadrado->setPalette(paleta);
    layout->addWidget(quadrado);
    layout->addWidget(new QLabel(texto, item));
    return item;
}

QLabel *glifo(QStyle::StandardPixmap figura, QWidget *pai)
{
    auto *rotulo = new QLabel(pai);
    rotulo->setPixmap(pai->style()->standardIcon(figura).pixmap(16, 16));
    return rotulo;
}

} // namespace

int sessoesAbertas(const server::MonitorConexoes &monitor)
{
    int abertas = 0;
    // Conectado and Autenticado rows are counted; Desconectado and ConexaoPerdida rows stay listed
    // but are not counted.
    for (const server::Conexao &c : monitor.linhas())
        if (c.status == server::Conexao::Conectado || c.status == server::Conexao::Autenticado)
            ++abertas;
    return abertas;
}

TMainForm::TMainForm(server::MonitorConexoes &monitor, const QString &arquivoIni,
    const QString &pastaPrograma, QWidget *parent)
    : QMainWindow(parent)
    , m_monitor(monitor)
    , m_arquivoIni(arquivoIni)
    , m_pastaPrograma(pastaPrograma)
    , m_caixa(caixaPadrao(this))
{
    FormCreate(arquivoIni);
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate(const QString &arquivoIni)
{
    setWindowTitle(Titulo);
    setWindowIcon(iconePrograma());
    resize(723, 330);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, corFundo());
    setPalette(paleta);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *faixa = criarFaixaTitulo(QStringLiteral("VOSK Server"), central);
    faixa->layout()->addWidget(criarLegenda());
    layout->addWidget(faixa);
    criarGrade();
    layout->addWidget(gridTodos, 1);
    setCentralWidget(central);
    criarBarraStatus();
    criarMenu();

    const IniFile ini(arquivoIni);
    // DatabaseName is shown as written in the ini, without the default that lerConfigBanco applies
    // when it is empty.
    pnlDB->setText(ini.lerTexto(QStringLiteral("FIREBIRD"), QStringLiteral("DatabaseName")));
    pnlUser->setText(ini.lerTexto(QStringLiteral("FIREBIRD"), QStringLiteral("user_name")));
    lblVersao->setText(QStringLiteral("Versão: ") + m_monitor.versao());

    m_atualizacao = new QTimer(this);
    m_atualizacao->setSingleShot(true);
    m_atualizacao->setInterval(IntervaloAtualizacao);
    connect(m_atualizacao, &QTimer::timeout, this, &TMainForm::atualizarMonitor);
    // The connection is queued because the monitor signals from session threads, so the slot
    // always runs on the window's thread.
    connect(&m_monitor, &server::MonitorConexoes::alterado, this, &TMainForm::agendarAtualizacao,
        Qt::QueuedConnection);
    // One refresh right away, so the grid shows the existing rows before the first change is
    // signalled.
    atualizarMonitor();
}

QWidget *TMainForm::criarLegenda()
{
    auto *legenda = new QWidget(this);
    auto *layout = new QHBoxLayout(legenda);
    layout->addWidget(
        itemLegenda(server::Conexao::Conectado, QStringLiteral("Conectado"), legenda));
    layout->addWidget(
        itemLegenda(server::Conexao::Autenticado, QStringLiteral("Autenticado"), legenda));
    layout->addWidget(
        itemLegenda(server::Conexao::Desconectado, QStringLiteral("Desconectado"), legenda));
    layout->addWidget(
        itemLegenda(server::Conexao::ConexaoPerdida, QStringLiteral("Conexão Perdida"), legenda));
    return legenda;
}

void TMainForm::criarGrade()
{
    m_modelo = new ModeloConexoes(this);
    m_ordem = new QSortFilterProxyModel(this);
    m_ordem->setSourceModel(m_modelo);
    // The proxy sorts by Qt::UserRole, where the model returns raw values. Status therefore sorts
    // by number and dates by time, not by their text.
    m_ordem->setSortRole(Qt::UserRole);
    gridTodos = new QTableView(this);
    gridTodos->setModel(m_ordem);
    gridTodos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridTodos->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridTodos->setAlternatingRowColors(true);
    gridTodos->verticalHeader()->hide();
    gridTodos->setSortingEnabled(true);
    gridTodos->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder); // newest first
    QPalette paleta = gridTodos->palette();
    paleta.setColor(QPalette::AlternateBase, corFundo());
    gridTodos->setPalette(paleta);
    gridTodos->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; }").arg(corTitulo().name()));
    const int caractere = gridTodos->fontMetrics().averageCharWidth();
    // Each width is the column's size in characters times the font's average character width, plus
    // 12 pixels: 20 characters at 7 pixels gives 152.
    for (int coluna = 0; coluna < ModeloConexoes::NumeroColunas; ++coluna)
        gridTodos->setColumnWidth(coluna, ModeloConexoes::largura(coluna) * caractere + 12);
}

void TMainForm::criarBarraStatus()
{
    QStatusBar *barra = statusBar();
    // Each panel is a style glyph followed by a label with stretch 1, so the three labels share
    // the bar's width. The version label is permanent and stays at the right.
    auto painel = [&](QStyle::StandardPixmap figura, const QString &dica) {
        barra->addWidget(glifo(figura, barra));
        auto *rotulo = new QLabel(barra);
        rotulo->setToolTip(dica);
        barra->addWidget(rotulo, 1);
        return rotulo;
    };
    pnlDB = painel(QStyle::SP_DriveHDIcon, QStringLiteral("Banco de Dados VOSK"));
    pnlUser = painel(QStyle::SP_DirHomeIcon, QStringLiteral("Login SQL Server de acesso ao VOSK"));
    pnlCountConnections
        = painel(QStyle::SP_ComputerIcon, QStringLiteral("Nº de usuários conectados"));
    lblVersao = new QLabel(barra);
    barra->addPermanentWidget(lblVersao);
}

void TMainForm::criarMenu()
{
    pupVOSK = new QMenu(QStringLiteral("&VOSK"), this);
    mmiAbrir
        = pupVOSK->addAction(QStringLiteral("&Abrir Monitor"), this, &TMainForm::mmiAbrirClick);
    pupVOSK->setDefaultAction(mmiAbrir);
    pupVOSK->addSeparator();
    pupVOSK->addAction(
        QStringLiteral("Backup do Banco de Dados"), this, &TMainForm::BackupdoBancodeDados1Click);
    pupVOSK->addAction(
        QStringLiteral("Restaurar Banco de Dados"), this, &TMainForm::RestaurarBancodeDados1Click);
    pupVOSK->addSeparator();
    mmiFechar = pupVOSK->addAction(QStringLiteral("&Fechar"), this, &TMainForm::mmiFecharClick);

    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_bandeja = new QSystemTrayIcon(iconePrograma(), this);
        m_bandeja->setToolTip(Titulo);
        m_bandeja->setContextMenu(pupVOSK);
        connect(m_bandeja, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason motivo) {
                // Trigger is the tray's single click; either reason restores the window.
                if (motivo == QSystemTrayIcon::DoubleClick || motivo == QSystemTrayIcon::Trigger)
                    mmiAbrirClick();
            });
    } else {
        // Without a tray the window stays shown, and its menu bar carries the tray's menu.
        menuBar()->addMenu(pupVOSK);
    }
}

void TMainForm::mostrarInicial(bool semDestaque)
{
    if (m_bandeja) {
        m_bandeja->show();
    } else if (semDestaque) {
        // The attribute has to be set before showing, so the minimized window does not take focus
        // from a client's window.
        setAttribute(Qt::WA_ShowWithoutActivating);
        showMinimized();
    } else {
        show();
    }
}

void TMainForm::agendarAtualizacao()
{
    // Changes that arrive while the timer runs join the pending refresh, so a burst is drawn once,
    // 100 ms after its first change.
    if (!m_atualizacao->isActive())
        m_atualizacao->start();
}

void TMainForm::atualizarMonitor()
{
    // The model is reset with the whole list, which also clears the view's selection.
    m_modelo->atualizar(m_monitor.linhas());
    pnlCountConnections->setText(QString::number(m_monitor.conexoes()));
}

int TMainForm::sessoesAbertas() const
{
    return server::windows::sessoesAbertas(m_monitor);
}

void TMainForm::mmiAbrirClick()
{
    // Clears the flag that mostrarInicial may have set, so the window activates like any other.
    setAttribute(Qt::WA_ShowWithoutActivating, false); // the operator asked for it
    showNormal();
    raise();
    activateWindow();
}

void TMainForm::mmiFecharClick()
{
    // close() runs closeEvent synchronously, and a close from code is not spontaneous. The flag
    // marks this one call as the operator's.
    m_fecharPeloMenu = true;
    close();
    m_fecharPeloMenu = false;
}

void TMainForm::BackupdoBancodeDados1Click()
{
    // The backup dialog gets no session counter.
    TBackupForm dialogo({m_arquivoIni, m_pastaPrograma, {}}, this);
    dialogo.exec();
}

void TMainForm::RestaurarBancodeDados1Click()
{
    // The lambda holds a pointer to the monitor, which the window references for its whole life,
    // so the dialog counts live sessions whenever it asks.
    server::MonitorConexoes *monitor = &m_monitor;
    TRestoreForm dialogo({m_arquivoIni, m_pastaPrograma,
                             [monitor] { return server::windows::sessoesAbertas(*monitor); }},
        this);
    dialogo.exec();
}

void TMainForm::AppMinimize()
{
    // The window hides only when there is a tray; without one, a hidden window could not be
    // reopened.
    if (m_bandeja)
        hide();
}

void TMainForm::changeEvent(QEvent *evento)
{
    QMainWindow::changeEvent(evento);
    if (evento->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, &TMainForm::AppMinimize);
}

// The operator closing the window (its menu, the window's own button) is asked while sessions
// are open; the program ending (a signal, the application quitting) closes it without a question.
void TMainForm::closeEvent(QCloseEvent *evento)
{
    // spontaneous() is true for closes that come from the window system, such as the title-bar
    // button. Closes made by quitting the application or by code are not spontaneous.
    const bool peloOperador = m_fecharPeloMenu || evento->spontaneous();
    if (peloOperador && sessoesAbertas() > 0
        && !m_caixa(TipoMensagem::Pergunta,
            QStringLiteral("Ainda há conexões ativas neste servidor. Os clientes conectados "
                           "perderão a conexão se o servidor for fechado.\n\n"
                           "Deseja realmente fechar o servidor?"))) {
        // Ignoring the event keeps the window open and the program running.
        evento->ignore();
        return;
    }
    evento->accept();
    if (m_bandeja)
        m_bandeja->hide();
    emit encerrar();
}

} // namespace vosk::server::windows
