/* VOSK: price base, price collection and cost-model tables.
   Firebird, dialect 3; the database's default character set is WIN1252. */

/* Price sources and price periods. */
CREATE TABLE tb_fonte (
    font_sg_fonte      VARCHAR(8) NOT NULL,
    font_tx_descricao  VARCHAR(50),
    font_in_referencia CHAR(1),
    CONSTRAINT pk_fonte PRIMARY KEY (font_sg_fonte)
);

CREATE TABLE tb_periodo (
    peri_nr_ano              SMALLINT NOT NULL,
    peri_nr_mes              SMALLINT NOT NULL,
    peri_nr_ordem            SMALLINT NOT NULL,
    peri_dt_abertura         TIMESTAMP,
    peri_dt_fechamento       TIMESTAMP,
    peri_pr_juros            NUMERIC(18,2),
    peri_pr_encargo_social   NUMERIC(18,4),
    peri_pr_encargo_social_2 NUMERIC(18,4),
    peri_vl_indice_1         NUMERIC(18,4),
    peri_vl_indice_2         NUMERIC(18,4),
    CONSTRAINT pk_periodo PRIMARY KEY (peri_nr_ano, peri_nr_mes, peri_nr_ordem)
);

/* Group trees of inputs and services. */
CREATE TABLE tb_grupo_insumo (
    gpin_nr_codigo         INTEGER NOT NULL,
    gpin_nr_codigo_pai     INTEGER,
    gpin_tx_descricao      VARCHAR(100),
    gpin_tx_estrutura      VARCHAR(10),
    gpin_in_tipo           CHAR(1),
    gpin_tx_descricao_tree VARCHAR(250),
    CONSTRAINT pk_grupo_insumo PRIMARY KEY (gpin_nr_codigo)
);

CREATE TABLE tb_grupo_servico (
    gpsv_nr_codigo         INTEGER NOT NULL,
    gpsv_nr_codigo_pai     INTEGER,
    gpsv_tx_descricao      VARCHAR(100),
    gpsv_tx_descricao_tree VARCHAR(250),
    CONSTRAINT pk_grupo_servico PRIMARY KEY (gpsv_nr_codigo)
);

/* Inputs, their prices per period and the equipment cost model. */
CREATE TABLE tb_insumo (
    font_sg_fonte            VARCHAR(8)   NOT NULL,
    insu_nr_codigo           INTEGER      NOT NULL,
    insu_tx_descricao        VARCHAR(250) NOT NULL,
    insu_tx_descricao_coleta VARCHAR(250) NOT NULL,
    insu_sg_unidade          VARCHAR(6)   NOT NULL,
    insu_sg_unidade_coleta   VARCHAR(8)   NOT NULL,
    insu_vl_fator_conversao  NUMERIC(18,4),
    gpin_nr_codigo           INTEGER      NOT NULL,
    insu_in_cesta_basica     CHAR(1),
    insu_tx_responsavel      VARCHAR(50),
    insu_dt_ult_revisao      TIMESTAMP,
    insu_dt_cadastro         TIMESTAMP,
    insu_in_desativado       CHAR(1),
    font_sg_fonte_ant        VARCHAR(8),
    insu_nr_codigo_ant       INTEGER,
    CONSTRAINT pk_insumo PRIMARY KEY (font_sg_fonte, insu_nr_codigo)
);

CREATE TABLE tb_insumo_preco (
    font_sg_fonte             VARCHAR(8) NOT NULL,
    insu_nr_codigo            INTEGER    NOT NULL,
    peri_nr_ano               SMALLINT   NOT NULL,
    peri_nr_mes               SMALLINT   NOT NULL,
    peri_nr_ordem             SMALLINT   NOT NULL,
    inpr_vl_desvio_padrao     NUMERIC(18,2),
    inpr_vl_media_aritimetica NUMERIC(18,2),
    inpr_vl_limite_inferior   NUMERIC(18,2),
    inpr_vl_limite_superior   NUMERIC(18,2),
    inpr_vl_previsto          NUMERIC(18,2),
    inpr_vl_adotado           NUMERIC(18,2),
    inpr_dt_revisao           TIMESTAMP,
    inpr_nm_responsavel       VARCHAR(50),
    inpr_in_coleta            CHAR(1),
    forn_nr_codigo            INTEGER,
    inpr_dt_publicacao        TIMESTAMP,
    inpr_in_cesta_basica      CHAR(1),
    CONSTRAINT pk_insumo_preco
        PRIMARY KEY (font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem)
);

