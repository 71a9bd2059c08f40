#pragma once

#include "client/shell/ChildFrm.h"

#include <QString>

class QDateTime;
class QPushButton;
class QVBoxLayout;

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::reports {

class Report;

// The base window the report windows stand on.
using BaseJanelaRelatorio = shell::TChildForm;

// What every report window shares: the title panel, the four buttons and the output each one
// chooses, the shading toggle, and the print step (margins, device, print). A window adds
// its parameter controls to `painelParametros()` and writes `GerarRelatorio`.
class TRptForm : public BaseJanelaRelatorio
{
    Q_OBJECT
public:
    TRptForm(const QString &titulo, data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TRptForm() override;

    // The device the next GerarRelatorio prints on: "Screen", "Printer", "HTMLFile" or
    // "PDFFile"; each button sets its own before it generates.
    const QString &dispositivo() const { return Dispositivo; }
    void definirDispositivo(const QString &dispositivo) { Dispositivo = dispositivo; }
    // The report's AllowPrintToFile for the next runs.
    void permitirArquivo(bool permitir) { PermitirArquivo = permitir; }
    // The focus on "&Visualizar" or on "&Imprimir", as a window opened for a report asks.
    void focarVisualizar();
    void focarImprimir();

    // Loads the data for the current parameters and prints on the device chosen.
    virtual void GerarRelatorio() = 0;

    // The report the window prints, as tests and benchmarks read it: its page model
    // (`layout()`), its margins. Only for a window that prints one report of its own.
    Report &relatorio();
    // The date and time the report prints instead of the moment it starts.
    void definirDataImpressao(const QDateTime &momento);

    void dxButton2Click();
    void btnImprimirClick();
    void btnSalvarClick();
    void btnResponderClick();

protected:
    const QString Titulo;
    // The device of the last button pressed.
    QString Dispositivo = QStringLiteral("Screen");
    bool PermitirArquivo = false;
    bool LinhaBranca = true;

    QPushButton *dxButton2 = nullptr; // "&Visualizar"
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnResponder = nullptr; // "&Fechar"

    data::ConnectionBroker &broker() const { return m_broker; }
    QVBoxLayout *painelParametros() const { return m_parametros; }
    // The device a file button writes: "HTMLFile" (most windows) or "PDFFile".
    void definirArquivo(const QString &dispositivo) { m_arquivo = dispositivo; }
    // The print step: ConfigurarMargens on the layout (unless `margens` is false), the device
    // chosen by the button, the print dialog, print.
    bool Imprimir(Report &relatorio, bool margens = true);
    // The window's report, the one `relatorio()` gives.
    void definirRelatorio(Report &relatorio) { m_relatorio = &relatorio; }
    // A dataset of the window: a child of the window under `nome`, found by it as the
    // controls are.
    void nomearConjunto(data::ClientDataSet &conjunto, const char *nome);

    void keyPressEvent(QKeyEvent *event) override;

private:
    void gerarNo(const QString &dispositivo, bool arquivo);

    data::ConnectionBroker &m_broker;
    QVBoxLayout *m_parametros = nullptr;
    Report *m_relatorio = nullptr;
    QString m_arquivo = QStringLiteral("HTMLFile");
};

} // namespace vosk::reports
