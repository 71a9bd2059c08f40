#pragma once

#include "client/data/ClientDataSet.h"
#include "client/reports/DataSetSource.h"
#include "client/reports/RptFrm.h"
#include "client/reports/engine/Report.h"

namespace vosk::reports {

// "Modelo de B.D.I.": the rows of the BDI model every budget starts from, with their kind of
// incidence and percentage, and the model's BDI percentage in the summary.
class TRptPlanilhaBaseBDIForm : public TRptForm
{
    Q_OBJECT
public:
    explicit TRptPlanilhaBaseBDIForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TRptPlanilhaBaseBDIForm() override;

    void GerarRelatorio() override;

    // `Incidencia` of a row: "Custo" for the kind 'C', "Venda" for 'F', empty otherwise.
    static QString TextoIncidencia(const QString &tipo);
    // The BDI percentage of the rows of cdsPlanilhaBDI, 2 decimals.
    double TotalBDI();

private:
    data::ClientDataSet cdsPlanilhaBDI; // dspBdi, by bdii_nr_item; `CodigoItem`, `Incidencia`
    data::ClientDataSet cdsEmpresa;
    Report rptPlanilhaBDI;
    Text *lblTotal = nullptr; // the percentage in the summary

    void MontarLayout();

    DataSetSource m_linhas {cdsPlanilhaBDI};
    DataSetSource m_empresa {cdsEmpresa};
};

} // namespace vosk::reports
