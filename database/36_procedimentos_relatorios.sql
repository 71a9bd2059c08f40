/* VOSK: the rows of the price base's reports: the analytic composition of one service
   ("Relatório de Composições") and the two price tables, each the prices of a source in a
   period and the list of the source's items by group.
   Firebird, dialect 3; the database's default character set is WIN1252. */

SET TERM ^ ;

/* The analytic composition of one service in a period (spb_relacao_de_composicoes_fonte_resumo
   on SQL Server): its rows of tb_composicao_resumo with the input's description and unit and
   the period's hourly social charges, by kind of input (equipment, labour, material,
   subcontracted services, auxiliary services, the rest), then by the input's source and code:
   the order of the report's groups. */
CREATE OR ALTER PROCEDURE spb_relacao_comp_fonte_resumo (
    fonte   VARCHAR(8),
    servico INTEGER,
    ano     SMALLINT,
    mes     SMALLINT,
    ordem   SMALLINT)
RETURNS (
    font_sg_fonte             VARCHAR(8),
    serv_nr_codigo            INTEGER,
    peri_nr_ano               SMALLINT,
    peri_nr_mes               SMALLINT,
    peri_nr_ordem             SMALLINT,
    font_sg_fonte_insu        VARCHAR(8),
    insu_nr_codigo            INTEGER,
    insu_qn_quantidade        NUMERIC(18,4),
    insu_qn_produtiva         NUMERIC(18,4),
    insu_qn_improdutiva       NUMERIC(18,4),
    comp_in_insumo            CHAR(1),
    comp_vl_custo_unitario    NUMERIC(18,2),
    comp_vl_custo_encargo     NUMERIC(18,2),
    comp_vl_custo_produtivo   NUMERIC(18,2),
    comp_vl_custo_improdutivo NUMERIC(18,2),
    comp_vl_custo_total       NUMERIC(18,2),
    comp_vl_total_encargo     NUMERIC(18,2),
    insu_tx_descricao         VARCHAR(250),
    insu_sg_unidade           VARCHAR(6),
    peri_pr_encargo_social    NUMERIC(18,4))
AS
BEGIN
    FOR SELECT r.font_sg_fonte, r.serv_nr_codigo, r.peri_nr_ano, r.peri_nr_mes, r.peri_nr_ordem,
               r.font_sg_fonte_insu, r.insu_nr_codigo, r.insu_qn_quantidade,
               r.insu_qn_produtiva, r.insu_qn_improdutiva, r.comp_in_insumo,
               r.comp_vl_custo_unitario, r.comp_vl_custo_encargo, r.comp_vl_custo_produtivo,
               r.comp_vl_custo_improdutivo, r.comp_vl_custo_total, r.comp_vl_total_encargo,
               i.insu_tx_descricao, i.insu_sg_unidade, p.peri_pr_encargo_social
          FROM tb_composicao_resumo r
          LEFT JOIN tb_insumo i
            ON i.font_sg_fonte = r.font_sg_fonte_insu AND i.insu_nr_codigo = r.insu_nr_codigo
          LEFT JOIN tb_periodo p
            ON p.peri_nr_ano = r.peri_nr_ano AND p.peri_nr_mes = r.peri_nr_mes
           AND p.peri_nr_ordem = r.peri_nr_ordem
         WHERE r.font_sg_fonte = :fonte AND r.serv_nr_codigo = :servico
           AND r.peri_nr_ano = :ano AND r.peri_nr_mes = :mes AND r.peri_nr_ordem = :ordem
         ORDER BY CASE LEFT(r.comp_in_insumo, 1)
                      WHEN 'E' THEN 1 WHEN 'P' THEN 2 WHEN 'M' THEN 3 WHEN 'S' THEN 4
                      WHEN 'O' THEN 5 ELSE 6 END,
                  r.font_sg_fonte_insu, r.insu_nr_codigo
          INTO :font_sg_fonte, :serv_nr_codigo, :peri_nr_ano, :peri_nr_mes, :peri_nr_ordem,
               :font_sg_fonte_insu, :insu_nr_codigo, :insu_qn_quantidade, :insu_qn_produtiva,
               :insu_qn_improdutiva, :comp_in_insumo, :comp_vl_custo_unitario,
               :comp_vl_custo_encargo, :comp_vl_custo_produtivo, :comp_vl_custo_improdutivo,
               :comp_vl_custo_total, :comp_vl_total_encargo, :insu_tx_descricao,
               :insu_sg_unidade, :peri_pr_encargo_social
    DO
        SUSPEND;
END^

/* The adopted price of every input of the source in the period, by code. */
CREATE OR ALTER PROCEDURE spb_tabela_precos_insumo (
    fonte VARCHAR(8),
    ano   SMALLINT,
    mes   SMALLINT,
    ordem SMALLINT)
RETURNS (
    inpr_vl_adotado NUMERIC(18,2),
    peri_nr_ano     SMALLINT,
    peri_nr_mes     SMALLINT,
    peri_nr_ordem   SMALLINT,
    font_sg_fonte   VARCHAR(8),
    insu_nr_codigo  INTEGER)
AS
BEGIN
    FOR SELECT p.inpr_vl_adotado, p.peri_nr_ano, p.peri_nr_mes, p.peri_nr_ordem,
               p.font_sg_fonte, p.insu_nr_codigo
          FROM tb_insumo_preco p
         WHERE p.font_sg_fonte = :fonte AND p.peri_nr_ano = :ano AND p.peri_nr_mes = :mes
           AND p.peri_nr_ordem = :ordem
         ORDER BY p.insu_nr_codigo
          INTO :inpr_vl_adotado, :peri_nr_ano, :peri_nr_mes, :peri_nr_ordem, :font_sg_fonte,
               :insu_nr_codigo
    DO
        SUSPEND;
