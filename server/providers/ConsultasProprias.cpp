/*
 * Holds the fixed SQL text of every query that does not use a generated SELECT *, and hands it out
 * by query name. The texts sit in a file-local array of name and text pairs, which sqlPropria
 * scans when a provider or nested query is built. Parameters are written :NAME and take their
 * values from the provider's parameters or, in nested queries, from the master row's fields of the
 * same names. Most texts join several tables. Writes through such a query go to the table its
 * Consulta names or, when it names none, to the first table after FROM.
 */
#include "server/providers/CatalogoInterno.h"

namespace vosk::providers::interno {

namespace {

// One entry of the table: a query name and its statement, both string literals, so the array needs
// no run-time construction. Entries are found by name, not position, so their order decides only
// which of two names that differ just in case is found.
struct Texto
{
    // The query's name as the catalogue derives it. For a top-level query this is qry followed by
    // the provider's name without dsp (qryFindInsumo for dspFindInsumo); for a nested query it is
    // the query's own name (qryGetComposicao under dspGetServico). It is read as Latin-1 when
    // compared.
    const char *consulta;
    // The statement as sent, read as UTF-8. Most entries are SELECTs. qryLimpaCronograma is a
    // DELETE of schedule rows whose budget code is neither among the work's budgets nor one of two
    // fixed codes. qryComposicaoPreco unions a service's input components ('I', priced from
    // TB_INSUMO_PRECO) with its service components ('S', priced from TB_SERVICO_PRECO) for one
    // period. qryServicoAnt2 and qryInsumoAnt2 invert qryServicoAnt and qryInsumoAnt: they find
    // the rows whose previous source and code equal the parameters. qryGetEncComplementares
    // returns one row per configuration and period, with eight adopted prices of the inputs named
    // in the configuration.
    const char *sql;
};

// The queries of the server object that carry SQL of their own, as written there.
const Texto Textos[] = {
    {"qryGrupoInsumoTree",
        "SELECT GPIN_NR_CODIGO_PAI, GPIN_NR_CODIGO, GPIN_TX_DESCRICAO FROM TB_GRUPO_INSUMO GROUP "
        "BY GPIN_NR_CODIGO_PAI, GPIN_NR_CODIGO, GPIN_TX_DESCRICAO ORDER BY 1,2"},
    {"qryFindInsumoPreco",
        "SELECT A.FONT_SG_FONTE, A.INSU_NR_CODIGO, A.INSU_TX_DESCRICAO, "
        "A.INSU_TX_DESCRICAO_COLETA, A.INSU_SG_UNIDADE, A.GPIN_NR_CODIGO, C.GPIN_IN_TIPO, "
        "B.INPR_VL_ADOTADO, B.INPR_VL_PREVISTO FROM TB_INSUMO A, TB_INSUMO_PRECO B, "
        "TB_GRUPO_INSUMO C WHERE A.GPIN_NR_CODIGO = C.GPIN_NR_CODIGO AND B.FONT_SG_FONTE = "
        "A.FONT_SG_FONTE AND B.INSU_NR_CODIGO = A.INSU_NR_CODIGO AND B.PERI_NR_ANO = "
        ":PERI_NR_ANO AND B.PERI_NR_MES = :PERI_NR_MES AND B.PERI_NR_ORDEM = :PERI_NR_ORDEM AND "
        "A.FONT_SG_FONTE = :FONT_SG_FONTE AND A.INSU_NR_CODIGO = :INSU_NR_CODIGO"},
    {"qryMaodeObra",
        "SELECT A.FONT_SG_FONTE AS FONT_SG_FONTE_MAODEOBRA, A.INSU_NR_CODIGO AS "
        "INSU_NR_CODIGO_MAODEOBRA, INSU_TX_DESCRICAO, A.INSU_SG_UNIDADE, C.INPR_VL_ADOTADO, "
        "C.INPR_VL_PREVISTO FROM TB_INSUMO A, TB_GRUPO_INSUMO B, TB_INSUMO_PRECO C WHERE "
        "A.GPIN_NR_CODIGO = B.GPIN_NR_CODIGO AND A.FONT_SG_FONTE = C.FONT_SG_FONTE AND "
        "A.INSU_NR_CODIGO = C.INSU_NR_CODIGO AND B.GPIN_IN_TIPO = 'P' AND C.PERI_NR_ANO = "
        ":PERI_NR_ANO AND C.PERI_NR_MES = :PERI_NR_MES AND C.PERI_NR_ORDEM = :PERI_NR_ORDEM"},
    {"qryBrowseCombustivel",
        "SELECT A.FONT_SG_FONTE AS FONT_SG_FONTE_COMB, A.INSU_NR_CODIGO AS INSU_NR_CODIGO_COMB, "
        "B. INSU_TX_DESCRICAO, C.INPR_VL_ADOTADO, C.INPR_VL_PREVISTO FROM TB_COMBUSTIVEL A, "
        "TB_INSUMO B, TB_INSUMO_PRECO C WHERE A.FONT_SG_FONTE = B.FONT_SG_FONTE AND "
        "A.INSU_NR_CODIGO = B.INSU_NR_CODIGO AND A.FONT_SG_FONTE = C.FONT_SG_FONTE AND "
        "A.INSU_NR_CODIGO = C.INSU_NR_CODIGO AND C.PERI_NR_ANO = :PERI_NR_ANO AND C.PERI_NR_MES "
        "= :PERI_NR_MES AND C.PERI_NR_ORDEM = :PERI_NR_ORDEM"},
    {"qryInsumoComposicao",
        "SELECT DISTINCT A.COMP_SG_FONTE, A.COMP_NR_CODIGO, B.FONT_SG_FONTE, B.SERV_NR_CODIGO, "
        "B.SERV_TX_DESCRICAO, B.SERV_SG_UNIDADE FROM TB_COMPOSICAO A, TB_SERVICO B WHERE "
        "A.FONT_SG_FONTE = B.FONT_SG_FONTE AND A.SERV_NR_CODIGO = B.SERV_NR_CODIGO AND "
        "A.PERI_NR_ANO = :PERI_NR_ANO AND A.PERI_NR_MES = :PERI_NR_MES AND A.PERI_NR_ORDEM = "
        ":PERI_NR_ORDEM AND A.COMP_SG_FONTE = :COMP_SG_FONTE AND A.COMP_NR_CODIGO = "
        ":COMP_NR_CODIGO AND A.COMP_IN_TIPO = 'I'"},
    {"qryFindInsumo",
        "SELECT FONT_SG_FONTE, INSU_NR_CODIGO, INSU_TX_DESCRICAO, INSU_TX_DESCRICAO_COLETA, "
        "INSU_SG_UNIDADE, INSU_SG_UNIDADE_COLETA, INSU_VL_FATOR_CONVERSAO FROM TB_INSUMO WHERE "
        "FONT_SG_FONTE = :FONT_SG_FONTE AND INSU_NR_CODIGO = :INSU_NR_CODIGO"},
    {"qryGeraFornInsu",
        "SELECT A.FONT_SG_FONTE, A.INSU_NR_CODIGO, A.FRIN_TX_CODIGO, B.INSU_TX_DESCRICAO, "
        "B.INSU_SG_UNIDADE_COLETA AS INSU_SG_UNIDADE, 0.00 AS INPR_VL_UNITARIO FROM "
        "TB_FORNECEDOR_INSUMO A, TB_INSUMO B WHERE A.FONT_SG_FONTE = B.FONT_SG_FONTE AND "
        "A.INSU_NR_CODIGO = B.INSU_NR_CODIGO AND A.FORN_NR_CODIGO = :FORN_NR_CODIGO ORDER BY "
        "B.FONT_SG_FONTE, B.INSU_TX_DESCRICAO"},
    {"qryFonteInsumoPreco",
        "SELECT A.*, (SELECT B.INPR_VL_ADOTADO FROM TB_INSUMO_PRECO B, VW_CONFIG C WHERE "
        "B.FONT_SG_FONTE = A.FONT_SG_FONTE AND B.INSU_NR_CODIGO = A.INSU_NR_CODIGO AND "
        "B.FONT_SG_FONTE = A.FONT_SG_FONTE AND B.PERI_NR_ANO = C.CONF_NR_ANO_FECHADO AND "
        "B.PERI_NR_MES = C.CONF_NR_MES_FECHADO AND B.PERI_NR_ORDEM = C.CONF_NR_ORDEM_FECHADO) AS "
        "INPR_VL_CUSTO_ANTERIOR FROM TB_INSUMO_PRECO A WHERE A.FONT_SG_FONTE = :FONT_SG_FONTE "
        "AND A.PERI_NR_ANO = :PERI_NR_ANO AND A.PERI_NR_MES = :PERI_NR_MES AND A.PERI_NR_ORDEM = "
        ":PERI_NR_ORDEM"},
    {"qryFindServicoPreco",
        "SELECT A.FONT_SG_FONTE, A.SERV_NR_CODIGO, A.SERV_TX_DESCRICAO, A.SERV_SG_UNIDADE, "
        "A.GPSV_NR_CODIGO, B.SVPR_VL_UNITARIO FROM TB_SERVICO A, TB_SERVICO_PRECO B WHERE "
        "A.FONT_SG_FONTE = B.FONT_SG_FONTE AND A.SERV_NR_CODIGO = B.SERV_NR_CODIGO AND "
        "B.PERI_NR_ANO = :PERI_NR_ANO AND B.PERI_NR_MES = :PERI_NR_MES AND B.PERI_NR_ORDEM = "
        ":PERI_NR_ORDEM AND A.FONT_SG_FONTE = :FONT_SG_FONTE AND A.SERV_NR_CODIGO = "
        ":SERV_NR_CODIGO"},
    {"qryComposicaoPreco",
        "SELECT A.*, B.INPR_VL_ADOTADO AS COMP_VL_UNITARIO, C.SVPR_IN_PADRAO AS SVPR_IN_PADRAO, "
        "C.SVPR_VL_PROD_EQUIPE AS SVPR_VL_PROD_EQUIPE FROM TB_COMPOSICAO A, TB_INSUMO_PRECO B, "
        "TB_SERVICO_PRECO C WHERE A.COMP_SG_FONTE = B.FONT_SG_FONTE AND A.COMP_NR_CODIGO = "
        "B.INSU_NR_CODIGO AND A.PERI_NR_ANO = B.PERI_NR_ANO AND A.PERI_NR_MES = B.PERI_NR_MES "
        "AND A.PERI_NR_ORDEM = B.PERI_NR_ORDEM AND A.FONT_SG_FONTE = C.FONT_SG_FONTE AND "
        "A.SERV_NR_CODIGO = C.SERV_NR_CODIGO AND A.PERI_NR_ANO = C.PERI_NR_ANO AND A.PERI_NR_MES "
        "= C.PERI_NR_MES AND A.PERI_NR_ORDEM = C.PERI_NR_ORDEM AND A.FONT_SG_FONTE = "
        ":FONT_SG_FONTE AND A.SERV_NR_CODIGO = :SERV_NR_CODIGO AND A.PERI_NR_ANO = :PERI_NR_ANO "
        "AND A.PERI_NR_MES = :PERI_NR_MES AND A.PERI_NR_ORDEM = :PERI_NR_ORDEM AND "
        "A.COMP_IN_TIPO = 'I' UNION SELECT A.*, B.SVPR_VL_UNITARIO AS COMP_VL_UNITARIO, "
        "B.SVPR_IN_PADRAO AS SVPR_IN_PADRAO, B.SVPR_VL_PROD_EQUIPE AS SVPR_VL_PROD_EQUIPE FROM "
        "TB_COMPOSICAO A, TB_SERVICO_PRECO B WHERE A.COMP_SG_FONTE = B.FONT_SG_FONTE AND "
        "A.COMP_NR_CODIGO = B.SERV_NR_CODIGO AND A.PERI_NR_ANO = B.PERI_NR_ANO AND A.PERI_NR_MES "
        "= B.PERI_NR_MES AND A.PERI_NR_ORDEM = B.PERI_NR_ORDEM AND A.FONT_SG_FONTE = "
        ":FONT_SG_FONTE AND A.SERV_NR_CODIGO = :SERV_NR_CODIGO AND A.PERI_NR_ANO = :PERI_NR_ANO "
        "AND A.PERI_NR_MES = :PERI_NR_MES AND A.PERI_NR_ORDEM = :PERI_NR_ORDEM AND "
        "A.COMP_IN_TIPO = 'S'"},
    {"qryGrupoServicoTree",
        "SELECT GPSV_NR_CODIGO_PAI AS GPSV_NR_CODIGO_PAI, GPSV_NR_CODIGO, GPSV_TX_DESCRICAO FROM "
        "TB_GRUPO_SERVICO GROUP BY GPSV_NR_CODIGO_PAI, GPSV_NR_CODIGO, GPSV_TX_DESCRICAO ORDER "
        "BY 1,2"},
    {"qryFindInsumoPrecoEquipamento",
        "SELECT FONT_SG_FONTE, INSU_NR_CODIGO, PERI_NR_ANO, PERI_NR_MES, PERI_NR_ORDEM, "
        "IPEQ_VL_PRODUTIVO, IPEQ_VL_IMPRODUTIVO FROM TB_INSUMO_PRECO_EQUIPAMENTO WHERE "
        "FONT_SG_FONTE = :FONT_SG_FONTE AND INSU_NR_CODIGO = :INSU_NR_CODIGO AND PERI_NR_ANO = "
        ":PERI_NR_ANO AND PERI_NR_MES = :PERI_NR_MES AND PERI_NR_ORDEM = :PERI_NR_ORDEM"},
    {"qryGetServico",
        "SELECT * FROM TB_SERVICO A, TB_SERVICO_PRECO B WHERE A.FONT_SG_FONTE = B.FONT_SG_FONTE "
        "AND A.SERV_NR_CODIGO = B.SERV_NR_CODIGO AND A.FONT_SG_FONTE = :FONT_SG_FONTE AND "
        "A.SERV_NR_CODIGO = :SERV_NR_CODIGO AND B.PERI_NR_ANO = :PERI_NR_ANO AND B.PERI_NR_MES = "
        ":PERI_NR_MES AND B.PERI_NR_ORDEM = :PERI_NR_ORDEM"},
    {"qryGetInsumo",
        "SELECT * FROM TB_INSUMO A, TB_INSUMO_PRECO B WHERE A.FONT_SG_FONTE = B.FONT_SG_FONTE "
        "AND A.INSU_NR_CODIGO = B.INSU_NR_CODIGO AND A.FONT_SG_FONTE = :FONT_SG_FONTE AND "
        "A.INSU_NR_CODIGO = :INSU_NR_CODIGO AND B.PERI_NR_ANO = :PERI_NR_ANO AND B.PERI_NR_MES = "
        ":PERI_NR_MES AND B.PERI_NR_ORDEM = :PERI_NR_ORDEM"},
    {"qryRptComposicao",
        "SELECT tb_servico.font_sg_fonte, tb_servico.serv_nr_codigo, "
        "tb_servico.serv_tx_descricao, tb_servico.serv_sg_unidade, "
        "tb_servico_preco.svpr_in_padrao, tb_servico_preco.svpr_vl_prod_equipe, "
        "tb_servico_preco.svpr_vl_unitario, tb_servico_preco.svpr_vl_equipamento, "
        "tb_servico_preco.svpr_vl_material, tb_servico_preco.svpr_vl_terceiro, "
        "tb_servico_preco.svpr_vl_maodeobra, tb_composicao.comp_vl_custo_unitario, "
        "tb_servico_preco.svpr_vl_encargosocial, tb_composicao.comp_nr_codigo, "
        "tb_composicao.comp_in_insumo, tb_composicao.comp_qn_quantidade, "
        "tb_composicao.comp_sg_fonte, tb_composicao.comp_vl_custo_total, "
        "tb_composicao.comp_vl_total_encargo, tb_composicao.comp_vl_produtividade, "
        "tb_composicao.comp_vl_improdutividade, tb_composicao.comp_vl_custo_improdutivo, "
        "tb_composicao.comp_vl_custo_produtivo, tb_servico_preco.peri_nr_ano, "
        "tb_servico_preco.peri_nr_mes, tb_servico_preco.peri_nr_ordem, "
        "tb_servico_1.serv_tx_descricao AS serv_tx_descricao_comp, tb_servico_1.serv_sg_unidade "
        "AS serv_sg_unidade_comp, tb_insumo.insu_tx_descricao, tb_insumo.insu_sg_unidade FROM "
        "tb_servico INNER JOIN tb_servico_preco ON tb_servico.font_sg_fonte = "
        "tb_servico_preco.font_sg_fonte AND tb_servico.serv_nr_codigo = "
        "tb_servico_preco.serv_nr_codigo LEFT OUTER JOIN tb_composicao LEFT OUTER JOIN "
        "tb_servico tb_servico_1 ON tb_composicao.comp_sg_fonte = tb_servico_1.font_sg_fonte AND "
        "tb_composicao.comp_nr_codigo = tb_servico_1.serv_nr_codigo ON "
        "tb_servico_preco.peri_nr_ordem = tb_composicao.peri_nr_ordem AND "
        "tb_servico_preco.peri_nr_mes = tb_composicao.peri_nr_mes AND "
        "tb_servico_preco.peri_nr_ano = tb_composicao.peri_nr_ano AND "
        "tb_servico_preco.serv_nr_codigo = tb_composicao.serv_nr_codigo AND "
        "tb_servico_preco.font_sg_fonte = tb_composicao.font_sg_fonte FULL OUTER JOIN tb_insumo "
        "ON tb_composicao.comp_sg_fonte = tb_insumo.font_sg_fonte AND "
        "tb_composicao.comp_nr_codigo = tb_insumo.insu_nr_codigo WHERE (tb_servico.font_sg_fonte "
        "= :font_sg_fonte) AND (tb_servico_preco.peri_nr_ano = :peri_nr_ano) AND "
        "(tb_servico_preco.peri_nr_mes = :peri_nr_mes) AND (tb_servico_preco.peri_nr_ordem = "
        ":peri_nr_ordem)"},
    {"qryServicoComposicao",
        "SELECT DISTINCT A.COMP_SG_FONTE, A.COMP_NR_CODIGO, B.FONT_SG_FONTE, B.SERV_NR_CODIGO, "
        "B.SERV_TX_DESCRICAO, B.SERV_SG_UNIDADE FROM TB_COMPOSICAO A, TB_SERVICO B WHERE "
        "A.FONT_SG_FONTE = B.FONT_SG_FONTE AND A.SERV_NR_CODIGO = B.SERV_NR_CODIGO AND "
        "A.COMP_SG_FONTE = :COMP_SG_FONTE AND A.COMP_NR_CODIGO = :COMP_NR_CODIGO AND "
        "A.PERI_NR_ANO = :PERI_NR_ANO AND A.PERI_NR_MES = :PERI_NR_MES AND A.PERI_NR_ORDEM = "
        ":PERI_NR_ORDEM AND A.COMP_IN_TIPO = 'S'"},
    {"qryLimpaCronograma",
        "DELETE FROM tb_empreendimento_obra_cron a WHERE empr_nr_codigo = :empr_nr_codigo AND "
        "orca_nr_codigo NOT IN (SELECT orca_nr_codigo FROM tb_empreendimento_obra_orca WHERE "
        "empr_nr_codigo = a.empr_nr_codigo AND obra_nr_codigo = a.obra_nr_codigo) AND "
        "orca_nr_codigo NOT IN (8888, 9999)"},
    {"qryInsumoAnt",
        "SELECT FONT_SG_FONTE, INSU_NR_CODIGO, FONT_SG_FONTE_ANT, INSU_NR_CODIGO_ANT FROM "
        "TB_INSUMO WHERE FONT_SG_FONTE = :FONT_SG_FONTE AND INSU_NR_CODIGO = :INSU_NR_CODIGO"},
    {"qryServicoAnt",
        "SELECT FONT_SG_FONTE, SERV_NR_CODIGO, FONT_SG_FONTE_ANT, SERV_NR_CODIGO_ANT FROM "
        "TB_SERVICO WHERE FONT_SG_FONTE = :FONT_SG_FONTE AND SERV_NR_CODIGO = :SERV_NR_CODIGO"},
    {"qryServicoAnt2",
        "SELECT FONT_SG_FONTE, SERV_NR_CODIGO, FONT_SG_FONTE_ANT, SERV_NR_CODIGO_ANT FROM "
        "TB_SERVICO WHERE FONT_SG_FONTE_ANT = :FONT_SG_FONTE AND SERV_NR_CODIGO_ANT = "
        ":SERV_NR_CODIGO"},
    {"qryInsumoAnt2",
        "SELECT FONT_SG_FONTE, INSU_NR_CODIGO, FONT_SG_FONTE_ANT, INSU_NR_CODIGO_ANT FROM "
        "TB_INSUMO WHERE FONT_SG_FONTE_ANT = :FONT_SG_FONTE AND INSU_NR_CODIGO_ANT = "
        ":INSU_NR_CODIGO"},
    {"qryGetEncComplementares",
        "SELECT (SELECT INPR_VL_ADOTADO FROM TB_INSUMO_PRECO WHERE PERI_NR_ANO = B.PERI_NR_ANO "
        "AND PERI_NR_MES = B.PERI_NR_MES AND PERI_NR_ORDEM = B.PERI_NR_ORDEM AND FONT_SG_FONTE = "
        "A.CONF_SG_FONTE_TRANSPORTE AND INSU_NR_CODIGO = A.CONF_NR_CODIGO_TRANSPORTE) AS "
        "CUSTO_VALE_TRANSPORTE, (SELECT INPR_VL_ADOTADO FROM TB_INSUMO_PRECO WHERE PERI_NR_ANO = "
        "B.PERI_NR_ANO AND PERI_NR_MES = B.PERI_NR_MES AND PERI_NR_ORDEM = B.PERI_NR_ORDEM AND "
        "FONT_SG_FONTE = A.CONF_SG_FONTE_REFEICAO AND INSU_NR_CODIGO = "
        "A.CONF_NR_CODIGO_REFEICAO) AS CUSTO_REFEICAO, (SELECT INPR_VL_ADOTADO FROM "
        "TB_INSUMO_PRECO WHERE PERI_NR_ANO = B.PERI_NR_ANO AND PERI_NR_MES = B.PERI_NR_MES AND "
        "PERI_NR_ORDEM = B.PERI_NR_ORDEM AND FONT_SG_FONTE = A.CONF_SG_FONTE_SAL_SERVENTE AND "
        "INSU_NR_CODIGO = A.CONF_NR_CODIGO_SAL_SERVENTE) AS CUSTO_SALARIO_SERVENTE, (SELECT "
        "INPR_VL_ADOTADO FROM TB_INSUMO_PRECO WHERE PERI_NR_ANO = B.PERI_NR_ANO AND PERI_NR_MES "
        "= B.PERI_NR_MES AND PERI_NR_ORDEM = B.PERI_NR_ORDEM AND FONT_SG_FONTE = "
        "A.CONF_SG_FONTE_SAL_PROFISSIONAL AND INSU_NR_CODIGO = "
        "A.CONF_NR_CODIGO_SAL_PROFISSIONAL) AS CUSTO_SALARIO_PROFISSIONAL, (SELECT "
        "INPR_VL_ADOTADO FROM TB_INSUMO_PRECO WHERE PERI_NR_ANO = B.PERI_NR_ANO AND PERI_NR_MES "
        "= B.PERI_NR_MES AND PERI_NR_ORDEM = B.PERI_NR_ORDEM AND FONT_SG_FONTE = "
        "A.CONF_SG_FONTE_SEGURO AND INSU_NR_CODIGO = A.CONF_NR_CODIGO_SEGURO) AS CUSTO_SEGURO, "
        "(SELECT INPR_VL_ADOTADO FROM TB_INSUMO_PRECO WHERE PERI_NR_ANO = B.PERI_NR_ANO AND "
        "PERI_NR_MES = B.PERI_NR_MES AND PERI_NR_ORDEM = B.PERI_NR_ORDEM AND FONT_SG_FONTE = "
        "A.CONF_SG_FONTE_ADMISSIONAIS AND INSU_NR_CODIGO = A.CONF_NR_CODIGO_ADMISSIONAIS) AS "
        "CUSTO_ADMISSIONAIS, (SELECT INPR_VL_ADOTADO FROM TB_INSUMO_PRECO WHERE PERI_NR_ANO = "
        "B.PERI_NR_ANO AND PERI_NR_MES = B.PERI_NR_MES AND PERI_NR_ORDEM = B.PERI_NR_ORDEM AND "
        "FONT_SG_FONTE = A.CONF_SG_FONTE_EPI AND INSU_NR_CODIGO = A.CONF_NR_CODIGO_EPI) AS "
        "CUSTO_EPI, (SELECT INPR_VL_ADOTADO FROM TB_INSUMO_PRECO WHERE PERI_NR_ANO = "
        "B.PERI_NR_ANO AND PERI_NR_MES = B.PERI_NR_MES AND PERI_NR_ORDEM = B.PERI_NR_ORDEM AND "
        "FONT_SG_FONTE = A.CONF_SG_FONTE_CESTA AND INSU_NR_CODIGO = A.CONF_NR_CODIGO_CESTA) as "
        "CUSTO_CESTA FROM TB_CONFIG A, TB_PERIODO B WHERE B.PERI_NR_ANO = :PERI_NR_ANO AND "
        "B.PERI_NR_MES = :PERI_NR_MES AND B.PERI_NR_ORDEM = :PERI_NR_ORDEM"},
    {"qryGetComposicao",
        "SELECT * FROM TB_COMPOSICAO WHERE FONT_SG_FONTE = :FONT_SG_FONTE AND SERV_NR_CODIGO = "
        ":SERV_NR_CODIGO AND PERI_NR_ANO = :PERI_NR_ANO AND PERI_NR_MES = :PERI_NR_MES AND "
        "PERI_NR_ORDEM = :PERI_NR_ORDEM ORDER BY COMP_IN_TIPO, COMP_SG_FONTE, COMP_NR_CODIGO"},
    {"qryGetComposicaoResumo",
        "SELECT * FROM TB_COMPOSICAO_RESUMO WHERE FONT_SG_FONTE = :FONT_SG_FONTE AND "
        "SERV_NR_CODIGO = :SERV_NR_CODIGO AND PERI_NR_ANO = :PERI_NR_ANO AND PERI_NR_MES = "
        ":PERI_NR_MES AND PERI_NR_ORDEM = :PERI_NR_ORDEM ORDER BY FONT_SG_FONTE_INSU, "
        "INSU_NR_CODIGO"},
    {"qryGetInsumoPrecoEquipamento",
        "SELECT * FROM TB_INSUMO_PRECO_EQUIPAMENTO WHERE FONT_SG_FONTE = :FONT_SG_FONTE AND "
        "INSU_NR_CODIGO = :INSU_NR_CODIGO AND PERI_NR_ANO = :PERI_NR_ANO AND PERI_NR_MES = "
        ":PERI_NR_MES AND PERI_NR_ORDEM = :PERI_NR_ORDEM"},
    {"qryUltPrecoValidoEquipamentoMao",
        "SELECT * FROM TB_INSUMO_PRECO_EQUIP_MAO WHERE FONT_SG_FONTE = :FONT_SG_FONTE AND "
        "INSU_NR_CODIGO = :INSU_NR_CODIGO AND PERI_NR_ANO = :PERI_NR_ANO AND PERI_NR_MES = "
        ":PERI_NR_MES AND PERI_NR_ORDEM = :PERI_NR_ORDEM"},
    {"qryRelatorio", "SELECT * FROM TB_RELATORIO WHERE GREL_NR_CODIGO = :GREL_NR_CODIGO"},
    // The central installation's collection. The suppliers of one input with the supplier's
    // name and kind of collection, and the item of its own list that the relation names.
    {"qryInsumoFornecedor",
        "SELECT R.FORN_NR_CODIGO, R.FONT_SG_FONTE, R.INSU_NR_CODIGO, R.FRIN_TX_CODIGO, "
        "R.FRIN_SG_UNIDADE_COLETA, R.FRIN_VL_FATOR_CONVERSAO, S.FORN_TX_FANTASIA, "
        "S.FORN_IN_COLETA, C.FRCL_TX_DESCRICAO, C.FRCL_VL_UNITARIO FROM TB_FORNECEDOR_INSUMO R "
        "LEFT JOIN TB_FORNECEDOR S ON S.FORN_NR_CODIGO = R.FORN_NR_CODIGO LEFT JOIN "
        "TB_FORNECEDOR_COLETA C ON C.FORN_NR_CODIGO = R.FORN_NR_CODIGO AND C.FRCL_TX_CODIGO = "
        "R.FRIN_TX_CODIGO WHERE R.FONT_SG_FONTE = :FONT_SG_FONTE AND R.INSU_NR_CODIGO = "
        ":INSU_NR_CODIGO ORDER BY S.FORN_TX_FANTASIA, R.FORN_NR_CODIGO"},
    // The inputs of one supplier's relation with its quote of the open period (empty when it
    // has none; its type as stored, "E" for an electronic one) and the input's adopted price
    // of the last closed period, by group and collection description.
    {"qryColetaManual",
        "SELECT R.FONT_SG_FONTE, R.INSU_NR_CODIGO, I.INSU_TX_DESCRICAO_COLETA, "
        "I.INSU_SG_UNIDADE_COLETA, P.FRIP_DT_COLETA, P.FRIP_VL_UNITARIO, R.FORN_NR_CODIGO, "
        "P.FRIP_IN_TIPO_COLETA, I.GPIN_NR_CODIGO, G.GPIN_TX_DESCRICAO_TREE, A.INPR_VL_ADOTADO "
        "FROM TB_FORNECEDOR_INSUMO R JOIN TB_INSUMO I ON I.FONT_SG_FONTE = R.FONT_SG_FONTE AND "
        "I.INSU_NR_CODIGO = R.INSU_NR_CODIGO LEFT JOIN TB_GRUPO_INSUMO G ON G.GPIN_NR_CODIGO = "
        "I.GPIN_NR_CODIGO CROSS JOIN TB_CONFIG C LEFT JOIN TB_FORNECEDOR_INSUMO_PRECO P ON "
        "P.FORN_NR_CODIGO = R.FORN_NR_CODIGO AND P.FONT_SG_FONTE = R.FONT_SG_FONTE AND "
        "P.INSU_NR_CODIGO = R.INSU_NR_CODIGO AND P.PERI_NR_ANO = C.CONF_NR_ANO_ABERTO AND "
        "P.PERI_NR_MES = C.CONF_NR_MES_ABERTO AND P.PERI_NR_ORDEM = C.CONF_NR_ORDEM_ABERTO LEFT "
        "JOIN TB_INSUMO_PRECO A ON A.FONT_SG_FONTE = R.FONT_SG_FONTE AND A.INSU_NR_CODIGO = "
        "R.INSU_NR_CODIGO AND A.PERI_NR_ANO = C.CONF_NR_ANO_FECHADO AND A.PERI_NR_MES = "
        "C.CONF_NR_MES_FECHADO AND A.PERI_NR_ORDEM = C.CONF_NR_ORDEM_FECHADO WHERE "
        "R.FORN_NR_CODIGO = :FORN_NR_CODIGO ORDER BY G.GPIN_TX_DESCRICAO_TREE, "
        "I.INSU_TX_DESCRICAO_COLETA, R.FONT_SG_FONTE, R.INSU_NR_CODIGO"},
};

} // namespace

// Linear search of Textos for the query's name, ignoring case, where the first match wins. For
// qryFindInsumo it returns the SELECT over TB_INSUMO filtered by FONT_SG_FONTE and INSU_NR_CODIGO.
// The catalogue builders call it while the catalogue is first built.
QString sqlPropria(const QString &consulta)
{
    for (const Texto &t : Textos) {
        // QLatin1String wraps the literal without building a QString, and Qt::CaseInsensitive lets
        // qryfindinsumo match qryFindInsumo.
        if (consulta.compare(QLatin1String(t.consulta), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(t.sql);
    }
    // An unknown name yields an empty QString, which the caller stores unchanged as the query's
    // SQL. This is the same empty value that dspSQL is built with.
    return {};
}

} // namespace vosk::providers::interno
