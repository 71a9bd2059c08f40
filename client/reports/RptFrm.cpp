/*
 * Base window of the report choosers, with a parameter area above a right-aligned row of
 * Visualizar, Imprimir, Salvar and Fechar buttons. The first three buttons store the device
 * (Screen, Printer, or the file device held in m_arquivo) and whether file output is allowed, then
 * call the subclass's GerarRelatorio. Imprimir applies those stored values to any Report. Enter is
 * sent to the default button and Esc to the close button.
 */
#include "client/reports/RptFrm.h"

#include "client/data/ClientDataSet.h"

#include "client/reports/engine/Report.h"
#include "client/shell/Guarda.h"
#include "client/shell/Rotinas.h"
#include "client/shell/gvFormIntegrator.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::reports {

TRptForm::TRptForm(const QString &titulo, data::ConnectionBroker &broker, QWidget *parent)
    : BaseJanelaRelatorio(parent)
    , Titulo(titulo)
    , m_broker(broker)
{
    // The one title feeds the integrator, the window title, the title label and, through Imprimir,
    // the default document name.
    gvFormIntegrator->Titulo = titulo;
    setWindowTitle(titulo);
    LblTitulo->setText(titulo);
    // Enter presses the default button here, it does not move the focus.
    setEnterComoTab(false);

    dxButton2 = new QPushButton(QStringLiteral("&Visualizar"), this);
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnResponder = new QPushButton(QStringLiteral("&Fechar"), this);
    dxButton2->setObjectName(QStringLiteral("dxButton2"));
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnResponder->setObjectName(QStringLiteral("btnResponder"));
    // Being the default button is what lets keyPressEvent send Enter to it.
    dxButton2->setDefault(true);

    m_parametros = new QVBoxLayout;
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *b : {dxButton2, btnImprimir, btnSalvar, btnResponder})
        botoes->addWidget(b);
    // Stretch 1 gives the parameter area all the spare height, so the buttons stay at the bottom.
    Corpo()->addLayout(m_parametros, 1);
    Corpo()->addLayout(botoes);

    connect(dxButton2, &QPushButton::clicked, this, &TRptForm::dxButton2Click);
    connect(btnImprimir, &QPushButton::clicked, this, &TRptForm::btnImprimirClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TRptForm::btnSalvarClick);
    connect(btnResponder, &QPushButton::clicked, this, &TRptForm::btnResponderClick);
}

TRptForm::~TRptForm() = default;

Report &TRptForm::relatorio()
{
    // A subclass that never defined its report stops here in debug builds, and
    // definirDataImpressao goes through this same check.
    Q_ASSERT_X(m_relatorio, "TRptForm::relatorio", "a window without a report of its own");
    return *m_relatorio;
}

void TRptForm::definirDataImpressao(const QDateTime &momento)
{
    relatorio().printDateTime = momento;
}

void TRptForm::nomearConjunto(data::ClientDataSet &conjunto, const char *nome)
{
    conjunto.setParent(this);
    conjunto.setObjectName(QLatin1String(nome));
}

void TRptForm::gerarNo(const QString &dispositivo, bool arquivo)
{
    Dispositivo = dispositivo;
    PermitirArquivo = arquivo;
    // The device and file flag are stored before GerarRelatorio runs because subclasses read
    // Dispositivo and PermitirArquivo from inside it.
    shell::Guardar([this] { GerarRelatorio(); });
}

void TRptForm::focarVisualizar()
{
    dxButton2->setFocus();
}

void TRptForm::focarImprimir()
{
    btnImprimir->setFocus();
}

void TRptForm::dxButton2Click()
{
    gerarNo(QStringLiteral("Screen"), false);
}

void TRptForm::btnImprimirClick()
{
    gerarNo(QStringLiteral("Printer"), false);
}

void TRptForm::btnSalvarClick()
{
    gerarNo(m_arquivo, true);
}

void TRptForm::btnResponderClick()
{
    actFecharExecute();
}

bool TRptForm::Imprimir(Report &relatorio, bool margens)
{
    if (margens)
        shell::ConfigurarMargens(relatorio.page);
    relatorio.SetDeviceType(Dispositivo);
    relatorio.AllowPrintToFile = PermitirArquivo;
    // Every call shows the dialog and clears the file name, so each report asks for its own
    // destination. A document name that is already set is kept.
    relatorio.ShowPrintDialog = true;
    relatorio.TextFileName.clear();
    if (relatorio.documentName.isEmpty())
        relatorio.documentName = Titulo;
    return relatorio.Print();
}

// Enter presses the default button, Esc the close button.
void TRptForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        btnResponder->click();
        return;
    }
    // Enter clicks Visualizar only while it is still the default button; otherwise the key falls
    // through to the base window.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && dxButton2->isDefault()) {
        dxButton2->click();
        return;
    }
    BaseJanelaRelatorio::keyPressEvent(event);
}

} // namespace vosk::reports
