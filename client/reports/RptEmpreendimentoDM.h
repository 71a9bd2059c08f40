#pragma once

#include "client/data/ClientDataSet.h"
#include "client/reports/DataSetSource.h"
#include "client/reports/LayoutEmpreendimento.h"
#include "client/reports/LinhasPorServico.h"
#include "client/reports/calc/CronogramaRelatorio.h"
#include "client/reports/calc/CurvaABC.h"
#include "client/reports/calc/TextosRelatorio.h"
#include "client/reports/engine/Report.h"

#include <QHash>
#include <QObject>

#include <array>
#include <memory>
#include <optional>

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::reports {

// The schedule pivot as a layout reads it: one row per budget row (and per work, in the
// undertaking's), its fields by the names the layouts give them ("orca_nr_item",
// "cron_pr_obra_03" ...). Rebuilt by the one who prints for each schedule.
class FonteCronograma : public DataSource
{
public:
    void definir(QList<LinhaPivo> linhas)
    {
        m_linhas = std::move(linhas);
        m_posicao = -1;
    }
    const QList<LinhaPivo> &linhas() const { return m_linhas; }
    const LinhaPivo *linha() const;

    bool first() override;
    bool next() override;
    void prior() override;
    QVariant value(const QString &campo) const override;

private:
    QList<LinhaPivo> m_linhas;
    int m_posicao = -1;
};

// The rows a schedule page prints and the figures of its summary, beside the pivot the module
// holds.
struct PaginaCronograma
{
    // The rows printed ("Obra", "Item", "SubItem" of the chooser, or the page print's choice).
    NivelCronograma nivel = NivelCronograma::Obra;
    int periodos = 0; // the periods of the pivot
    int PeriodoInicial = 1; // the page's first period (1, 6, 11 ...): five periods a page
    QList<double> ValoresPeriodo; // the undertaking's value executed per period
    QList<double> PercentuaisPeriodo; // and its share of the undertaking's value
};

// What one print of a budget report takes from its run besides the rows of the module's
// datasets: built by the run for that print and handed to the layout, which reads nothing else
// from the run. A layout reads the members that concern it (their comments say which).
struct ImpressaoRelatorio
{
    QString TextoReferencia; // the reference period as typed in the chooser ("Referencia")
    // What the proposal line ("Data_Proposta") shows: the BDI, the proposal date, "PEDIDO
    // CONVÊNIO".
    bool MostrarBDI = false;
    bool MostrarDataProposta = false;
    bool MostrarPedidoConvenio = false;
    // The footer's left text in place of the product line: the undertaking's responsible (the
    // summary, the undertaking's sheets and schedule).
    std::optional<QString> responsavel;
    // The row shading starts again on a white row; otherwise it goes on from the last row the
    // run's previous layouts printed.
    bool LinhaBranca = false;
    bool precoUnitario = true; // the input lists print the unit cost
    QString tituloAdminLocal; // the local-administration sheet's title and total line
    QString totalAdminLocal;
    Categorias TotaisCategoria {}; // under an ABC curve of inputs: the category totals
    Categorias PercentuaisCategoria {}; // and their shares of the direct cost
    PaginaCronograma cronograma; // the schedules
    // The composition reports: every service's synthetic composition of the undertaking, read by
    // the run in one statement before its first composition report; each service's rows are
    // taken from it as the service prints.
    std::shared_ptr<const LinhasPorServico> composicoesServicos;
};

// The 23 layouts of the module, by their names.
enum class LayoutRelatorio {
    rptPlanilhaOrcamentariaObra,
    rptPlanilhaOrcamentariaCusto,
    rptPlanilhaOrcamentariaEmpreendimento,
    rptPlanilhaCustosEmpreendimento,
    rptResumoEmpreendimento,
    rptRelacaoInsumoEmpreendimento,
    rptRelacaoInsumoObra,
    rptRelacaoServicoEmpreendimento,
    rptRelacaoServicoObra,
    rptCurvaABCInsumoEmpreendimento,
    rptCurvaABCInsumoObra,
    rptCurvaABCServicoEmpreendimento,
    rptCurvaABCServicoObra,
    rptPlanilhaBDI,
    rptEncargoSocial,
    rptEncargoSocial2,
    rptAdminLocal,
    rptRelacaoComposicoesEmpreendimento,
    rptRelacaoComposicoesObra,
    rptEncargosCompleCustoDireto,
    rptEncargosCompleEquipeDirigente,
    rptCronogramaObra,
    rptCronogramaEmpreendimento,
};

// The budget reports of one undertaking: the datasets that receive their rows (over dspSQL,
// their SQL texts set by the run that prints), a pipeline per dataset a layout reads, the
// calculated fields, and the 23 layouts, each built for one print from the value its run hands
// it. A new module serves each run of the report chooser and each page printed from the
// undertaking window; the row shading goes on from one layout of the run to the next.
class TRptEmpreendimentoDataModule : public QObject
{
    Q_OBJECT
public:
    explicit TRptEmpreendimentoDataModule(
        data::ConnectionBroker &broker, QObject *parent = nullptr);
    ~TRptEmpreendimentoDataModule() override;

    // The datasets the run opens with their statements and reads.
    data::ClientDataSet &cdsEmpreendimento() { return m_ds.cdsEmpreendimento; } // one row
    data::ClientDataSet &cdsEmpresa() { return m_ds.cdsEmpresa; } // the company of the headers
    data::ClientDataSet &cdsEmpreendimentoObra() { return m_ds.cdsEmpreendimentoObra; }
    data::ClientDataSet &cdsPlanilhaOrcamentariaObra() { return m_ds.cdsPlanilhaOrcamentariaObra; }
    data::ClientDataSet &cdsPlanilhaOrcamentariaEmpreendimento()
    {
        return m_ds.cdsPlanilhaOrcamentariaEmpreendimento;
    }
    data::ClientDataSet &cdsResumoEmpreendimento() { return m_ds.cdsResumoEmpreendimento; }
    data::ClientDataSet &cdsRelacaoComposicoesResumo() { return m_ds.cdsRelacaoComposicoesResumo; }
    data::ClientDataSet &cdsRelacaoInsumoEmpreendimento()
    {
        return m_ds.cdsRelacaoInsumoEmpreendimento;
    }
    data::ClientDataSet &cdsRelacaoServicoEmpreendimento()
    {
        return m_ds.cdsRelacaoServicoEmpreendimento;
    }
    data::ClientDataSet &cdsCurvaABCServicoObra() { return m_ds.cdsCurvaABCServicoObra; }
    data::ClientDataSet &cdsEmpreendimentoObraCronograma()
    {
        return m_ds.cdsEmpreendimentoObraCronograma;
    }
    data::ClientDataSet &cdsOrcamento() { return m_ds.cdsOrcamento; }
    data::ClientDataSet &cdsEmpreendimentoObras() { return m_ds.cdsEmpreendimentoObras; }
    data::ClientDataSet &cdsPlanilhaBDI() { return m_ds.cdsPlanilhaBDI; }
    data::ClientDataSet &cdsEncargoSocial() { return m_ds.cdsEncargoSocial; }
    data::ClientDataSet &cdsEncargoSocial2() { return m_ds.cdsEncargoSocial2; }
    data::ClientDataSet &cdsAdminLocal() { return m_ds.cdsAdminLocal; }
    data::ClientDataSet &cdsGetEncComplementares() { return m_ds.cdsGetEncComplementares; }

    // The schedule pivot the next schedule layouts print, by item.
    void PreencherCronograma(const QList<LinhaPivo> &linhas);

    // The layout `qual` built for one print with the value its run hands it; its datasets are
    // open. The undertaking's calculated fields take the value's reference and proposal line.
    std::unique_ptr<Report> Montar(LayoutRelatorio qual, const ImpressaoRelatorio &impressao);

    // The undertaking's services in the group and all its subgroups (each group counted once
    // per module).
    int ContarServicosGrupo(qint64 empreendimento, qint64 grupo);

    bool firebird() const { return m_firebird; }

private:
    struct Datasets
    {
        data::ClientDataSet cdsEmpreendimento; // the undertaking (tb_empreendimento), one row
        data::ClientDataSet cdsEmpresa;
        data::ClientDataSet cdsEmpreendimentoObra; // one work's totals row
        data::ClientDataSet cdsPlanilhaOrcamentariaObra;
        data::ClientDataSet cdsPlanilhaOrcamentariaEmpreendimento;
        data::ClientDataSet cdsResumoEmpreendimento;
        data::ClientDataSet cdsRelacaoComposicoesResumo; // analytic compositions
        data::ClientDataSet cdsRelacaoComposicoesEmpreendimento; // one service's composition
        data::ClientDataSet cdsRelacaoInsumoEmpreendimento;
        data::ClientDataSet cdsRelacaoServicoEmpreendimento;
        data::ClientDataSet cdsCurvaABCServicoObra;
        data::ClientDataSet cdsEmpreendimentoObraCronograma; // a work's stored schedule rows
        data::ClientDataSet cdsOrcamento; // a work's budget rows
        data::ClientDataSet cdsEmpreendimentoObras;
        data::ClientDataSet cdsPlanilhaBDI;
        data::ClientDataSet cdsEncargoSocial;
        data::ClientDataSet cdsEncargoSocial2;
        data::ClientDataSet cdsAdminLocal;
        data::ClientDataSet cdsGetEncComplementares; // dspGetEncComplementares
    };

    void PrepararDatasets();
    void CamposCalculados();
    void CamposEmpreendimento();
    void CamposMemoriaEncargos();
    layout::FontesCabecalho fontesCabecalho();

    // The layouts, by family (RptEmpreendimentoDM*.cpp).
    void PlanilhaOrcamentaria(
        Report &r, bool empreendimento, bool venda, const ImpressaoRelatorio &impressao);
    void ResumoEmpreendimento(Report &r, const ImpressaoRelatorio &impressao);
    void RelacaoInsumos(Report &r, bool obra, const ImpressaoRelatorio &impressao);
    void RelacaoServicos(Report &r, bool obra);
    void CurvaInsumos(Report &r, bool obra, const ImpressaoRelatorio &impressao);
    void CurvaServicos(Report &r, bool obra);
    void PlanilhaBDI(Report &r);
    void EncargoSocial(Report &r, bool mensalista);
    void AdminLocal(Report &r, const ImpressaoRelatorio &impressao);
    void Composicoes(Report &r, bool obra, const ImpressaoRelatorio &impressao);
    void EncargosComplementares(Report &r, bool equipe);
    void Cronograma(Report &r, bool empreendimento, const ImpressaoRelatorio &impressao);

    int contarGrupo(qint64 empreendimento, qint64 grupo, QSet<qint64> &vistos);

    data::ConnectionBroker &m_broker;
    bool m_firebird = true;
    Datasets m_ds;

    // --- pipelines
    DataSetSource dbpEmpreendimento {m_ds.cdsEmpreendimento};
    DataSetSource dbpEmpresa {m_ds.cdsEmpresa};
    DataSetSource dbpEmpreendimentoObra {m_ds.cdsEmpreendimentoObra};
    DataSetSource dbpPlanilhaOrcamentariaObra {m_ds.cdsPlanilhaOrcamentariaObra};
    DataSetSource dbpPlanilhaOrcamentariaEmpreendimento {
        m_ds.cdsPlanilhaOrcamentariaEmpreendimento};
    DataSetSource dbpResumoEmpreendimento {m_ds.cdsResumoEmpreendimento};
    DataSetSource dbpRelacaoComposicoesResumo {m_ds.cdsRelacaoComposicoesResumo};
    DataSetSource dbpRelacaoComposicoesEmpreendimento {m_ds.cdsRelacaoComposicoesEmpreendimento};
    DataSetSource dbpRelacaoInsumoEmpreendimento {m_ds.cdsRelacaoInsumoEmpreendimento};
    DataSetSource dbpRelacaoServicoEmpreendimento {m_ds.cdsRelacaoServicoEmpreendimento};
    DataSetSource dbpCurvaABCServicoObra {m_ds.cdsCurvaABCServicoObra};
    FonteCronograma dbpCronograma; // the schedule pivot, built in memory
    DataSetSource dbpPlanilhaBDI {m_ds.cdsPlanilhaBDI};
    DataSetSource dbpEncargoSocial {m_ds.cdsEncargoSocial};
    DataSetSource dbpEncargoSocial2 {m_ds.cdsEncargoSocial2};
    DataSetSource dbpAdminLocal {m_ds.cdsAdminLocal};
    DataSetSource dbpGetEncComplementares {m_ds.cdsGetEncComplementares};

    // The reference and proposal line of the print being laid out, for the undertaking's
    // calculated fields.
    QString m_referencia;
    LinhaProposta m_proposta;
    // The row shading: the colour of the next shaded row, from one layout of the run to the
    // next.
    bool m_linhaBranca = true;
    QHash<QPair<qint64, qint64>, int> m_servicosGrupo;
};

} // namespace vosk::reports
