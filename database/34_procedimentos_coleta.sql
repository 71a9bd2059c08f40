/* VOSK: the price collection of the central installation: the price rows of an opened
   period, the prices per unit of the suppliers' quotes, the collection calculation
   (dspCalculoColeta), the group indices, and the rows of the four collection reports.
   Firebird, dialect 3; the database's default character set is WIN1252. */

SET TERM ^ ;

/* A price row in the period for every active input of the source that has none: no price
   yet (calculated and adopted 0, status "C"), master in the period when it is a permanent
   master input. */
CREATE OR ALTER PROCEDURE spu_coleta_precos_periodo (
    fonte VARCHAR(8),
    ano   SMALLINT,
    mes   SMALLINT,
    ordem SMALLINT)
AS
BEGIN
    INSERT INTO tb_insumo_preco (
        font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem,
        inpr_vl_previsto, inpr_vl_adotado, inpr_in_coleta, inpr_in_cesta_basica)
    SELECT i.font_sg_fonte, i.insu_nr_codigo, :ano, :mes, :ordem, 0, 0, 'C',
           IIF(i.insu_in_cesta_basica = 'S', 'S', 'N')
      FROM tb_insumo i
     WHERE i.font_sg_fonte = :fonte AND COALESCE(i.insu_in_desativado, 'N') = 'N'
       AND NOT EXISTS (SELECT 1 FROM tb_insumo_preco p
                        WHERE p.font_sg_fonte = i.font_sg_fonte
                          AND p.insu_nr_codigo = i.insu_nr_codigo
                          AND p.peri_nr_ano = :ano AND p.peri_nr_mes = :mes
                          AND p.peri_nr_ordem = :ordem);
END^

/* The suppliers' quotes of one input in a period (prices above 0), each with the factor it
   is divided by and its price per unit of the input. The factor is the supplier's of the
   relation when above 0, otherwise the input's conversion factor when above 1, otherwise 1;
   the price per unit is the quote divided by it, rounded half away from zero to cents. */
CREATE OR ALTER PROCEDURE spu_coleta_cotacoes (
    fonte  VARCHAR(8),
    insumo INTEGER,
    ano    SMALLINT,
    mes    SMALLINT,
    ordem  INTEGER)
RETURNS (
    forn_nr_codigo          SMALLINT,
    frip_in_tipo_coleta     CHAR(1),
    frip_vl_unitario        NUMERIC(18,2),
    frip_dt_coleta          TIMESTAMP,
    forn_tx_fantasia        VARCHAR(50),
    frin_vl_fator_conversao NUMERIC(18,4),
    frin_sg_unidade_coleta  VARCHAR(6),
    valor_unitario          NUMERIC(18,2))
AS
BEGIN
    FOR SELECT f.forn_nr_codigo, f.frip_in_tipo_coleta, f.frip_vl_unitario, f.frip_dt_coleta,
               s.forn_tx_fantasia,
               CASE WHEN r.frin_vl_fator_conversao > 0 THEN r.frin_vl_fator_conversao
                    WHEN i.insu_vl_fator_conversao > 1 THEN i.insu_vl_fator_conversao
                    ELSE 1 END,
               r.frin_sg_unidade_coleta
          FROM tb_fornecedor_insumo_preco f
          JOIN tb_insumo i
            ON i.font_sg_fonte = f.font_sg_fonte AND i.insu_nr_codigo = f.insu_nr_codigo
          LEFT JOIN tb_fornecedor s ON s.forn_nr_codigo = f.forn_nr_codigo
          LEFT JOIN tb_fornecedor_insumo r
            ON r.forn_nr_codigo = f.forn_nr_codigo AND r.font_sg_fonte = f.font_sg_fonte
           AND r.insu_nr_codigo = f.insu_nr_codigo
         WHERE f.font_sg_fonte = :fonte AND f.insu_nr_codigo = :insumo
           AND f.peri_nr_ano = :ano AND f.peri_nr_mes = :mes AND f.peri_nr_ordem = :ordem
           AND f.frip_vl_unitario > 0
          INTO :forn_nr_codigo, :frip_in_tipo_coleta, :frip_vl_unitario, :frip_dt_coleta,
               :forn_tx_fantasia, :frin_vl_fator_conversao, :frin_sg_unidade_coleta
    DO BEGIN
        valor_unitario = ROUND(frip_vl_unitario / frin_vl_fator_conversao, 2);
        SUSPEND;
    END
