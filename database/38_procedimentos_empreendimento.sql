/* VOSK: the rows of the budget reports of an undertaking, each procedure returning them in
   the order its layout prints them. An undertaking or work without rows gives no row.
   Firebird, dialect 3; the database's default character set is WIN1252. */

SET TERM ^ ;

/* One work's totals, with its address and the undertaking's and company's data: the heading
   of the work's reports. */
CREATE OR ALTER PROCEDURE spb_planilha_orca_empresa (
    empreendimento INTEGER,
    obra           INTEGER)
RETURNS (
    empr_nr_codigo              INTEGER,
    obra_nr_codigo              INTEGER,
    obra_tx_descricao           VARCHAR(120),
    obra_tx_endereco            VARCHAR(50),
    obra_tx_bairro              VARCHAR(50),
    obra_tx_povoado             VARCHAR(50),
    obra_tx_municipio           VARCHAR(50),
    obra_sg_estado              CHAR(2),
    obra_nr_periodo_inicio      SMALLINT,
    obra_nr_periodo_cronograma  SMALLINT,
    obra_nr_fator_multiplicador INTEGER,
    obra_vl_custo_direto        NUMERIC(18,2),
    obra_vl_custo_direto_unico  NUMERIC(18,2),
    obra_vl_faturamento         NUMERIC(18,2),
    obra_vl_faturamento_unicio  NUMERIC(18,2),
    obra_pr_total               NUMERIC(18,2),
    obra_vl_area_construida     NUMERIC(18,4),
    obra_vl_custo_metro2        NUMERIC(18,2),
    obra_vl_preco_metro2        NUMERIC(18,2),
    obra_vl_total_equipamento   NUMERIC(18,2),
    obra_vl_total_material      NUMERIC(18,2),
    obra_vl_total_maodeobra     NUMERIC(18,2),
    obra_vl_total_encargosocial NUMERIC(18,2),
    obra_vl_total_terceiro      NUMERIC(18,2),
    obra_vl_total_outros        NUMERIC(18,2),
    empr_tx_descricao           VARCHAR(120),
    empr_nr_codigo_empresa      INTEGER,
    empr_tx_nome                VARCHAR(50))
AS
BEGIN
    FOR SELECT o.empr_nr_codigo, o.obra_nr_codigo, o.obra_tx_descricao, o.obra_tx_endereco,
               o.obra_tx_bairro, o.obra_tx_povoado, o.obra_tx_municipio, o.obra_sg_estado,
               o.obra_nr_periodo_inicio, o.obra_nr_periodo_cronograma,
               o.obra_nr_fator_multiplicador, o.obra_vl_custo_direto,
               o.obra_vl_custo_direto_unico, o.obra_vl_faturamento, o.obra_vl_faturamento_unicio,
               o.obra_pr_total, o.obra_vl_area_construida, o.obra_vl_custo_metro2,
               o.obra_vl_preco_metro2, o.obra_vl_total_equipamento, o.obra_vl_total_material,
               o.obra_vl_total_maodeobra, o.obra_vl_total_encargosocial,
               o.obra_vl_total_terceiro, o.obra_vl_total_outros, e.empr_tx_descricao,
               e.empr_nr_codigo_empresa, c.empr_tx_nome
          FROM tb_empreendimento_obra o
          JOIN tb_empreendimento e ON e.empr_nr_codigo = o.empr_nr_codigo
          LEFT JOIN tb_empresa c ON c.empr_nr_codigo = e.empr_nr_codigo_empresa
         WHERE o.empr_nr_codigo = :empreendimento AND o.obra_nr_codigo = :obra
          INTO :empr_nr_codigo, :obra_nr_codigo, :obra_tx_descricao, :obra_tx_endereco,
               :obra_tx_bairro, :obra_tx_povoado, :obra_tx_municipio, :obra_sg_estado,
               :obra_nr_periodo_inicio, :obra_nr_periodo_cronograma,
               :obra_nr_fator_multiplicador, :obra_vl_custo_direto, :obra_vl_custo_direto_unico,
               :obra_vl_faturamento, :obra_vl_faturamento_unicio, :obra_pr_total,
               :obra_vl_area_construida, :obra_vl_custo_metro2, :obra_vl_preco_metro2,
               :obra_vl_total_equipamento, :obra_vl_total_material, :obra_vl_total_maodeobra,
               :obra_vl_total_encargosocial, :obra_vl_total_terceiro, :obra_vl_total_outros,
               :empr_tx_descricao, :empr_nr_codigo_empresa, :empr_tx_nome
    DO
        SUSPEND;