CREATE TABLE tb_insumo_preco_equipamento (
    font_sg_fonte           VARCHAR(8)    NOT NULL,
    insu_nr_codigo          INTEGER       NOT NULL,
    peri_nr_ano             SMALLINT      NOT NULL,
    peri_nr_mes             SMALLINT      NOT NULL,
    peri_nr_ordem           SMALLINT      NOT NULL,
    ipeq_vl_produtivo       NUMERIC(18,2),
    ipeq_vl_improdutivo     NUMERIC(18,2),
    ineq_vl_potencia        NUMERIC(18,4) NOT NULL,
    ineq_nr_vida_util       SMALLINT      NOT NULL,
    ineq_nr_horas_trab_ano  SMALLINT      NOT NULL,
    ineq_vl_coef_manutencao NUMERIC(18,4) NOT NULL,
    ineq_vl_residual        SMALLINT      NOT NULL,
    font_sg_fonte_comb      VARCHAR(8)    NOT NULL,
    insu_nr_codigo_comb     INTEGER       NOT NULL,
    ineq_pr_uso_material    NUMERIC(18,4) NOT NULL,
    ipeq_vl_aquisicao       NUMERIC(18,2),
    ipeq_vl_depreciacao     NUMERIC(18,2),
    ipeq_vl_juros           NUMERIC(18,2),
    ipeq_vl_manutencao      NUMERIC(18,2),
    ipeq_vl_material        NUMERIC(18,2),
    ipeq_vl_pessoal         NUMERIC(18,2),
    ipeq_in_imp_seguro      CHAR(1),
    CONSTRAINT pk_insumo_preco_equipamento
        PRIMARY KEY (font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem)
);

/* The crew of an equipment: labour inputs and their number. */
CREATE TABLE tb_insumo_preco_equip_mao (
    font_sg_fonte            VARCHAR(8)    NOT NULL,
    insu_nr_codigo           INTEGER       NOT NULL,
    peri_nr_ano              SMALLINT      NOT NULL,
    peri_nr_mes              SMALLINT      NOT NULL,
    peri_nr_ordem            SMALLINT      NOT NULL,
    font_sg_fonte_maodeobra  VARCHAR(8)    NOT NULL,
    insu_nr_codigo_maodeobra INTEGER       NOT NULL,
    inem_qn_quantidade       NUMERIC(18,2) NOT NULL,
    CONSTRAINT pk_insumo_preco_equip_mao
        PRIMARY KEY (font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem,
                     font_sg_fonte_maodeobra, insu_nr_codigo_maodeobra)
);

/* Inputs offered as the fuel of an equipment. */
CREATE TABLE tb_combustivel (
    font_sg_fonte  VARCHAR(8),
    insu_nr_codigo INTEGER
);

/* A code of a former source mapped to the current input. */
CREATE TABLE tb_insumo_conversao (
    font_sg_fonte_ant  VARCHAR(8)  NOT NULL,
    insu_cd_insumo_ant VARCHAR(10) NOT NULL,
    font_sg_fonte      VARCHAR(8),
    insu_nr_codigo     INTEGER,
    incv_dt_conversao  TIMESTAMP,
    CONSTRAINT pk_insumo_conversao PRIMARY KEY (font_sg_fonte_ant, insu_cd_insumo_ant)
);

/* Services, their prices per period and their compositions. */
CREATE TABLE tb_servico (
    font_sg_fonte                  VARCHAR(8)   NOT NULL,
    serv_nr_codigo                 INTEGER      NOT NULL,
    serv_tx_descricao              VARCHAR(250) NOT NULL,
    serv_sg_unidade                VARCHAR(6)   NOT NULL,
    gpsv_nr_codigo                 INTEGER      NOT NULL,
    serv_dt_criacao                TIMESTAMP,
    serv_nr_nivel                  SMALLINT,
    serv_tx_descricao_complementar BLOB SUB_TYPE BINARY,
    serv_dt_ult_revisao            TIMESTAMP,
    serv_in_desativado             CHAR(1),
    font_sg_fonte_ant              VARCHAR(8),
    serv_nr_codigo_ant             INTEGER,
    CONSTRAINT pk_servico PRIMARY KEY (font_sg_fonte, serv_nr_codigo)
);