END^

/* The index of each input group in the period of the source: the mean variation, in
   percent rounded to cents, of the group's collected inputs (status "A") between their
   adopted price of the installation's last closed period (above 0) and their calculated
   price (above 0), each variation rounded to cents; how many inputs entered the mean; and
   how many inputs of the group have a price row in the period. A group without collected
   inputs has no index (null). */
CREATE OR ALTER PROCEDURE spu_coleta_indices_grupo (
    fonte VARCHAR(8),
    ano   SMALLINT,
    mes   SMALLINT,
    ordem SMALLINT)
RETURNS (
    gpin_nr_codigo    INTEGER,
    gpid_pr_indice    NUMERIC(18,2),
    gpid_nr_ins_media INTEGER,
    gpid_nr_ins_total INTEGER)
AS
DECLARE VARIABLE soma NUMERIC(18,2);
BEGIN
    FOR SELECT i.gpin_nr_codigo, COUNT(*),
               SUM(IIF(p.inpr_in_coleta = 'A' AND a.inpr_vl_adotado > 0
                       AND p.inpr_vl_previsto > 0, 1, 0)),
               SUM(IIF(p.inpr_in_coleta = 'A' AND a.inpr_vl_adotado > 0
                       AND p.inpr_vl_previsto > 0,
                       ROUND((p.inpr_vl_previsto - a.inpr_vl_adotado) * 100
                             / a.inpr_vl_adotado, 2), 0))
          FROM tb_insumo_preco p
          JOIN tb_insumo i
            ON i.font_sg_fonte = p.font_sg_fonte AND i.insu_nr_codigo = p.insu_nr_codigo
          CROSS JOIN tb_config c
          LEFT JOIN tb_insumo_preco a
            ON a.font_sg_fonte = p.font_sg_fonte AND a.insu_nr_codigo = p.insu_nr_codigo
           AND a.peri_nr_ano = c.conf_nr_ano_fechado AND a.peri_nr_mes = c.conf_nr_mes_fechado
           AND a.peri_nr_ordem = c.conf_nr_ordem_fechado
         WHERE p.font_sg_fonte = :fonte AND p.peri_nr_ano = :ano AND p.peri_nr_mes = :mes
           AND p.peri_nr_ordem = :ordem
         GROUP BY i.gpin_nr_codigo
          INTO :gpin_nr_codigo, :gpid_nr_ins_total, :gpid_nr_ins_media, :soma
    DO BEGIN
        gpid_pr_indice = NULL;
        IF (gpid_nr_ins_media > 0) THEN
            gpid_pr_indice = ROUND(CAST(soma AS NUMERIC(18,4)) / gpid_nr_ins_media, 2);
        SUSPEND;
    END
END^

/* The collection calculation of the open period (tb_config) over the default source, after
   every active input has its price row there. Per input, from the prices per unit of its
   quotes (spu_coleta_cotacoes): the mean, the sample standard deviation, the limits one
   deviation below and above the mean, the calculated price as the mean of the quotes within
   the limits (bounds included), and the supplier of the lowest of them; status "A". An input
   without quotes whose group has an index (spu_coleta_indices_grupo) and whose last closed
   price is above 0 gets that price moved by the index, status "B"; otherwise calculated 0,
   status "C". Every figure is rounded half away from zero to cents; adopted prices are not
   touched. */
