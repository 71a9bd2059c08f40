#include "client/reports/RptEmpreendimentoDM.h"

#include "client/data/CampoArredondado.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/tabelas/TbAdminLocal.h"
#include "client/pricebase/tabelas/TbBdi.h"
#include "client/pricebase/tabelas/TbEmpreendimento.h"
#include "client/pricebase/tabelas/TbEmpreendimentoInsumo.h"
#include "client/pricebase/tabelas/TbEmpreendimentoObra.h"
#include "client/pricebase/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/pricebase/tabelas/TbFonte.h"
#include "client/pricebase/tabelas/TbInsumo.h"
#include "client/pricebase/tabelas/TbServico.h"
#include "client/reports/ConsultasEmpreendimento.h"
#include "client/reports/DadosRelatorios.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/reports/calc/MemoriaEncargos.h"
#include "client/shell/Sessao.h"

#include <QSet>

namespace vosk::reports {

namespace tb_admin_local = pricebase::tb_admin_local;
namespace tb_bdi = pricebase::tb_bdi;
namespace tb_empreendimento = pricebase::tb_empreendimento;
namespace tb_empreendimento_insumo = pricebase::tb_empreendimento_insumo;
namespace tb_empreendimento_obra = pricebase::tb_empreendimento_obra;
namespace tb_empreendimento_obra_orca = pricebase::tb_empreendimento_obra_orca;
namespace tb_fonte = pricebase::tb_fonte;
namespace tb_insumo = pricebase::tb_insumo;
namespace tb_servico = pricebase::tb_servico;

using data::ClientDataSet;
using data::FieldKind;
using packet::FieldType;

namespace {

QChar letra(const ClientDataSet &ds, const QString &campo)
{
    const QString t = TextoAparado(ds, campo);
    return t.isEmpty() ? QChar() : t.at(0).toUpper();
}

void definir(ClientDataSet &ds, const char *campo, const QString &valor)
{
    ds.fieldByName(QLatin1String(campo))->setAsString(valor);
}

void calculado(ClientDataSet &ds, const char *nome, int tamanho)
{
    ds.addField(QLatin1String(nome), FieldType::String, tamanho, FieldKind::Calculated);
}

// The 19 figures of the calculation memory, each for the direct cost and, with "2", for the
// management team.
struct CampoMemoria
{
    const char *nome;
    double MemoriaEncargos::*valor;
};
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
    PrepararDatasets();
    CamposCalculados();
    MontarPlanilhas();
    MontarResumo();
    MontarRelacoesInsumo();
    MontarRelacoesServico();
    MontarCurvasInsumo();
    MontarCurvasServico();
    MontarDemonstrativos();
    MontarComposicoes();
    MontarEncargosComplementares();
    MontarCronogramas();
}

TRptEmpreendimentoDataModule::~TRptEmpreendimentoDataModule() = default;

void TRptEmpreendimentoDataModule::PrepararDatasets()
{
    for (ClientDataSet *ds : {&cdsEmpreendimento, &cdsEmpresa, &cdsEmpreendimentoObra,
             &cdsPlanilhaOrcamentariaObra, &cdsPlanilhaOrcamentariaEmpreendimento,
             &cdsResumoEmpreendimento, &cdsRelacaoComposicoesResumo,
             &cdsRelacaoComposicoesEmpreendimento, &cdsRelacaoInsumoEmpreendimento,
             &cdsRelacaoServicoEmpreendimento, &cdsCurvaABCServicoObra,
             &cdsEmpreendimentoObraCronograma, &cdsOrcamento, &cdsEmpreendimentoObras,
             &cdsPlanilhaBDI, &cdsEncargoSocial, &cdsEncargoSocial2, &cdsAdminLocal})
        PrepararLista(*ds, m_broker, QString());
    cdsGetEncComplementares.setRemoteServer(&m_broker);
    cdsGetEncComplementares.setProviderName(QStringLiteral("dspGetEncComplementares"));
}

void TRptEmpreendimentoDataModule::CamposCalculados()
{
    // The undertaking: the reference typed in the chooser, the proposal line, the schedule's
    // unit and the kinds of BDI and social charges in words.
    for (const char *c : {"Referencia", "UnidadeTempo", "TipoBDI", "TipoEncargo"})
        calculado(cdsEmpreendimento, c, 30);
    calculado(cdsEmpreendimento, "Data_Proposta", 50);
    cdsEmpreendimento.OnCalcFields = [this](ClientDataSet &ds) {
        definir(ds, "Referencia", TextoReferencia);
        const data::Field *proposta = ds.findField(tb_empreendimento::empr_dt_proposta);
        std::optional<QDate> data;
        if (proposta && !proposta->isNull())
            data = proposta->asDate();
        definir(ds, "Data_Proposta",
            DataProposta({MostrarBDI, MostrarDataProposta, MostrarPedidoConvenio},
                NumeroOuZero(ds, tb_empreendimento::empr_pr_bdi), data));
        definir(ds, "UnidadeTempo",
            UnidadeTempo(letra(ds, tb_empreendimento::empr_in_periodo_cronograma)));
        definir(ds, "TipoBDI", TipoCalculo(letra(ds, tb_empreendimento::empr_in_bdi)));
        definir(
            ds, "TipoEncargo", TipoCalculo(letra(ds, tb_empreendimento::empr_in_encargo_social)));
    };

    CalcularEndereco(cdsEmpresa, NumeroEmpresa::Formatado);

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
    endereco(cdsEmpreendimentoObra, "Endereco_Obra");
    endereco(cdsResumoEmpreendimento, "Endereco_obra");

    const auto itemPontuado = [](ClientDataSet &ds, const char *campo, const QString &origem) {
        calculado(ds, campo, 15);
        const QString nome = QLatin1String(campo);
        ds.OnCalcFields = [nome, origem](ClientDataSet &d) {
            d.fieldByName(nome)->setAsString(ItemPontuado(d.fieldByName(origem)->asString()));
        };
    };
    itemPontuado(
        cdsPlanilhaOrcamentariaObra, "CodigoItem", tb_empreendimento_obra_orca::orca_nr_item);
    itemPontuado(cdsPlanilhaBDI, "CodigoItem", tb_bdi::bdii_nr_item);
    itemPontuado(cdsAdminLocal, "Item", tb_admin_local::adlc_nr_item);

    calculado(cdsPlanilhaOrcamentariaEmpreendimento, "CodigoItem", 18);
    cdsPlanilhaOrcamentariaEmpreendimento.OnCalcFields = [](ClientDataSet &d) {
        definir(d, "CodigoItem",
            CodigoItemEmpreendimento(
                d.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->asInteger(),
                TextoAparado(d, tb_empreendimento_obra_orca::orca_nr_item)));
    };

    // Services met only inside compositions (no budget item) come after the sheets' own.
    calculado(cdsRelacaoComposicoesResumo, "CodigoServico", 30);
    calculado(cdsRelacaoComposicoesResumo, "Item", 15);
    calculado(cdsRelacaoComposicoesResumo, "ItemPrincipal", 1);
    cdsRelacaoComposicoesResumo.OnCalcFields = [](ClientDataSet &d) {
        definir(d, "CodigoServico",
            TextoAparado(d, tb_servico::serv_nr_codigo) + QLatin1Char('/')
                + TextoAparado(d, tb_fonte::font_sg_fonte));
        const QString item = TextoAparado(d, tb_empreendimento_obra_orca::orca_nr_item);
        definir(d, "Item", item.isEmpty() ? QString() : ItemPontuado(item));
        definir(d, "ItemPrincipal", item.isEmpty() ? QStringLiteral("2") : QStringLiteral("1"));
    };

    const auto codigo = [](ClientDataSet &ds, const QString &origem) {
        calculado(ds, "Codigo", 30);
        return [origem](ClientDataSet &d) {
            definir(d, "Codigo",
                CodigoComFonte(
                    d.fieldByName(origem)->asInteger(), TextoAparado(d, tb_fonte::font_sg_fonte)));
        };
    };
    cdsRelacaoServicoEmpreendimento.OnCalcFields
        = codigo(cdsRelacaoServicoEmpreendimento, tb_servico::serv_nr_codigo);
    cdsCurvaABCServicoObra.OnCalcFields
        = codigo(cdsCurvaABCServicoObra, tb_servico::serv_nr_codigo);
    const auto codigoInsumo = codigo(cdsRelacaoInsumoEmpreendimento, tb_insumo::insu_nr_codigo);
    cdsRelacaoInsumoEmpreendimento.addField(
        QStringLiteral("CustoComEncargo"), FieldType::Numeric, 0, FieldKind::Calculated, 2);
    calculado(cdsRelacaoInsumoEmpreendimento, "Grupo", 30);
    cdsRelacaoInsumoEmpreendimento.OnCalcFields = [this, codigoInsumo](ClientDataSet &d) {
        codigoInsumo(d);
        const QChar tipo = letra(d, tb_empreendimento_insumo::insu_in_tipo);
        definir(d, "Grupo", GrupoInsumo(tipo));
        data::GravarArredondado(*d.fieldByName(QStringLiteral("CustoComEncargo")),
            CustoComEncargo(tipo, NumeroOuZero(d, tb_empreendimento_insumo::insu_vl_custo_unitario),
                NumeroOuZero(cdsEmpreendimento, tb_empreendimento::empr_pr_encargo_social)));
    };

    // The calculation memory of the complementary charges: the direct cost's figures from
    // empr_vl_total_hh, the management team's ("2") from empr_vl_total_hh2.
    for (const CampoMemoria &c : CamposMemoria) {
        for (const char *sufixo : {"", "2"}) {
            cdsGetEncComplementares.addField(QLatin1String(c.nome) + QLatin1String(sufixo),
                FieldType::Float, 0, FieldKind::Calculated);
        }
    }
    cdsGetEncComplementares.OnCalcFields = [this](ClientDataSet &d) {
        const budget::PrecosEncargosComplementares precos = precosDe(d);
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
            data::GravarArredondado(*d.fieldByName(QLatin1String(c.nome)), direto.*c.valor);
            data::GravarArredondado(
                *d.fieldByName(QLatin1String(c.nome) + QLatin1Char('2')), equipe.*c.valor);
        }
    };
}