END^

/* The budget rows of one work (obra above 0) or of every work (obra 0), in work and item
   order. */
CREATE OR ALTER PROCEDURE spb_planilha_orca_linhas (
    empreendimento INTEGER,
    obra           INTEGER)
RETURNS (
    empr_nr_codigo            INTEGER,
    obra_nr_codigo            INTEGER,
    orca_nr_codigo            INTEGER,
    orca_nr_item              CHAR(11),
    font_sg_fonte             VARCHAR(8),
    serv_nr_codigo            INTEGER,
    orca_tx_descricao         VARCHAR(250),
    orca_sg_unidade           VARCHAR(6),
    orca_qn_quantidade        NUMERIC(18,4),
    orca_qn_quantidade_unico  NUMERIC(18,4),
    orca_vl_preco_custo       NUMERIC(18,2),
    orca_vl_preco_venda       NUMERIC(18,2),
    orca_vl_total_custo       NUMERIC(18,2),
    orca_vl_total_venda       NUMERIC(18,2),
    orca_vl_total_custo_unico NUMERIC(18,2),
    orca_vl_total_venda_unico NUMERIC(18,2),
    orca_pr_item              NUMERIC(18,4),
    orca_pr_bdi               NUMERIC(18,2),
    orca_in_item              CHAR(1),
    orca_in_tipo_valor        CHAR(1),
    orca_in_identacao         CHAR(1),
    orca_in_serv_insu         CHAR(1),
    obra_tx_descricao         VARCHAR(120))
AS
BEGIN
    FOR SELECT r.empr_nr_codigo, r.obra_nr_codigo, r.orca_nr_codigo, r.orca_nr_item,
               r.font_sg_fonte, r.serv_nr_codigo, r.orca_tx_descricao, r.orca_sg_unidade,
               r.orca_qn_quantidade, r.orca_qn_quantidade_unico, r.orca_vl_preco_custo,
               r.orca_vl_preco_venda, r.orca_vl_total_custo, r.orca_vl_total_venda,
               r.orca_vl_total_custo_unico, r.orca_vl_total_venda_unico, r.orca_pr_item,
               r.orca_pr_bdi, r.orca_in_item, r.orca_in_tipo_valor, r.orca_in_identacao,
               r.orca_in_serv_insu, o.obra_tx_descricao
          FROM tb_empreendimento_obra_orca r
          JOIN tb_empreendimento_obra o
            ON o.empr_nr_codigo = r.empr_nr_codigo AND o.obra_nr_codigo = r.obra_nr_codigo
         WHERE r.empr_nr_codigo = :empreendimento AND (:obra = 0 OR r.obra_nr_codigo = :obra)
         ORDER BY r.obra_nr_codigo, r.orca_nr_item, r.orca_nr_codigo
          INTO :empr_nr_codigo, :obra_nr_codigo, :orca_nr_codigo, :orca_nr_item, :font_sg_fonte,
               :serv_nr_codigo, :orca_tx_descricao, :orca_sg_unidade, :orca_qn_quantidade,
               :orca_qn_quantidade_unico, :orca_vl_preco_custo, :orca_vl_preco_venda,
               :orca_vl_total_custo, :orca_vl_total_venda, :orca_vl_total_custo_unico,
               :orca_vl_total_venda_unico, :orca_pr_item, :orca_pr_bdi, :orca_in_item,
               :orca_in_tipo_valor, :orca_in_identacao, :orca_in_serv_insu, :obra_tx_descricao
    DO
        SUSPEND;
END^

/* The budget sheet of one work, in item order. */
CREATE OR ALTER PROCEDURE spb_planilha_orca_obra (
    empreendimento INTEGER,
    obra           INTEGER)
