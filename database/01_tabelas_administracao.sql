/* VOSK: administration tables (configuration, applied scripts, users,
   companies, places and the report catalogue).
   Firebird, dialect 3; the database's default character set is WIN1252. */

/* The installation's one configuration row. */
CREATE TABLE tb_config (
    conf_sg_fonte_padrao            VARCHAR(8),
    conf_sg_indice_1                VARCHAR(30),
    conf_sg_indice_2                VARCHAR(30),
    conf_nr_empresa_padrao          INTEGER,
    conf_nr_ano_fechado             SMALLINT,
    conf_nr_mes_fechado             SMALLINT,
    conf_nr_ordem_fechado           SMALLINT,
    conf_nr_ano_aberto              SMALLINT,
    conf_nr_mes_aberto              SMALLINT,
    conf_nr_ordem_aberto            SMALLINT,
    conf_tx_bases_estaticas         VARCHAR(200),
    conf_pr_subitem_maior           NUMERIC(18,2),
    conf_pr_subitem_menor           NUMERIC(18,2),
    conf_pr_total_maior             NUMERIC(18,2),
    conf_pr_total_menor             NUMERIC(18,2),
    conf_pr_peso_item_maior         NUMERIC(18,2),
    conf_pr_tributacao              NUMERIC(18,4),
    conf_pr_part_empr_transporte    NUMERIC(18,4),
    conf_pr_part_empr_almoco        NUMERIC(18,4),
    conf_in_calculo_transporte      CHAR(1),
    conf_in_calculo_refeicao        CHAR(1),
    conf_sg_fonte_transporte        VARCHAR(8),
    conf_nr_codigo_transporte       INTEGER,
    conf_sg_fonte_refeicao          VARCHAR(8),
    conf_nr_codigo_refeicao         INTEGER,
    conf_sg_fonte_sal_servente      VARCHAR(8),
    conf_nr_codigo_sal_servente     INTEGER,
    conf_sg_fonte_sal_profissional  VARCHAR(8),
    conf_nr_codigo_sal_profissional INTEGER,
    conf_sg_fonte_seguro            VARCHAR(8),
    conf_nr_codigo_seguro           INTEGER,
    conf_sg_fonte_epi               VARCHAR(8),
    conf_nr_codigo_epi              INTEGER,
    conf_sg_fonte_admissionais      VARCHAR(8),
    conf_nr_codigo_admissionais     INTEGER,
    conf_sg_fonte_cesta             VARCHAR(8),
    conf_nr_codigo_cesta            INTEGER
);

/* Database scripts already applied ("B" = database script). */
CREATE TABLE tb_atualizacao (
    atua_in_atualizacao CHAR(1)     NOT NULL,
    atua_nr_versao      VARCHAR(20) NOT NULL,
    atua_dt_versao      TIMESTAMP   NOT NULL,
    atua_dt_atualizacao TIMESTAMP   NOT NULL,
    CONSTRAINT pk_atualizacao PRIMARY KEY (atua_in_atualizacao, atua_nr_versao)
);

/* Report catalogue. */
CREATE TABLE tb_grupo_relatorio (
    grel_nr_codigo     SMALLINT NOT NULL,
    grel_tx_descricao  VARCHAR(100),
    grel_nr_codigo_pai SMALLINT,
    CONSTRAINT pk_grupo_relatorio PRIMARY KEY (grel_nr_codigo)
);

CREATE TABLE tb_relatorio (
    rela_nr_codigo          SMALLINT NOT NULL,
    rela_tx_descricao       VARCHAR(50),
    rela_nr_tamanho         INTEGER,
    rela_dt_ult_atualizacao TIMESTAMP,
    grel_nr_codigo          SMALLINT,
    rela_ob_relatorio       BLOB SUB_TYPE TEXT,
    CONSTRAINT pk_relatorio PRIMARY KEY (rela_nr_codigo)
);

/* Saved queries; read whole, no window of the system writes it. */
CREATE TABLE tb_consulta (
    cons_nr_codigo    SMALLINT NOT NULL,
    cons_tx_descricao VARCHAR(100),
    cons_tx_sql       BLOB SUB_TYPE TEXT,
    CONSTRAINT pk_consulta PRIMARY KEY (cons_nr_codigo)
);

/* Users. The password column holds a salted PBKDF2 hash text
   ("pbkdf2-sha256$<iterations>$<salt>$<hash>"), never the password itself. */
CREATE TABLE tb_usuario (
    user_tx_login    VARCHAR(50) NOT NULL,
    user_nm_completo VARCHAR(60),
    user_tx_role     VARCHAR(50),
    user_tx_password VARCHAR(200),
    CONSTRAINT pk_usuario PRIMARY KEY (user_tx_login)
);

/* Companies: the agency, contractors and owners of undertakings. */
CREATE TABLE tb_empresa (
    empr_nr_codigo       SMALLINT NOT NULL,
    empr_tx_nome         VARCHAR(50),
    empr_tx_endereco     VARCHAR(50),
    empr_tx_complemento  VARCHAR(30),
    empr_tx_bairro       VARCHAR(30),
    empr_tx_cidade       VARCHAR(30),
    empr_sg_estado       CHAR(2),
    empr_nr_cnpj_cpf     VARCHAR(14),
    empr_nr_insest_ident VARCHAR(20),
    empr_in_tipo         CHAR(1),
    empr_im_logotipo     BLOB SUB_TYPE BINARY,
    empr_in_referencia   CHAR(1),
    CONSTRAINT pk_empresa PRIMARY KEY (empr_nr_codigo)
);

/* States, municipalities and villages. */
CREATE TABLE tb_estado (
    esta_sg_estado CHAR(2) NOT NULL,
    esta_tx_nome   VARCHAR(50),
    CONSTRAINT pk_estado PRIMARY KEY (esta_sg_estado)
);

CREATE TABLE tb_municipio (
    loca_nr_codigo                  INTEGER NOT NULL,
    loca_tx_nome                    VARCHAR(50),
    loca_nr_cep                     VARCHAR(50),
    esta_sg_estado                  CHAR(2),
    loca_in_tipo                    VARCHAR(50),
    loca_in_situacao                VARCHAR(50),
    loca_nr_codigo_subor            INTEGER,
    loca_sg_dir_regional            VARCHAR(50),
    loca_cd_regiao_ope_dir_regional VARCHAR(50),
    loca_in_ope_atualizacao_mov     VARCHAR(50),
    loca_dt_atualizacao             VARCHAR(50),
    CONSTRAINT pk_municipio PRIMARY KEY (loca_nr_codigo)
);

CREATE TABLE tb_povoado (
    loca_nr_codigo                  INTEGER NOT NULL,
    loca_tx_nome                    VARCHAR(50),
    loca_nr_cep                     VARCHAR(50),
    esta_sg_estado                  CHAR(2),
    loca_in_tipo                    VARCHAR(50),
    loca_in_situacao                VARCHAR(50),
    loca_nr_codigo_subor            INTEGER,
    loca_sg_dir_regional            VARCHAR(50),
    loca_cd_regiao_ope_dir_regional VARCHAR(50),
    loca_in_ope_atualizacao_mov     VARCHAR(50),
    loca_dt_atualizacao             VARCHAR(50),
    CONSTRAINT pk_povoado PRIMARY KEY (loca_nr_codigo)
);
