#pragma once

#include "client/data/ClientDataSet.h"
#include "client/reports/DataSetSource.h"
#include "client/reports/RptFrm.h"
#include "client/reports/engine/Report.h"

namespace vosk::reports {

// "Relatório de Empreendedores": the companies and persons that commission undertakings.
class TRptRelacaoEmpreendedoresForm : public TRptForm
{
    Q_OBJECT
public:
    explicit TRptRelacaoEmpreendedoresForm(
        data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TRptRelacaoEmpreendedoresForm() override;

    void GerarRelatorio() override;

    // A listed company's number: CNPJ form for a company ('J'), CPF form otherwise.
    static QString NumeroFormatado(const QString &tipo, const QString &numero);

private:
    data::ClientDataSet cdsRelacaoEmpreendedores;
    data::ClientDataSet cdsEmpresa;
    Report rptRelacaoEmpreendedores;

    DataSetSource m_empresas {cdsRelacaoEmpreendedores};
    DataSetSource m_empresa {cdsEmpresa};
};

} // namespace vosk::reports