CREATE OR ALTER PROCEDURE spu_calculo_coleta
AS
DECLARE VARIABLE fonte     VARCHAR(8);
DECLARE VARIABLE ano       SMALLINT;
DECLARE VARIABLE mes       SMALLINT;
DECLARE VARIABLE ordem     SMALLINT;
DECLARE VARIABLE fano      SMALLINT;
DECLARE VARIABLE fmes      SMALLINT;
DECLARE VARIABLE fordem    SMALLINT;
DECLARE VARIABLE insumo    INTEGER;
DECLARE VARIABLE n         INTEGER;
DECLARE VARIABLE soma      NUMERIC(18,2);
DECLARE VARIABLE quadrados DOUBLE PRECISION;
DECLARE VARIABLE media     NUMERIC(18,2);
DECLARE VARIABLE desvio    NUMERIC(18,2);
DECLARE VARIABLE inferior  NUMERIC(18,2);
DECLARE VARIABLE superior  NUMERIC(18,2);
DECLARE VARIABLE dentro    INTEGER;
DECLARE VARIABLE somaDentro NUMERIC(18,2);
DECLARE VARIABLE previsto  NUMERIC(18,2);
DECLARE VARIABLE fornecedor SMALLINT;
DECLARE VARIABLE grupo     INTEGER;
DECLARE VARIABLE indice    NUMERIC(18,2);
BEGIN
    SELECT FIRST 1 conf_sg_fonte_padrao, conf_nr_ano_aberto, conf_nr_mes_aberto,
           conf_nr_ordem_aberto, conf_nr_ano_fechado, conf_nr_mes_fechado,
           conf_nr_ordem_fechado
      FROM tb_config
      INTO :fonte, :ano, :mes, :ordem, :fano, :fmes, :fordem;
    IF (fonte IS NULL OR ano IS NULL OR mes IS NULL OR ordem IS NULL) THEN
        EXIT;
    EXECUTE PROCEDURE spu_coleta_precos_periodo(:fonte, :ano, :mes, :ordem);

    FOR SELECT p.insu_nr_codigo
          FROM tb_insumo_preco p
         WHERE p.font_sg_fonte = :fonte AND p.peri_nr_ano = :ano
           AND p.peri_nr_mes = :mes AND p.peri_nr_ordem = :ordem
          INTO :insumo
    DO BEGIN
        SELECT COUNT(*), SUM(valor_unitario),
               SUM(CAST(valor_unitario AS DOUBLE PRECISION) * valor_unitario)
          FROM spu_coleta_cotacoes(:fonte, :insumo, :ano, :mes, :ordem)
          INTO :n, :soma, :quadrados;

        IF (n = 0) THEN
            UPDATE tb_insumo_preco
               SET inpr_vl_media_aritimetica = NULL, inpr_vl_desvio_padrao = NULL,
                   inpr_vl_limite_inferior = NULL, inpr_vl_limite_superior = NULL,
                   inpr_vl_previsto = 0, inpr_in_coleta = 'C', forn_nr_codigo = NULL
             WHERE font_sg_fonte = :fonte AND insu_nr_codigo = :insumo
               AND peri_nr_ano = :ano AND peri_nr_mes = :mes AND peri_nr_ordem = :ordem;
        ELSE BEGIN
            media = ROUND(CAST(soma AS NUMERIC(18,4)) / n, 2);
            desvio = 0;
            IF (n > 1) THEN
                desvio = CAST(SQRT(MAXVALUE(0, (quadrados - CAST(soma AS DOUBLE PRECISION)
                                   * soma / n) / (n - 1))) AS NUMERIC(18,2));
            inferior = media - desvio;
            superior = media + desvio;

            SELECT COUNT(*), SUM(valor_unitario)
              FROM spu_coleta_cotacoes(:fonte, :insumo, :ano, :mes, :ordem)
             WHERE valor_unitario BETWEEN :inferior AND :superior
              INTO :dentro, :somaDentro;
            previsto = media;
            IF (dentro > 0) THEN
                previsto = ROUND(CAST(somaDentro AS NUMERIC(18,4)) / dentro, 2);

            fornecedor = NULL;
            SELECT FIRST 1 forn_nr_codigo
              FROM spu_coleta_cotacoes(:fonte, :insumo, :ano, :mes, :ordem)
             WHERE valor_unitario BETWEEN :inferior AND :superior
             ORDER BY valor_unitario, forn_nr_codigo
              INTO :fornecedor;

            UPDATE tb_insumo_preco
               SET inpr_vl_media_aritimetica = :media, inpr_vl_desvio_padrao = :desvio,
                   inpr_vl_limite_inferior = :inferior, inpr_vl_limite_superior = :superior,
                   inpr_vl_previsto = :previsto, inpr_in_coleta = 'A',
                   forn_nr_codigo = :fornecedor
             WHERE font_sg_fonte = :fonte AND insu_nr_codigo = :insumo
               AND peri_nr_ano = :ano AND peri_nr_mes = :mes AND peri_nr_ordem = :ordem;
        END
    END

    FOR SELECT gpin_nr_codigo, gpid_pr_indice
          FROM spu_coleta_indices_grupo(:fonte, :ano, :mes, :ordem)
         WHERE gpid_pr_indice IS NOT NULL
          INTO :grupo, :indice
    DO
        UPDATE tb_insumo_preco p
           SET p.inpr_in_coleta = 'B',
               p.inpr_vl_previsto =
                   (SELECT ROUND(a.inpr_vl_adotado * (100 + :indice) / 100, 2)
                      FROM tb_insumo_preco a
                     WHERE a.font_sg_fonte = p.font_sg_fonte
                       AND a.insu_nr_codigo = p.insu_nr_codigo AND a.peri_nr_ano = :fano
                       AND a.peri_nr_mes = :fmes AND a.peri_nr_ordem = :fordem)
         WHERE p.font_sg_fonte = :fonte AND p.peri_nr_ano = :ano AND p.peri_nr_mes = :mes
           AND p.peri_nr_ordem = :ordem AND p.inpr_in_coleta = 'C'
           AND EXISTS (SELECT 1 FROM tb_insumo i
                        WHERE i.font_sg_fonte = p.font_sg_fonte
                          AND i.insu_nr_codigo = p.insu_nr_codigo
                          AND i.gpin_nr_codigo = :grupo)
           AND EXISTS (SELECT 1 FROM tb_insumo_preco a
                        WHERE a.font_sg_fonte = p.font_sg_fonte
                          AND a.insu_nr_codigo = p.insu_nr_codigo AND a.peri_nr_ano = :fano
                          AND a.peri_nr_mes = :fmes AND a.peri_nr_ordem = :fordem
                          AND a.inpr_vl_adotado > 0);
