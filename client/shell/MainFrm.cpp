/*
 * Implements the client's MDI main window, plus free helpers that place secondary windows in its
 * area. The constructor builds actions, menus and the tool bar, registers the administration
 * windows and applies the no-login rights. FormCreate then loads the background, starts the
 * version check and runs the login through actLogoutExecute. On connecting, aoConectar stores the
 * configuration, sets the title and applies the role's rights. Each action is enabled only when
 * the rights allow it and registrarJanela has given it a creator. abrirJanela reuses an open child
 * of the registered Name or creates, sizes and places one.
 */
#include "client/shell/MainFrm.h"

#include "client/shell/ChildFrm.h"
#include "client/shell/ConexaoServidor.h"
#include "client/shell/DialogosQt.h"
#include "client/shell/DlgDefinirSenhaFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Icones.h"
#include "client/shell/ImagensCliente.h"
#include "client/shell/JanelasAdministracao.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/shell/SequenciaLogin.h"
#include "client/shell/Sessao.h"
#include "client/shell/TextoCampo.h"
#include "client/shell/VerificadorVersao.h"
#include "client/shell/VigiaConexao.h"
#include "client/tabelas/TbConfig.h"
#include "core/Versao.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

namespace vosk::shell {

namespace {

// The same version string feeds the titles, the credits, the version check and both login
// sequences.
const QString Versao = QStringLiteral(VOSK_VERSAO);

// The MDI area with the background picture stretched over it.
class AreaMdi : public QMdiArea
{
public:
    using QMdiArea::QMdiArea;
    void definirFundo(const QPixmap &fundo)
    {
        m_fundo = fundo;
        viewport()->update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Without a picture the base class paints its usual background; with one, the stretched
        // pixmap covers the whole viewport.
        if (m_fundo.isNull())
            return QMdiArea::paintEvent(event);
        QPainter p(viewport());
        p.drawPixmap(viewport()->rect(), m_fundo);
    }

private:
    QPixmap m_fundo;
};

// Where a window goes on screens at most 600 pixels high: centred (left -1) or at a left.
struct Posicao
{
    int esquerda; // -1: centred in the main window
    int topo;
};

const std::map<QString, Posicao> &posicoes()
{
    // Keys are action names. A left of -1 centres the window horizontally and a left of 0 or more
    // is used as is. Any other value, such as -2, keeps the window's current x and sets only the
    // top.
    static const std::map<QString, Posicao> p = {
        {QStringLiteral("actInsumo"), {-1, 4}},
        {QStringLiteral("actInsumoDuvakNuva"), {-1, 4}},
        {QStringLiteral("actServico"), {-1, 10}},
        {QStringLiteral("actServicoDuvakNuva"), {-1, 10}},
        {QStringLiteral("actRelacaoFornecedorInsumo"), {-1, 3}},
        {QStringLiteral("actModeloBDI"), {1, 1}},
        {QStringLiteral("actModeloEncargoSocial"), {1, 1}},
        {QStringLiteral("actModeloEncargoSocial2"), {1, 1}},
        {QStringLiteral("actAdminLocal01"), {1, 1}},
        {QStringLiteral("actAdminLocal02"), {1, 1}},
        {QStringLiteral("actAdminLocal03"), {1, 1}},
        {QStringLiteral("actEmpreendimento"), {1, 1}},
        {QStringLiteral("actAlocInsumoFornecedor"), {1, 1}},
        {QStringLiteral("actColetarPrecoFornecedor"), {-2, 10}},
        {QStringLiteral("actFechamentoColeta"), {-2, 2}},
        {QStringLiteral("actAlocInsumoGrupo"), {-2, 1}},
        {QStringLiteral("actRptRelacaoComposicoesFonte"), {-2, 1}},
    };
    return p;
}

// A window opens large enough for its grids' columns to show: three quarters of the area
// (at most 1000 x 650), or what its controls need, within the area.
QSize TamanhoInicial(const QSize &proprio, const QSize &area)
{
    // E.g. an area of 1600 x 900 gives 1000 x 650, since 1200 and 675 are capped; 800 x 600 gives
    // 600 x 450. The window's own size is widened to that, then cut to the area.
    const QSize confortavel(
        std::min(area.width() * 3 / 4, 1000), std::min(area.height() * 3 / 4, 650));
    return proprio.expandedTo(confortavel).boundedTo(area);
}

// Only a window with a list, a grid or a tree grows: a small form would spread its controls.
bool TemLista(const QWidget *janela)
{
    // Only views visible relative to the window count, so a hidden list does not make it grow.
    const auto listas = janela->findChildren<QAbstractItemView *>();
    return std::any_of(listas.begin(), listas.end(),
        [janela](const QAbstractItemView *v) { return v->isVisibleTo(janela); });
}

// A new frame inside the visible area, large enough for its controls (and for a list's
// columns): never partly outside, never over the menu.
void Acomodar(QMdiSubWindow *sub, const QSize &area)
{
    // the layouts brought up to date first: a list's columns widen what the window needs
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Never smaller than what its layout asks for; only a window with a visible list goes on to
    // TamanhoInicial.
    QSize tamanho = sub->size().expandedTo(sub->minimumSizeHint());
    if (sub->widget() && TemLista(sub->widget()))
        tamanho = TamanhoInicial(tamanho, area);
    sub->resize(tamanho.boundedTo(area));
    // Clamps the frame inside the area: x is at most the area's width minus the frame's width, and
    // at least 0, so the title bar stays reachable.
    sub->move(std::max(0, std::min(sub->x(), area.width() - sub->width())),
        std::max(0, std::min(sub->y(), area.height() - sub->height())));
}

} // namespace

QMdiArea *AreaPrincipal()
{
    // The first top-level TMainForm found is used, whether visible or not.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *principal = qobject_cast<TMainForm *>(w))
            return principal->mdiArea();
    }
    return nullptr;
}

