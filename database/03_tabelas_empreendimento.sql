/* VOSK: undertaking tables. An undertaking ("empreendimento") is a budget made of
   works ("obras") and carries its own copies of the services, compositions,
   inputs and cost-model sheets it uses.
   Firebird, dialect 3; the database's default character set is WIN1252. */

CREATE TABLE tb_empreendimento (
    empr_nr_codigo              INTEGER       NOT NULL,
    empr_tx_descricao           VARCHAR(120)  NOT NULL,
    empr_nr_codigo_empresa      INTEGER       NOT NULL,
    empr_nm_responsavel         VARCHAR(50)   NOT NULL,
    empr_tx_operador            VARCHAR(50)   NOT NULL,
    empr_in_encargo_social      CHAR(1),
    empr_pr_encargo_social      NUMERIC(18,4) NOT NULL,
    empr_pr_encargo_social_lici NUMERIC(18,4),
    empr_in_bdi                 CHAR(1),
    empr_pr_bdi                 NUMERIC(18,4) NOT NULL,
    empr_pr_bdi_lici            NUMERIC(18,4),
    empr_dt_cadastro            TIMESTAMP,
    empr_dt_proposta            TIMESTAMP,
    empr_vl_custo_direto        NUMERIC(18,2),
    empr_vl_admin_central       NUMERIC(18,2),
    empr_vl_admin_obra          NUMERIC(18,2),
    empr_vl_encargo_fiscal      NUMERIC(18,2),
    empr_vl_lucro               NUMERIC(18,2),
    empr_vl_faturamento         NUMERIC(18,2),
    empr_vl_custo_bruto         NUMERIC(18,2),
    peri_nr_ano                 SMALLINT      NOT NULL,
    peri_nr_mes                 SMALLINT      NOT NULL,
    peri_nr_ordem               SMALLINT      NOT NULL,
    empr_tx_observacao          BLOB SUB_TYPE TEXT,
    empr_nr_licitacao           VARCHAR(10),
    empr_vl_total_equipamento   NUMERIC(18,2),
    empr_vl_total_material      NUMERIC(18,2),
    empr_vl_total_maodeobra     NUMERIC(18,2),
    empr_vl_total_encargosocial NUMERIC(18,2),
    empr_vl_total_terceiro      NUMERIC(18,2),
    empr_vl_total_outros        NUMERIC(18,2),
    empr_in_periodo_cronograma  CHAR(1),
    empr_nr_periodo_cronograma  SMALLINT      NOT NULL,
    empr_in_imported            CHAR(1),
    empr_pr_subitem_maior       NUMERIC(18,2),
    empr_pr_subitem_menor       NUMERIC(18,2),
    empr_pr_total_maior         NUMERIC(18,2),
    empr_pr_total_menor         NUMERIC(18,2),
    empr_pr_peso_item_maior     NUMERIC(18,2),
    empr_in_calculo_automatico  CHAR(1),
    empr_in_calculo_transporte  CHAR(1),
    empr_in_calculo_refeicao    CHAR(1),
    empr_pr_taxa_fiscalizacao   NUMERIC(18,4),
    empr_in_encargo_social2     CHAR(1),
    empr_pr_encargo_social2     NUMERIC(18,4),
    empr_vl_admin_local_01      NUMERIC(18,2),
    empr_vl_admin_local_02      NUMERIC(18,2),
    empr_vl_admin_local_03      NUMERIC(18,2),
    empr_vl_total_hh            NUMERIC(18,4),
    empr_vl_total_hh2           NUMERIC(18,4),
    /* Raised by every save of the undertaking, whose update finds its row by it too: a save
       made from a copy read before another user's save finds no row and stores nothing. */
    empr_nr_versao              INTEGER       DEFAULT 0,
    CONSTRAINT pk_empreendimento PRIMARY KEY (empr_nr_codigo)
);

