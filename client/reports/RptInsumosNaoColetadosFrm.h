#pragma once

#include "client/data/ClientDataSet.h"
#include "client/reports/DataSetSource.h"
#include "client/reports/RptFrm.h"
#include "client/reports/engine/Report.h"

class QCheckBox;

namespace vosk::reports {

class SeletorLista;

// "Insumos Não Coletados": the active inputs of the chosen source whose price row of the
// chosen closed period has no supplier (no collected price), by group. "&Salvar" writes a PDF.
class TRptInsumosNaoColetadosForm : public TRptForm
{
    Q_OBJECT
public:
    explicit TRptInsumosNaoColetadosForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TRptInsumosNaoColetadosForm() override;

    void GerarRelatorio() override;

private:
    data::ClientDataSet cdsFonte;
    data::ClientDataSet cdsPeriodo; // closed periods, with the calculated `Periodo`
    data::ClientDataSet cdsConfig;
    data::ClientDataSet cdsEmpresa;
    data::ClientDataSet cdsInsumos;
    Report rptInsumos;
    SeletorLista *lkpFonte = nullptr;
    SeletorLista *lkpPeriodo = nullptr;
    QCheckBox *chkCestaBasica = nullptr;

    DataSetSource m_insumos {cdsInsumos};
    DataSetSource m_empresa {cdsEmpresa};
    Text *m_periodo = nullptr;
};

} // namespace vosk::reports
