/*
 * Lists every provider of the server object, in the order catalogo exposes, through three helpers.
 * tabela generates a SELECT * over one table, propriaSql takes a query's text from the SQL table
 * by a derived name, and procedimento keeps a fixed statement such as a procedure call. Every
 * helper names the query after its provider by replacing the first three characters with qry.
 * Filters, keys, update mode and option bits go straight into each Provedor. One entry is changed
 * after its push_back.
 */
#include "server/providers/CatalogoInterno.h"

namespace vosk::providers {

using namespace interno;

namespace {

// Local aliases, so the long list can name the modes without the enum's prefix.
constexpr auto SoChave = ModoAtualizacao::SoChave;
constexpr auto TodosCampos = ModoAtualizacao::TodosCampos;

// File-local column lists in lower case, the form the key lists of Consulta use; + joins them in
// order.
const QStringList Fonte = {"font_sg_fonte"};
const QStringList Periodo = {"peri_nr_ano", "peri_nr_mes", "peri_nr_ordem"};
const QStringList FontePeriodo = Fonte + Periodo;
const QStringList Insumo = {"font_sg_fonte", "insu_nr_codigo"};
const QStringList Servico = {"font_sg_fonte", "serv_nr_codigo"};
const QStringList InsumoPeriodo = Insumo + Periodo;
const QStringList ServicoPeriodo = Servico + Periodo;
// A composition row is identified by service, period, and the component's type, source and code.
const QStringList ChaveComposicao
    = ServicoPeriodo + QStringList {"comp_in_tipo", "comp_sg_fonte", "comp_nr_codigo"};
// A summary row is identified by service, period, and the summarised input's source and code.
const QStringList ChaveResumo
    = ServicoPeriodo + QStringList {"font_sg_fonte_insu", "insu_nr_codigo"};
const QStringList ChaveEncargo = Periodo + QStringList {"enci_nr_item"};
const QStringList ChaveIndicePeriodo = QStringList {"indi_nr_codigo"} + Periodo;

QString nomeConsulta(const QString &provedor)
{
    // Drops the first three characters and prefixes qry, so dspInsumo becomes qryInsumo and
    // dspAdminLocal01 becomes qryAdminLocal01. propriaSql depends on this name to find the query's
    // text.
    return QStringLiteral("qry") + provedor.mid(3);
}

// A provider over every row of a table, filtered by the parameters `por`.
Provedor tabela(const QString &nome, const QString &tabela, const QStringList &por,
    const QStringList &chaves, ModoAtualizacao modo, int opcoes = Nenhuma,
    std::vector<Consulta> detalhes = {}, const QString &resto = {})
{
    // por produces the WHERE clause and resto follows it, so the first word of resto must suit
    // whether por is empty or not.
    return provedor(nome,
        deTabela(nomeConsulta(nome), tabela, por, chaves, std::move(detalhes), resto), modo,
        opcoes);
}

// A provider over a query with SQL of its own.
Provedor propriaSql(const QString &nome, const QStringList &chaves, ModoAtualizacao modo,
    int opcoes = Nenhuma, std::vector<Consulta> detalhes = {})
{
    // The derived name both names the query and finds its SQL. For dspFindInsumo it looks up
    // qryFindInsumo; a name with no entry leaves the query with empty SQL.
    const QString consulta = nomeConsulta(nome);
    return provedor(
        nome, propria(consulta, sqlPropria(consulta), chaves, std::move(detalhes)), modo, opcoes);
}

// A provider over a stored procedure.
Provedor procedimento(const QString &nome, const QString &sql, int opcoes = Nenhuma)
{
    return provedor(nome, propria(nomeConsulta(nome), sql), TodosCampos, opcoes);
}

// Appended after the WHERE clause to put the newest period first. With por Servico,
// dspUltComposicaoValida reads ... WHERE FONT_SG_FONTE = :FONT_SG_FONTE AND SERV_NR_CODIGO =
// :SERV_NR_CODIGO ORDER BY PERI_NR_ANO DESC, PERI_NR_MES DESC, PERI_NR_ORDEM DESC.
const QString PorPeriodoDesc
    = QStringLiteral(" ORDER BY PERI_NR_ANO DESC, PERI_NR_MES DESC, PERI_NR_ORDEM DESC");

} // namespace

// The order of the push_back calls is the order in which catalogo lists the providers.
std::vector<Provedor> montarCatalogo()
{
    std::vector<Provedor> c;
    // An empty por reads every row of the table, with no parameter.
    c.push_back(tabela("dspFonte", "tb_fonte", {}, Fonte, SoChave));
    c.push_back(tabela("dspGrupoInsumo", "tb_grupo_insumo", {}, {"gpin_nr_codigo"}, SoChave));
    c.push_back(tabela("dspGrupoServico", "tb_grupo_servico", {}, {"gpsv_nr_codigo"}, SoChave));
    // Built by hand: its empty SQL and the TextoLivre bit let the client's command text take the
    // SQL's place. Its name is the qrySQL that nomeConsulta would also give.
    c.push_back(provedor("dspSQL", propria("qrySQL", QString()), TodosCampos, TextoLivre));
    c.push_back(tabela("dspFornecedor", "tb_fornecedor", {}, {"forn_nr_codigo"}, SoChave));
    // Cascata with details: the nested rows of tb_insumo_preco and tb_insumo_conversao are deleted
    // and re-keyed by the database itself.
    c.push_back(
        tabela("dspInsumo", "tb_insumo", Insumo, Insumo, SoChave, Cascata, detalhesInsumo()));
    // No keys; reads the tree of input groups through qryGrupoInsumoTree.
    c.push_back(propriaSql("dspGrupoInsumoTree", {}, TodosCampos));
    c.push_back(propriaSql("dspFindInsumoPreco", {}, TodosCampos, SomenteLeitura));
    c.push_back(tabela("dspPeriodo", "tb_periodo", {}, Periodo, SoChave));
    c.push_back(propriaSql("dspMaodeObra", {}, TodosCampos));
    c.push_back(propriaSql("dspBrowseCombustivel", {}, TodosCampos));
    c.push_back(tabela("dspAllInsumo", "tb_insumo", {}, {}, SoChave));
    // One supplier's inputs, filtered by supplier; each row is found by supplier, source and input
    // code.
    c.push_back(tabela("dspFornecedorInsumo", "tb_fornecedor_insumo", {"forn_nr_codigo"},
        {"forn_nr_codigo", "font_sg_fonte", "insu_nr_codigo"}, SoChave));
    // The suppliers of one input (by font_sg_fonte and insu_nr_codigo) with their names and
    // catalogue items; changes write tb_fornecedor_insumo by its three key fields.
    c.push_back(propriaSql(
        "dspInsumoFornecedor", {"forn_nr_codigo", "font_sg_fonte", "insu_nr_codigo"}, SoChave));
    // Read only with no keys: a lookup of inputs filtered by group and source.
    c.push_back(tabela("dspFindInsumoGrupo", "tb_insumo", {"gpin_nr_codigo", "font_sg_fonte"}, {},
        TodosCampos, SomenteLeitura));
    c.push_back(propriaSql("dspInsumoComposicao", {}, TodosCampos, SomenteLeitura));
    // Filtered by the current input, while each row is found by the previous source and code.
    c.push_back(tabela("dspInsumoConversao", "tb_insumo_conversao", Insumo,
        {"font_sg_fonte_ant", "insu_cd_insumo_ant"}, SoChave));
    c.push_back(propriaSql("dspFindInsumo", {}, SoChave));
    c.push_back(tabela(
        "dspFindFornecedor", "tb_fornecedor", {"forn_nr_codigo"}, {}, TodosCampos, SomenteLeitura));
    c.push_back(propriaSql("dspGeraFornInsu", {}, SoChave));
    // Filtered by supplier and period; rows are found by supplier, input and the three period
    // fields.
    c.push_back(tabela("dspFornecedorInsumoPreco", "tb_fornecedor_insumo_preco",
        QStringList {"forn_nr_codigo"} + Periodo, QStringList {"forn_nr_codigo"} + InsumoPeriodo,
        SoChave));
    // Changes go by input and period, though its SQL from qryFonteInsumoPreco also adds the closed
    // period's adopted price as INPR_VL_CUSTO_ANTERIOR.
    c.push_back(propriaSql("dspFonteInsumoPreco", InsumoPeriodo, SoChave));
    c.push_back(procedimento("dspCalculoColeta", "EXECUTE PROCEDURE SPU_CALCULO_COLETA"));
    c.push_back(tabela("dspConfig", "tb_config", {}, {}, TodosCampos));
    c.push_back(procedimento("dspFechamentoColeta", "EXECUTE PROCEDURE SPU_FECHAMENTO_COLETA"));
    // Same shape as dspInsumo: a service with its prices per period, whose nested rows the
    // database deletes and re-keys.
    c.push_back(
        tabela("dspServico", "tb_servico", Servico, Servico, SoChave, Cascata, detalhesServico()));
    c.push_back(tabela("dspFindServico", "tb_servico", Servico, Servico, SoChave));
    c.push_back(tabela("dspServicoConversao", "tb_servico_conversao", Servico,
        {"font_sg_fonte_ant", "comp_cd_composicao_ant"}, SoChave));
    c.push_back(propriaSql("dspFindServicoPreco", {}, SoChave));
    c.push_back(propriaSql("dspComposicaoPreco", {}, TodosCampos));
    // The undertaking with its ten detail sheets; the work and service sheets carry sheets of
    // their own.
    c.push_back(tabela("dspEmpreendimento", "tb_empreendimento", {"empr_nr_codigo"},
        {"empr_nr_codigo"}, SoChave, Cascata, detalhesEmpreendimento()));
    // Must follow the push_back above, because back() is the dspEmpreendimento entry just added.
    // Its top query now also matches empr_nr_versao's original value when a row is changed or
    // deleted.
    c.back().consulta.versao = QStringLiteral("empr_nr_versao");
    c.push_back(tabela("dspEstado", "tb_estado", {}, {"esta_sg_estado"}, SoChave));
    c.push_back(
        tabela("dspMunicipio", "tb_municipio", {"esta_sg_estado"}, {"loca_nr_codigo"}, SoChave));
    // The villages under a municipality: the parameter names the municipality.
    c.push_back(tabela("dspPovoado", "tb_povoado", {}, {"loca_nr_codigo"}, SoChave, Nenhuma, {},
        QStringLiteral(" WHERE LOCA_NR_CODIGO_SUBOR = :LOCA_NR_CODIGO")));
    c.push_back(tabela("dspEmpresa", "tb_empresa", {}, {"empr_nr_codigo"}, SoChave));
    // Report groups, each carrying its reports through qryRelatorio's own SQL.
    c.push_back(tabela("dspGrupoRelatorio", "tb_grupo_relatorio", {}, {"grel_nr_codigo"}, SoChave,
        Nenhuma, detalhesGrupoRelatorio()));
    c.push_back(tabela("dspConsulta", "tb_consulta", {}, {}, SoChave));
    c.push_back(tabela("dspFonteServico", "tb_servico", Fonte, Servico, SoChave));
    c.push_back(propriaSql("dspGrupoServicoTree", {}, SoChave, SomenteLeitura));
    // A procedure read with SELECT, and read only.
    c.push_back(procedimento("dspUserInfo", "SELECT * FROM SPS_USER_INFO", SomenteLeitura));
    // Ten parameters from the client: the destination source and code, the source service, its
    // period, and the new period.
    c.push_back(procedimento("dspDuplicateServico",
        "EXECUTE PROCEDURE SP_DUPLICATE_SERVICO(:FONT_SG_FONTE_DESTINO, :SERV_NR_CODIGO_DESTINO, "
        ":FONT_SG_FONTE, :SERV_NR_CODIGO, :PERI_NR_ANO, :PERI_NR_MES, :PERI_NR_ORDEM, "
        ":PERI_NR_ANO_NEW, :PERI_NR_MES_NEW, :PERI_NR_ORDEM_NEW)",
        SomenteLeitura));
    c.push_back(propriaSql("dspFindInsumoPrecoEquipamento", {}, TodosCampos, SomenteLeitura));
    // por Insumo puts a WHERE in place, so resto can begin with AND. It keeps only rows with a
    // positive adopted price, newest period first.
    c.push_back(tabela("dspUltPrecoValido", "tb_insumo_preco", Insumo, {}, TodosCampos, Nenhuma, {},
        QStringLiteral(" AND INPR_VL_ADOTADO > 0") + PorPeriodoDesc));
    c.push_back(tabela("dspFonteInsumo", "tb_insumo", Fonte, Insumo, SoChave));
    c.push_back(tabela("dspFornecedorColeta", "tb_fornecedor_coleta",
        {"forn_nr_codigo", "frcl_tx_codigo"}, {"forn_nr_codigo", "frcl_tx_codigo"}, SoChave));
    c.push_back(tabela("dspReorgInsumo", "tb_insumo", Fonte, Insumo, SoChave));
    // The only Reorg entry that finds rows by every field rather than by key alone.
    c.push_back(
        tabela("dspReorgInsumoPreco", "tb_insumo_preco", FontePeriodo, InsumoPeriodo, TodosCampos));
    c.push_back(tabela("dspReorgInsumoPrecoEquipamento", "tb_insumo_preco_equipamento",
        FontePeriodo, InsumoPeriodo, SoChave));
    // Differs from dspReorgComposicao below only in its filter: one service in one period here, a
    // whole source in one period there.
    c.push_back(tabela("dspComposicao", "tb_composicao", ServicoPeriodo, ChaveComposicao, SoChave));
    c.push_back(
        tabela("dspReorgComposicao", "tb_composicao", FontePeriodo, ChaveComposicao, SoChave));
    // Filtered by source and service only, so it spans every period, newest first.
    c.push_back(tabela("dspUltComposicaoValida", "tb_composicao", Servico, ChaveComposicao,
        TodosCampos, Nenhuma, {}, PorPeriodoDesc));
    c.push_back(tabela("dspUltComposicaoResumoValida", "tb_composicao_resumo", Servico, ChaveResumo,
        TodosCampos, Nenhuma, {}, PorPeriodoDesc));
    c.push_back(
        tabela("dspReorgServicoPreco", "tb_servico_preco", FontePeriodo, ServicoPeriodo, SoChave));
    c.push_back(tabela(
        "dspReorgComposicaoResumo", "tb_composicao_resumo", FontePeriodo, ChaveResumo, SoChave));
    // Indices with their periods as a nested query, matched by every field and cascaded by the
    // database.
    c.push_back(tabela(
        "dspIndice", "tb_indice", {}, {"indi_nr_codigo"}, TodosCampos, Cascata, detalhesIndice()));
    // qryGetServico joins TB_SERVICO and TB_SERVICO_PRECO. With no table named, writes go to the
    // first table after FROM, TB_SERVICO.
    c.push_back(propriaSql("dspGetServico", Servico, TodosCampos, Nenhuma, detalhesGetServico()));
    // Read only, with the input's equipment price row nested under it.
    c.push_back(propriaSql("dspGetInsumo", {}, TodosCampos, SomenteLeitura, detalhesGetInsumo()));
    c.push_back(tabela(
        "dspIndicePeriodo", "tb_indice_periodo", {"indi_nr_codigo"}, ChaveIndicePeriodo, SoChave));
    // Equipment prices newest first, each carrying its labour rows through
    // qryUltPrecoValidoEquipamentoMao.
    c.push_back(tabela("dspUltPrecoValidoEquipamento", "tb_insumo_preco_equipamento", Insumo,
        InsumoPeriodo, SoChave, Nenhuma, detalhesUltPrecoValidoEquipamento(), PorPeriodoDesc));
    c.push_back(tabela(
        "dspComposicaoResumo", "tb_composicao_resumo", ServicoPeriodo, ChaveResumo, SoChave));
    c.push_back(tabela("dspBdi", "tb_bdi", {}, {"bdii_nr_codigo"}, SoChave));
    c.push_back(tabela("dspEncargoSocial", "tb_encargo_social", Periodo, ChaveEncargo, SoChave));
    c.push_back(tabela("dspUsuario", "tb_usuario", {}, {"user_tx_login"}, SoChave));
    // A read-only report that lists keys anyway; its SQL uses lower-case parameter names.
    c.push_back(propriaSql("dspRptComposicao",
        {"font_sg_fonte", "serv_nr_codigo", "comp_nr_codigo", "comp_sg_fonte", "peri_nr_ano",
            "peri_nr_mes", "peri_nr_ordem"},
        TodosCampos, SomenteLeitura));
    c.push_back(
        tabela("dspReorgInsumoPrecoEquipamentoMaodeobra", "tb_insumo_preco_equip_mao", FontePeriodo,
            InsumoPeriodo + QStringList {"font_sg_fonte_maodeobra", "insu_nr_codigo_maodeobra"},
            SoChave));
    c.push_back(tabela("dspReorgIndice", "tb_indice", {}, {"indi_nr_codigo"}, SoChave));
    c.push_back(
        tabela("dspReorgIndicePeriodo", "tb_indice_periodo", {}, ChaveIndicePeriodo, SoChave));
    // Rows are found by period and attachment number.
    c.push_back(tabela("dspPublicacaoInternet", "tb_publicacao_internet", {},
        Periodo + QStringList {"pubi_nr_anexo"}, SoChave));
    c.push_back(propriaSql("dspServicoComposicao",
        {"comp_sg_fonte", "comp_nr_codigo", "font_sg_fonte", "serv_nr_codigo"}, TodosCampos));
    c.push_back(tabela("dspGetEmpreendimento", "tb_empreendimento", {"empr_nr_codigo"},
        {"empr_nr_codigo"}, TodosCampos));
    // Its SQL is the DELETE of qryLimpaCronograma, run with an undertaking code.
    c.push_back(propriaSql("dspLimpaCronograma", {}, TodosCampos));
    c.push_back(propriaSql("dspInsumoAnt", Insumo, TodosCampos));
    c.push_back(propriaSql("dspServicoAnt", Servico, TodosCampos));
    // Same table, filter and keys as dspFonteInsumo, under another name.
    c.push_back(tabela("dspFonteInsumoDst", "tb_insumo", Fonte, Insumo, SoChave));
    c.push_back(tabela("dspFonteServicoDst", "tb_servico", Fonte, Servico, SoChave));
    c.push_back(propriaSql("dspServicoAnt2", Servico, TodosCampos));
    c.push_back(propriaSql("dspInsumoAnt2", Insumo, TodosCampos));
    c.push_back(tabela("dspEncargoSocial2", "tb_encargo_social_2", Periodo, ChaveEncargo, SoChave));
    // Three sheets that differ only in name and table, all keyed by adlc_nr_codigo.
    c.push_back(tabela("dspAdminLocal01", "tb_admin_local_01", {}, {"adlc_nr_codigo"}, SoChave));
    c.push_back(tabela("dspAdminLocal02", "tb_admin_local_02", {}, {"adlc_nr_codigo"}, SoChave));
    c.push_back(tabela("dspAdminLocal03", "tb_admin_local_03", {}, {"adlc_nr_codigo"}, SoChave));
    c.push_back(propriaSql("dspGetEncComplementares", {}, SoChave));
    // Freight between two inputs; each row is found by both inputs' source and code.
    c.push_back(tabela("dspInsumoFrete", "tb_insumo_frete", {},
        {"font_sg_fonte_1", "insu_nr_codigo_1", "font_sg_fonte_2", "insu_nr_codigo_2"}, SoChave));
    // The central installation's manual collection: a supplier's inputs with its quotes of the
    // open period; read only (the quotes are written through dspFornecedorInsumoPreco).
    c.push_back(propriaSql("dspColetaManual", {}, TodosCampos, SomenteLeitura));
    // Returned by value once; catalogo keeps it in its static vector.
    return c;
}

} // namespace vosk::providers