END^

/* The input groups, each with the source's inputs in it (a group without any comes alone,
   its input fields empty), by the group's full path, then by the input's description and
   code. `grupos`: the codes of the groups wanted, separated by commas (a group and its
   subgroups); empty, every group. */
CREATE OR ALTER PROCEDURE spb_relacao_precos_insumo (
    fonte  VARCHAR(8),
    grupos VARCHAR(8000) = '')
RETURNS (
    gpin_nr_codigo_pai     INTEGER,
    gpin_nr_codigo         INTEGER,
    gpin_tx_descricao      VARCHAR(100),
    gpin_tx_descricao_tree VARCHAR(250),
    font_sg_fonte          VARCHAR(8),
    insu_nr_codigo         INTEGER,
    insu_tx_descricao      VARCHAR(250),
    insu_sg_unidade        VARCHAR(6),
    insu_in_cesta_basica   CHAR(1))
AS
DECLARE VARIABLE lista VARCHAR(8002);
BEGIN
    lista = ',' || REPLACE(COALESCE(grupos, ''), ' ', '') || ',';
    FOR SELECT g.gpin_nr_codigo_pai, g.gpin_nr_codigo, g.gpin_tx_descricao,
               g.gpin_tx_descricao_tree, i.font_sg_fonte, i.insu_nr_codigo,
               i.insu_tx_descricao, i.insu_sg_unidade, i.insu_in_cesta_basica
          FROM tb_grupo_insumo g
          LEFT JOIN tb_insumo i
            ON i.gpin_nr_codigo = g.gpin_nr_codigo AND i.font_sg_fonte = :fonte
         WHERE :lista = ',,' OR POSITION(',' || g.gpin_nr_codigo || ',' IN :lista) > 0
         ORDER BY g.gpin_tx_descricao_tree, g.gpin_nr_codigo, i.insu_tx_descricao,
                  i.insu_nr_codigo
          INTO :gpin_nr_codigo_pai, :gpin_nr_codigo, :gpin_tx_descricao,
               :gpin_tx_descricao_tree, :font_sg_fonte, :insu_nr_codigo, :insu_tx_descricao,
               :insu_sg_unidade, :insu_in_cesta_basica
    DO
        SUSPEND;
END^

/* The unit price of every service of the source in the period, by code. */
CREATE OR ALTER PROCEDURE spb_tabela_precos_servico (
    fonte VARCHAR(8),
    ano   SMALLINT,
    mes   SMALLINT,
    ordem SMALLINT)
RETURNS (
    svpr_vl_unitario NUMERIC(18,2),
    peri_nr_ano      SMALLINT,
    peri_nr_mes      SMALLINT,
    peri_nr_ordem    SMALLINT,
    font_sg_fonte    VARCHAR(8),
    serv_nr_codigo   INTEGER)
AS
BEGIN
    FOR SELECT p.svpr_vl_unitario, p.peri_nr_ano, p.peri_nr_mes, p.peri_nr_ordem,
               p.font_sg_fonte, p.serv_nr_codigo
          FROM tb_servico_preco p
         WHERE p.font_sg_fonte = :fonte AND p.peri_nr_ano = :ano AND p.peri_nr_mes = :mes
           AND p.peri_nr_ordem = :ordem
         ORDER BY p.serv_nr_codigo
          INTO :svpr_vl_unitario, :peri_nr_ano, :peri_nr_mes, :peri_nr_ordem, :font_sg_fonte,
               :serv_nr_codigo
    DO
        SUSPEND;
END^

/* The service groups, each with the source's services in it (a group without any comes
   alone, its service fields empty), by the group's full path, then by the service's
   description and code. */
CREATE OR ALTER PROCEDURE spb_relacao_precos_servico (
    fonte VARCHAR(8))
RETURNS (
    gpsv_nr_codigo_pai     INTEGER,
    gpsv_nr_codigo         INTEGER,
    gpsv_tx_descricao_tree VARCHAR(250),
    gpsv_tx_descricao      VARCHAR(100),
    font_sg_fonte          VARCHAR(8),
    serv_nr_codigo         INTEGER,
    serv_tx_descricao      VARCHAR(250),
    serv_sg_unidade        VARCHAR(6))
AS
BEGIN
    FOR SELECT g.gpsv_nr_codigo_pai, g.gpsv_nr_codigo, g.gpsv_tx_descricao_tree,
               g.gpsv_tx_descricao, s.font_sg_fonte, s.serv_nr_codigo, s.serv_tx_descricao,
               s.serv_sg_unidade
          FROM tb_grupo_servico g
          LEFT JOIN tb_servico s
            ON s.gpsv_nr_codigo = g.gpsv_nr_codigo AND s.font_sg_fonte = :fonte
         ORDER BY g.gpsv_tx_descricao_tree, g.gpsv_nr_codigo, s.serv_tx_descricao,
                  s.serv_nr_codigo
          INTO :gpsv_nr_codigo_pai, :gpsv_nr_codigo, :gpsv_tx_descricao_tree,
               :gpsv_tx_descricao, :font_sg_fonte, :serv_nr_codigo, :serv_tx_descricao,
               :serv_sg_unidade
    DO
        SUSPEND;
END^

SET TERM ; ^