/* The works of an undertaking. */
CREATE TABLE tb_empreendimento_obra (
    empr_nr_codigo              INTEGER      NOT NULL,
    obra_nr_codigo              INTEGER      NOT NULL,
    obra_tx_descricao           VARCHAR(120) NOT NULL,
    obra_tx_endereco            VARCHAR(50),
    obra_tx_bairro              VARCHAR(50),
    obra_tx_municipio           VARCHAR(50),
    obra_tx_povoado             VARCHAR(50),
    loca_nr_codigo_cidade       INTEGER,
    loca_nr_codigo_povoado      INTEGER,
    obra_sg_estado              CHAR(2),
    obra_nr_periodo_inicio      SMALLINT,
    obra_nr_periodo_cronograma  SMALLINT,
    obra_vl_custo_bruto         NUMERIC(18,2),
    obra_vl_custo_direto        NUMERIC(18,2),
    obra_vl_custo_direto_unico  NUMERIC(18,2),
    obra_vl_admin_central       NUMERIC(18,2),
    obra_vl_admin_obra          NUMERIC(18,2),
    obra_vl_encargo_fiscal      NUMERIC(18,2),
    obra_vl_lucro               NUMERIC(18,2),
    obra_vl_faturamento         NUMERIC(18,2),
    obra_vl_faturamento_unicio  NUMERIC(18,2),
    obra_vl_total_equipamento   NUMERIC(18,2),
    obra_vl_total_material      NUMERIC(18,2),
    obra_vl_total_maodeobra     NUMERIC(18,2),
    obra_vl_total_encargosocial NUMERIC(18,2),
    obra_vl_total_terceiro      NUMERIC(18,2),
    obra_vl_total_outros        NUMERIC(18,2),
    obra_tx_observacao          BLOB SUB_TYPE BINARY,
    obra_nr_fator_multiplicador INTEGER      NOT NULL,
    obra_pr_total               NUMERIC(18,2),
    obra_vl_area_construida     NUMERIC(18,4),
    obra_vl_custo_metro2        NUMERIC(18,2),
    obra_vl_preco_metro2        NUMERIC(18,2),
    CONSTRAINT pk_empreendimento_obra PRIMARY KEY (empr_nr_codigo, obra_nr_codigo)
);

/* The budget spreadsheet of a work, ordered by the item number. */
CREATE TABLE tb_empreendimento_obra_orca (
    empr_nr_codigo            INTEGER NOT NULL,
    obra_nr_codigo            INTEGER NOT NULL,
    orca_nr_codigo            INTEGER NOT NULL,
    orca_nr_item              CHAR(11),
    font_sg_fonte             VARCHAR(8),
    serv_nr_codigo            INTEGER,
    orca_tx_descricao         VARCHAR(250),
    orca_sg_unidade           VARCHAR(6),
    orca_qn_quantidade        NUMERIC(18,4),
    orca_qn_quantidade_unico  NUMERIC(18,4),
    orca_vl_preco_custo_lici  NUMERIC(18,2),
    orca_vl_preco_venda_lici  NUMERIC(18,2),
    orca_vl_total_custo_lici  NUMERIC(18,2),
    orca_vl_total_venda_lici  NUMERIC(18,2),
    orca_pr_item_lici         NUMERIC(18,4),
    orca_pr_bdi_lici          NUMERIC(18,2),
    orca_vl_preco_custo       NUMERIC(18,2),
    orca_vl_preco_venda       NUMERIC(18,2),
    orca_vl_total_custo       NUMERIC(18,2),
    orca_vl_total_venda       NUMERIC(18,2),
    orca_vl_total_custo_unico NUMERIC(18,2),
    orca_vl_total_venda_unico NUMERIC(18,2),
    orca_pr_bdi               NUMERIC(18,2),
    orca_pr_item              NUMERIC(18,4),
    orca_in_item              CHAR(1),
    orca_in_tipo_valor        CHAR(1),
    orca_in_identacao         CHAR(1),
    orca_in_serv_insu         CHAR(1),
    CONSTRAINT pk_empreendimento_obra_orca
        PRIMARY KEY (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo)
);

