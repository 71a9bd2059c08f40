#pragma once

#include "client/budget/calc/AnaliseProposta.h"
#include "client/shell/ChildFrm.h"

#include <QHash>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::budget {

class DocumentoEmpreendimento;
class RelatorioAnaliseProposta;

// The five thresholds as the undertaking keeps them, as text ("20,00"; empty when unset).
struct LimitesTexto
{
    QString itemMaior; // empr_pr_subitem_maior
    QString itemMenor; // empr_pr_subitem_menor
    QString totalMaior; // empr_pr_total_maior
    QString totalMenor; // empr_pr_total_menor
    QString pesoMaior; // empr_pr_peso_item_maior
};

// "Análise de Proposta": the budget of the undertaking's current work checked against
// its bid values and its services against the price base's reference prices, by five
// thresholds. It works on copies taken when it is filled (CarregarServicos, CarregarPlanilha) and
// writes nothing back; a threshold typed re-runs the analysis on those copies at once.
// "Imprimir" prints the analysis as it shows (RelatorioAnaliseProposta): its menu previews it
// ("&Visualizar"), prints it ("&Imprimir", also Ctrl+P) or saves it as a PDF file ("&Salvar em
// PDF").
class TAnalisePropostaForm : public shell::TChildForm
{
    Q_OBJECT
public:
    explicit TAnalisePropostaForm(
        DocumentoEmpreendimento &empreendimento, QWidget *parent = nullptr);
    ~TAnalisePropostaForm() override;

    // The thresholds given (an empty one: the installation's), the copies taken again and
    // analysed.
    void Analisar(const LimitesTexto &limites);

protected:
    void FormCreate() override;
    void actImprimirExecute() override;

private:
    QTabWidget *tabAnalise = nullptr; // "Planilha", "Serviços"
    QTableWidget *gridPlanilha = nullptr;
    QTableWidget *gridServico = nullptr;
    QLabel *pnlTotalLicitado = nullptr;
    QLabel *pnlTotalProposto = nullptr;
    QLabel *pnlDiferenca = nullptr;
    QLabel *imgAnalise1 = nullptr; // "> 10%"
    QLabel *imgAnalise2 = nullptr; // "< 70%"
    QLabel *imgAnalise3 = nullptr; // "Situação Final"
    QLineEdit *dbeItemPerc1 = nullptr; // "SubItem maior que (%)"
    QLineEdit *dbeItemPerc2 = nullptr; // "SubItem menor que (%)"
    QLineEdit *dbeTotalPerc1 = nullptr; // "Total maior que (%)"
    QLineEdit *dbeTotalPerc2 = nullptr; // "Total menor que (%)"
    QLineEdit *dbePesoPerc = nullptr; // "Peso item maior que (%)"
    QPushButton *btnImprimir = nullptr;
    QMenu *pupImprimir = nullptr; // "&Visualizar", "&Imprimir", "&Salvar em PDF"
    QAction *actVisualizar = nullptr;
    QAction *actSalvarPdf = nullptr;
    QPushButton *btnFechar = nullptr;

    // The services of the current work, each priced at the reference period (one request each).
    void CarregarServicos();
    // The budget rows of the current work that the undertaking window shows.
    void CarregarPlanilha();
    // Differences, marks, totals and the verdict, shown.
    void AnalisarProposta();
    void dbeItemPerc1Change();
    void btnFecharClick();
    // The analysis shown printed on a device: "Screen", "Printer" or "PDFFile".
    void ImprimirAnalise(const QString &dispositivo);

    LimitesAnalise Limites() const;
    void mostrarServicos();
    void mostrarPlanilha();
    void mostrarTotais();

    DocumentoEmpreendimento &m_empreendimento;
    QHash<QLineEdit *, QString> m_limitesPadrao; // the installation's thresholds, as text
    // What the copies were taken from, as the print names it.
    QString m_textoEmpreendimento;
    QString m_textoObra;
    QString m_referencia;
    qint64 m_empresa = 0; // the undertaking's company, printed in the header
    std::unique_ptr<RelatorioAnaliseProposta> m_relatorio; // made at the first print
    QList<ServicoAnalise> m_servicos;
    QList<LinhaAnalise> m_linhas;
    ResultadoAnalise m_resultado;
};

} // namespace vosk::budget
