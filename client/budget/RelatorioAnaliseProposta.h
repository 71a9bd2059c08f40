#pragma once

#include "client/budget/calc/AnaliseProposta.h"

#include <QList>
#include <QString>

#include <memory>

namespace vosk::data {
class ConnectionBroker;
}
namespace vosk::reports {
class Report;
}

namespace vosk::budget {

// The proposal analysis as "Análise de Proposta" shows it, with what it was taken from.
struct AnaliseImpressa
{
    QString empreendimento; // "000031 - Escola Nova"
    QString obra; // "01 - Escola Nova"
    QString referencia; // the undertaking's reference period, "março/2024-1"
    LimitesAnalise limites;
    QList<LinhaAnalise> linhas;
    QList<ServicoAnalise> servicos;
    ResultadoAnalise resultado;
    qint64 empresa = 0; // the undertaking's company (empr_nr_codigo_empresa), in the header
};

// The printed analysis: A4 landscape, the undertaking's company in the header with the title, the
// reference period and the currency, the undertaking, the work and the five thresholds; the work's
// rows with their bid and proposed totals, difference and marks ("OK", "FALHA", "N/A" for a source
// not analysed, blank where a test does not apply), group rows shaded by level and failing rows in
// red, the sheet's captions on every page of the rows; then the totals and the final verdict,
// and the services with their base and proposed prices, difference and marks; the standard
// footer.
class RelatorioAnaliseProposta
{
public:
    explicit RelatorioAnaliseProposta(data::ConnectionBroker &broker);
    ~RelatorioAnaliseProposta();

    // The analysis printed on `dispositivo`: "Screen" (the preview) and "Printer" (the print
    // dialog) write no file; "PDFFile" asks for the file, "Análise de Proposta.pdf" in the
    // documents folder offered as the reports offer theirs, and writes it. The page margins are
    // the computer's (ConfigurarMargens). False when the user cancelled.
    bool Imprimir(const AnaliseImpressa &analise, const QString &dispositivo);

    reports::Report &relatorio();

private:
    struct Layout;
    std::unique_ptr<Layout> m;
};

} // namespace vosk::budget