CREATE TABLE tb_servico_preco (
    font_sg_fonte         VARCHAR(8) NOT NULL,
    serv_nr_codigo        INTEGER    NOT NULL,
    peri_nr_ano           SMALLINT   NOT NULL,
    peri_nr_mes           SMALLINT   NOT NULL,
    peri_nr_ordem         SMALLINT   NOT NULL,
    svpr_vl_unitario      NUMERIC(18,2),
    svpr_vl_equipamento   NUMERIC(18,2),
    svpr_vl_material      NUMERIC(18,2),
    svpr_vl_maodeobra     NUMERIC(18,2),
    svpr_vl_encargosocial NUMERIC(18,2),
    svpr_vl_terceiro      NUMERIC(18,2),
    svpr_in_padrao        CHAR(1),
    svpr_vl_prod_equipe   NUMERIC(18,4),
    svpr_nr_revisao       INTEGER,
    svpr_nm_responsavel   VARCHAR(50),
    svpr_dt_revisao       TIMESTAMP,
    svpr_dt_publicacao    TIMESTAMP,
    CONSTRAINT pk_servico_preco
        PRIMARY KEY (font_sg_fonte, serv_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem)
);

CREATE TABLE tb_composicao (
    comp_sg_fonte             VARCHAR(8)    NOT NULL,
    comp_nr_codigo            INTEGER       NOT NULL,
    font_sg_fonte             VARCHAR(8)    NOT NULL,
    serv_nr_codigo            INTEGER       NOT NULL,
    peri_nr_ano               SMALLINT      NOT NULL,
    peri_nr_mes               SMALLINT      NOT NULL,
    peri_nr_ordem             SMALLINT      NOT NULL,
    comp_in_tipo              CHAR(1)       NOT NULL,
    comp_qn_quantidade        NUMERIC(18,4) NOT NULL,
    comp_vl_produtividade     NUMERIC(18,4),
    comp_vl_improdutividade   NUMERIC(18,4),
    comp_in_insumo            CHAR(1),
    comp_vl_custo_unitario    NUMERIC(18,2),
    comp_vl_custo_encargo     NUMERIC(18,2),
    comp_vl_custo_produtivo   NUMERIC(18,2),
    comp_vl_custo_improdutivo NUMERIC(18,2),
    comp_vl_custo_total       NUMERIC(18,2),
    comp_vl_total_encargo     NUMERIC(18,2),
    CONSTRAINT pk_composicao
        PRIMARY KEY (font_sg_fonte, serv_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem,
                     comp_in_tipo, comp_sg_fonte, comp_nr_codigo)
);

/* A service's composition exploded down to inputs, one row per input. */
CREATE TABLE tb_composicao_resumo (
    font_sg_fonte             VARCHAR(8) NOT NULL,
    serv_nr_codigo            INTEGER    NOT NULL,
    peri_nr_ano               SMALLINT   NOT NULL,
    peri_nr_mes               SMALLINT   NOT NULL,
    peri_nr_ordem             SMALLINT   NOT NULL,
    font_sg_fonte_insu        VARCHAR(8) NOT NULL,
    insu_nr_codigo            INTEGER    NOT NULL,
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
    CONSTRAINT pk_composicao_resumo
        PRIMARY KEY (font_sg_fonte, serv_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem,
                     font_sg_fonte_insu, insu_nr_codigo)
);

/* A composition code of a former source mapped to the current service. */
CREATE TABLE tb_servico_conversao (
    font_sg_fonte_ant      VARCHAR(8) NOT NULL,
    comp_cd_composicao_ant VARCHAR(8) NOT NULL,
    font_sg_fonte          VARCHAR(8),
    serv_nr_codigo         INTEGER,
    svcv_dt_coversao       TIMESTAMP,
    CONSTRAINT pk_servico_conversao PRIMARY KEY (font_sg_fonte_ant, comp_cd_composicao_ant)
);

