/*
 * Base of the MDI child windows: it builds a title band, an empty top layout and a body layout,
 * and an Editar menu with Imprimir, Fechar and a hidden spelling action. Construction only lays
 * out; Criar runs FormCreate once, on the first show, and each show not caused by the window
 * system calls FormShow, which schedules AposExibir on the event loop. The window filters every
 * key press in the application: keys on its own descendants go first to FormKeyDown, and when
 * m_enterComoTab is set, Enter moves the focus as Tab would. Actions connect through LigarAcao, so
 * each handler runs inside Guardar.
 */
#include "client/shell/ChildFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/Icones.h"

#include "client/shell/Guarda.h"
#include "client/shell/gvFormIntegrator.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace vosk::shell {

namespace {

// An Enter that stays where it is: grids and their cell editors, rich texts and memos, and the
// search dialogs' argument box (there Enter searches).
bool enterFicaNoControle(const QWidget *w)
{
    // The search box is recognised by its objectName alone, whatever its type.
    if (w->objectName() == QLatin1String("edtArgumento"))
        return true;
    // Walking up from the focused widget makes a cell editor inside a grid count as the grid; the
    // walk stops at the first window, so a dialog over this form is not judged by the form's
    // controls.
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QTextEdit *>(p)
            || qobject_cast<const QPlainTextEdit *>(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

} // namespace

void LigarAcao(QAction *acao, QObject *contexto, std::function<void()> handler)
{
    // The handler is moved into the lambda; with contexto as the receiver, the connection ends
    // when contexto is destroyed.
    QObject::connect(
        acao, &QAction::triggered, contexto, [handler = std::move(handler)] { Guardar(handler); });
}

TChildForm::TChildForm(QWidget *parent)
    : QWidget(parent)
{
    gvFormIntegrator = new TgvFormIntegrator(this);
    setWindowIcon(IconePrograma()); // its frame in the main window shows the system's icon
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xEE, 0xF3, 0xEF)); // 15725294
    setPalette(pal);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(11);
    setFont(fonte);