/* The physical-financial schedule: one row per budget row and period.
   Rows 8888 and 9999 are the schedule's total rows and have no budget row. */
CREATE TABLE tb_empreendimento_obra_cron (
    empr_nr_codigo   INTEGER NOT NULL,
    obra_nr_codigo   INTEGER NOT NULL,
    orca_nr_codigo   INTEGER NOT NULL,
    cron_nr_periodo  INTEGER NOT NULL,
    cron_nr_inicio   INTEGER,
    cron_nr_duracao  INTEGER,
    cron_pr_execucao NUMERIC(18,2),
    cron_vl_execucao NUMERIC(18,2),
    cron_pr_obra     NUMERIC(18,2),
    CONSTRAINT pk_empreendimento_obra_cron
        PRIMARY KEY (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, cron_nr_periodo)
);

/* The services and inputs of a work, with quantities and totals. */
CREATE TABLE tb_empreendimento_obra_servico (
    empr_nr_codigo         INTEGER      NOT NULL,
    obra_nr_codigo         INTEGER      NOT NULL,
    font_sg_fonte          VARCHAR(8)   NOT NULL,
    serv_nr_codigo         INTEGER      NOT NULL,
    orca_nr_item           CHAR(11),
    serv_tx_descricao      VARCHAR(250) NOT NULL,
    serv_sg_unidade        VARCHAR(6)   NOT NULL,
    serv_vl_custo_unitario NUMERIC(18,2),
    serv_qn_total          NUMERIC(18,4),
    serv_vl_total          NUMERIC(18,2),
    serv_pr_total          NUMERIC(18,4),
    CONSTRAINT pk_empreendimento_obra_servico
        PRIMARY KEY (empr_nr_codigo, obra_nr_codigo, font_sg_fonte, serv_nr_codigo)
);

CREATE TABLE tb_empreendimento_obra_insumo (
    empr_nr_codigo            INTEGER       NOT NULL,
    obra_nr_codigo            INTEGER       NOT NULL,
    font_sg_fonte             VARCHAR(8)    NOT NULL,
    insu_nr_codigo            INTEGER       NOT NULL,
    insu_tx_descricao         VARCHAR(250)  NOT NULL,
    insu_sg_unidade           VARCHAR(6)    NOT NULL,
    insu_vl_custo_unitario    NUMERIC(18,2) NOT NULL,
    insu_vl_custo_produtivo   NUMERIC(18,2) NOT NULL,
    insu_vl_custo_improdutivo NUMERIC(18,2) NOT NULL,
    insu_qn_total             NUMERIC(18,4) NOT NULL,
    insu_qn_produtiva         NUMERIC(18,4),
    insu_qn_improdutiva       NUMERIC(18,4),
    insu_vl_total             NUMERIC(18,2) NOT NULL,
    insu_pr_total             NUMERIC(18,4) NOT NULL,
    insu_in_tipo              CHAR(1)       NOT NULL,
    CONSTRAINT pk_empreendimento_obra_insumo
        PRIMARY KEY (empr_nr_codigo, obra_nr_codigo, font_sg_fonte, insu_nr_codigo)
);