void MostrarComoFilha(QWidget *janela)
{
    // A window already shown as a child has a QMdiSubWindow parent; then it is only brought
    // forward.
    auto *sub = qobject_cast<QMdiSubWindow *>(janela->parentWidget());
    QMdiArea *mdi = sub ? sub->mdiArea() : AreaPrincipal();
    if (!mdi) {
        janela->show();
        janela->raise();
        return;
    }
    if (!sub) {
        // Read before addSubWindow, which reparents the window into the new frame.
        QObject *quemAbriu = janela->parent();
        sub = mdi->addSubWindow(janela);
        if (quemAbriu) // it goes with the window that opened it
            QObject::connect(quemAbriu, &QObject::destroyed, sub, &QMdiSubWindow::close);
        janela->show();
        sub->show();
        // Sized after being shown, when its layout has settled; the centring below then uses the
        // final size.
        Acomodar(sub, mdi->viewport()->size());
        // centred on the area
        sub->move(std::max(0, (mdi->viewport()->width() - sub->width()) / 2),
            std::max(0, (mdi->viewport()->height() - sub->height()) / 2));
    }
    janela->show();
    sub->show();
    mdi->setActiveSubWindow(sub);
}

void CentrarNaJanelaPrincipal(QWidget *janela)
{
    QWidget *principal = nullptr;
    // The last visible main window in the top-level list is the one used.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TMainForm *>(w) && w->isVisible())
            principal = w;
    if (!principal || principal == janela)
        return;
    // A window never resized takes its size hint first, so centring uses a real size.
    if (!janela->testAttribute(Qt::WA_Resized))
        janela->adjustSize();
    const QRect area = principal->geometry();
    // E.g. a main window centred at (800, 450) and a 400 x 300 dialog puts the dialog's corner at
    // (600, 300).
    janela->move(area.center() - QPoint(janela->width() / 2, janela->height() / 2));
}

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
    , m_conexao(std::make_unique<ConexaoServidor>())
    , m_dialogosQt(std::make_unique<DialogosQt>(this))
    , m_dialogos(m_dialogosQt.get())
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(tituloInicial());
    // The system's icon on this window and on every window and dialog of the client.
    QApplication::setWindowIcon(IconePrograma());
    setWindowIcon(IconePrograma());
    m_mdi = new AreaMdi(this);
    setCentralWidget(m_mdi);
    criarAcoes();
    criarMenus();
    criarBarra();
    statusBar()->setObjectName(QStringLiteral("stbPrincipal"));
    // Each change of active child merges that child's Edit menu into the menu bar.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &TMainForm::mesclarMenu);
    RegistrarJanelasAdministracao(*this);
    // Until a login succeeds, only what DireitosSemLogin allows is shown.
    aplicarDireitos(DireitosSemLogin());
    // The watcher gets reconectar as its way back; actLogoutExecute switches it off before
    // disconnecting and on again only after a new login.
    m_vigia = new VigiaConexao(
        ConnectionBroker(), [this] { return reconectar(); }, this);
    m_verificador = new VerificadorVersao(PastaPrograma(), Versao, this);
    // m_entregue tells FormCreate that the updater took over, so start-up ends without a login.
    connect(m_verificador, &VerificadorVersao::encerrarPrograma, this, [this] {
        m_entregue = true;
        close();
    });
}

