#pragma once

#include "client/data/ClientDataSet.h"
#include "client/reports/DataSetSource.h"
#include "client/reports/LinhasPorServico.h"
#include "client/reports/calc/CronogramaRelatorio.h"
#include "client/reports/calc/CurvaABC.h"
#include "client/reports/calc/TextosRelatorio.h"
#include "client/reports/engine/Report.h"

#include <QHash>
#include <QObject>

#include <array>
#include <memory>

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

// The budget reports of one undertaking: the datasets that receive their rows (over dspSQL,
// their SQL texts set by whoever prints), a pipeline per dataset a layout reads, the 23
// layouts with their calculated fields and band rules, the fields the layouts take from the
// one who prints them, and the state they share while they print. A new module serves each run
// of the report chooser and each page printed from the undertaking window.
class TRptEmpreendimentoDataModule : public QObject
{
    Q_OBJECT
public:
    explicit TRptEmpreendimentoDataModule(
        data::ConnectionBroker &broker, QObject *parent = nullptr);
    ~TRptEmpreendimentoDataModule() override;

    // --- datasets
    data::ClientDataSet cdsEmpreendimento; // the undertaking (tb_empreendimento), one row
    data::ClientDataSet cdsEmpresa; // the company of the headers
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

    // --- pipelines
    DataSetSource dbpEmpreendimento {cdsEmpreendimento};
    DataSetSource dbpEmpresa {cdsEmpresa};
    DataSetSource dbpEmpreendimentoObra {cdsEmpreendimentoObra};
    DataSetSource dbpPlanilhaOrcamentariaObra {cdsPlanilhaOrcamentariaObra};
    DataSetSource dbpPlanilhaOrcamentariaEmpreendimento {cdsPlanilhaOrcamentariaEmpreendimento};
    DataSetSource dbpResumoEmpreendimento {cdsResumoEmpreendimento};
    DataSetSource dbpRelacaoComposicoesResumo {cdsRelacaoComposicoesResumo};
    DataSetSource dbpRelacaoComposicoesEmpreendimento {cdsRelacaoComposicoesEmpreendimento};
    DataSetSource dbpRelacaoInsumoEmpreendimento {cdsRelacaoInsumoEmpreendimento};
    DataSetSource dbpRelacaoServicoEmpreendimento {cdsRelacaoServicoEmpreendimento};
    DataSetSource dbpCurvaABCServicoObra {cdsCurvaABCServicoObra};
    FonteCronograma dbpCronograma; // the schedule pivot, built in memory
    DataSetSource dbpPlanilhaBDI {cdsPlanilhaBDI};
    DataSetSource dbpEncargoSocial {cdsEncargoSocial};
    DataSetSource dbpEncargoSocial2 {cdsEncargoSocial2};
    DataSetSource dbpAdminLocal {cdsAdminLocal};
    DataSetSource dbpGetEncComplementares {cdsGetEncComplementares};

    // --- layouts
    Report rptPlanilhaOrcamentariaObra;
    Report rptPlanilhaOrcamentariaCusto;
    Report rptPlanilhaOrcamentariaEmpreendimento;
    Report rptPlanilhaCustosEmpreendimento;
    Report rptResumoEmpreendimento;
    Report rptRelacaoInsumoEmpreendimento;
    Report rptRelacaoInsumoObra;
    Report rptRelacaoServicoEmpreendimento;
    Report rptRelacaoServicoObra;
    Report rptCurvaABCInsumoEmpreendimento;
    Report rptCurvaABCInsumoObra;
    Report rptCurvaABCServicoEmpreendimento;
    Report rptCurvaABCServicoObra;
    Report rptPlanilhaBDI;
    Report rptEncargoSocial;
    Report rptEncargoSocial2;
    Report rptAdminLocal;
    Report rptRelacaoComposicoesEmpreendimento;
    Report rptRelacaoComposicoesObra;
    Report rptEncargosCompleCustoDireto;
    Report rptEncargosCompleEquipeDirigente;
    Report rptCronogramaObra;
    Report rptCronogramaEmpreendimento;

    // Every layout with its name ("rptResumoEmpreendimento"), in the order above.
    std::vector<std::pair<QString, Report *>> Layouts();