/* The undertaking's copies of the services it uses. */
CREATE TABLE tb_empreendimento_servico (
    empr_nr_codigo              INTEGER      NOT NULL,
    font_sg_fonte               VARCHAR(8)   NOT NULL,
    serv_nr_codigo              INTEGER      NOT NULL,
    orca_nr_item                VARCHAR(11),
    serv_tx_descricao           VARCHAR(250) NOT NULL,
    serv_sg_unidade             VARCHAR(6)   NOT NULL,
    gpsv_nr_codigo              INTEGER      NOT NULL,
    serv_in_padrao              CHAR(1),
    serv_vl_prod_equipe         NUMERIC(18,4),
    serv_dt_incorporacao        TIMESTAMP,
    serv_nr_revisao             INTEGER,
    serv_nm_responsavel         VARCHAR(50),
    serv_dt_ult_revisao         TIMESTAMP,
    serv_nr_nivel               INTEGER      NOT NULL,
    serv_vl_custo_unitario      NUMERIC(18,2),
    serv_vl_custo_equipamento   NUMERIC(18,2),
    serv_vl_custo_material      NUMERIC(18,2),
    serv_vl_custo_maodeobra     NUMERIC(18,2),
    serv_vl_custo_encargosocial NUMERIC(18,2),
    serv_vl_custo_terceiro      NUMERIC(18,2),
    serv_vl_preco_unitario      NUMERIC(18,2),
    serv_vl_preco_equipamento   NUMERIC(18,2),
    serv_vl_preco_material      NUMERIC(18,2),
    serv_vl_preco_maodeobra     NUMERIC(18,2),
    serv_vl_preco_encargosocial NUMERIC(18,2),
    serv_vl_preco_terceiro      NUMERIC(18,2),
    serv_qn_total               NUMERIC(18,4),
    serv_vl_total               NUMERIC(18,2),
    serv_pr_total               NUMERIC(18,4),
    CONSTRAINT pk_empreendimento_servico
        PRIMARY KEY (empr_nr_codigo, font_sg_fonte, serv_nr_codigo)
);

/* Each copied service's composition and its summary by input. */
CREATE TABLE tb_empreendimento_composicao (
    empr_nr_codigo            INTEGER    NOT NULL,
    font_sg_fonte             VARCHAR(8) NOT NULL,
    serv_nr_codigo            INTEGER    NOT NULL,
    comp_in_tipo              CHAR(1)    NOT NULL,
    comp_sg_fonte             VARCHAR(8) NOT NULL,
    comp_nr_codigo            INTEGER    NOT NULL,
    comp_qn_quantidade        NUMERIC(18,4),
    comp_vl_produtividade     NUMERIC(18,4),
    comp_vl_improdutividade   NUMERIC(18,4),
    comp_in_insumo            CHAR(1),
    comp_vl_custo_unitario    NUMERIC(18,2),
    comp_vl_custo_encargo     NUMERIC(18,2),
    comp_vl_custo_produtivo   NUMERIC(18,2),
    comp_vl_custo_improdutivo NUMERIC(18,2),
    comp_vl_custo_total       NUMERIC(18,2),
    comp_vl_total_encargo     NUMERIC(18,2),
    CONSTRAINT pk_empreendimento_composicao
        PRIMARY KEY (empr_nr_codigo, font_sg_fonte, serv_nr_codigo,
                     comp_in_tipo, comp_sg_fonte, comp_nr_codigo)
);

CREATE TABLE tb_empreendimento_comp_res (
    empr_nr_codigo            INTEGER    NOT NULL,
    font_sg_fonte             VARCHAR(8) NOT NULL,
    serv_nr_codigo            INTEGER    NOT NULL,
    font_sg_fonte_insu        VARCHAR(8) NOT NULL,
    insu_nr_codigo            INTEGER    NOT NULL,
    insu_qn_quantidade        NUMERIC(18,4),
    insu_qn_produtiva         NUMERIC(18,4),
    insu_qn_improdutiva       NUMERIC(18,4),
    insu_vl_produtividade     NUMERIC(18,4),
    insu_vl_improdutividade   NUMERIC(18,4),
    comp_in_insumo            CHAR(1),
    comp_vl_custo_unitario    NUMERIC(18,2),
    comp_vl_custo_encargo     NUMERIC(18,2),
    comp_vl_custo_produtivo   NUMERIC(18,2),
    comp_vl_custo_improdutivo NUMERIC(18,2),
    comp_vl_custo_total       NUMERIC(18,2),
    comp_vl_total_encargo     NUMERIC(18,2),
    CONSTRAINT pk_empreendimento_comp_res
        PRIMARY KEY (empr_nr_codigo, font_sg_fonte, serv_nr_codigo,
                     font_sg_fonte_insu, insu_nr_codigo)
);