END^

/* Report "Relatório de Análise da Coleta": one row per input of the default source in the
   open period, with its statistics and prices, the adopted price of the last closed period
   (inpr_vl_custo_anterior), its group and the group's index, by group and description. */
CREATE OR ALTER PROCEDURE spb_relacao_analise_coleta
RETURNS (
    insu_tx_descricao         VARCHAR(250),
    insu_sg_unidade           VARCHAR(6),
    insu_sg_unidade_coleta    VARCHAR(8),
    insu_vl_fator_conversao   NUMERIC(18,4),
    font_sg_fonte             VARCHAR(8),
    insu_nr_codigo            INTEGER,
    peri_nr_ano               SMALLINT,
    peri_nr_mes               SMALLINT,
    peri_nr_ordem             SMALLINT,
    inpr_vl_desvio_padrao     NUMERIC(18,2),
    inpr_vl_media_aritimetica NUMERIC(18,2),
    inpr_vl_limite_inferior   NUMERIC(18,2),
    inpr_vl_limite_superior   NUMERIC(18,2),
    inpr_vl_previsto          NUMERIC(18,2),
    inpr_vl_adotado           NUMERIC(18,2),
    inpr_vl_custo_anterior    NUMERIC(18,2),
    inpr_dt_revisao           TIMESTAMP,
    inpr_nm_responsavel       VARCHAR(50),
    inpr_in_coleta            CHAR(1),
    forn_nr_codigo            INTEGER,
    inpr_dt_publicacao        TIMESTAMP,
    gpin_nr_codigo            INTEGER,
    gpin_tx_descricao_tree    VARCHAR(250),
    insu_in_cesta_basica      CHAR(1),
    gpid_pr_indice            NUMERIC(18,2),
    gpid_nr_ins_media         INTEGER,
    gpid_nr_ins_total         INTEGER,
    inpr_in_cesta_basica      CHAR(1))