    // --- items the one who prints sets
    Text *pplTaxaObra = nullptr; // the assessment notes, hidden by the runner
    Text *pplTaxaEmpr = nullptr;
    Text *pplTaxaResu = nullptr;
    Text *pplRodapeResumoEmpr = nullptr; // left footer texts: the product line or the
    Text *pplRodapeOrcaEmpr = nullptr; // responsible's name
    Text *pplRodapeOrcaEmprCusto = nullptr;
    Text *pplRodapeCronoEmpr = nullptr;
    Text *pplTituloAdminLocal = nullptr;
    Text *pplTotalAdminLocal = nullptr;
    Text *dbtPrecoUnit = nullptr; // the unit cost of the undertaking's input list
    Text *dbtPrecoUnitEmpr = nullptr; // and of the work's

    // --- public fields
    bool MostrarBDI = false;
    bool MostrarDataProposta = false;
    bool MostrarPedidoConvenio = false;
    QString TextoReferencia;
    int PeriodoInicial = 1;
    int PeriodosCronograma = 0; // the periods of the pivot printed
    // The rows the schedules print ("Obra", "Item", "SubItem" of the chooser, or the page
    // print's choice): set by the one who prints, never read from a window.
    NivelCronograma NivelCronogramaEmpreendimento = NivelCronograma::Obra;
    NivelCronograma NivelCronogramaObra = NivelCronograma::Item;

    // --- state shared by the layouts while they print
    bool LinhaBranca = true;
    QList<double> ValoresPeriodo;
    QList<double> PercentuaisPeriodo;
    Categorias TotaisCategoria {};
    Categorias PercentuaisCategoria {};
    double PercentualAcumulado = 0;
    bool PrimeiroGrupoInsumo = false;

    // The schedule pivot the next schedule layout prints, over `periodos` periods, by item.
    void PreencherCronograma(const QList<LinhaPivo> &linhas, int periodos);

    // The undertaking's services in the group and all its subgroups (each group counted once
    // per module).
    int ContarServicosGrupo(qint64 empreendimento, qint64 grupo);
    // Every service's synthetic composition of the undertaking, read in one statement (once per
    // module) before a composition report's layout, which takes each service's rows from it.
    void LerComposicoesServicos(qint64 empreendimento);

    bool firebird() const { return m_firebird; }
    data::ConnectionBroker &broker() const { return m_broker; }

private:
    void PrepararDatasets();
    void CamposCalculados();

    // The layouts, by family.
    void MontarPlanilhas();
    void MontarResumo();
    void MontarRelacoesInsumo();
    void MontarRelacoesServico();
    void MontarCurvasInsumo();
    void MontarCurvasServico();
    void MontarDemonstrativos();
    void MontarComposicoes();
    void MontarEncargosComplementares();
    void MontarCronogramas();

    // Shared band logic.
    void PlanilhaOrcamentaria(Report &r, bool empreendimento, bool venda);
    void RelacaoInsumos(Report &r, bool obra);
    void RelacaoServicos(Report &r, bool obra);
    void CurvaInsumos(Report &r, bool obra);
    void CurvaServicos(Report &r, bool obra);
    void Composicoes(Report &r, bool obra);
    void MostrarComposicaoServico(const QString &fonte, qint64 codigo);
    void EncargosComplementares(Report &r, bool equipe);
    void Cronograma(Report &r, bool empreendimento);
    void SheetModelo(Report &r, DataSetSource &fonte, const QString &titulo, const QString &item,
        const QString &descricao, const QString &unidade, const QString &valor,
        const QString &formatoValor, const QString &total, const QString &rotuloTotal, bool formula,
        QPageLayout::Orientation orientacao);

    int contarGrupo(qint64 empreendimento, qint64 grupo, QSet<qint64> &vistos);

    data::ConnectionBroker &m_broker;
    bool m_firebird = true;
    QHash<QPair<qint64, qint64>, int> m_servicosGrupo;
    QList<double> m_pontosCurva; // the running shares of the curve being printed
    LinhasPorServico m_composicoesServicos; // every service's synthetic composition
};

} // namespace vosk::reports