/* Indices and their values per period. */
CREATE TABLE tb_indice (
    indi_nr_codigo    INTEGER     NOT NULL,
    indi_tx_descricao VARCHAR(50) NOT NULL,
    CONSTRAINT pk_indice PRIMARY KEY (indi_nr_codigo)
);

CREATE TABLE tb_indice_periodo (
    indi_nr_codigo INTEGER       NOT NULL,
    peri_nr_ano    SMALLINT      NOT NULL,
    peri_nr_mes    SMALLINT      NOT NULL,
    peri_nr_ordem  SMALLINT      NOT NULL,
    idpr_vl_indice NUMERIC(18,4) NOT NULL,
    CONSTRAINT pk_indice_periodo
        PRIMARY KEY (indi_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem)
);

/* Published price-base packages, by period and annex. */
CREATE TABLE tb_publicacao_internet (
    peri_nr_ano         SMALLINT  NOT NULL,
    peri_nr_mes         SMALLINT  NOT NULL,
    peri_nr_ordem       SMALLINT  NOT NULL,
    pubi_nr_anexo       SMALLINT  NOT NULL,
    pubi_dt_publicacao  TIMESTAMP NOT NULL,
    pubi_dt_atualizacao TIMESTAMP,
    /* SHA-256 of the package file (64 hexadecimal digits), listed in update.xml for the
       check of a download. */
    pubi_tx_sha256      VARCHAR(64),
    CONSTRAINT pk_publicacao_internet
        PRIMARY KEY (peri_nr_ano, peri_nr_mes, peri_nr_ordem, pubi_nr_anexo)
);

/* Suppliers, the inputs they supply and the prices collected from them. */
CREATE TABLE tb_fornecedor (
    forn_nr_codigo        SMALLINT NOT NULL,
    forn_tx_nome          VARCHAR(50),
    forn_tx_fantasia      VARCHAR(50),
    forn_nr_cnpj_cpf      VARCHAR(14),
    forn_nr_insest_ident  VARCHAR(20),
    forn_tx_logradouro    VARCHAR(50),
    forn_nr_numero        INTEGER,
    forn_tx_complemento   VARCHAR(30),
    forn_nr_cep           CHAR(8),
    forn_tx_bairro        VARCHAR(30),
    forn_tx_cidade        VARCHAR(30),
    forn_sg_estado        CHAR(2),
    forn_tx_pais          VARCHAR(30),
    forn_nr_telefone      VARCHAR(20),
    forn_nr_fax           VARCHAR(20),
    forn_tx_homepage      VARCHAR(50),
    forn_tx_email         VARCHAR(50),
    forn_nm_contato       VARCHAR(30),
    forn_nr_tel_contato   VARCHAR(20),
    forn_tx_email_contato VARCHAR(50),
    forn_tx_senha         VARCHAR(50),
    forn_in_coleta        CHAR(1),
    CONSTRAINT pk_fornecedor PRIMARY KEY (forn_nr_codigo)
);

CREATE TABLE tb_fornecedor_insumo (
    forn_nr_codigo          SMALLINT   NOT NULL,
    font_sg_fonte           VARCHAR(8) NOT NULL,
    insu_nr_codigo          INTEGER    NOT NULL,
    frin_tx_codigo          VARCHAR(20),
    frin_sg_unidade_coleta  VARCHAR(6),
    frin_vl_fator_conversao NUMERIC(18,4),
    CONSTRAINT pk_fornecedor_insumo PRIMARY KEY (forn_nr_codigo, font_sg_fonte, insu_nr_codigo)
);

CREATE TABLE tb_fornecedor_insumo_preco (
    forn_nr_codigo      SMALLINT   NOT NULL,
    font_sg_fonte       VARCHAR(8) NOT NULL,
    insu_nr_codigo      INTEGER    NOT NULL,
    peri_nr_ano         SMALLINT   NOT NULL,
    peri_nr_mes         SMALLINT   NOT NULL,
    peri_nr_ordem       INTEGER    NOT NULL,
    frip_in_tipo_coleta CHAR(1),
    frip_vl_unitario    NUMERIC(18,2),
    frip_dt_coleta      TIMESTAMP,
    CONSTRAINT pk_fornecedor_insumo_preco
        PRIMARY KEY (forn_nr_codigo, font_sg_fonte, insu_nr_codigo,
                     peri_nr_ano, peri_nr_mes, peri_nr_ordem)
);