/* The undertaking's copies of the inputs it uses. */
CREATE TABLE tb_empreendimento_insumo (
    empr_nr_codigo            INTEGER       NOT NULL,
    font_sg_fonte             VARCHAR(8)    NOT NULL,
    insu_nr_codigo            INTEGER       NOT NULL,
    insu_tx_descricao         VARCHAR(250)  NOT NULL,
    insu_sg_unidade           VARCHAR(6)    NOT NULL,
    insu_in_tipo              CHAR(1)       NOT NULL,
    insu_qn_total             NUMERIC(18,4) NOT NULL,
    insu_qn_produtiva         NUMERIC(18,4),
    insu_qn_improdutiva       NUMERIC(18,4),
    insu_vl_produtividade     NUMERIC(18,4),
    insu_vl_improdutividade   NUMERIC(18,4),
    insu_vl_custo_unitario    NUMERIC(18,2) NOT NULL,
    insu_vl_custo_produtivo   NUMERIC(18,2) NOT NULL,
    insu_vl_custo_improdutivo NUMERIC(18,2) NOT NULL,
    insu_vl_total             NUMERIC(18,2) NOT NULL,
    insu_pr_total             NUMERIC(18,4) NOT NULL,
    insu_tx_responsavel       VARCHAR(50),
    insu_dt_ult_revisao       TIMESTAMP,
    CONSTRAINT pk_empreendimento_insumo PRIMARY KEY (empr_nr_codigo, font_sg_fonte, insu_nr_codigo)
);

/* The undertaking's BDI sheet. */
CREATE TABLE tb_empreendimento_bdi (
    empr_nr_codigo     INTEGER NOT NULL,
    bdii_nr_codigo     INTEGER NOT NULL,
    bdii_nr_item       VARCHAR(11),
    bdii_tx_descricao  VARCHAR(120),
    bdii_sg_unidade    VARCHAR(6),
    bdii_in_tipo       CHAR(1),
    bdii_qn_quantidade NUMERIC(18,4),
    bdii_nr_prazo      INTEGER,
    bdii_vl_incidencia NUMERIC(18,2),
    bdii_pr_incidencia NUMERIC(18,4),
    bdii_vl_total      NUMERIC(18,2),
    font_sg_fonte      VARCHAR(8),
    insu_nr_codigo     INTEGER,
    CONSTRAINT pk_empreendimento_bdi PRIMARY KEY (empr_nr_codigo, bdii_nr_codigo)
);

/* The social-charges sheets of hourly (encargo) and monthly (encargo_2) workers. */
CREATE TABLE tb_empreendimento_encargo (
    empr_nr_codigo    INTEGER      NOT NULL,
    enci_nr_item      VARCHAR(10)  NOT NULL,
    enci_tx_descricao VARCHAR(120) NOT NULL,
    enci_sg_unidade   VARCHAR(10),
    enci_tx_formula   VARCHAR(120),
    enci_vl_item      NUMERIC(18,4),
    enci_in_sinal     CHAR(1),
    font_sg_fonte     VARCHAR(8),
    insu_nr_codigo    INTEGER,
    CONSTRAINT pk_empreendimento_encargo PRIMARY KEY (empr_nr_codigo, enci_nr_item)
);

CREATE TABLE tb_empreendimento_encargo_2 (
    empr_nr_codigo    INTEGER      NOT NULL,
    enci_nr_item      VARCHAR(10)  NOT NULL,
    enci_tx_descricao VARCHAR(120) NOT NULL,
    enci_sg_unidade   VARCHAR(10),
    enci_tx_formula   VARCHAR(120),
    enci_vl_item      NUMERIC(18,4),
    enci_in_sinal     CHAR(1),
    font_sg_fonte     VARCHAR(8),
    insu_nr_codigo    INTEGER,
    CONSTRAINT pk_empreendimento_encargo_2 PRIMARY KEY (empr_nr_codigo, enci_nr_item)
);

