/* VOSK: the duplication procedures behind the server's methods DuplicateServico,
   DuplicateInsumo and DuplicateEmpreendimento.

   Each copy is made by sp_copia_linhas, which reads the table's columns from the
   system tables, so a column added to a table is copied without touching this file.
   Only integers and quoted texts built here reach the dynamic statements. */

CREATE OR ALTER EXCEPTION ex_duplicacao 'Não foi possível duplicar o registro.';

SET TERM ^ ;

/* Copies the rows of `tabela` that satisfy `condicao` into the same table, with up
   to five columns replaced by the given SQL expressions (the other columns keep
   their values). */
CREATE OR ALTER PROCEDURE sp_copia_linhas (
    tabela   VARCHAR(31),
    condicao VARCHAR(1000),
    coluna_1 VARCHAR(31), valor_1 VARCHAR(100),
    coluna_2 VARCHAR(31), valor_2 VARCHAR(100),
    coluna_3 VARCHAR(31), valor_3 VARCHAR(100),
    coluna_4 VARCHAR(31), valor_4 VARCHAR(100),
    coluna_5 VARCHAR(31), valor_5 VARCHAR(100))
AS
DECLARE VARIABLE coluna   VARCHAR(31);
DECLARE VARIABLE colunas  VARCHAR(8000) = '';
DECLARE VARIABLE valores  VARCHAR(8000) = '';
DECLARE VARIABLE valor    VARCHAR(100);
BEGIN
    FOR SELECT TRIM(rf.rdb$field_name)
        FROM rdb$relation_fields rf
        JOIN rdb$fields f ON f.rdb$field_name = rf.rdb$field_source
        WHERE rf.rdb$relation_name = UPPER(:tabela)
          AND f.rdb$computed_blr IS NULL
        ORDER BY rf.rdb$field_position
        INTO :coluna
    DO BEGIN
        valor = '"' || coluna || '"';
        IF (coluna = UPPER(coluna_1)) THEN valor = valor_1;
        IF (coluna = UPPER(coluna_2)) THEN valor = valor_2;
        IF (coluna = UPPER(coluna_3)) THEN valor = valor_3;
        IF (coluna = UPPER(coluna_4)) THEN valor = valor_4;
        IF (coluna = UPPER(coluna_5)) THEN valor = valor_5;
        IF (colunas <> '') THEN BEGIN
            colunas = colunas || ', ';
            valores = valores || ', ';
        END
        colunas = colunas || '"' || coluna || '"';
        valores = valores || valor;
    END
    IF (colunas = '') THEN
        EXCEPTION ex_duplicacao 'Tabela desconhecida: ' || tabela || '.';
    EXECUTE STATEMENT 'INSERT INTO "' || UPPER(tabela) || '" (' || colunas || ') SELECT '
        || valores || ' FROM "' || UPPER(tabela) || '" WHERE ' || condicao;
END^

/* A service and its price row and composition rows of one period, copied into a
   new period under the target source (the service's own when none is given) and
   the given code (the target source's next code when none is given). */
CREATE OR ALTER PROCEDURE sp_duplicate_servico (
    font_sg_fonte_destino  VARCHAR(8),
    serv_nr_codigo_destino INTEGER,
    font_sg_fonte          VARCHAR(8),
    serv_nr_codigo         INTEGER,
    peri_nr_ano            SMALLINT,
    peri_nr_mes            SMALLINT,
    peri_nr_ordem          SMALLINT,
    peri_nr_ano_new        SMALLINT,
    peri_nr_mes_new        SMALLINT,
    peri_nr_ordem_new      SMALLINT)
RETURNS (
    font_sg_fonte_new  VARCHAR(8),
    serv_nr_codigo_new INTEGER)