int TRptEmpreendimentoDataModule::ContarServicosGrupo(qint64 empreendimento, qint64 grupo)
{
    QSet<qint64> vistos;
    return contarGrupo(empreendimento, grupo, vistos);
}

int TRptEmpreendimentoDataModule::contarGrupo(
    qint64 empreendimento, qint64 grupo, QSet<qint64> &vistos)
{
    const auto chave = qMakePair(empreendimento, grupo);
    const auto feito = m_servicosGrupo.constFind(chave);
    if (feito != m_servicosGrupo.constEnd())
        return feito.value();
    if (vistos.contains(grupo))
        return 0; // a group under itself is counted once
    vistos.insert(grupo);
    int total = 0;
    QList<qint64> filhos;
    {
        ClientDataSet contagem(this);
        PrepararLista(contagem, m_broker, consultas::ContagemServicosGrupo(empreendimento, grupo));
        contagem.open();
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
    for (qint64 filho : std::as_const(filhos))
        total += contarGrupo(empreendimento, filho, vistos);
    m_servicosGrupo.insert(chave, total);
    return total;
}

std::vector<std::pair<QString, Report *>> TRptEmpreendimentoDataModule::Layouts()
{
    return {
        {QStringLiteral("rptPlanilhaOrcamentariaObra"), &rptPlanilhaOrcamentariaObra},
        {QStringLiteral("rptPlanilhaOrcamentariaCusto"), &rptPlanilhaOrcamentariaCusto},
        {QStringLiteral("rptPlanilhaOrcamentariaEmpreendimento"),
            &rptPlanilhaOrcamentariaEmpreendimento},
        {QStringLiteral("rptPlanilhaCustosEmpreendimento"), &rptPlanilhaCustosEmpreendimento},
        {QStringLiteral("rptResumoEmpreendimento"), &rptResumoEmpreendimento},
        {QStringLiteral("rptRelacaoInsumoEmpreendimento"), &rptRelacaoInsumoEmpreendimento},
        {QStringLiteral("rptRelacaoInsumoObra"), &rptRelacaoInsumoObra},
        {QStringLiteral("rptRelacaoServicoEmpreendimento"), &rptRelacaoServicoEmpreendimento},
        {QStringLiteral("rptRelacaoServicoObra"), &rptRelacaoServicoObra},
        {QStringLiteral("rptCurvaABCInsumoEmpreendimento"), &rptCurvaABCInsumoEmpreendimento},
        {QStringLiteral("rptCurvaABCInsumoObra"), &rptCurvaABCInsumoObra},
        {QStringLiteral("rptCurvaABCServicoEmpreendimento"), &rptCurvaABCServicoEmpreendimento},
        {QStringLiteral("rptCurvaABCServicoObra"), &rptCurvaABCServicoObra},
        {QStringLiteral("rptPlanilhaBDI"), &rptPlanilhaBDI},
        {QStringLiteral("rptEncargoSocial"), &rptEncargoSocial},
        {QStringLiteral("rptEncargoSocial2"), &rptEncargoSocial2},
        {QStringLiteral("rptAdminLocal"), &rptAdminLocal},
        {QStringLiteral("rptRelacaoComposicoesEmpreendimento"),
            &rptRelacaoComposicoesEmpreendimento},
        {QStringLiteral("rptRelacaoComposicoesObra"), &rptRelacaoComposicoesObra},
        {QStringLiteral("rptEncargosCompleCustoDireto"), &rptEncargosCompleCustoDireto},
        {QStringLiteral("rptEncargosCompleEquipeDirigente"), &rptEncargosCompleEquipeDirigente},
        {QStringLiteral("rptCronogramaObra"), &rptCronogramaObra},
        {QStringLiteral("rptCronogramaEmpreendimento"), &rptCronogramaEmpreendimento},
    };
}

} // namespace vosk::reports
