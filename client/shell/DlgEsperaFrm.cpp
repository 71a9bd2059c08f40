#include "client/shell/DlgEsperaFrm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vosk::shell {

namespace {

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
    setFixedSize(331, 82);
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
}

void TDlgEsperaForm::iniciarProgresso(int passos, const QString &legenda)
{
    Gauge->setRange(0, qMax(passos, 0));
    Gauge->setValue(0);
    Legenda->setText(legenda);
    Legenda->show();
    Gauge->show();
}

void TDlgEsperaForm::avancar()
{
    if (Gauge->value() < Gauge->maximum())
        Gauge->setValue(Gauge->value() + 1);
}

void TDlgEsperaForm::encerrarProgresso()
{
    Legenda->hide();
    Gauge->hide();
    Legenda->clear();
    Gauge->setRange(0, 0);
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
    dlg->show();
    dlg->raise();
    QCoreApplication::processEvents();
}

void FecharEspera()
{
    if (TDlgEsperaForm *dlg = DlgEsperaForm())
        dlg->hide();
}

} // namespace vosk::shell