AS
DECLARE VARIABLE origem   VARCHAR(200);
DECLARE VARIABLE periodo  VARCHAR(200);
DECLARE VARIABLE fonte    VARCHAR(20);
DECLARE VARIABLE tabela   VARCHAR(31);
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM tb_servico s
                    WHERE s.font_sg_fonte = :font_sg_fonte
                      AND s.serv_nr_codigo = :serv_nr_codigo)) THEN
        EXCEPTION ex_duplicacao 'Serviço não encontrado: ' || COALESCE(font_sg_fonte, '')
            || ' ' || COALESCE(serv_nr_codigo, '') || '.';
    IF (NOT EXISTS (SELECT 1 FROM tb_servico_preco p
                    WHERE p.font_sg_fonte = :font_sg_fonte
                      AND p.serv_nr_codigo = :serv_nr_codigo
                      AND p.peri_nr_ano = :peri_nr_ano
                      AND p.peri_nr_mes = :peri_nr_mes
                      AND p.peri_nr_ordem = :peri_nr_ordem)) THEN
        EXCEPTION ex_duplicacao 'O serviço não tem preço no período ' || peri_nr_mes || '/'
            || peri_nr_ano || '-' || peri_nr_ordem || '.';
    IF (peri_nr_ano_new IS NULL OR peri_nr_mes_new IS NULL OR peri_nr_ordem_new IS NULL) THEN
        EXCEPTION ex_duplicacao 'Informe o período da cópia.';

    font_sg_fonte_new = COALESCE(NULLIF(TRIM(font_sg_fonte_destino), ''), font_sg_fonte);
    serv_nr_codigo_new = NULLIF(serv_nr_codigo_destino, 0);
    IF (serv_nr_codigo_new IS NULL) THEN
        SELECT COALESCE(MAX(s.serv_nr_codigo), 0) + 1 FROM tb_servico s
        WHERE s.font_sg_fonte = :font_sg_fonte_new
        INTO :serv_nr_codigo_new;

    fonte = '''' || REPLACE(font_sg_fonte_new, '''', '''''') || '''';
    origem = 'FONT_SG_FONTE = ''' || REPLACE(font_sg_fonte, '''', '''''')
        || ''' AND SERV_NR_CODIGO = ' || serv_nr_codigo;
    periodo = ' AND PERI_NR_ANO = ' || peri_nr_ano || ' AND PERI_NR_MES = ' || peri_nr_mes
        || ' AND PERI_NR_ORDEM = ' || peri_nr_ordem;

    EXECUTE PROCEDURE sp_copia_linhas('TB_SERVICO', origem,
        'FONT_SG_FONTE', fonte, 'SERV_NR_CODIGO', serv_nr_codigo_new,
        'SERV_DT_CRIACAO', 'CURRENT_TIMESTAMP', NULL, NULL, NULL, NULL);

    FOR SELECT t FROM (SELECT 1 n, 'TB_SERVICO_PRECO' t FROM rdb$database
                       UNION ALL SELECT 2, 'TB_COMPOSICAO' FROM rdb$database
                       UNION ALL SELECT 3, 'TB_COMPOSICAO_RESUMO' FROM rdb$database)
        ORDER BY n INTO :tabela
    DO
        EXECUTE PROCEDURE sp_copia_linhas(tabela, origem || periodo,
            'FONT_SG_FONTE', fonte, 'SERV_NR_CODIGO', serv_nr_codigo_new,
            'PERI_NR_ANO', peri_nr_ano_new, 'PERI_NR_MES', peri_nr_mes_new,
            'PERI_NR_ORDEM', peri_nr_ordem_new);
END^

/* An input and its price row of one period (for equipment also its equipment
   record and crew) copied into a new period under the target source (the input's
   own when none is given) and the given code (the next code when none is given). */
CREATE OR ALTER PROCEDURE sp_duplicate_insumo (
    font_sg_fonte_destino  VARCHAR(8),
    insu_nr_codigo_destino INTEGER,
    font_sg_fonte          VARCHAR(8),
    insu_nr_codigo         INTEGER,
    peri_nr_ano            SMALLINT,
    peri_nr_mes            SMALLINT,
    peri_nr_ordem          SMALLINT,
    peri_nr_ano_new        SMALLINT,
    peri_nr_mes_new        SMALLINT,
    peri_nr_ordem_new      SMALLINT)
RETURNS (
    font_sg_fonte_new  VARCHAR(8),
    insu_nr_codigo_new INTEGER)
AS
DECLARE VARIABLE origem   VARCHAR(200);
DECLARE VARIABLE periodo  VARCHAR(200);
DECLARE VARIABLE fonte    VARCHAR(20);
DECLARE VARIABLE tabela   VARCHAR(31);
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM tb_insumo i
                    WHERE i.font_sg_fonte = :font_sg_fonte
                      AND i.insu_nr_codigo = :insu_nr_codigo)) THEN
        EXCEPTION ex_duplicacao 'Insumo não encontrado: ' || COALESCE(font_sg_fonte, '')
            || ' ' || COALESCE(insu_nr_codigo, '') || '.';
    IF (NOT EXISTS (SELECT 1 FROM tb_insumo_preco p
                    WHERE p.font_sg_fonte = :font_sg_fonte
                      AND p.insu_nr_codigo = :insu_nr_codigo
                      AND p.peri_nr_ano = :peri_nr_ano
                      AND p.peri_nr_mes = :peri_nr_mes
                      AND p.peri_nr_ordem = :peri_nr_ordem)) THEN
        EXCEPTION ex_duplicacao 'O insumo não tem preço no período ' || peri_nr_mes || '/'
            || peri_nr_ano || '-' || peri_nr_ordem || '.';
    IF (peri_nr_ano_new IS NULL OR peri_nr_mes_new IS NULL OR peri_nr_ordem_new IS NULL) THEN
        EXCEPTION ex_duplicacao 'Informe o período da cópia.';

    font_sg_fonte_new = COALESCE(NULLIF(TRIM(font_sg_fonte_destino), ''), font_sg_fonte);
    insu_nr_codigo_new = NULLIF(insu_nr_codigo_destino, 0);
    IF (insu_nr_codigo_new IS NULL) THEN
        SELECT COALESCE(MAX(i.insu_nr_codigo), 0) + 1 FROM tb_insumo i
        WHERE i.font_sg_fonte = :font_sg_fonte_new
        INTO :insu_nr_codigo_new;

    fonte = '''' || REPLACE(font_sg_fonte_new, '''', '''''') || '''';
    origem = 'FONT_SG_FONTE = ''' || REPLACE(font_sg_fonte, '''', '''''')
        || ''' AND INSU_NR_CODIGO = ' || insu_nr_codigo;
    periodo = ' AND PERI_NR_ANO = ' || peri_nr_ano || ' AND PERI_NR_MES = ' || peri_nr_mes
        || ' AND PERI_NR_ORDEM = ' || peri_nr_ordem;

    EXECUTE PROCEDURE sp_copia_linhas('TB_INSUMO', origem,
        'FONT_SG_FONTE', fonte, 'INSU_NR_CODIGO', insu_nr_codigo_new,
        'INSU_DT_CADASTRO', 'CURRENT_TIMESTAMP', NULL, NULL, NULL, NULL);

    /* The equipment tables hold rows only for equipment inputs. */
    FOR SELECT t FROM (SELECT 1 n, 'TB_INSUMO_PRECO' t FROM rdb$database
                       UNION ALL SELECT 2, 'TB_INSUMO_PRECO_EQUIPAMENTO' FROM rdb$database
                       UNION ALL SELECT 3, 'TB_INSUMO_PRECO_EQUIP_MAO' FROM rdb$database)
        ORDER BY n INTO :tabela
    DO
        EXECUTE PROCEDURE sp_copia_linhas(tabela, origem || periodo,
            'FONT_SG_FONTE', fonte, 'INSU_NR_CODIGO', insu_nr_codigo_new,
            'PERI_NR_ANO', peri_nr_ano_new, 'PERI_NR_MES', peri_nr_mes_new,
            'PERI_NR_ORDEM', peri_nr_ordem_new);
END^

/* An undertaking with every detail row, under the code that a new undertaking
   would get: the lowest code whose successor is free, plus one. */
CREATE OR ALTER PROCEDURE sp_duplicate_empreendimento (
    empr_nr_codigo INTEGER)
RETURNS (
    newcodigo INTEGER)
AS
DECLARE VARIABLE tabela VARCHAR(31);
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM tb_empreendimento e
                    WHERE e.empr_nr_codigo = :empr_nr_codigo)) THEN
        EXCEPTION ex_duplicacao 'Empreendimento não encontrado: '
            || COALESCE(empr_nr_codigo, '') || '.';

    SELECT MIN(e.empr_nr_codigo) + 1 FROM tb_empreendimento e
    WHERE (e.empr_nr_codigo + 1) NOT IN (SELECT x.empr_nr_codigo FROM tb_empreendimento x)
    INTO :newcodigo;

    /* Masters before their details, as the foreign keys need. */
    FOR SELECT t FROM (
            SELECT 1 n, 'TB_EMPREENDIMENTO' t FROM rdb$database
            UNION ALL SELECT 2, 'TB_EMPREENDIMENTO_OBRA' FROM rdb$database
            UNION ALL SELECT 3, 'TB_EMPREENDIMENTO_OBRA_ORCA' FROM rdb$database
            UNION ALL SELECT 4, 'TB_EMPREENDIMENTO_OBRA_CRON' FROM rdb$database
            UNION ALL SELECT 5, 'TB_EMPREENDIMENTO_OBRA_SERVICO' FROM rdb$database
            UNION ALL SELECT 6, 'TB_EMPREENDIMENTO_OBRA_INSUMO' FROM rdb$database
            UNION ALL SELECT 7, 'TB_EMPREENDIMENTO_SERVICO' FROM rdb$database
            UNION ALL SELECT 8, 'TB_EMPREENDIMENTO_COMPOSICAO' FROM rdb$database
            UNION ALL SELECT 9, 'TB_EMPREENDIMENTO_COMP_RES' FROM rdb$database
            UNION ALL SELECT 10, 'TB_EMPREENDIMENTO_INSUMO' FROM rdb$database
            UNION ALL SELECT 11, 'TB_EMPREENDIMENTO_BDI' FROM rdb$database
            UNION ALL SELECT 12, 'TB_EMPREENDIMENTO_ENCARGO' FROM rdb$database
            UNION ALL SELECT 13, 'TB_EMPREENDIMENTO_ENCARGO_2' FROM rdb$database
            UNION ALL SELECT 14, 'TB_EMPREENDIMENTO_ADM_LOCAL_01' FROM rdb$database
            UNION ALL SELECT 15, 'TB_EMPREENDIMENTO_ADM_LOCAL_02' FROM rdb$database
            UNION ALL SELECT 16, 'TB_EMPREENDIMENTO_ADM_LOCAL_03' FROM rdb$database
            UNION ALL SELECT 17, 'TB_EMPREENDIMENTO_FRETE' FROM rdb$database)
        ORDER BY n INTO :tabela
    DO
        EXECUTE PROCEDURE sp_copia_linhas(tabela, 'EMPR_NR_CODIGO = ' || empr_nr_codigo,
            'EMPR_NR_CODIGO', newcodigo, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
END^

SET TERM ; ^
