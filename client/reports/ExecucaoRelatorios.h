#pragma once

#include "client/reports/ConsultasEmpreendimento.h"
#include "client/reports/RptEmpreendimentoDM.h"

#include <QString>

#include <memory>

class QPrinter;

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::reports {

// The options of a report's proposal line and footer.
struct OpcoesProposta
{
    bool bdi = false;
    bool data = false;
    bool pedidoConvenio = false;
    bool responsavel = false; // the footer names the undertaking's responsible
};

// One run of budget reports of an undertaking: a fresh data module, and for each report its
// datasets opened with their statements (the common data first: the undertaking and its company,
// a work's totals), the value its print needs built (its options and the figures the run
// computes) and the layout the module builds from it printed. The reports of a run
// share one device and one printer; the print dialog shows before the first layout only, when it
// shows at all. The report chooser runs the reports the user ticked; the undertaking window's
// page print runs one.
class ExecucaoRelatorios
{
public:
    ExecucaoRelatorios(
        data::ConnectionBroker &broker, qint64 empreendimento, const QString &referencia);
    ~ExecucaoRelatorios();
    ExecucaoRelatorios(const ExecucaoRelatorios &) = delete;
    ExecucaoRelatorios &operator=(const ExecucaoRelatorios &) = delete;

    // The device of every layout ("Screen", "Printer", "PDFFile", "HTMLFile"); print to a file
    // is offered by the print dialog of the "HTMLFile" button only.
    QString dispositivo = QStringLiteral("Screen");
    // The print dialog (or file dialog) before the first layout; without it the printer is the
    // current one.
    bool dialogo = true;
    QString titulo; // the printed document's name when the layout has none
    // A dialog was cancelled: the run ends.
    bool cancelado() const { return m_cancelado; }

    // Table A: the undertaking's reports.
    void Resumo(const OpcoesProposta &o);
    void PlanilhaEmpreendimento(bool venda, const OpcoesProposta &o);
    void ComposicoesEmpreendimento(const consultas::SelecaoComposicoes &selecao);
    void ServicosEmpreendimento();
    void CurvaInsumosEmpreendimento();
    void CurvaServicosEmpreendimento();
    void CronogramaEmpreendimento(NivelCronograma nivel, const OpcoesProposta &o);
    void PlanilhaBDI();
    void EncargoSocial();
    void EncargoSocial2();
    void AdminLocal(int folha); // 1 to 3
    void EncargosComplementares(bool equipeDirigente);
    void InsumosEmpreendimento(bool preco);

    // Table B: one work's reports. The sheet leaves out the rows hidden by the mark "E" unless
    // `ocultas` (the sheet printed from the undertaking window shows them).
    void PlanilhaObra(qint64 obra, bool venda, const OpcoesProposta &o, bool ocultas = false);
    void InsumosObra(qint64 obra, bool preco);
    void ServicosObra(qint64 obra);
    void CronogramaObra(qint64 obra, NivelCronograma nivel, const OpcoesProposta &o);
    void ComposicoesObra(qint64 obra);
    void CurvaInsumosObra(qint64 obra);
    void CurvaServicosObra(qint64 obra);

private:
    void dadosComuns();
    void comunsObra(qint64 obra);
    void totaisObra(qint64 obra, bool compacto = false);
    // The value a print is handed: the run's reference; with the proposal line and the
    // responsible asked; a list's, whose row shading starts on white; a composition report's,
    // with every service's synthetic composition.
    ImpressaoRelatorio impressao() const;
    ImpressaoRelatorio impressao(const OpcoesProposta &o) const;
    ImpressaoRelatorio lista() const;
    ImpressaoRelatorio composicoes();
    bool imprimir(LayoutRelatorio layout, const ImpressaoRelatorio &i);
    void imprimirCronograma(LayoutRelatorio layout, ImpressaoRelatorio i, int periodos);
    QList<ObraPivo> obrasCronograma();

    data::ConnectionBroker &m_broker;
    std::unique_ptr<TRptEmpreendimentoDataModule> m_dm;
    qint64 m_empreendimento = 0;
    bool m_firebird = true;
    QString m_referencia; // as typed in the chooser
    bool m_impresso = false; // a layout was printed: no more print dialogs
    bool m_cancelado = false;
    std::shared_ptr<QPrinter> m_impressora;
    std::shared_ptr<const LinhasPorServico> m_composicoes; // read once in the run
};

} // namespace vosk::reports