    PnlTitulo = new QWidget(this);
    PnlTitulo->setObjectName(QStringLiteral("PnlTitulo"));
    // The band is 39 px high, so the 32 px icon fits between its 2 px margins (2 + 32 + 2 = 36).
    PnlTitulo->setFixedHeight(39);
    PnlTitulo->setStyleSheet(QStringLiteral(
        "#PnlTitulo { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1c3f73, "
        "stop:1 #6d8fbf); }"));
    ImgTitulo = new QLabel(PnlTitulo);
    ImgTitulo->setObjectName(QStringLiteral("ImgTitulo"));
    ImgTitulo->setFixedSize(32, 32);
    LblTitulo = new QLabel(PnlTitulo);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont titulo(QStringLiteral("Tahoma"));
    titulo.setPixelSize(21);
    titulo.setBold(true);
    LblTitulo->setFont(titulo);
    LblTitulo->setStyleSheet(QStringLiteral("color: #a6caf0;")); // sky blue
    auto *sombra = new QGraphicsDropShadowEffect(LblTitulo);
    sombra->setColor(QColor(0xC0, 0xC0, 0xC0));
    sombra->setOffset(1, 1);
    sombra->setBlurRadius(0);
    LblTitulo->setGraphicsEffect(sombra);
    auto *faixa = new QHBoxLayout(PnlTitulo);
    faixa->setContentsMargins(4, 2, 4, 2);
    faixa->addWidget(ImgTitulo);
    faixa->addWidget(LblTitulo, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // m_topo sits above the title band and starts empty; m_corpo gets stretch 1 and takes all
    // remaining height.
    m_topo = new QVBoxLayout;
    layout->addLayout(m_topo);
    layout->addWidget(PnlTitulo);
    m_corpo = new QVBoxLayout;
    m_corpo->setContentsMargins(4, 4, 4, 4);
    // The bands above touch; the body's controls (and the rows laid out inside it, which take
    // its spacing) keep a small gap, so a caption never runs into its field.
    m_corpo->setSpacing(6);
    layout->addLayout(m_corpo, 1);

    mmiEditar = new QMenu(QStringLiteral("&Editar"), this);
    mmiEditar->setObjectName(QStringLiteral("mmiEditar"));
    actCorrecaoOrtografica = new QAction(QStringLiteral("Correção Ortográfica"), this);
    actCorrecaoOrtografica->setObjectName(QStringLiteral("actCorrecaoOrtografica"));
    actCorrecaoOrtografica->setVisible(false);
    actImprimir = new QAction(QStringLiteral("&Imprimir"), this);
    actImprimir->setObjectName(QStringLiteral("actImprimir"));
    actImprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    actFechar = new QAction(QStringLiteral("&Fechar"), this);
    actFechar->setObjectName(QStringLiteral("actFechar"));
    for (QAction *a : {actCorrecaoOrtografica, actImprimir, actFechar})
        adicionarAcao(a);
    LigarAcao(actImprimir, this, [this] { actImprimirExecute(); });
    LigarAcao(actFechar, this, [this] { actFecharExecute(); });
    // An application-wide filter sees key presses before the target widget does; the destructor
    // removes it, so the application never calls a destroyed window.
    qApp->installEventFilter(this);
}

TChildForm::~TChildForm()
{
    qApp->removeEventFilter(this);
    // The window's datasets go before its controls: nothing of the window is told of it.
    for (data::ClientDataSet *ds : findChildren<data::ClientDataSet *>())
        QObject::disconnect(ds, nullptr, nullptr, nullptr);
}

void TChildForm::adicionarAcao(QAction *acao)
{
    // With this context Ctrl+P fires only while the focus is inside this window, so several open
    // children never claim the same shortcut at once.
    acao->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    mmiEditar->addAction(acao);
    addAction(acao);
}

void TChildForm::Criar()
{
    // m_criado makes FormCreate run once even though every show calls Criar.
    if (m_criado)
        return;
    m_criado = true;
    FormCreate();
}

void TChildForm::FormCreate()
{
    const QString &titulo = gvFormIntegrator->Titulo;
    setWindowTitle(titulo);
    LblTitulo->setText(titulo);
    if (!titulo.isEmpty())
        mmiEditar->setTitle(titulo);
}

void TChildForm::showEvent(QShowEvent *event)
{
    Criar();
    QWidget::showEvent(event);
    // Spontaneous shows, such as the window system restoring a minimised window, skip FormShow.
    if (!event->spontaneous())
        FormShow();
}

void TChildForm::FormShow()
{
    // A zero-delay timer runs AposExibir after the show event has returned to the event loop.
    QTimer::singleShot(0, this, [this] { AposExibir(); });
}

void TChildForm::AposExibir()
{
    update();
}

void TChildForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Closing the frame closes this window first, which then finds the frame already closing.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()); frame && event->isAccepted())
        frame->close();
}

void TChildForm::actFecharExecute()
{
    close();
}

bool TChildForm::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(objeto);
        // Only keys aimed at this window's descendants go to FormKeyDown; when it returns true the
        // key is swallowed before the control sees it.
        if (w && isAncestorOf(w) && FormKeyDown(w, static_cast<QKeyEvent *>(evento)))
            return true;
        if (m_enterComoTab && moverFoco(objeto, evento))
            return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

bool TChildForm::FormKeyDown(QWidget *, QKeyEvent *)
{
    return false;
}

// Enter on a control of this window: the focus goes to the next control that takes it.
bool TChildForm::moverFoco(QObject *objeto, QEvent *evento)
{
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        return false;
    auto *w = qobject_cast<QWidget *>(objeto);
    if (!w || !isAncestorOf(w) || enterFicaNoControle(w))
        return false;
    // The walk starts after w and stops when it comes back round to w; the first descendant that
    // takes Tab focus, is enabled, is visible within this window and has no focus proxy gets the
    // focus.
    for (QWidget *p = w->nextInFocusChain(); p && p != w; p = p->nextInFocusChain()) {
        if (isAncestorOf(p) && (p->focusPolicy() & Qt::TabFocus) && p->isEnabled()
            && p->isVisibleTo(this) && !p->focusProxy()) {
            p->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // Enter is consumed even when no other control qualifies, so it never reaches the control it
    // was pressed on.
    return true;
}

} // namespace vosk::shell
