#pragma once

#include "client/data/ClientDataSet.h"
#include "client/reports/DataSetSource.h"
#include "client/reports/RptFrm.h"
#include "client/reports/engine/Report.h"

class QCheckBox;

namespace vosk::reports {

class SeletorLista;

// "Modelo de Administração Local": one of the three local-administration models (the
// managing team, the site's upkeep, the equipment that supports production), its items with
// the input or service that prices them and their unit costs; heading rows (no unit) in bold.
class TRptPlanilhaAdmLocalForm : public TRptForm
{
    Q_OBJECT
public:
    explicit TRptPlanilhaAdmLocalForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TRptPlanilhaAdmLocalForm() override;

    void GerarRelatorio() override;

    // The sheet of the ticked boxes (the later box wins) and its title; with none ticked the
    // previous run's.
    struct Planilha
    {
        QString provedor;
        QString titulo;
        friend bool operator==(const Planilha &, const Planilha &) = default;
    };
    static Planilha EscolherPlanilha(
        bool equipe, bool canteiro, bool equipamentos, const Planilha &anterior);
    static const Planilha PlanilhaInicial; // dspAdminLocal01, "MODELO DE ADMINISTRAÇÃO LOCAL"
    // `Insumo` of a row: the code, "/" and the source when the code is above 0.
    static QString TextoInsumo(qint64 codigo, const QString &fonte);

private:
    data::ClientDataSet cdsPeriodo; // every period, the latest first
    data::ClientDataSet cdsEmpresa;
    data::ClientDataSet cdsAdminLocal; // by adlc_nr_item; `Insumo`, `Item`
    Report rptPlanilhaAdmLocal;
    SeletorLista *lkpPeriodo = nullptr;
    QCheckBox *chkAdminLocal01 = nullptr; // "Equipe Dirigente"
    QCheckBox *chkAdminLocal02 = nullptr; // "Manutenção do Canteiro"
    QCheckBox *chkAdminLocal03 = nullptr; // "Equipamento de Apoio à Produção"

    void MontarLayout();

    Planilha m_planilha = PlanilhaInicial;
    DataSetSource m_linhas {cdsAdminLocal};
    DataSetSource m_empresa {cdsEmpresa};
    Text *m_titulo = nullptr;
    Text *m_referencia = nullptr;
};

} // namespace vosk::reports