AS
DECLARE VARIABLE fonte VARCHAR(8);
DECLARE VARIABLE ano   SMALLINT;
DECLARE VARIABLE mes   SMALLINT;
DECLARE VARIABLE ordem SMALLINT;
BEGIN
    SELECT FIRST 1 conf_sg_fonte_padrao, conf_nr_ano_aberto, conf_nr_mes_aberto,
           conf_nr_ordem_aberto
      FROM tb_config
      INTO :fonte, :ano, :mes, :ordem;
    FOR SELECT i.insu_tx_descricao, i.insu_sg_unidade, i.insu_sg_unidade_coleta,
               i.insu_vl_fator_conversao, p.font_sg_fonte, p.insu_nr_codigo, p.peri_nr_ano,
               p.peri_nr_mes, p.peri_nr_ordem, p.inpr_vl_desvio_padrao,
               p.inpr_vl_media_aritimetica, p.inpr_vl_limite_inferior,
               p.inpr_vl_limite_superior, p.inpr_vl_previsto, p.inpr_vl_adotado,
               a.inpr_vl_adotado, p.inpr_dt_revisao, p.inpr_nm_responsavel, p.inpr_in_coleta,
               p.forn_nr_codigo, p.inpr_dt_publicacao, i.gpin_nr_codigo,
               g.gpin_tx_descricao_tree, i.insu_in_cesta_basica, x.gpid_pr_indice,
               x.gpid_nr_ins_media, x.gpid_nr_ins_total, p.inpr_in_cesta_basica
          FROM tb_insumo_preco p
          JOIN tb_insumo i
            ON i.font_sg_fonte = p.font_sg_fonte AND i.insu_nr_codigo = p.insu_nr_codigo
          LEFT JOIN tb_grupo_insumo g ON g.gpin_nr_codigo = i.gpin_nr_codigo
          CROSS JOIN tb_config c
          LEFT JOIN tb_insumo_preco a
            ON a.font_sg_fonte = p.font_sg_fonte AND a.insu_nr_codigo = p.insu_nr_codigo
           AND a.peri_nr_ano = c.conf_nr_ano_fechado AND a.peri_nr_mes = c.conf_nr_mes_fechado
           AND a.peri_nr_ordem = c.conf_nr_ordem_fechado
          LEFT JOIN spu_coleta_indices_grupo(:fonte, :ano, :mes, :ordem) x
            ON x.gpin_nr_codigo = i.gpin_nr_codigo
         WHERE p.font_sg_fonte = :fonte AND p.peri_nr_ano = :ano AND p.peri_nr_mes = :mes
           AND p.peri_nr_ordem = :ordem
         ORDER BY g.gpin_tx_descricao_tree, i.insu_tx_descricao
          INTO :insu_tx_descricao, :insu_sg_unidade, :insu_sg_unidade_coleta,
               :insu_vl_fator_conversao, :font_sg_fonte, :insu_nr_codigo, :peri_nr_ano,
               :peri_nr_mes, :peri_nr_ordem, :inpr_vl_desvio_padrao,
               :inpr_vl_media_aritimetica, :inpr_vl_limite_inferior,
               :inpr_vl_limite_superior, :inpr_vl_previsto, :inpr_vl_adotado,
               :inpr_vl_custo_anterior, :inpr_dt_revisao, :inpr_nm_responsavel,
               :inpr_in_coleta, :forn_nr_codigo, :inpr_dt_publicacao, :gpin_nr_codigo,
               :gpin_tx_descricao_tree, :insu_in_cesta_basica, :gpid_pr_indice,
               :gpid_nr_ins_media, :gpid_nr_ins_total, :inpr_in_cesta_basica
    DO
        SUSPEND;
END^

/* The quotes of one input in the open period, by price per unit of the input (the factor
   returned is the one the quote is divided by, as in spu_coleta_cotacoes). */
CREATE OR ALTER PROCEDURE spb_relacao_analise_coleta_2 (
    fonte  VARCHAR(8),
    insumo INTEGER)
