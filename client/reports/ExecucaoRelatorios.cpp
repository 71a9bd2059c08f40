// One run of budget reports: the datasets of each report opened with their statements, the
// schedule pivots built, and the layouts printed one after another on one device.

#include "client/reports/ExecucaoRelatorios.h"

#include "client/reports/DadosRelatorios.h"
#include "client/reports/calc/CronogramaRelatorio.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/tabelas/TbAdminLocal.h"
#include "client/tabelas/TbBdi.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoInsumo.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraCron.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbEncargoSocial.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoServico.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/tabelas/TbServico.h"
#include "core/Formatos.h"
#include "core/Numeros.h"

#include <QPrinter>

namespace vosk::reports {

using data::ClientDataSet;
namespace q = consultas;

namespace {

// Keeps a row when its indentation mark is null or anything other than 'E'. The null test is
// separate because a comparison with null does not keep the row.
const QString FiltroOcultas
    = QStringLiteral("(ORCA_IN_IDENTACAO IS NULL) OR (ORCA_IN_IDENTACAO <> 'E')");

// The undertaking's services listed by group, then by description.
QString OrdemServicos()
{
    // Gives the group description, then the service description, joined by ';' as an index field
    // list.
    return QStringLiteral("%1;%2").arg(
        tb_grupo_servico::gpsv_tx_descricao_tree, tb_servico::serv_tx_descricao);
}

// The orders of the input lists and of the compositions.
const QString OrdemInsumos = QStringLiteral("Grupo;insu_tx_descricao");
const QString OrdemComposicoes
    = QStringLiteral("ItemPrincipal;orca_nr_item;serv_tx_descricao;comp_in_insumo");

// The filter and index are cleared before the new statement so a previous report's filter or order
// never applies to the new rows. The order is set only after open, on the rows just read. An empty
// order leaves the rows in the statement's order.
void abrir(ClientDataSet &ds, const QString &sql, const QString &ordem = {})
{
    ds.close();
    ds.setFiltered(false);
    ds.setIndexFieldNames(QString());
    ds.setCommandText(sql);
    ds.open();
    if (!ordem.isEmpty())
        ds.setIndexFieldNames(ordem);
}

// A missing field or a null value reads as 0.
qint64 inteiro(const ClientDataSet &ds, const QString &campo)
{
    const data::Field *f = ds.findField(campo);
    return f && !f->isNull() ? f->asInteger() : 0;
}

// Unlike inteiro, a missing field or a null value gives nullopt instead of 0. The value is
// narrowed to int.
std::optional<int> inteiroOpcional(const ClientDataSet &ds, const QString &campo)
{
    const data::Field *f = ds.findField(campo);
    if (!f || f->isNull())
        return std::nullopt;
    return int(f->asInteger());
}

// Gives nullopt for a missing field or a null value, and the float value otherwise.
std::optional<double> numeroOpcional(const ClientDataSet &ds, const QString &campo)
{
    const data::Field *f = ds.findField(campo);
    if (!f || f->isNull())
        return std::nullopt;
    return f->asFloat();
}

// A work's budget rows (Q21) and stored schedule rows (Q20) as the pivot reads them.
QList<LinhaOrcamentoCronograma> linhasOrcamento(ClientDataSet &ds)
{
    // The index is set first, so rows are read in item order. That order stays on the dataset for
    // any later reader.
    ds.setIndexFieldNames(tb_empreendimento_obra_orca::orca_nr_item);
    QList<LinhaOrcamentoCronograma> linhas;
    for (ds.first(); !ds.eof(); ds.next()) {
        LinhaOrcamentoCronograma l;
        l.codigo = int(inteiro(ds, tb_empreendimento_obra_orca::orca_nr_codigo));
        l.item = TextoAparado(ds, tb_empreendimento_obra_orca::orca_nr_item);
        l.descricao = TextoAparado(ds, tb_empreendimento_obra_orca::orca_tx_descricao);
        l.unidade = TextoAparado(ds, tb_empreendimento_obra_orca::orca_sg_unidade);
        l.tipo = TextoAparado(ds, tb_empreendimento_obra_orca::orca_in_item);
        l.total = NumeroOuZero(ds, tb_empreendimento_obra_orca::orca_vl_total_venda);
        l.percentual = NumeroOuZero(ds, tb_empreendimento_obra_orca::orca_pr_item);
        linhas.append(l);
    }
    return linhas;
}

// Rows are read in the dataset's current order. A null start, duration, percentage, value or work
// percentage stays empty rather than becoming zero.
QList<budget::CronogramaGravado> linhasCronograma(ClientDataSet &ds)
{
    QList<budget::CronogramaGravado> linhas;
    for (ds.first(); !ds.eof(); ds.next()) {
        budget::CronogramaGravado c;
        c.orcamento = int(inteiro(ds, tb_empreendimento_obra_orca::orca_nr_codigo));
        c.periodo = int(inteiro(ds, tb_empreendimento_obra_cron::cron_nr_periodo));
        c.inicio = inteiroOpcional(ds, tb_empreendimento_obra_cron::cron_nr_inicio);
        c.duracao = inteiroOpcional(ds, tb_empreendimento_obra_cron::cron_nr_duracao);
        c.percentual = numeroOpcional(ds, tb_empreendimento_obra_cron::cron_pr_execucao);
        c.valor = numeroOpcional(ds, tb_empreendimento_obra_cron::cron_vl_execucao);
        c.percentualObra = numeroOpcional(ds, tb_empreendimento_obra_cron::cron_pr_obra);
        linhas.append(c);
    }
    return linhas;
}

} // namespace

// A fresh data module is built for each run. m_firebird is read from it in the initializer list,
// which works because m_dm is declared, and so constructed, before m_firebird.
ExecucaoRelatorios::ExecucaoRelatorios(
    data::ConnectionBroker &broker, qint64 empreendimento, const QString &referencia)
    : m_broker(broker)
    , m_dm(std::make_unique<TRptEmpreendimentoDataModule>(broker))
    , m_empreendimento(empreendimento)
    , m_firebird(m_dm->firebird())
    , m_referencia(referencia)
{ }

ExecucaoRelatorios::~ExecucaoRelatorios() = default;

// The undertaking record and the company of the header, before every report's own data.
void ExecucaoRelatorios::dadosComuns()
{
    // The company statement takes its code from the undertaking row just opened, so the two opens
    // must stay in this order.
    abrir(m_dm->cdsEmpreendimento(), q::Empreendimento(m_empreendimento));
    abrir(m_dm->cdsEmpresa(),
        q::Empresa(inteiro(m_dm->cdsEmpreendimento(), tb_empreendimento::empr_nr_codigo_empresa)));
}

void ExecucaoRelatorios::totaisObra(qint64 obra, bool compacto)
{
    // The work's totals come ordered by work code. `compacto` is passed through to the statement.
    abrir(m_dm->cdsEmpreendimentoObra(),
        q::TotaisObra(m_empreendimento, obra, m_firebird, compacto),
        tb_empreendimento_obra::obra_nr_codigo);
}

void ExecucaoRelatorios::comunsObra(qint64 obra)
{
    // The header data comes first, then the work's totals. Later reports read those totals, for
    // example the schedule's period count and the input curve's direct cost.
    dadosComuns();
    totaisObra(obra);
}

ImpressaoRelatorio ExecucaoRelatorios::impressao() const
{
    // Only the reference is set here; every other print field keeps its default.
    ImpressaoRelatorio i;
    i.TextoReferencia = m_referencia;
    return i;
}

// A list's print: its row shading starts on white.
ImpressaoRelatorio ExecucaoRelatorios::lista() const
{
    ImpressaoRelatorio i = impressao();
    i.LinhaBranca = true;
    return i;
}

// A composition report's print: every service's synthetic composition of the undertaking, read
// in one statement before the run's first composition report, for the layout to take each
// service's rows from.
ImpressaoRelatorio ExecucaoRelatorios::composicoes()
{
    // The compositions are read lazily, on the first composition report of the run. Later calls,
    // for the undertaking or for any work, reuse the same shared rows.
    if (!m_composicoes) {
        auto c = std::make_shared<LinhasPorServico>();
        c->ler(m_broker, q::ComposicoesServicos(m_empreendimento, m_firebird),
            tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo);
        m_composicoes = std::move(c);
    }
    ImpressaoRelatorio i = impressao();
    i.composicoesServicos = m_composicoes;
    return i;
}

// A print with the proposal line and, when asked, the undertaking's responsible in the footer
// (the undertaking is open).
ImpressaoRelatorio ExecucaoRelatorios::impressao(const OpcoesProposta &o) const
{
    ImpressaoRelatorio i = impressao();
    i.MostrarBDI = o.bdi;
    i.MostrarDataProposta = o.data;
    i.MostrarPedidoConvenio = o.pedidoConvenio;
    // The responsible is read from the current undertaking row, so dadosComuns must already have
    // run.
    if (o.responsavel)
        i.responsavel
            = TextoAparado(m_dm->cdsEmpreendimento(), tb_empreendimento::empr_nm_responsavel);
    return i;
}

// The print step: the layout built for the print, the run's device, print to file only for
// "HTMLFile", the print dialog before the first layout of the run only (and never when the run
// has none), one printer for the run.
bool ExecucaoRelatorios::imprimir(LayoutRelatorio layout, const ImpressaoRelatorio &i)
{
    // Once a print fails or is cancelled, every later print in the run is skipped and returns
    // false.
    if (m_cancelado)
        return false;
    const std::unique_ptr<Report> r = m_dm->Montar(layout, i);
    shell::ConfigurarMargens(r->page);
    r->SetDeviceType(dispositivo);
    r->AllowPrintToFile = dispositivo == QLatin1String("HTMLFile");
    // The dialog shows only while no layout has printed successfully in this run.
    r->ShowPrintDialog = dialogo && !m_impresso;
    r->TextFileName.clear();
    // The printer is handed in and taken back after Print, so later layouts of the run use the
    // printer from the first dialog. It starts empty.
    r->printer = m_impressora;
    if (r->documentName.isEmpty())
        r->documentName = titulo;
    const bool ok = r->Print();
    m_impressora = r->printer;
    // A failed Print ends the run through m_cancelado, and m_impresso is left unset.
    if (!ok) {
        m_cancelado = true;
        return false;
    }
    m_impresso = true;
    return true;
}

void ExecucaoRelatorios::Resumo(const OpcoesProposta &o)
{
    dadosComuns();
    abrir(m_dm->cdsResumoEmpreendimento(), q::ResumoEmpreendimento(m_empreendimento, m_firebird),
        tb_empreendimento_obra::obra_nr_codigo);
    imprimir(LayoutRelatorio::rptResumoEmpreendimento, impressao(o));
}

void ExecucaoRelatorios::PlanilhaEmpreendimento(bool venda, const OpcoesProposta &o)
{
    dadosComuns();
    ClientDataSet &linhas = m_dm->cdsPlanilhaOrcamentariaEmpreendimento();
    abrir(linhas, q::PlanilhaEmpreendimento(m_empreendimento, m_firebird));
    // The hidden-row filter is applied after abrir because abrir clears filtering.
    linhas.setFilter(FiltroOcultas);
    linhas.setFiltered(true);
    // Moves to the first visible row, which gives the work code for the totals.
    linhas.first();
    // An undertaking without rows prints its empty sheet; it has no work to total.
    if (!linhas.isEmpty())
        totaisObra(inteiro(linhas, tb_empreendimento_obra::obra_nr_codigo), true);
    // `venda` picks the sale sheet; otherwise the cost sheet is printed.
    imprimir(venda ? LayoutRelatorio::rptPlanilhaOrcamentariaEmpreendimento
                   : LayoutRelatorio::rptPlanilhaCustosEmpreendimento,
        impressao(o));
}

void ExecucaoRelatorios::ComposicoesEmpreendimento(const q::SelecaoComposicoes &selecao)
{
    dadosComuns();
    // The selection becomes a filter inside the statement, and the rows are ordered by the
    // composition order.
    abrir(m_dm->cdsRelacaoComposicoesResumo(),
        q::ComposicoesEmpreendimento(m_empreendimento, q::FiltroSelecao(selecao), m_firebird),
        OrdemComposicoes);
    imprimir(LayoutRelatorio::rptRelacaoComposicoesEmpreendimento, composicoes());
}

void ExecucaoRelatorios::ServicosEmpreendimento()
{
    dadosComuns();
    abrir(m_dm->cdsRelacaoServicoEmpreendimento(), q::ServicosEmpreendimento(m_empreendimento),
        OrdemServicos());
    imprimir(LayoutRelatorio::rptRelacaoServicoEmpreendimento, lista());
}

void ExecucaoRelatorios::CurvaInsumosEmpreendimento()
{
    dadosComuns();
    abrir(m_dm->cdsRelacaoInsumoEmpreendimento(), q::CurvaInsumosEmpreendimento(m_empreendimento));
    const ClientDataSet &r = m_dm->cdsEmpreendimento();
    ImpressaoRelatorio i = lista();
    // The category order is equipment, material, labour plus social charges as one figure, third
    // parties, and other.
    i.TotaisCategoria = {NumeroOuZero(r, tb_empreendimento::empr_vl_total_equipamento),
        NumeroOuZero(r, tb_empreendimento::empr_vl_total_material),
        NumeroOuZero(r, tb_empreendimento::empr_vl_total_maodeobra)
            + NumeroOuZero(r, tb_empreendimento::empr_vl_total_encargosocial),
        NumeroOuZero(r, tb_empreendimento::empr_vl_total_terceiro),
        NumeroOuZero(r, tb_empreendimento::empr_vl_total_outros)};
    // The percentages are taken against the undertaking's direct cost.
    i.PercentuaisCategoria = PercentuaisCategoria(
        i.TotaisCategoria, NumeroOuZero(r, tb_empreendimento::empr_vl_custo_direto));
    imprimir(LayoutRelatorio::rptCurvaABCInsumoEmpreendimento, i);
}

void ExecucaoRelatorios::CurvaServicosEmpreendimento()
{
    dadosComuns();
    abrir(
        m_dm->cdsRelacaoServicoEmpreendimento(), q::CurvaServicosEmpreendimento(m_empreendimento));
    imprimir(LayoutRelatorio::rptCurvaABCServicoEmpreendimento, lista());
}

// The works of the undertaking as its schedule's pivot reads them: a work without stored
// schedule rows is said and left out.
QList<ObraPivo> ExecucaoRelatorios::obrasCronograma()
{
    const qint64 e = m_empreendimento;
    TRptEmpreendimentoDataModule &dm = *m_dm;
    // The works dataset is ordered by code. For each work, the shared schedule and budget datasets
    // are reopened, so after the loop they hold the last work's rows only.
    abrir(dm.cdsEmpreendimentoObras(), q::Obras(e), tb_empreendimento_obra::obra_nr_codigo);
    QList<ObraPivo> obras;
    ClientDataSet &w = dm.cdsEmpreendimentoObras();
    for (w.first(); !w.eof(); w.next()) {
        ObraPivo ob;
        ob.codigo = int(inteiro(w, tb_empreendimento_obra::obra_nr_codigo));
        ob.descricao = TextoAparado(w, tb_empreendimento_obra::obra_tx_descricao);
        ob.valor = NumeroOuZero(w, tb_empreendimento_obra::obra_vl_faturamento);
        ob.inicio = int(inteiro(w, tb_empreendimento_obra::obra_nr_periodo_inicio));
        ob.periodos = int(inteiro(w, tb_empreendimento_obra::obra_nr_periodo_cronograma));
        abrir(dm.cdsEmpreendimentoObraCronograma(), q::CronogramaObra(e, ob.codigo, m_firebird));
        ob.gravados = linhasCronograma(dm.cdsEmpreendimentoObraCronograma());
        // The warning is shown once for each work without stored rows. That work is left out of
        // the pivot, and its budget is not read.
        if (ob.gravados.isEmpty()) {
            shell::Mensagem(
                QStringLiteral("O Empreendimento atual não possui cronograma físico-financeiro."),
                shell::TipoMensagem::Aviso, shell::BotaoOk);
            continue;
        }
        abrir(dm.cdsOrcamento(), q::OrcamentoObra(e, ob.codigo, m_firebird));
        ob.linhas = linhasOrcamento(dm.cdsOrcamento());
        obras.append(ob);
    }
    return obras;
}

// Every work's schedule over the undertaking's periods, in pages of five periods.
void ExecucaoRelatorios::CronogramaEmpreendimento(NivelCronograma nivel, const OpcoesProposta &o)
{
    dadosComuns();
    const QList<ObraPivo> obras = obrasCronograma();
    const ClientDataSet &e = m_dm->cdsEmpreendimento();
    // The period count comes from the undertaking, not from any work, and the pivot spreads every
    // work over it.
    const int periodos = int(inteiro(e, tb_empreendimento::empr_nr_periodo_cronograma));
    const PivoEmpreendimento p = PivoCronogramaEmpreendimento(
        obras, periodos, NumeroOuZero(e, tb_empreendimento::empr_vl_faturamento));
    // The module's schedule rows must be filled before the pages are printed.
    m_dm->PreencherCronograma(p.linhas);
    // The proposal options are kept, but the agreement request is always off for this report.
    ImpressaoRelatorio i = impressao({o.bdi, o.data, false, o.responsavel});
    i.cronograma.nivel = nivel;
    i.cronograma.ValoresPeriodo = p.valores;
    i.cronograma.PercentuaisPeriodo = p.percentuais;
    imprimirCronograma(LayoutRelatorio::rptCronogramaEmpreendimento, i, periodos);
}

// A schedule in pages of five periods, each a print of its own.
void ExecucaoRelatorios::imprimirCronograma(
    LayoutRelatorio layout, ImpressaoRelatorio i, int periodos)
{
    // A negative period count is stored as 0. Each starting period is a separate print, and the
    // first failed or cancelled print stops the remaining pages.
    i.cronograma.periodos = std::max(periodos, 0);
    for (int inicial : PeriodosIniciais(periodos)) {
        i.cronograma.PeriodoInicial = inicial;
        if (!imprimir(layout, i))
            break;
    }
}

void ExecucaoRelatorios::PlanilhaBDI()
{
    dadosComuns();
    abrir(m_dm->cdsPlanilhaBDI(), q::PlanilhaBDI(m_empreendimento), tb_bdi::bdii_nr_item);
    imprimir(LayoutRelatorio::rptPlanilhaBDI, impressao());
}

void ExecucaoRelatorios::EncargoSocial()
{
    dadosComuns();
    abrir(m_dm->cdsEncargoSocial(), q::EncargoSocial(m_empreendimento, m_firebird),
        tb_encargo_social::enci_nr_item);
    imprimir(LayoutRelatorio::rptEncargoSocial, impressao());
}

void ExecucaoRelatorios::EncargoSocial2()
{
    dadosComuns();
    abrir(m_dm->cdsEncargoSocial2(), q::EncargoSocial2(m_empreendimento, m_firebird),
        tb_encargo_social::enci_nr_item);
    imprimir(LayoutRelatorio::rptEncargoSocial2, impressao());
}

void ExecucaoRelatorios::AdminLocal(int folha)
{
    // `folha` from 1 to 3 selects the row at folha - 1, which gives the sheet's title and its
    // total field on the undertaking row. Q_ASSERT checks the range in debug builds only.
    const struct
    {
        const char *titulo;
        QLatin1String total;
    } folhas[] = {
        {"PLANILHA DA EQUIPE DIRIGENTE", tb_empreendimento::empr_vl_admin_local_01},
        {"PLANILHA DA MANUTENÇÃO DO CANTEIRO", tb_empreendimento::empr_vl_admin_local_02},
        {"PLANILHA DE EQUIPAMENTOS DE APOIO À PRODUÇÃO", tb_empreendimento::empr_vl_admin_local_03},
    };
    Q_ASSERT(folha >= 1 && folha <= 3);
    dadosComuns();
    abrir(m_dm->cdsAdminLocal(), q::AdminLocal(folha, m_empreendimento, m_firebird),
        tb_admin_local::adlc_nr_item);
    ImpressaoRelatorio i = impressao();
    i.tituloAdminLocal = QString::fromUtf8(folhas[folha - 1].titulo);
    // Appends the sheet's total from the undertaking row, formatted with the pattern "##,##0.00".
    i.totalAdminLocal = QStringLiteral("VALOR TOTAL : ")
        + formatarNumero(NumeroOuZero(m_dm->cdsEmpreendimento(), folhas[folha - 1].total),
            QStringLiteral("##,##0.00"));
    imprimir(LayoutRelatorio::rptAdminLocal, i);
}

void ExecucaoRelatorios::EncargosComplementares(bool equipeDirigente)
{
    dadosComuns();
    // This dataset is not opened through abrir. Its statement stays as it is; only the parameters
    // change, taken from the undertaking's period year, month and order under their upper-cased
    // field names.
    ClientDataSet &c = m_dm->cdsGetEncComplementares();
    c.close();
    // The reference period of the undertaking.
    for (QLatin1String nome :
        {tb_periodo::peri_nr_ano, tb_periodo::peri_nr_mes, tb_periodo::peri_nr_ordem})
        c.setParam(QString(nome).toUpper(), m_dm->cdsEmpreendimento().fieldByName(nome)->value());
    c.open();
    imprimir(equipeDirigente ? LayoutRelatorio::rptEncargosCompleEquipeDirigente
                             : LayoutRelatorio::rptEncargosCompleCustoDireto,
        impressao());
}

void ExecucaoRelatorios::InsumosEmpreendimento(bool preco)
{
    dadosComuns();
    abrir(m_dm->cdsRelacaoInsumoEmpreendimento(), q::InsumosEmpreendimento(m_empreendimento),
        OrdemInsumos);
    ImpressaoRelatorio i = lista();
    i.precoUnitario = preco;
    imprimir(LayoutRelatorio::rptRelacaoInsumoEmpreendimento, i);
}

void ExecucaoRelatorios::PlanilhaObra(
    qint64 obra, bool venda, const OpcoesProposta &o, bool ocultas)
{
    comunsObra(obra);
    ClientDataSet &linhas = m_dm->cdsPlanilhaOrcamentariaObra();
    abrir(linhas, q::PlanilhaObra(m_empreendimento, obra, m_firebird));
    // The hidden rows are filtered out only when `ocultas` is false.
    if (!ocultas) {
        linhas.setFilter(FiltroOcultas);
        linhas.setFiltered(true);
    }
    imprimir(venda ? LayoutRelatorio::rptPlanilhaOrcamentariaObra
                   : LayoutRelatorio::rptPlanilhaOrcamentariaCusto,
        impressao({o.bdi, o.data, o.pedidoConvenio}));
}

void ExecucaoRelatorios::InsumosObra(qint64 obra, bool preco)
{
    comunsObra(obra);
    abrir(m_dm->cdsRelacaoInsumoEmpreendimento(), q::InsumosObra(m_empreendimento, obra),
        OrdemInsumos);
    ImpressaoRelatorio i = lista();
    i.precoUnitario = preco;
    imprimir(LayoutRelatorio::rptRelacaoInsumoObra, i);
}

void ExecucaoRelatorios::ServicosObra(qint64 obra)
{
    comunsObra(obra);
    abrir(m_dm->cdsRelacaoServicoEmpreendimento(),
        q::ServicosObra(m_empreendimento, obra, m_firebird), OrdemServicos());
    imprimir(LayoutRelatorio::rptRelacaoServicoObra, lista());
}

void ExecucaoRelatorios::CronogramaObra(qint64 obra, NivelCronograma nivel, const OpcoesProposta &o)
{
    TRptEmpreendimentoDataModule &dm = *m_dm;
    comunsObra(obra);
    ClientDataSet &gravados = dm.cdsEmpreendimentoObraCronograma();
    abrir(gravados, q::CronogramaObra(m_empreendimento, obra, m_firebird));
    // With no stored schedule rows, a warning is shown and nothing is printed, so the budget is
    // not read.
    if (gravados.isEmpty()) {
        shell::Mensagem(
            QStringLiteral("A Obra selecionada não possui cronograma físico-financeiro."),
            shell::TipoMensagem::Aviso, shell::BotaoOk);
        return;
    }
    abrir(dm.cdsOrcamento(), q::OrcamentoObra(m_empreendimento, obra, m_firebird));
    // The period count comes from the work totals that comomunsObra opened.
    const int periodos = int(
        inteiro(dm.cdsEmpreendimentoObra(), tb_empreendimento_obra::obra_nr_periodo_cronograma));
    dm.PreencherCronograma(PivoCronogramaObra(
        linhasOrcamento(dm.cdsOrcamento()), linhasCronograma(gravados), periodos));
    // Only the BDI and date options are passed; the agreement request and the responsible stay
    // off.
    ImpressaoRelatorio i = impressao({o.bdi, o.data});
    i.cronograma.nivel = nivel;
    imprimirCronograma(LayoutRelatorio::rptCronogramaObra, i, periodos);
}

void ExecucaoRelatorios::ComposicoesObra(qint64 obra)
{
    comunsObra(obra);
    abrir(m_dm->cdsRelacaoComposicoesResumo(),
        q::ComposicoesObra(m_empreendimento, obra, m_firebird), OrdemComposicoes);
    imprimir(LayoutRelatorio::rptRelacaoComposicoesObra, composicoes());
}

void ExecucaoRelatorios::CurvaInsumosObra(qint64 obra)
{
    comunsObra(obra);
    ClientDataSet &insumos = m_dm->cdsRelacaoInsumoEmpreendimento();
    abrir(insumos, q::CurvaInsumosObra(m_empreendimento, obra));
    QList<TotalInsumo> totais;
    // Each input's type is reduced to its first character, or a null QChar when empty, and paired
    // with its total for the category totals.
    for (insumos.first(); !insumos.eof(); insumos.next()) {
        const QString tipo = TextoAparado(insumos, tb_empreendimento_insumo::insu_in_tipo);
        totais.append({tipo.isEmpty() ? QChar() : tipo.at(0),
            NumeroOuZero(insumos, tb_empreendimento_insumo::insu_vl_total)});
    }
    // Rewinds the cursor after the scan, so the layout starts printing from the first input.
    insumos.first();
    ImpressaoRelatorio i = lista();
    i.TotaisCategoria = TotaisCategoriaObra(totais);
    i.PercentuaisCategoria = PercentuaisCategoria(i.TotaisCategoria,
        NumeroOuZero(m_dm->cdsEmpreendimentoObra(), tb_empreendimento_obra::obra_vl_custo_direto));
    imprimir(LayoutRelatorio::rptCurvaABCInsumoObra, i);
}

void ExecucaoRelatorios::CurvaServicosObra(qint64 obra)
{
    comunsObra(obra);
    // This report reads its own dataset rather than the service list one.
    abrir(m_dm->cdsCurvaABCServicoObra(), q::CurvaServicosObra(m_empreendimento, obra));
    imprimir(LayoutRelatorio::rptCurvaABCServicoObra, lista());
}

} // namespace vosk::reports
