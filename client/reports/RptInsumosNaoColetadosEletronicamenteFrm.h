#pragma once

#include "client/data/ClientDataSet.h"
#include "client/reports/DataSetSource.h"
#include "client/reports/RptFrm.h"
#include "client/reports/engine/Report.h"

class QCheckBox;
class QRadioButton;

namespace vosk::reports {

class SeletorLista;

// "Insumos Não Alocados Eletrônicamente": the active inputs of the chosen source that no
// supplier of electronic collection has in its relation, by group, in code or description
// order. Previewed or printed; no file.
class TRptInsumosNaoColetadosEletronicamenteForm : public TRptForm
{
    Q_OBJECT
public:
    explicit TRptInsumosNaoColetadosEletronicamenteForm(
        data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TRptInsumosNaoColetadosEletronicamenteForm() override;

    void GerarRelatorio() override;

private:
    data::ClientDataSet cdsFonte;
    data::ClientDataSet cdsConfig;
    data::ClientDataSet cdsEmpresa;
    data::ClientDataSet cdsInsumos;
    Report rptInsumos;
    SeletorLista *lkpFonte = nullptr;
    QRadioButton *rdgOrdemCodigo = nullptr; // " Ordem Crescente ": "Código"
    QRadioButton *rdgOrdemDescricao = nullptr; // "Descrição", chosen at start
    QCheckBox *chkCestaBasica = nullptr;

    DataSetSource m_insumos {cdsInsumos};
    DataSetSource m_empresa {cdsEmpresa};
};

} // namespace vosk::reports