TMainForm::~TMainForm()
{
    // Removes the application-wide filter installed in FormCreate, so events stop reaching this
    // window once it is destroyed.
    qApp->removeEventFilter(this);
}

QString TMainForm::tituloInicial() const
{
    return QStringLiteral("VOSK ") + Versao;
}

bool TMainForm::FormCreate()
{
    carregarFundo();
    // Installed on the whole application so F1 is seen whichever widget has focus.
    qApp->installEventFilter(this);
    m_verificador->iniciar();
    // If the version check emitted encerrarPrograma during iniciar, the flag is already set here.
    if (m_entregue)
        return false; // the updater took over
    // The session user is cleared before the login sequence fills it again.
    Sessao().UsuarioLogin.clear();
    Sessao().UsuarioNome.clear();
    return actLogoutExecute();
}

void TMainForm::carregarFundo()
{
    const QScreen *tela = QGuiApplication::primaryScreen();
    // Screens at least 1024 pixels wide get the large picture; with no primary screen, the small
    // one.
    const bool larga = tela && tela->geometry().width() >= 1024;
    const QPixmap fundo = CarregarImagem(larga ? ImagemFundoGrande : ImagemFundoPequeno);
    // A picture that failed to load leaves the default MDI background.
    if (!fundo.isNull())
        static_cast<AreaMdi *>(m_mdi)->definirFundo(fundo);
}

bool TMainForm::actLogoutExecute()
{
    // The watcher is switched off first, and all children are closed before the rights revert and
    // the connection is dropped.
    m_vigia->definirAtivo(false);
    m_mdi->closeAllSubWindows();
    setWindowTitle(tituloInicial());
    aplicarDireitos(DireitosSemLogin());
    m_cdsConfig = {};
    m_conexao->desconectar();
    SequenciaLogin sequencia(*m_conexao, *m_dialogos, Versao);
    sequencia.aoConectar = [this](const packet::Table &config) { aoConectar(config); };
    if (sequencia.executar() == SequenciaLogin::Fim::Conectado) {
        m_vigia->definirAtivo(true);
        return true;
    }
    // A cancelled login closes the main window, which ends the program.
    close();
    return false;
}

bool TMainForm::reconectar()
{
    SequenciaLogin sequencia(*m_conexao, *m_dialogos, Versao);
    sequencia.aoConectar = [this](const packet::Table &config) { aoConectar(config); };
    // Unlike actLogoutExecute, windows and rights are not reset first; aoConectar still refreshes
    // config, title and rights on success.
    return sequencia.reconectar();
}

void TMainForm::aoConectar(const packet::Table &config)
{
    m_cdsConfig = config;
    const EstadoSessao &s = Sessao();
    setWindowTitle(
        QStringLiteral("%1 - Usuário: %2 (%3 - %4) - %5")
            .arg(tituloInicial(), s.UsuarioNome, s.UsuarioLogin, s.UsuarioPerfil.mid(3),
                DialetoFirebird() ? QStringLiteral("Firebird") : QStringLiteral("SQL Server")));
    // Whether this is the central installation is judged from the configuration's default source
    // and first index.
    const bool central = InstalacaoCentral(TextoCampo(config, tb_config::conf_sg_fonte_padrao),
        TextoCampo(config, tb_config::conf_sg_indice_1));
    aplicarDireitos(DireitosDoPerfil(s.UsuarioPerfil, central));
}

data::ConnectionBroker &TMainForm::ConnectionBroker()
{
    return m_conexao->ConnectionBroker();
}

QAction *TMainForm::acao(const QString &nome) const
{
    const auto i = m_acoes.find(nome);
    return i == m_acoes.end() ? nullptr : i->second;
}

void TMainForm::aplicarDireitos(const Direitos &direitos)
{
    m_direitos = direitos;
    for (const auto &[nome, estado] : direitos) {
        if (QAction *a = acao(nome)) {
            a->setVisible(estado.visivel);
            // Enabled only when the rights allow it and janelaDisponivel finds no registration
            // without a creator.
            a->setEnabled(estado.habilitado && janelaDisponivel(nome));
        } else if (nome == QLatin1String(BotaoPreferencias)) {
            m_tbPreferencias->setVisible(estado.visivel);
        } else if (auto *m = findChild<QMenu *>(nome)) {
            m->menuAction()->setVisible(estado.visivel);
        }
    }
}

