/*
 * Manages one shared wait dialog, created on demand and reached through free functions. Under its
 * fixed text it can show a caption and a progress bar. progresso resizes the dialog only when the
 * caption appears or changes, shows it centred the first time, and pumps events so it paints
 * during long work. EsperaAberta ends any progress and hides the dialog when it goes out of scope.
 * PinturaSuspensa turns off a window's painting until retomar turns it back on.
 */
#include "client/shell/DlgEsperaFrm.h"

#include "client/shell/MainFrm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace vosk::shell {

namespace {

constexpr int LarguraMinima = 331;
constexpr int LarguraMaxima = 600;
constexpr int AlturaMinima = 82;

// The single dialog. The QPointer becomes null if the dialog is deleted, and CriarDlgEspera then
// makes a new one.
QPointer<TDlgEsperaForm> &instancia()
{
    static QPointer<TDlgEsperaForm> dlg;
    return dlg;
}

} // namespace

TDlgEsperaForm::TDlgEsperaForm(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("DlgEsperaForm"));
    setWindowTitle(QStringLiteral("Diálogo de Espera"));
    setStyleSheet(QStringLiteral("TDlgEsperaForm { background: qlineargradient(x1:0, y1:0, "
                                 "x2:0, y2:1, stop:0 white, stop:1 silver); }"));
    auto *texto = new QLabel(QStringLiteral("Por favor, aguarde..."), this);
    QFont fonte = texto->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    texto->setFont(fonte);
    texto->setAlignment(Qt::AlignCenter);
    Legenda = new QLabel(this);
    Legenda->setObjectName(QStringLiteral("Legenda"));
    Legenda->setStyleSheet(QStringLiteral("color: grey;"));
    Legenda->setWordWrap(true); // a long caption takes more lines, never cut
    Legenda->hide();
    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setRange(1, 100);
    Gauge->setTextVisible(false);
    Gauge->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(texto);
    layout->addWidget(Legenda);
    layout->addWidget(Gauge);
    ajustarTamanho();
}

// As wide as its caption needs, from 331 pixels to 600, and as high as its lines.
void TDlgEsperaForm::ajustarTamanho()
{
    // Example: a caption 400 pixels wide needs 424, which is inside the limits. One 900 wide is
    // held at 600 and wraps onto more lines. A hidden caption gives 0, so the minimum of 331
    // holds.
    const int texto = Legenda->isVisibleTo(this)
        ? Legenda->fontMetrics().horizontalAdvance(Legenda->text()) + 24
        : 0;
    const int largura = std::clamp(texto, LarguraMinima, LarguraMaxima);
    QLayout *l = layout();
    // A word-wrapped label makes the layout's height depend on its width, so the height is asked
    // for at the chosen width.
    const int altura
        = l->hasHeightForWidth() ? l->totalHeightForWidth(largura) : l->totalSizeHint().height();
    setFixedSize(largura, std::max(altura, AlturaMinima));
}

void TDlgEsperaForm::progresso(const QString &legenda, qint64 posicao, qint64 total)
{
    // Read before the text is set, so the dialog resizes when the caption first appears or
    // changes, not on every step.
    const bool mudou
        = !Legenda->isVisibleTo(this) || (!legenda.isEmpty() && legenda != Legenda->text());
    if (!legenda.isEmpty())
        Legenda->setText(legenda);
    if (total > 0) {
        // the bar counts in ints: a long count is scaled down
        const qint64 escala = total > INT_MAX ? total / INT_MAX + 1 : 1;
        Gauge->setRange(0, int(total / escala));
        Gauge->setValue(int(std::clamp<qint64>(posicao, 0, total) / escala));
    } else {
        // A zero or negative total gives the range 0 to 0, which QProgressBar shows as busy with
        // no known end.
        Gauge->setRange(0, 0);
    }
    Legenda->show();
    Gauge->show();
    if (mudou)
        ajustarTamanho();
    emit progrediu(Legenda->text(), posicao, total);
    if (!isVisible()) {
        CentrarNaJanelaPrincipal(this);
        show();
        raise();
    }
    // User input is excluded, so clicks and keys made during the work are not handled here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TDlgEsperaForm::iniciarProgresso(int passos, const QString &legenda)
{
    Gauge->setRange(0, qMax(passos, 0));
    Gauge->setValue(0);
    Legenda->setText(legenda);
    Legenda->show();
    Gauge->show();
    ajustarTamanho();
}

void TDlgEsperaForm::avancar()
{
    // Stops at the maximum, so calls past the last step do nothing.
    if (Gauge->value() < Gauge->maximum())
        Gauge->setValue(Gauge->value() + 1);
}

void TDlgEsperaForm::encerrarProgresso()
{
    Legenda->hide();
    Gauge->hide();
    Legenda->clear();
    Gauge->setRange(0, 0);
    ajustarTamanho();
}

bool TDlgEsperaForm::emProgresso() const
{
    return Gauge->isVisibleTo(this);
}

QString TDlgEsperaForm::legenda() const
{
    return Legenda->text();
}

void TDlgEsperaForm::definirLegenda(const QString &legenda)
{
    Legenda->setText(legenda);
}

void TDlgEsperaForm::mostrarPasso(const QString &legenda, int posicao, int maximo)
{
    Legenda->setText(legenda);
    Legenda->setVisible(true);
    // Unlike progresso, this does not resize, show the dialog or process events. A maximum of 0 or
    // less hides the bar.
    Gauge->setVisible(maximo > 0);
    if (maximo > 0) {
        Gauge->setMaximum(maximo);
        Gauge->setValue(std::min(posicao, maximo));
    }
}

void TDlgEsperaForm::reiniciarProgresso()
{
    Legenda->clear();
    Gauge->setValue(0);
    Legenda->setVisible(true);
    Gauge->setVisible(true);
}

TDlgEsperaForm *DlgEsperaForm()
{
    return instancia().data();
}

TDlgEsperaForm *CriarDlgEspera()
{
    if (!instancia())
        instancia() = new TDlgEsperaForm();
    return instancia().data();
}

void MostrarEspera()
{
    TDlgEsperaForm *dlg = CriarDlgEspera();
    // Centred only when not yet on screen, so a dialog already shown keeps its place.
    if (!dlg->isVisible())
        CentrarNaJanelaPrincipal(dlg);
    dlg->show();
    dlg->raise();
    QCoreApplication::processEvents();
}

void FecharEspera()
{
    if (TDlgEsperaForm *dlg = DlgEsperaForm())
        dlg->hide();
}

void MostrarProgresso(const QString &legenda, qint64 posicao, qint64 total)
{
    CriarDlgEspera()->progresso(legenda, posicao, total);
}

EsperaAberta::~EsperaAberta()
{
    // Ends any progress first, so the next use starts with no caption or bar.
    if (TDlgEsperaForm *dlg = DlgEsperaForm(); dlg && dlg->emProgresso())
        dlg->encerrarProgresso();
    FecharEspera();
}

PinturaSuspensa::PinturaSuspensa(QWidget *janela)
{
    // A null window, or one whose painting is already off, is left alone. m_janela then stays
    // empty, so retomar turns nothing back on.
    if (!janela || !janela->updatesEnabled())
        return;
    m_janela = janela;
    janela->setUpdatesEnabled(false);
}

void PinturaSuspensa::retomar()
{
    if (QWidget *janela = m_janela.data())
        janela->setUpdatesEnabled(true);
    m_janela.clear();
}

} // namespace vosk::shell