RETURNS (
    empr_nr_codigo            INTEGER,
    obra_nr_codigo            INTEGER,
    orca_nr_codigo            INTEGER,
    orca_nr_item              CHAR(11),
    font_sg_fonte             VARCHAR(8),
    serv_nr_codigo            INTEGER,
    orca_tx_descricao         VARCHAR(250),
    orca_sg_unidade           VARCHAR(6),
    orca_qn_quantidade        NUMERIC(18,4),
    orca_qn_quantidade_unico  NUMERIC(18,4),
    orca_vl_preco_custo       NUMERIC(18,2),
    orca_vl_preco_venda       NUMERIC(18,2),
    orca_vl_total_custo       NUMERIC(18,2),
    orca_vl_total_venda       NUMERIC(18,2),
    orca_vl_total_custo_unico NUMERIC(18,2),
    orca_vl_total_venda_unico NUMERIC(18,2),
    orca_pr_item              NUMERIC(18,4),
    orca_pr_bdi               NUMERIC(18,2),
    orca_in_item              CHAR(1),
    orca_in_tipo_valor        CHAR(1),
    orca_in_identacao         CHAR(1),
    orca_in_serv_insu         CHAR(1),
    obra_tx_descricao         VARCHAR(120))
AS
BEGIN
    IF (obra IS NULL OR obra <= 0) THEN
        EXIT;
    FOR SELECT * FROM spb_planilha_orca_linhas(:empreendimento, :obra)
          INTO :empr_nr_codigo, :obra_nr_codigo, :orca_nr_codigo, :orca_nr_item, :font_sg_fonte,
               :serv_nr_codigo, :orca_tx_descricao, :orca_sg_unidade, :orca_qn_quantidade,
               :orca_qn_quantidade_unico, :orca_vl_preco_custo, :orca_vl_preco_venda,
               :orca_vl_total_custo, :orca_vl_total_venda, :orca_vl_total_custo_unico,
               :orca_vl_total_venda_unico, :orca_pr_item, :orca_pr_bdi, :orca_in_item,
               :orca_in_tipo_valor, :orca_in_identacao, :orca_in_serv_insu, :obra_tx_descricao
    DO
        SUSPEND;
END^

/* The budget sheets of every work of an undertaking, in work and item order. */
CREATE OR ALTER PROCEDURE spb_planilha_orca_empr (
    empreendimento INTEGER)
RETURNS (
    empr_nr_codigo            INTEGER,
    obra_nr_codigo            INTEGER,
    orca_nr_codigo            INTEGER,
    orca_nr_item              CHAR(11),
    font_sg_fonte             VARCHAR(8),
    serv_nr_codigo            INTEGER,
    orca_tx_descricao         VARCHAR(250),
    orca_sg_unidade           VARCHAR(6),
    orca_qn_quantidade        NUMERIC(18,4),
    orca_qn_quantidade_unico  NUMERIC(18,4),
    orca_vl_preco_custo       NUMERIC(18,2),
    orca_vl_preco_venda       NUMERIC(18,2),
    orca_vl_total_custo       NUMERIC(18,2),
    orca_vl_total_venda       NUMERIC(18,2),
    orca_vl_total_custo_unico NUMERIC(18,2),
    orca_vl_total_venda_unico NUMERIC(18,2),
    orca_pr_item              NUMERIC(18,4),
    orca_pr_bdi               NUMERIC(18,2),
    orca_in_item              CHAR(1),
    orca_in_tipo_valor        CHAR(1),
    orca_in_identacao         CHAR(1),
    orca_in_serv_insu         CHAR(1),
    obra_tx_descricao         VARCHAR(120))
AS
BEGIN
    FOR SELECT * FROM spb_planilha_orca_linhas(:empreendimento, 0)
          INTO :empr_nr_codigo, :obra_nr_codigo, :orca_nr_codigo, :orca_nr_item, :font_sg_fonte,
               :serv_nr_codigo, :orca_tx_descricao, :orca_sg_unidade, :orca_qn_quantidade,
               :orca_qn_quantidade_unico, :orca_vl_preco_custo, :orca_vl_preco_venda,
               :orca_vl_total_custo, :orca_vl_total_venda, :orca_vl_total_custo_unico,
               :orca_vl_total_venda_unico, :orca_pr_item, :orca_pr_bdi, :orca_in_item,
               :orca_in_tipo_valor, :orca_in_identacao, :orca_in_serv_insu, :obra_tx_descricao
    DO
        SUSPEND;
END^

/* One row per work with its totals and address, in work order: the undertaking's summary. */
CREATE OR ALTER PROCEDURE spb_resumo_empreendimento (
    empreendimento INTEGER)