RETURNS (
    forn_nr_codigo          SMALLINT,
    font_sg_fonte           VARCHAR(8),
    insu_nr_codigo          INTEGER,
    peri_nr_ano             SMALLINT,
    peri_nr_mes             SMALLINT,
    peri_nr_ordem           INTEGER,
    frip_in_tipo_coleta     CHAR(1),
    frip_vl_unitario        NUMERIC(18,2),
    frip_dt_coleta          TIMESTAMP,
    forn_tx_fantasia        VARCHAR(50),
    frin_vl_fator_conversao NUMERIC(18,4),
    frin_sg_unidade_coleta  VARCHAR(6))
AS
BEGIN
    SELECT FIRST 1 conf_nr_ano_aberto, conf_nr_mes_aberto, conf_nr_ordem_aberto
      FROM tb_config
      INTO :peri_nr_ano, :peri_nr_mes, :peri_nr_ordem;
    font_sg_fonte = fonte;
    insu_nr_codigo = insumo;
    FOR SELECT forn_nr_codigo, frip_in_tipo_coleta, frip_vl_unitario, frip_dt_coleta,
               forn_tx_fantasia, frin_vl_fator_conversao, frin_sg_unidade_coleta
          FROM spu_coleta_cotacoes(:fonte, :insumo, :peri_nr_ano, :peri_nr_mes, :peri_nr_ordem)
         ORDER BY valor_unitario, forn_tx_fantasia, forn_nr_codigo
          INTO :forn_nr_codigo, :frip_in_tipo_coleta, :frip_vl_unitario, :frip_dt_coleta,
               :forn_tx_fantasia, :frin_vl_fator_conversao, :frin_sg_unidade_coleta
    DO
        SUSPEND;
END^

/* Report "Folheto para Coleta de Preços": the active inputs of the source that the supplier
   is asked to price (its relation), only the master inputs when cesta is 'S', by group and
   collection description. */
CREATE OR ALTER PROCEDURE spb_insumos_fornecedor (
    fonte      VARCHAR(8),
    fornecedor SMALLINT,
    cesta      CHAR(1))
RETURNS (
    insu_nr_codigo           INTEGER,
    font_sg_fonte            VARCHAR(8),
    insu_sg_unidade_coleta   VARCHAR(8),
    insu_tx_descricao_coleta VARCHAR(250),
    gpin_tx_descricao_tree   VARCHAR(250))
AS
BEGIN
    FOR SELECT i.insu_nr_codigo, i.font_sg_fonte, i.insu_sg_unidade_coleta,
               i.insu_tx_descricao_coleta, g.gpin_tx_descricao_tree
          FROM tb_fornecedor_insumo r
          JOIN tb_insumo i
            ON i.font_sg_fonte = r.font_sg_fonte AND i.insu_nr_codigo = r.insu_nr_codigo
          LEFT JOIN tb_grupo_insumo g ON g.gpin_nr_codigo = i.gpin_nr_codigo
         WHERE r.forn_nr_codigo = :fornecedor AND r.font_sg_fonte = :fonte
           AND COALESCE(i.insu_in_desativado, 'N') = 'N'
           AND (:cesta IS DISTINCT FROM 'S' OR i.insu_in_cesta_basica = 'S')
         ORDER BY g.gpin_tx_descricao_tree, i.insu_tx_descricao_coleta, i.insu_nr_codigo
          INTO :insu_nr_codigo, :font_sg_fonte, :insu_sg_unidade_coleta,
               :insu_tx_descricao_coleta, :gpin_tx_descricao_tree
    DO
        SUSPEND;
END^

/* Report "Insumos Não Alocados Eletrônicamente" (spb_insumos_nao_coletados_eletronicamente
   on SQL Server): the active inputs of the source that no supplier of electronic
   collection (forn_in_coleta 'E') has in its relation, only the master inputs when cesta is
   'S'; by group, then by code (ordem 1) or by collection description (ordem 2). */
CREATE OR ALTER PROCEDURE spb_insumos_nao_coletados_elet (
    ordem SMALLINT,
    fonte VARCHAR(8),
    cesta CHAR(1))