bool TMainForm::entradaVisivel(const QString &nome) const
{
    if (QAction *a = acao(nome))
        return a->isVisible();
    if (nome == QLatin1String(BotaoPreferencias))
        return m_tbPreferencias->isVisible();
    const auto *m = findChild<QMenu *>(nome);
    return m && m->menuAction()->isVisible();
}

bool TMainForm::entradaHabilitada(const QString &nome) const
{
    if (QAction *a = acao(nome))
        return a->isEnabled();
    if (nome == QLatin1String(BotaoPreferencias))
        return m_tbPreferencias->isEnabled();
    const auto *m = findChild<QMenu *>(nome);
    return m && m->menuAction()->isEnabled();
}

QWidget *TMainForm::formulario(const QString &nome) const
{
    for (QMdiSubWindow *s : m_mdi->subWindowList()) {
        // Compared case-insensitively with the child's objectName, which abrirJanela sets from the
        // registered Name.
        if (s->widget() && s->widget()->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return s->widget();
    }
    return nullptr;
}

bool TMainForm::FormularioAberto(const QString &nome) const
{
    return formulario(nome) != nullptr;
}

bool TMainForm::janelaDisponivel(const QString &acao) const
{
    const auto j = m_janelas.find(acao);
    // An action with no registration counts as available; only a registration without a creator
    // disables it.
    return j == m_janelas.end() || j->second.criar;
}

void TMainForm::registrarJanela(const QString &acao, JanelaDaAcao janela)
{
    m_janelas[acao] = std::move(janela);
    QAction *a = this->acao(acao);
    // Re-applies the last rights to this one action, so a registration made after aplicarDireitos
    // still takes effect.
    if (const auto d = m_direitos.find(acao); a && d != m_direitos.end())
        a->setEnabled(d->second.habilitado && janelaDisponivel(acao));
}

void TMainForm::registrarJanela(const QString &acao, std::function<QWidget *()> criar)
{
    // Keeps the Name an earlier registration gave and replaces only the creator; a first
    // registration gets an empty Name.
    const auto j = m_janelas.find(acao);
    registrarJanela(
        acao, JanelaDaAcao {j == m_janelas.end() ? QString() : j->second.nome, std::move(criar)});
}

// Behind the wait dialog: the open window of that Name is brought forward, or one is created.
void TMainForm::abrirJanela(const QString &nomeAcao)
{
    const auto j = m_janelas.find(nomeAcao);
    if (j == m_janelas.end() || !j->second.criar)
        return; // its entry is disabled
    // The wait dialog stays up while a window is looked up or created, until FecharEspera below.
    MostrarEspera();
    QWidget *janela = formulario(j->second.nome);
    const bool nova = !janela;
    if (nova) {
        janela = j->second.criar();
        // The registered Name lets a later call find this window through formulario;
        // WA_DeleteOnClose frees it when its frame closes.
        janela->setObjectName(j->second.nome);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        m_mdi->addSubWindow(janela);
    }
    QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(janela->parentWidget());
    janela->show();
    if (sub) {
        sub->show();
        // Only a new window is sized; one already open keeps the size it has.
        if (nova)
            Acomodar(sub, m_mdi->viewport()->size());
        m_mdi->setActiveSubWindow(sub);
        // Runs after Acomodar, so on small screens the table's position wins.
        posicionar(nomeAcao, sub);
    }
    FecharEspera();
}

void TMainForm::posicionar(const QString &nomeAcao, QWidget *janela)
{
    const QScreen *tela = QGuiApplication::primaryScreen();
    const auto p = posicoes().find(nomeAcao);
    // Acts only on a primary screen at most 600 pixels high, and only for actions in the table.
    if (!tela || tela->geometry().height() > 600 || p == posicoes().end())
        return;
    int esquerda = janela->x();
    if (p->second.esquerda == -1)
        esquerda = (m_mdi->width() - janela->width()) / 2;
    else if (p->second.esquerda >= 0)
        esquerda = p->second.esquerda;
    janela->move(esquerda, p->second.topo);
}

void TMainForm::atualizarMenuJanela()
{
    // Rebuilt from scratch each time, so the list matches the current children and the checked
    // entry marks the active one.
    m_menuJanela->clear();
    m_menuJanela->addAction(QStringLiteral("&Cascata"), m_mdi, &QMdiArea::cascadeSubWindows);
    m_menuJanela->addAction(QStringLiteral("&Lado a Lado"), m_mdi, &QMdiArea::tileSubWindows);
    m_menuJanela->addSeparator();
    for (QMdiSubWindow *s : m_mdi->subWindowList()) {
        QAction *a = m_menuJanela->addAction(s->windowTitle());
        a->setCheckable(true);
        a->setChecked(s == m_mdi->activeSubWindow());
        connect(a, &QAction::triggered, m_mdi, [this, s] { m_mdi->setActiveSubWindow(s); });
    }
}

// The active child's Edit menu, captioned with its title, sits before "&Janela" while the
// child is the current one.
void TMainForm::mesclarMenu()
{
    QMdiSubWindow *sub = m_mdi->currentSubWindow();
    auto *filho = sub ? qobject_cast<TChildForm *>(sub->widget()) : nullptr;
    QAction *novo = filho ? filho->menuEditar()->menuAction() : nullptr;
    // Nothing changes when the same child's menu is already merged, or when no child menu was
    // merged and none is needed.
    if (novo == m_menuMesclado)
        return;
    if (m_menuMesclado)
        menuBar()->removeAction(m_menuMesclado);
    m_menuMesclado = novo;
    if (novo) {
        menuBar()->insertAction(m_menuJanela->menuAction(), novo);
        // The watch lives in m_vigiasMenu and goes with it. It clears the pointer only if that
        // menu is still the merged one.
        connect(filho, &QObject::destroyed, &m_vigiasMenu, [this, novo] {
            if (m_menuMesclado == novo)
                m_menuMesclado = nullptr;
        });
    }
}

// "Alterar Senha...": the password of the logged-in user, committed at once; the next
// connection logs in with it.
void TMainForm::actAlterarSenhaExecute()
{
    TDlgDefinirSenhaForm dialogo(this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    const QString senha = dialogo.senha();
    // Guardar reports whether GravarSenha succeeded; only then does the session keep the new
    // password for later connections.
    if (Guardar([&] { GravarSenha(ConnectionBroker(), Sessao().UsuarioLogin, senha); }))
        Sessao().UsuarioSenha = senha;
}

void TMainForm::actSairExecute()
{
    close();
}

void TMainForm::actAutoUpdateExecute()
{
    m_verificador->actAutoUpdateExecute();
}

void TMainForm::actManualOnLineExecute()
{
    // The help is looked for in a help folder beside the program's folder; cleanPath resolves the
    // "..".
    const QString ajuda = QDir::cleanPath(PastaPrograma() + QStringLiteral("/../help/index.html"));
    if (!QFile::exists(ajuda)) {
        Mensagem(QStringLiteral("O arquivo de ajuda \"%1\" não foi encontrado.").arg(ajuda),
            TipoMensagem::Aviso, BotaoOk);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(ajuda));
}

void TMainForm::actCreditosExecute()
{
    QDialog creditos(this);
    creditos.setWindowTitle(QStringLiteral("VOSK ") + Versao);
    auto *texto = new QLabel(
        QStringLiteral("VOSK - Orçamento de Obras de Brevane\nVersão %1").arg(Versao), &creditos);
    texto->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(&creditos);
    layout->addWidget(texto);
    creditos.resize(360, 160);
    // This property marks the dialog for eventFilter, which closes it on any key.
    creditos.setProperty("creditos", true);
    creditos.installEventFilter(this);
    creditos.exec();
}

// F1 opens the help (not inside a message box); any key closes the credits.
bool TMainForm::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(objeto, evento);
    auto *dlg = qobject_cast<QDialog *>(objeto);
    // For the credits, every key press is consumed and accepts the dialog.
    if (dlg && dlg->property("creditos").toBool()) {
        dlg->accept();
        return true;
    }
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    QWidget *foco
        = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    // F1 counts only on the event sent to the focus widget, or to the active window when nothing
    // has focus. Thus one press opens the help once, even though the filter sees the event at
    // every widget it passes. A message box in front stops it.
    if (tecla->key() == Qt::Key_F1 && objeto == foco
        && !qobject_cast<QMessageBox *>(QApplication::activeWindow()))
        actManualOnLineExecute();
    return QMainWindow::eventFilter(objeto, evento);
}

} // namespace vosk::shell
