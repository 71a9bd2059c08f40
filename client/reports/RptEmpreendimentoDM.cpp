/*
 * Sets up one undertaking's budget-report module and builds one of its 23 layouts per print. The
 * constructor points every dataset at the broker, then attaches calculated fields and their
 * OnCalcFields handlers. It also adds the calculation memory of the complementary charges, worked
 * out from the undertaking's hours and the charge prices. Montar stores the print's reference and
 * proposal choices and invalidates the undertaking's calculated fields so its handler reads them,
 * then hands a fresh Report to the builder for the chosen layout. ContarServicosGrupo counts a
 * group's services through its subgroups, keeping each group's total in a per-module cache.
 */
#include "client/reports/RptEmpreendimentoDM.h"

#include "client/data/CampoArredondado.h"
#include "client/data/ConnectionBroker.h"
#include "client/reports/ConsultasEmpreendimento.h"
#include "client/reports/DadosRelatorios.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/reports/calc/MemoriaEncargos.h"
#include "client/shell/Sessao.h"
#include "client/tabelas/TbAdminLocal.h"
#include "client/tabelas/TbBdi.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoInsumo.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbServico.h"

#include <QSet>

namespace vosk::reports {

using data::ClientDataSet;
using data::FieldKind;
using packet::FieldType;

namespace {

// First letter of the trimmed text, upper-cased, or a null QChar when the text is empty; " m"
// gives 'M'.
QChar letra(const ClientDataSet &ds, const QString &campo)
{
    const QString t = TextoAparado(ds, campo);
    return t.isEmpty() ? QChar() : t.at(0).toUpper();
}

// The field must already exist, normally added by calculado, since fieldByName is dereferenced
// without a check.
void definir(ClientDataSet &ds, const char *campo, const QString &valor)
{
    ds.fieldByName(QLatin1String(campo))->setAsString(valor);
}

// Adds a string calculated field of the given width; it must be added before a handler writes it
// by name.
void calculado(ClientDataSet &ds, const char *nome, int tamanho)
{
    ds.addField(QLatin1String(nome), FieldType::String, tamanho, FieldKind::Calculated);
}

// The 19 figures of the calculation memory, each for the direct cost and, with "2", for the
// management team.
struct CampoMemoria
{
    // Base field name; the team's figure uses the same name with "2" appended.
    const char *nome;
    // Member of MemoriaEncargos copied into the field; null means the field is added but never
    // written.
    double MemoriaEncargos::*valor;
};
// The order here sets the order in which the fields are added, two per entry, so 38 Float fields
// in all.
constexpr CampoMemoria CamposMemoria[] = {
    {"SMC", &MemoriaEncargos::salarioMedio},
    {"CDP", &MemoriaEncargos::custoDiarioPassagem},
    {"CHP", &MemoriaEncargos::custoHorarioPassagem},
    {"PEP", &MemoriaEncargos::participacaoEmpregado},
    {"TVT", &MemoriaEncargos::totalTransporte},
    {"CHR", &MemoriaEncargos::custoHorarioRefeicao},
    {"PER", nullptr},
    {"TR", &MemoriaEncargos::totalRefeicao},
    {"CE", &MemoriaEncargos::exames},
    {"TE", &MemoriaEncargos::totalExames},
    {"CMK", &MemoriaEncargos::kit},
    {"CHK", &MemoriaEncargos::custoHorarioKit},
    {"TEPI", &MemoriaEncargos::totalEpi},
    {"CMS", &MemoriaEncargos::seguro},
    {"CHS", &MemoriaEncargos::custoHorarioSeguro},
    {"TS", &MemoriaEncargos::totalSeguro},
    {"NTC", &MemoriaEncargos::trabalhadores},
    {"TCB", &MemoriaEncargos::totalCesta},
    {"TEC", &MemoriaEncargos::total},
};

// Reads the eight unit prices of the complementary charges from the current row of the charges
// dataset through NumeroOuZero.
budget::PrecosEncargosComplementares precosDe(const ClientDataSet &ds)
{
    budget::PrecosEncargosComplementares p;
    p.transporte = NumeroOuZero(ds, "custo_vale_transporte");
    p.refeicao = NumeroOuZero(ds, "custo_refeicao");
    p.salarioServente = NumeroOuZero(ds, "custo_salario_servente");
    p.salarioProfissional = NumeroOuZero(ds, "custo_salario_profissional");
    p.seguro = NumeroOuZero(ds, "custo_seguro");
    p.exames = NumeroOuZero(ds, "custo_admissionais");
    p.epi = NumeroOuZero(ds, "custo_epi");
    p.cestaBasica = NumeroOuZero(ds, "custo_cesta");
    return p;
}

} // namespace

TRptEmpreendimentoDataModule::TRptEmpreendimentoDataModule(
    data::ConnectionBroker &broker, QObject *parent)
    : QObject(parent)
    , m_broker(broker)
    , m_firebird(shell::DialetoFirebird())
{
    // Datasets get their broker and provider first; the calculated fields and handlers come after.
    // Nothing is opened here.
    PrepararDatasets();
    CamposCalculados();
}

TRptEmpreendimentoDataModule::~TRptEmpreendimentoDataModule() = default;

void TRptEmpreendimentoDataModule::PrepararDatasets()
{
    Datasets &d = m_ds;
    // Each of these 18 datasets is set up with an empty statement; the run gives each one its SQL
    // before opening it.
    for (ClientDataSet *ds : {&d.cdsEmpreendimento, &d.cdsEmpresa, &d.cdsEmpreendimentoObra,
             &d.cdsPlanilhaOrcamentariaObra, &d.cdsPlanilhaOrcamentariaEmpreendimento,
             &d.cdsResumoEmpreendimento, &d.cdsRelacaoComposicoesResumo,
             &d.cdsRelacaoComposicoesEmpreendimento, &d.cdsRelacaoInsumoEmpreendimento,
             &d.cdsRelacaoServicoEmpreendimento, &d.cdsCurvaABCServicoObra,
             &d.cdsEmpreendimentoObraCronograma, &d.cdsOrcamento, &d.cdsEmpreendimentoObras,
             &d.cdsPlanilhaBDI, &d.cdsEncargoSocial, &d.cdsEncargoSocial2, &d.cdsAdminLocal})
        PrepararLista(*ds, m_broker, QString());
    // The complementary charges come from their own provider rather than a SQL text.
    d.cdsGetEncComplementares.setRemoteServer(&m_broker);
    d.cdsGetEncComplementares.setProviderName(QStringLiteral("dspGetEncComplementares"));
}

// The undertaking: the reference typed in the chooser, the proposal line (both of the print
// being laid out), the schedule's unit and the kinds of BDI and social charges in words.
void TRptEmpreendimentoDataModule::CamposEmpreendimento()
{
    ClientDataSet &e = m_ds.cdsEmpreendimento;
    for (const char *c : {"Referencia", "UnidadeTempo", "TipoBDI", "TipoEncargo"})
        calculado(e, c, 30);
    calculado(e, "Data_Proposta", 50);
    // The handler reads m_referencia and m_proposta when the row is calculated, so Montar must set
    // them before the fields are recalculated.
    e.OnCalcFields = [this](ClientDataSet &ds) {
        definir(ds, "Referencia", m_referencia);
        const data::Field *proposta = ds.findField(tb_empreendimento::empr_dt_proposta);
        std::optional<QDate> data;
        // A null or missing proposal date is passed as an empty optional rather than a default
        // date.
        if (proposta && !proposta->isNull())
            data = proposta->asDate();
        definir(ds, "Data_Proposta",
            DataProposta(m_proposta, NumeroOuZero(ds, tb_empreendimento::empr_pr_bdi), data));
        definir(ds, "UnidadeTempo",
            UnidadeTempo(letra(ds, tb_empreendimento::empr_in_periodo_cronograma)));
        definir(ds, "TipoBDI", TipoCalculo(letra(ds, tb_empreendimento::empr_in_bdi)));
        definir(
            ds, "TipoEncargo", TipoCalculo(letra(ds, tb_empreendimento::empr_in_encargo_social)));
    };
}

void TRptEmpreendimentoDataModule::CamposCalculados()
{
    Datasets &m = m_ds;
    CamposEmpreendimento();
    // The company's address field, with the number formatted.
    CalcularEndereco(m.cdsEmpresa, NumeroEmpresa::Formatado);

    // Each call replaces the dataset's OnCalcFields, so a dataset can take only one of these
    // helpers. The field name is captured by value because the char pointer's text is copied into
    // a QString.
    const auto endereco = [](ClientDataSet &ds, const char *campo) {
        calculado(ds, campo, 255);
        const QString nome = QLatin1String(campo);
        ds.OnCalcFields = [nome](ClientDataSet &d) {
            d.fieldByName(nome)->setAsString(
                EnderecoObra(TextoAparado(d, tb_empreendimento_obra::obra_tx_endereco),
                    TextoAparado(d, tb_empreendimento_obra::obra_tx_bairro),
                    TextoAparado(d, tb_empreendimento_obra::obra_tx_povoado),
                    TextoAparado(d, tb_empreendimento_obra::obra_tx_municipio),
                    TextoAparado(d, tb_empreendimento_obra::obra_sg_estado)));
        };
    };
    endereco(m.cdsEmpreendimentoObra, "Endereco_Obra");
    endereco(m.cdsResumoEmpreendimento, "Endereco_obra");

    // Same pattern as endereco; the source field must exist in the dataset's rows, since it is
    // dereferenced unchecked.
    const auto itemPontuado = [](ClientDataSet &ds, const char *campo, const QString &origem) {
        calculado(ds, campo, 15);
        const QString nome = QLatin1String(campo);
        ds.OnCalcFields = [nome, origem](ClientDataSet &d) {
            d.fieldByName(nome)->setAsString(ItemPontuado(d.fieldByName(origem)->asString()));
        };
    };
    itemPontuado(
        m.cdsPlanilhaOrcamentariaObra, "CodigoItem", tb_empreendimento_obra_orca::orca_nr_item);
    itemPontuado(m.cdsPlanilhaBDI, "CodigoItem", tb_bdi::bdii_nr_item);
    itemPontuado(m.cdsAdminLocal, "Item", tb_admin_local::adlc_nr_item);

    // The undertaking-wide item code joins the work's code to the budget item, hence a wider field
    // than the per-work sheets.
    calculado(m.cdsPlanilhaOrcamentariaEmpreendimento, "CodigoItem", 18);
    m.cdsPlanilhaOrcamentariaEmpreendimento.OnCalcFields = [](ClientDataSet &d) {
        definir(d, "CodigoItem",
            CodigoItemEmpreendimento(
                d.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->asInteger(),
                TextoAparado(d, tb_empreendimento_obra_orca::orca_nr_item)));
    };

    // Services met only inside compositions (no budget item) come after the sheets' own.
    calculado(m.cdsRelacaoComposicoesResumo, "CodigoServico", 30);
    calculado(m.cdsRelacaoComposicoesResumo, "Item", 15);
    calculado(m.cdsRelacaoComposicoesResumo, "ItemPrincipal", 1);
    // A service with a budget item gets ItemPrincipal "1" and its dotted item; one with an empty
    // item gets "2" and an empty Item. Sorting on ItemPrincipal therefore places composition-only
    // services last.
    m.cdsRelacaoComposicoesResumo.OnCalcFields = [](ClientDataSet &d) {
        definir(d, "CodigoServico",
            TextoAparado(d, tb_servico::serv_nr_codigo) + QLatin1Char('/')
                + TextoAparado(d, tb_fonte::font_sg_fonte));
        const QString item = TextoAparado(d, tb_empreendimento_obra_orca::orca_nr_item);
        definir(d, "Item", item.isEmpty() ? QString() : ItemPontuado(item));
        definir(d, "ItemPrincipal", item.isEmpty() ? QStringLiteral("2") : QStringLiteral("1"));
    };

    // The field is added at once, but the handler is returned rather than installed, so a dataset
    // with more fields can call it inside its own handler.
    const auto codigo = [](ClientDataSet &ds, const QString &origem) {
        calculado(ds, "Codigo", 30);
        return [origem](ClientDataSet &d) {
            definir(d, "Codigo",
                CodigoComFonte(
                    d.fieldByName(origem)->asInteger(), TextoAparado(d, tb_fonte::font_sg_fonte)));
        };
    };
    m.cdsRelacaoServicoEmpreendimento.OnCalcFields
        = codigo(m.cdsRelacaoServicoEmpreendimento, tb_servico::serv_nr_codigo);
    m.cdsCurvaABCServicoObra.OnCalcFields
        = codigo(m.cdsCurvaABCServicoObra, tb_servico::serv_nr_codigo);
    // Adds "Codigo" to the input list now; codigoInsumo is run first inside the combined handler
    // below.
    const auto codigoInsumo = codigo(m.cdsRelacaoInsumoEmpreendimento, tb_insumo::insu_nr_codigo);
    m.cdsRelacaoInsumoEmpreendimento.addField(
        QStringLiteral("CustoComEncargo"), FieldType::Numeric, 0, FieldKind::Calculated, 2);
    calculado(m.cdsRelacaoInsumoEmpreendimento, "Grupo", 30);
    // The social-charge percentage is read from cdsEmpreendimento's current row, so the
    // undertaking must be open on its row while the inputs calculate.
    m.cdsRelacaoInsumoEmpreendimento.OnCalcFields = [this, codigoInsumo](ClientDataSet &d) {
        codigoInsumo(d);
        const QChar tipo = letra(d, tb_empreendimento_insumo::insu_in_tipo);
        definir(d, "Grupo", GrupoInsumo(tipo));
        data::GravarArredondado(*d.fieldByName(QStringLiteral("CustoComEncargo")),
            CustoComEncargo(tipo, NumeroOuZero(d, tb_empreendimento_insumo::insu_vl_custo_unitario),
                NumeroOuZero(m_ds.cdsEmpreendimento, tb_empreendimento::empr_pr_encargo_social)));
    };

    CamposMemoriaEncargos();
}

// The calculation memory of the complementary charges: the direct cost's figures from
// empr_vl_total_hh, the management team's ("2") from empr_vl_total_hh2.
void TRptEmpreendimentoDataModule::CamposMemoriaEncargos()
{
    ClientDataSet &cdsGetEncComplementares = m_ds.cdsGetEncComplementares;
    const ClientDataSet &cdsEmpreendimento = m_ds.cdsEmpreendimento;
    // For the entry SMC this adds "SMC" (direct cost) and "SMC2" (management team).
    for (const CampoMemoria &c : CamposMemoria) {
        for (const char *sufixo : {"", "2"}) {
            cdsGetEncComplementares.addField(QLatin1String(c.nome) + QLatin1String(sufixo),
                FieldType::Float, 0, FieldKind::Calculated);
        }
    }
    // Captures a reference to the module's own dataset, which lives as long as the handler. Both
    // memories share the prices and the period count; only the hours differ.
    cdsGetEncComplementares.OnCalcFields = [&cdsEmpreendimento](ClientDataSet &d) {
        const budget::PrecosEncargosComplementares precos = precosDe(d);
        // The schedule's period count is truncated to an int, e.g. 12.0 gives 12.
        const int periodos
            = int(NumeroOuZero(cdsEmpreendimento, tb_empreendimento::empr_nr_periodo_cronograma));
        const MemoriaEncargos direto = CalcularMemoriaEncargos(
            NumeroOuZero(cdsEmpreendimento, tb_empreendimento::empr_vl_total_hh), periodos, precos);
        const MemoriaEncargos equipe = CalcularMemoriaEncargos(
            NumeroOuZero(cdsEmpreendimento, tb_empreendimento::empr_vl_total_hh2), periodos,
            precos);
        for (const CampoMemoria &c : CamposMemoria) {
            if (!c.valor)
                continue; // PER stays empty: the layouts print the employer's share as text
            // Values are written rounded through GravarArredondado; the field without a suffix
            // gets the direct-cost figure.
            data::GravarArredondado(*d.fieldByName(QLatin1String(c.nome)), direto.*c.valor);
            data::GravarArredondado(
                *d.fieldByName(QLatin1String(c.nome) + QLatin1Char('2')), equipe.*c.valor);
        }
    };
}

int TRptEmpreendimentoDataModule::ContarServicosGrupo(qint64 empreendimento, qint64 grupo)
{
    // A new visited set per call, while m_servicosGrupo keeps totals across every call on this
    // module.
    QSet<qint64> vistos;
    return contarGrupo(empreendimento, grupo, vistos);
}

int TRptEmpreendimentoDataModule::contarGrupo(
    qint64 empreendimento, qint64 grupo, QSet<qint64> &vistos)
{
    // The cache key pairs undertaking and group, so the same group under another undertaking is
    // counted again.
    const auto chave = qMakePair(empreendimento, grupo);
    const auto feito = m_servicosGrupo.constFind(chave);
    if (feito != m_servicosGrupo.constEnd())
        return feito.value();
    // Guards against a cycle in the subgroups: with A under B and B under A, counting A reaches B,
    // and B's child A adds 0.
    if (vistos.contains(grupo))
        return 0; // a group under itself is counted once
    vistos.insert(grupo);
    int total = 0;
    QList<qint64> filhos;
    {
        // Each query gets its own scoped dataset, so it is closed and destroyed before the
        // recursion runs further queries. An uncached group costs two queries.
        ClientDataSet contagem(this);
        PrepararLista(contagem, m_broker, consultas::ContagemServicosGrupo(empreendimento, grupo));
        contagem.open();
        // An empty count result leaves the group's own count at 0.
        if (!contagem.isEmpty())
            total = int(contagem.field(0)->asInteger());
    }
    {
        ClientDataSet subgrupos(this);
        PrepararLista(subgrupos, m_broker, consultas::SubgruposServico(grupo));
        subgrupos.open();
        for (subgrupos.first(); !subgrupos.eof(); subgrupos.next())
            filhos.append(subgrupos.field(0)->asInteger());
    }
    // Subgroups are collected first and recursed after the subgroup dataset is gone. A subgroup
    // already totalled is served from the cache.
    for (qint64 filho : std::as_const(filhos))
        total += contarGrupo(empreendimento, filho, vistos);
    // Stored after the children are added, so the cached value covers the whole subtree.
    m_servicosGrupo.insert(chave, total);
    return total;
}

layout::FontesCabecalho TRptEmpreendimentoDataModule::fontesCabecalho()
{
    // The pipelines the layout headers read, passed in the order company, undertaking, work.
    return {dbpEmpresa, dbpEmpreendimento, dbpEmpreendimentoObra};
}

std::unique_ptr<Report> TRptEmpreendimentoDataModule::Montar(
    LayoutRelatorio qual, const ImpressaoRelatorio &impressao)
{
    // Stored before invalidarCalculados so the undertaking's handler recomputes Referencia and
    // Data_Proposta with this print's values.
    m_referencia = impressao.TextoReferencia;
    m_proposta
        = {impressao.MostrarBDI, impressao.MostrarDataProposta, impressao.MostrarPedidoConvenio};
    m_ds.cdsEmpreendimento.invalidarCalculados();
    // Only a request sets it to true; otherwise the shading continues from where the previous
    // layout of the run stopped.
    if (impressao.LinhaBranca)
        m_linhaBranca = true;
    auto r = std::make_unique<Report>();
    const ImpressaoRelatorio &i = impressao;
    using L = LayoutRelatorio;
    // Layouts that differ only by scope share one builder with a bool. For PlanilhaOrcamentaria
    // the flags are (undertaking, sale): the work's sale sheet is false/true and the undertaking's
    // cost sheet is true/false.
    switch (qual) {
    case L::rptPlanilhaOrcamentariaObra:
        PlanilhaOrcamentaria(*r, false, true, i);
        break;
    case L::rptPlanilhaOrcamentariaCusto:
        PlanilhaOrcamentaria(*r, false, false, i);
        break;
    case L::rptPlanilhaOrcamentariaEmpreendimento:
        PlanilhaOrcamentaria(*r, true, true, i);
        break;
    case L::rptPlanilhaCustosEmpreendimento:
        PlanilhaOrcamentaria(*r, true, false, i);
        break;
    case L::rptResumoEmpreendimento:
        ResumoEmpreendimento(*r, i);
        break;
    case L::rptRelacaoInsumoEmpreendimento:
    case L::rptRelacaoInsumoObra:
        RelacaoInsumos(*r, qual == L::rptRelacaoInsumoObra, i);
        break;
    case L::rptRelacaoServicoEmpreendimento:
    case L::rptRelacaoServicoObra:
        RelacaoServicos(*r, qual == L::rptRelacaoServicoObra);
        break;
    case L::rptCurvaABCInsumoEmpreendimento:
    case L::rptCurvaABCInsumoObra:
        CurvaInsumos(*r, qual == L::rptCurvaABCInsumoObra, i);
        break;
    case L::rptCurvaABCServicoEmpreendimento:
    case L::rptCurvaABCServicoObra:
        CurvaServicos(*r, qual == L::rptCurvaABCServicoObra);
        break;
    case L::rptPlanilhaBDI:
        PlanilhaBDI(*r);
        break;
    case L::rptEncargoSocial:
    case L::rptEncargoSocial2:
        EncargoSocial(*r, qual == L::rptEncargoSocial2);
        break;
    case L::rptAdminLocal:
        AdminLocal(*r, i);
        break;
    case L::rptRelacaoComposicoesEmpreendimento:
    case L::rptRelacaoComposicoesObra:
        Composicoes(*r, qual == L::rptRelacaoComposicoesObra, i);
        break;
    case L::rptEncargosCompleCustoDireto:
    case L::rptEncargosCompleEquipeDirigente:
        EncargosComplementares(*r, qual == L::rptEncargosCompleEquipeDirigente);
        break;
    case L::rptCronogramaObra:
    case L::rptCronogramaEmpreendimento:
        Cronograma(*r, qual == L::rptCronogramaEmpreendimento, i);
        break;
    }
    // An enum value outside the cases returns an empty Report.
    return r;
}

} // namespace vosk::reports
