#pragma once

#include "client/data/ClientDataSet.h"
#include "client/reports/DataSetSource.h"
#include "client/reports/RptFrm.h"
#include "client/reports/engine/Report.h"

namespace vosk::reports {

class SeletorLista;

// "Modelo de Encargo Social Horista": the hourly social-charges model of a period (open or
// closed), its items with their formulas and values, and the period's percentage in the
// summary. The monthly model's window is the same over its own table.
class TRptPlanilhaBaseEncargoSocialForm : public TRptForm
{
    Q_OBJECT
public:
    explicit TRptPlanilhaBaseEncargoSocialForm(
        data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TRptPlanilhaBaseEncargoSocialForm() override;

    void GerarRelatorio() override;

protected:
    struct Modelo
    {
        QString titulo; // of the window
        QString tituloRelatorio;
        QString provedor; // dspEncargoSocial, dspEncargoSocial2
        QString percentual; // the period's field of the summary
    };
    TRptPlanilhaBaseEncargoSocialForm(
        const Modelo &modelo, data::ConnectionBroker &broker, QWidget *parent);

private:
    void MontarLayout();

    data::ClientDataSet cdsPeriodo; // every period, the latest first
    data::ClientDataSet cdsEmpresa;
    data::ClientDataSet cdsPlanilhaBaseEncargoSocial; // by enci_nr_item
    Report rptPlanilhaEncargoSocial;
    SeletorLista *lkpPeriodo = nullptr;
    Text *lblReferencia = nullptr; // "Ref : " and the period
    Text *lblTotal = nullptr; // the period's percentage

    Modelo m_modelo;
    DataSetSource m_linhas {cdsPlanilhaBaseEncargoSocial};
    DataSetSource m_empresa {cdsEmpresa};
};

} // namespace vosk::reports
