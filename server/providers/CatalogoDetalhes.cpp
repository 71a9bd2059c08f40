/*
 * Builds the nested query trees carried by the providers that have details. Each query's
 * parameters are filled from the master row's fields of the same names, and its keys are the
 * master's key plus its own fields. Trees are built from the innermost level outward: each child
 * is finished first and then moved into its parent's detail list. The field lists here are
 * file-local, so the same names in the provider file do not clash with them.
 */
#include "server/providers/CatalogoInterno.h"

namespace vosk::providers::interno {

namespace {

const QStringList Periodo = {"peri_nr_ano", "peri_nr_mes", "peri_nr_ordem"};
const QStringList Insumo = {"font_sg_fonte", "insu_nr_codigo"};
const QStringList Servico = {"font_sg_fonte", "serv_nr_codigo"};
// The lists keep their order when joined: InsumoPeriodo is font_sg_fonte, insu_nr_codigo,
// peri_nr_ano, peri_nr_mes, peri_nr_ordem.
const QStringList InsumoPeriodo = Insumo + Periodo;
const QStringList ServicoPeriodo = Servico + Periodo;
const QStringList Empreendimento = {"empr_nr_codigo"};
const QStringList Obra = {"empr_nr_codigo", "obra_nr_codigo"};
const QStringList EmpreendimentoServico = Empreendimento + Servico;
const QStringList Composicao = {"comp_in_tipo", "comp_sg_fonte", "comp_nr_codigo"};
const QStringList Resumo = {"font_sg_fonte_insu", "insu_nr_codigo"};
const QStringList MaoDeObra = {"font_sg_fonte_maodeobra", "insu_nr_codigo_maodeobra"};

// A nested query with SQL of its own over `tabela`.
Consulta propriaSobre(const QString &nome, const QString &tabela, const QStringList &chaves)
{
    // propria leaves the table empty, which would send writes to the first table after FROM;
    // setting tabela names the table outright. If the name has no entry in the SQL table, the
    // query gets empty SQL.
    Consulta c = propria(nome, sqlPropria(nome), chaves);
    c.tabela = tabela;
    return c;
}

// A nested sheet of the undertaking: its rows of `tabela`, identified by `chave` within it.
Consulta doEmpreendimento(const QString &nome, const QString &tabela, const QStringList &chave)
{
    // Filtered by the undertaking's code alone. For example, qryEmpreendimentoBdi reads SELECT *
    // FROM TB_EMPREENDIMENTO_BDI WHERE EMPR_NR_CODIGO = :EMPR_NR_CODIGO and is keyed by
    // empr_nr_codigo and bdii_nr_codigo.
    return deTabela(nome, tabela, Empreendimento, Empreendimento + chave);
}

} // namespace

std::vector<Consulta> detalhesInsumo()
{
    // Three levels: the price per period, its equipment row, and that row's labour rows. The two
    // lower levels are filtered by their parent's whole key (InsumoPeriodo). The price level takes
    // only the input's two fields, so it lists every period.
    Consulta maoDeObra = deTabela("qryInsumoPrecoEquipMaoObra", "tb_insumo_preco_equip_mao",
        InsumoPeriodo, InsumoPeriodo + MaoDeObra);
    Consulta equipamento = deTabela("qryInsumoPrecoEquipamento", "tb_insumo_preco_equipamento",
        InsumoPeriodo, InsumoPeriodo, {std::move(maoDeObra)});
    Consulta preco = deTabela(
        "qryInsumoPreco", "tb_insumo_preco", Insumo, InsumoPeriodo, {std::move(equipamento)});
    Consulta conversao = deTabela("qryInsumoConversao", "tb_insumo_conversao", Insumo,
        {"font_sg_fonte_ant", "insu_cd_insumo_ant"});
    // push_back with std::move hands each finished tree over. A braced list would copy it, because
    // initializer_list elements cannot be moved from.
    std::vector<Consulta> d;
    d.push_back(std::move(preco));
    d.push_back(std::move(conversao));
    return d;
}

std::vector<Consulta> detalhesServico()
{
    return {deTabela("qryServicoPreco", "tb_servico_preco", Servico, ServicoPeriodo)};
}

std::vector<Consulta> detalhesEmpreendimento()
{
    std::vector<Consulta> daObra;
    // All four children of a work are filtered by the work's key, empr_nr_codigo and
    // obra_nr_codigo.
    daObra.push_back(deTabela("qryEmpreendimentoObraOrcamento", "tb_empreendimento_obra_orca", Obra,
        Obra + QStringList {"orca_nr_codigo"}));
    daObra.push_back(deTabela(
        "qryEmpreendimentoObraInsumo", "tb_empreendimento_obra_insumo", Obra, Obra + Insumo));
    daObra.push_back(deTabela(
        "qryEmpreendimentoObraServico", "tb_empreendimento_obra_servico", Obra, Obra + Servico));
    daObra.push_back(deTabela("qryEmpreendimentoObraCronograma", "tb_empreendimento_obra_cron",
        Obra, Obra + QStringList {"orca_nr_codigo", "cron_nr_periodo"}));

    std::vector<Consulta> doServico;
    // An undertaking's service carries its composition rows and its summary rows, both filtered by
    // undertaking and service.
    doServico.push_back(deTabela("qryEmpreendimentoComposicao", "tb_empreendimento_composicao",
        EmpreendimentoServico, EmpreendimentoServico + Composicao));
    doServico.push_back(deTabela("qryEmpreendimentoCompRes", "tb_empreendimento_comp_res",
        EmpreendimentoServico, EmpreendimentoServico + Resumo));

    std::vector<Consulta> d;
    d.push_back(deTabela("qryEmpreendimentoObra", "tb_empreendimento_obra", Empreendimento, Obra,
        std::move(daObra)));
    d.push_back(doEmpreendimento("qryEmpreendimentoInsumo", "tb_empreendimento_insumo", Insumo));
    d.push_back(deTabela("qryEmpreendimentoServico", "tb_empreendimento_servico", Empreendimento,
        EmpreendimentoServico, std::move(doServico)));
    d.push_back(
        doEmpreendimento("qryEmpreendimentoBdi", "tb_empreendimento_bdi", {"bdii_nr_codigo"}));
    d.push_back(doEmpreendimento(
        "qryEmpreendimentoEncargoSocial", "tb_empreendimento_encargo", {"enci_nr_item"}));
    d.push_back(doEmpreendimento(
        "qryEmpreendimentoEncargoSocial2", "tb_empreendimento_encargo_2", {"enci_nr_item"}));
    // Produces qryEmpreendimentoAdminLocal01 over tb_empreendimento_adm_local_01, then the same
    // for 02 and 03, each keyed by empr_nr_codigo and adlc_nr_codigo.
    for (const char *n : {"01", "02", "03"}) {
        d.push_back(doEmpreendimento(QStringLiteral("qryEmpreendimentoAdminLocal") + n,
            QStringLiteral("tb_empreendimento_adm_local_") + n, {"adlc_nr_codigo"}));
    }
    d.push_back(doEmpreendimento("qryEmpreendimentoFrete", "tb_empreendimento_frete",
        {"font_sg_fonte_1", "insu_nr_codigo_1", "font_sg_fonte_2", "insu_nr_codigo_2"}));
    return d;
}

std::vector<Consulta> detalhesIndice()
{
    // Filtered by indi_nr_codigo, and keyed by it plus the three period fields.
    return {deTabela("qryIndicePeriodo", "tb_indice_periodo", {"indi_nr_codigo"},
        QStringList {"indi_nr_codigo"} + Periodo)};
}

std::vector<Consulta> detalhesGrupoRelatorio()
{
    // Its SQL filters by GREL_NR_CODIGO, taken from the group row, while writes find rows of
    // tb_relatorio by rela_nr_codigo.
    return {propriaSobre("qryRelatorio", "tb_relatorio", {"rela_nr_codigo"})};
}

std::vector<Consulta> detalhesGetServico()
{
    // The composition and the summary of one service in one period, each with SQL from the SQL
    // table. The keys add the component's or the summarised input's fields to ServicoPeriodo.
    return {propriaSobre("qryGetComposicao", "tb_composicao", ServicoPeriodo + Composicao),
        propriaSobre("qryGetComposicaoResumo", "tb_composicao_resumo", ServicoPeriodo + Resumo)};
}

std::vector<Consulta> detalhesGetInsumo()
{
    return {
        propriaSobre("qryGetInsumoPrecoEquipamento", "tb_insumo_preco_equipamento", InsumoPeriodo)};
}

std::vector<Consulta> detalhesUltPrecoValidoEquipamento()
{
    return {propriaSobre(
        "qryUltPrecoValidoEquipamentoMao", "tb_insumo_preco_equip_mao", InsumoPeriodo + MaoDeObra)};
}

} // namespace vosk::providers::interno