/* The supplier's own item list. */
CREATE TABLE tb_fornecedor_coleta (
    forn_nr_codigo    SMALLINT    NOT NULL,
    frcl_tx_codigo    VARCHAR(20) NOT NULL,
    frcl_tx_descricao VARCHAR(120),
    frcl_sg_unidade   VARCHAR(6),
    frcl_vl_unitario  NUMERIC(18,2),
    CONSTRAINT pk_fornecedor_coleta PRIMARY KEY (forn_nr_codigo, frcl_tx_codigo)
);

/* Cost models: BDI, social charges (hourly and monthly workers), the three
   local-administration sheets and freight. */
CREATE TABLE tb_bdi (
    bdii_nr_codigo     INTEGER NOT NULL,
    bdii_nr_item       VARCHAR(11),
    bdii_tx_descricao  VARCHAR(120),
    bdii_sg_unidade    VARCHAR(6),
    bdii_in_tipo       CHAR(1),
    bdii_vl_incidencia NUMERIC(18,2),
    bdii_pr_incidencia NUMERIC(18,4),
    font_sg_fonte      VARCHAR(8),
    insu_nr_codigo     INTEGER,
    CONSTRAINT pk_bdi PRIMARY KEY (bdii_nr_codigo)
);

CREATE TABLE tb_encargo_social (
    peri_nr_ano       SMALLINT    NOT NULL,
    peri_nr_mes       SMALLINT    NOT NULL,
    peri_nr_ordem     SMALLINT    NOT NULL,
    enci_nr_item      VARCHAR(10) NOT NULL,
    enci_tx_descricao VARCHAR(120),
    enci_sg_unidade   VARCHAR(10),
    enci_tx_formula   VARCHAR(120),
    enci_vl_item      NUMERIC(18,4),
    enci_in_sinal     CHAR(1),
    font_sg_fonte     VARCHAR(8),
    insu_nr_codigo    INTEGER,
    CONSTRAINT pk_encargo_social
        PRIMARY KEY (peri_nr_ano, peri_nr_mes, peri_nr_ordem, enci_nr_item)
);

CREATE TABLE tb_encargo_social_2 (
    peri_nr_ano       SMALLINT     NOT NULL,
    peri_nr_mes       SMALLINT     NOT NULL,
    peri_nr_ordem     SMALLINT     NOT NULL,
    enci_nr_item      VARCHAR(10)  NOT NULL,
    enci_tx_descricao VARCHAR(120) NOT NULL,
    enci_sg_unidade   VARCHAR(10),
    enci_tx_formula   VARCHAR(120),
    enci_vl_item      NUMERIC(18,4),
    enci_in_sinal     CHAR(1),
    font_sg_fonte     VARCHAR(8),
    insu_nr_codigo    INTEGER,
    CONSTRAINT pk_encargo_social_2
        PRIMARY KEY (peri_nr_ano, peri_nr_mes, peri_nr_ordem, enci_nr_item)
);

CREATE TABLE tb_admin_local_01 (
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
    CONSTRAINT pk_admin_local_01 PRIMARY KEY (adlc_nr_codigo)
);

CREATE TABLE tb_admin_local_02 (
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
    CONSTRAINT pk_admin_local_02 PRIMARY KEY (adlc_nr_codigo)
);

CREATE TABLE tb_admin_local_03 (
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
    CONSTRAINT pk_admin_local_03 PRIMARY KEY (adlc_nr_codigo)
);

/* Freight sheet: pairs of inputs whose unit costs it combines. */
CREATE TABLE tb_insumo_frete (
    font_sg_fonte_1  VARCHAR(8) NOT NULL,
    insu_nr_codigo_1 INTEGER    NOT NULL,
    font_sg_fonte_2  VARCHAR(8) NOT NULL,
    insu_nr_codigo_2 INTEGER    NOT NULL,
    CONSTRAINT pk_insumo_frete
        PRIMARY KEY (font_sg_fonte_1, insu_nr_codigo_1, font_sg_fonte_2, insu_nr_codigo_2)
);