RETURNS (
    empr_nr_codigo              INTEGER,
    obra_nr_codigo              INTEGER,
    obra_tx_descricao           VARCHAR(120),
    obra_tx_endereco            VARCHAR(50),
    obra_tx_bairro              VARCHAR(50),
    obra_tx_povoado             VARCHAR(50),
    obra_tx_municipio           VARCHAR(50),
    obra_sg_estado              CHAR(2),
    obra_nr_fator_multiplicador INTEGER,
    obra_vl_custo_direto        NUMERIC(18,2),
    obra_vl_faturamento         NUMERIC(18,2),
    obra_vl_faturamento_unicio  NUMERIC(18,2),
    obra_vl_area_construida     NUMERIC(18,4),
    obra_vl_preco_metro2        NUMERIC(18,2),
    obra_pr_total               NUMERIC(18,2))
AS
BEGIN
    FOR SELECT empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, obra_tx_endereco,
               obra_tx_bairro, obra_tx_povoado, obra_tx_municipio, obra_sg_estado,
               obra_nr_fator_multiplicador, obra_vl_custo_direto, obra_vl_faturamento,
               obra_vl_faturamento_unicio, obra_vl_area_construida, obra_vl_preco_metro2,
               obra_pr_total
          FROM tb_empreendimento_obra
         WHERE empr_nr_codigo = :empreendimento
         ORDER BY obra_nr_codigo
          INTO :empr_nr_codigo, :obra_nr_codigo, :obra_tx_descricao, :obra_tx_endereco,
               :obra_tx_bairro, :obra_tx_povoado, :obra_tx_municipio, :obra_sg_estado,
               :obra_nr_fator_multiplicador, :obra_vl_custo_direto, :obra_vl_faturamento,
               :obra_vl_faturamento_unicio, :obra_vl_area_construida, :obra_vl_preco_metro2,
               :obra_pr_total
    DO
        SUSPEND;
END^

/* The services of one work with their sale price and service group, by group path and
   description: the work's service list. */
CREATE OR ALTER PROCEDURE spb_relacao_servico_obra (
    empreendimento INTEGER,
    obra           INTEGER)
RETURNS (
    empr_nr_codigo         INTEGER,
    obra_nr_codigo         INTEGER,
    font_sg_fonte          VARCHAR(8),
    serv_nr_codigo         INTEGER,
    orca_nr_item           CHAR(11),
    serv_tx_descricao      VARCHAR(250),
    serv_sg_unidade        VARCHAR(6),
    serv_vl_custo_unitario NUMERIC(18,2),
    serv_vl_preco_unitario NUMERIC(18,2),
    serv_qn_total          NUMERIC(18,4),
    serv_vl_total          NUMERIC(18,2),
    serv_pr_total          NUMERIC(18,4),
    gpsv_nr_codigo         INTEGER,
    gpsv_nr_codigo_pai     INTEGER,
    gpsv_tx_descricao_tree VARCHAR(250))
AS
BEGIN
    FOR SELECT s.empr_nr_codigo, s.obra_nr_codigo, s.font_sg_fonte, s.serv_nr_codigo,
               s.orca_nr_item, s.serv_tx_descricao, s.serv_sg_unidade, s.serv_vl_custo_unitario,
               u.serv_vl_preco_unitario, s.serv_qn_total, s.serv_vl_total, s.serv_pr_total,
               u.gpsv_nr_codigo, g.gpsv_nr_codigo_pai, g.gpsv_tx_descricao_tree
          FROM tb_empreendimento_obra_servico s
          JOIN tb_empreendimento_servico u
            ON u.empr_nr_codigo = s.empr_nr_codigo AND u.font_sg_fonte = s.font_sg_fonte
           AND u.serv_nr_codigo = s.serv_nr_codigo
          LEFT JOIN tb_grupo_servico g ON g.gpsv_nr_codigo = u.gpsv_nr_codigo
         WHERE s.empr_nr_codigo = :empreendimento AND s.obra_nr_codigo = :obra
         ORDER BY g.gpsv_tx_descricao_tree, s.serv_tx_descricao, s.font_sg_fonte,
               s.serv_nr_codigo
          INTO :empr_nr_codigo, :obra_nr_codigo, :font_sg_fonte, :serv_nr_codigo, :orca_nr_item,
               :serv_tx_descricao, :serv_sg_unidade, :serv_vl_custo_unitario,
               :serv_vl_preco_unitario, :serv_qn_total, :serv_vl_total, :serv_pr_total,
               :gpsv_nr_codigo, :gpsv_nr_codigo_pai, :gpsv_tx_descricao_tree
    DO
        SUSPEND;