/* The three local-administration sheets: management team, site maintenance and
   production support equipment. */
CREATE TABLE tb_empreendimento_adm_local_01 (
    empr_nr_codigo        INTEGER      NOT NULL,
    adlc_nr_codigo        INTEGER      NOT NULL,
    adlc_nr_item          VARCHAR(11)  NOT NULL,
    adlc_in_item          CHAR(1),
    font_sg_fonte         VARCHAR(8),
    adlc_nr_cod_insu_serv INTEGER,
    adlc_tx_descricao     VARCHAR(250) NOT NULL,
    adlc_sg_unidade       VARCHAR(6),
    adlc_qn_quantidade    NUMERIC(18,4),
    adlc_vl_unitario      NUMERIC(18,2),
    adlc_nr_prazo         NUMERIC(18,2),
    adlc_vl_total         NUMERIC(18,2),
    adlc_in_tipo_valor    CHAR(1),
    CONSTRAINT pk_empreendimento_adm_local_01 PRIMARY KEY (empr_nr_codigo, adlc_nr_codigo)
);

CREATE TABLE tb_empreendimento_adm_local_02 (
    empr_nr_codigo        INTEGER      NOT NULL,
    adlc_nr_codigo        INTEGER      NOT NULL,
    adlc_nr_item          VARCHAR(11)  NOT NULL,
    adlc_in_item          CHAR(1),
    font_sg_fonte         VARCHAR(8),
    adlc_nr_cod_insu_serv INTEGER,
    adlc_tx_descricao     VARCHAR(250) NOT NULL,
    adlc_sg_unidade       VARCHAR(6),
    adlc_qn_quantidade    NUMERIC(18,4),
    adlc_vl_unitario      NUMERIC(18,2),
    adlc_nr_prazo         NUMERIC(18,2),
    adlc_vl_total         NUMERIC(18,2),
    adlc_in_tipo_valor    CHAR(1),
    CONSTRAINT pk_empreendimento_adm_local_02 PRIMARY KEY (empr_nr_codigo, adlc_nr_codigo)
);

CREATE TABLE tb_empreendimento_adm_local_03 (
    empr_nr_codigo        INTEGER      NOT NULL,
    adlc_nr_codigo        INTEGER      NOT NULL,
    adlc_nr_item          VARCHAR(11)  NOT NULL,
    adlc_in_item          CHAR(1),
    font_sg_fonte         VARCHAR(8),
    adlc_nr_cod_insu_serv INTEGER,
    adlc_tx_descricao     VARCHAR(250) NOT NULL,
    adlc_sg_unidade       VARCHAR(6),
    adlc_qn_quantidade    NUMERIC(18,4),
    adlc_vl_unitario      NUMERIC(18,2),
    adlc_nr_prazo         NUMERIC(18,2),
    adlc_vl_total         NUMERIC(18,2),
    adlc_in_tipo_valor    CHAR(1),
    CONSTRAINT pk_empreendimento_adm_local_03 PRIMARY KEY (empr_nr_codigo, adlc_nr_codigo)
);

/* Freight rows: pairs of inputs with the work and budget row they serve. */
CREATE TABLE tb_empreendimento_frete (
    empr_nr_codigo   INTEGER    NOT NULL,
    font_sg_fonte_1  VARCHAR(8) NOT NULL,
    insu_nr_codigo_1 INTEGER    NOT NULL,
    font_sg_fonte_2  VARCHAR(8) NOT NULL,
    insu_nr_codigo_2 INTEGER    NOT NULL,
    obra_nr_codigo   INTEGER,
    orca_nr_codigo   INTEGER,
    CONSTRAINT pk_empreendimento_frete
        PRIMARY KEY (empr_nr_codigo, font_sg_fonte_1, insu_nr_codigo_1,
                     font_sg_fonte_2, insu_nr_codigo_2)
);