RETURNS (
    font_sg_fonte            VARCHAR(8),
    insu_nr_codigo           INTEGER,
    insu_tx_descricao        VARCHAR(250),
    insu_tx_descricao_coleta VARCHAR(250),
    insu_sg_unidade          VARCHAR(6),
    insu_sg_unidade_coleta   VARCHAR(8),
    insu_vl_fator_conversao  NUMERIC(18,4),
    gpin_nr_codigo           INTEGER,
    insu_in_cesta_basica     CHAR(1),
    insu_tx_responsavel      VARCHAR(50),
    insu_dt_ult_revisao      TIMESTAMP,
    insu_dt_cadastro         TIMESTAMP,
    gpin_tx_descricao_tree   VARCHAR(250))
AS
BEGIN
    FOR SELECT i.font_sg_fonte, i.insu_nr_codigo, i.insu_tx_descricao,
               i.insu_tx_descricao_coleta, i.insu_sg_unidade, i.insu_sg_unidade_coleta,
               i.insu_vl_fator_conversao, i.gpin_nr_codigo, i.insu_in_cesta_basica,
               i.insu_tx_responsavel, i.insu_dt_ult_revisao, i.insu_dt_cadastro,
               g.gpin_tx_descricao_tree
          FROM tb_insumo i
          LEFT JOIN tb_grupo_insumo g ON g.gpin_nr_codigo = i.gpin_nr_codigo
         WHERE i.font_sg_fonte = :fonte AND COALESCE(i.insu_in_desativado, 'N') = 'N'
           AND (:cesta IS DISTINCT FROM 'S' OR i.insu_in_cesta_basica = 'S')
           AND NOT EXISTS (SELECT 1 FROM tb_fornecedor_insumo r
                             JOIN tb_fornecedor s ON s.forn_nr_codigo = r.forn_nr_codigo
                            WHERE r.font_sg_fonte = i.font_sg_fonte
                              AND r.insu_nr_codigo = i.insu_nr_codigo
                              AND s.forn_in_coleta = 'E')
         ORDER BY g.gpin_tx_descricao_tree, i.gpin_nr_codigo,
                  IIF(:ordem = 1, i.insu_nr_codigo, NULL), i.insu_tx_descricao_coleta,
                  i.insu_nr_codigo
          INTO :font_sg_fonte, :insu_nr_codigo, :insu_tx_descricao, :insu_tx_descricao_coleta,
               :insu_sg_unidade, :insu_sg_unidade_coleta, :insu_vl_fator_conversao,
               :gpin_nr_codigo, :insu_in_cesta_basica, :insu_tx_responsavel,
               :insu_dt_ult_revisao, :insu_dt_cadastro, :gpin_tx_descricao_tree
    DO
        SUSPEND;
END^

/* Opening a collection on the central installation: a period added without closing date
   becomes the open period of tb_config, and every active input of the default source gets
   its price row in it. */
CREATE OR ALTER TRIGGER tg_periodo_abertura_coleta FOR tb_periodo
ACTIVE AFTER INSERT POSITION 0
AS
DECLARE VARIABLE fonte  VARCHAR(8);
DECLARE VARIABLE indice VARCHAR(30);
BEGIN
    IF (NEW.peri_dt_fechamento IS NOT NULL) THEN
        EXIT;
    SELECT FIRST 1 conf_sg_fonte_padrao, conf_sg_indice_1 FROM tb_config INTO :fonte, :indice;
    IF (fonte IS DISTINCT FROM 'VOSK' OR indice IS DISTINCT FROM 'DUVAK') THEN
        EXIT;
    UPDATE tb_config
       SET conf_nr_ano_aberto = NEW.peri_nr_ano, conf_nr_mes_aberto = NEW.peri_nr_mes,
           conf_nr_ordem_aberto = NEW.peri_nr_ordem;
    EXECUTE PROCEDURE spu_coleta_precos_periodo(:fonte, NEW.peri_nr_ano, NEW.peri_nr_mes,
        NEW.peri_nr_ordem);
END^

SET TERM ; ^