END^

/* The items of one service's own composition (its synthetic composition), by kind and
   description. */
CREATE OR ALTER PROCEDURE spb_relacao_de_servicos_empr (
    empreendimento INTEGER,
    fonte          VARCHAR(8),
    servico        INTEGER)
RETURNS (
    empr_nr_codigo          INTEGER,
    font_sg_fonte           VARCHAR(8),
    serv_nr_codigo          INTEGER,
    comp_in_tipo            CHAR(1),
    comp_in_insumo          CHAR(1),
    comp_nr_codigo          INTEGER,
    comp_sg_fonte           VARCHAR(8),
    insu_tx_descricao       VARCHAR(250),
    insu_sg_unidade         VARCHAR(6),
    comp_qn_quantidade      NUMERIC(18,4),
    comp_vl_produtividade   NUMERIC(18,4),
    comp_vl_improdutividade NUMERIC(18,4),
    serv_in_padrao          CHAR(1))
AS
BEGIN
    FOR SELECT c.empr_nr_codigo, c.font_sg_fonte, c.serv_nr_codigo, c.comp_in_tipo,
               c.comp_in_insumo, c.comp_nr_codigo, c.comp_sg_fonte,
               COALESCE(i.insu_tx_descricao, a.serv_tx_descricao),
               COALESCE(i.insu_sg_unidade, a.serv_sg_unidade), c.comp_qn_quantidade,
               c.comp_vl_produtividade, c.comp_vl_improdutividade, s.serv_in_padrao
          FROM tb_empreendimento_composicao c
          JOIN tb_empreendimento_servico s
            ON s.empr_nr_codigo = c.empr_nr_codigo AND s.font_sg_fonte = c.font_sg_fonte
           AND s.serv_nr_codigo = c.serv_nr_codigo
          LEFT JOIN tb_empreendimento_insumo i
            ON c.comp_in_tipo = 'I' AND i.empr_nr_codigo = c.empr_nr_codigo
           AND i.font_sg_fonte = c.comp_sg_fonte AND i.insu_nr_codigo = c.comp_nr_codigo
          LEFT JOIN tb_empreendimento_servico a
            ON c.comp_in_tipo <> 'I' AND a.empr_nr_codigo = c.empr_nr_codigo
           AND a.font_sg_fonte = c.comp_sg_fonte AND a.serv_nr_codigo = c.comp_nr_codigo
         WHERE c.empr_nr_codigo = :empreendimento AND c.font_sg_fonte = :fonte
           AND c.serv_nr_codigo = :servico
         ORDER BY c.comp_in_insumo, 8, c.comp_sg_fonte, c.comp_nr_codigo
          INTO :empr_nr_codigo, :font_sg_fonte, :serv_nr_codigo, :comp_in_tipo,
               :comp_in_insumo, :comp_nr_codigo, :comp_sg_fonte, :insu_tx_descricao,
               :insu_sg_unidade, :comp_qn_quantidade, :comp_vl_produtividade,
               :comp_vl_improdutividade, :serv_in_padrao
    DO
        SUSPEND;
END^

/* The services of one work, each with every input of its analytic summary and the work's
   item that uses it: the rows of the work's composition report. */
CREATE OR ALTER PROCEDURE spb_relacao_de_comp_res_obra (
    empreendimento INTEGER,
    obra           INTEGER)
