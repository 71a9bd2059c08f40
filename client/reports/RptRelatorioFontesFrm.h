/*
 * Declares the form for the price-source report. The DataSetSource members come after the data
 * sets they wrap, and members are built in declaration order, so each one wraps a data set that is
 * already constructed.
 */
#pragma once

#include "client/data/ClientDataSet.h"
#include "client/reports/DataSetSource.h"
#include "client/reports/RptFrm.h"
#include "client/reports/engine/Report.h"

namespace vosk::reports {

// "Relatório de Fontes": the price sources by description.
class TRptRelatorioFontesForm : public TRptForm
{
    Q_OBJECT
public:
    explicit TRptRelatorioFontesForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TRptRelatorioFontesForm() override;

    void GerarRelatorio() override;

private:
    data::ClientDataSet cdsRelatorioFontes;
    data::ClientDataSet cdsEmpresa;
    Report rptRelatorioFontes;

    DataSetSource m_fontes {cdsRelatorioFontes};
    DataSetSource m_empresa {cdsEmpresa};
};

} // namespace vosk::reports