RETURNS (
    empr_nr_codigo              INTEGER,
    font_sg_fonte               VARCHAR(8),
    serv_nr_codigo              INTEGER,
    orca_nr_item                VARCHAR(11),
    serv_tx_descricao           VARCHAR(250),
    serv_sg_unidade             VARCHAR(6),
    serv_in_padrao              CHAR(1),
    serv_vl_prod_equipe         NUMERIC(18,4),
    serv_vl_custo_equipamento   NUMERIC(18,2),
    serv_vl_custo_material      NUMERIC(18,2),
    serv_vl_custo_maodeobra     NUMERIC(18,2),
    serv_vl_custo_encargosocial NUMERIC(18,2),
    serv_vl_custo_terceiro      NUMERIC(18,2),
    serv_vl_custo_unitario      NUMERIC(18,2),
    serv_vl_preco_unitario      NUMERIC(18,2),
    font_sg_fonte_insu          VARCHAR(8),
    insu_nr_codigo              INTEGER,
    insu_tx_descricao           VARCHAR(250),
    insu_sg_unidade             VARCHAR(6),
    comp_in_insumo              CHAR(1),
    insu_qn_quantidade          NUMERIC(18,4),
    insu_qn_produtiva           NUMERIC(18,4),
    insu_qn_improdutiva         NUMERIC(18,4),
    comp_vl_custo_unitario      NUMERIC(18,2),
    comp_vl_custo_produtivo     NUMERIC(18,2),
    comp_vl_custo_improdutivo   NUMERIC(18,2),
    comp_vl_total_encargo       NUMERIC(18,2))
AS
BEGIN
    FOR SELECT s.empr_nr_codigo, s.font_sg_fonte, s.serv_nr_codigo, w.orca_nr_item,
               s.serv_tx_descricao, s.serv_sg_unidade, s.serv_in_padrao, s.serv_vl_prod_equipe,
               s.serv_vl_custo_equipamento, s.serv_vl_custo_material, s.serv_vl_custo_maodeobra,
               s.serv_vl_custo_encargosocial, s.serv_vl_custo_terceiro,
               s.serv_vl_custo_unitario, s.serv_vl_preco_unitario, r.font_sg_fonte_insu,
               r.insu_nr_codigo, COALESCE(i.insu_tx_descricao, a.serv_tx_descricao),
               COALESCE(i.insu_sg_unidade, a.serv_sg_unidade), r.comp_in_insumo,
               r.insu_qn_quantidade, r.insu_qn_produtiva, r.insu_qn_improdutiva,
               r.comp_vl_custo_unitario, r.comp_vl_custo_produtivo,
               r.comp_vl_custo_improdutivo, r.comp_vl_total_encargo
          FROM tb_empreendimento_obra_servico w
          JOIN tb_empreendimento_servico s
            ON s.empr_nr_codigo = w.empr_nr_codigo AND s.font_sg_fonte = w.font_sg_fonte
           AND s.serv_nr_codigo = w.serv_nr_codigo
          JOIN tb_empreendimento_comp_res r
            ON r.empr_nr_codigo = s.empr_nr_codigo AND r.font_sg_fonte = s.font_sg_fonte
           AND r.serv_nr_codigo = s.serv_nr_codigo
          LEFT JOIN tb_empreendimento_insumo i
            ON i.empr_nr_codigo = r.empr_nr_codigo AND i.font_sg_fonte = r.font_sg_fonte_insu
           AND i.insu_nr_codigo = r.insu_nr_codigo
          LEFT JOIN tb_empreendimento_servico a
            ON i.insu_nr_codigo IS NULL AND a.empr_nr_codigo = r.empr_nr_codigo
           AND a.font_sg_fonte = r.font_sg_fonte_insu AND a.serv_nr_codigo = r.insu_nr_codigo
         WHERE w.empr_nr_codigo = :empreendimento AND w.obra_nr_codigo = :obra
          INTO :empr_nr_codigo, :font_sg_fonte, :serv_nr_codigo, :orca_nr_item,
               :serv_tx_descricao, :serv_sg_unidade, :serv_in_padrao, :serv_vl_prod_equipe,
               :serv_vl_custo_equipamento, :serv_vl_custo_material, :serv_vl_custo_maodeobra,
               :serv_vl_custo_encargosocial, :serv_vl_custo_terceiro, :serv_vl_custo_unitario,
               :serv_vl_preco_unitario, :font_sg_fonte_insu, :insu_nr_codigo,
               :insu_tx_descricao, :insu_sg_unidade, :comp_in_insumo, :insu_qn_quantidade,
               :insu_qn_produtiva, :insu_qn_improdutiva, :comp_vl_custo_unitario,
               :comp_vl_custo_produtivo, :comp_vl_custo_improdutivo, :comp_vl_total_encargo
    DO
        SUSPEND;
END^

SET TERM ; ^
