/* VOSK: procedures run through the server's data providers
   (dspCalculoColeta, dspFechamentoColeta, dspUserInfo).
   Firebird, dialect 3; the database's default character set is WIN1252. */

SET TERM ^ ;

/* Statistics and calculated price of every input of the default source in the open
   collection period, from the prices collected from suppliers (above 0): mean, sample
   standard deviation, the limits one deviation around the mean, the calculated price as
   the mean of the prices within the limits, and the supplier of the lowest price within
   them. An input without collected prices keeps its prices and has the indicator "N". */
CREATE OR ALTER PROCEDURE spu_calculo_coleta
AS
DECLARE VARIABLE fonte    VARCHAR(8);
DECLARE VARIABLE ano      SMALLINT;
DECLARE VARIABLE mes      SMALLINT;
DECLARE VARIABLE ordem    SMALLINT;
DECLARE VARIABLE insumo   INTEGER;
DECLARE VARIABLE n        INTEGER;
DECLARE VARIABLE media    DOUBLE PRECISION;
DECLARE VARIABLE quadrado DOUBLE PRECISION;
DECLARE VARIABLE desvio   DOUBLE PRECISION;
DECLARE VARIABLE previsto DOUBLE PRECISION;
DECLARE VARIABLE fornecedor INTEGER;
BEGIN
    SELECT FIRST 1 conf_sg_fonte_padrao, conf_nr_ano_aberto, conf_nr_mes_aberto,
           conf_nr_ordem_aberto
      FROM tb_config
      INTO :fonte, :ano, :mes, :ordem;
    IF (fonte IS NULL OR ano IS NULL OR mes IS NULL OR ordem IS NULL) THEN
        EXIT;

    FOR SELECT p.insu_nr_codigo
          FROM tb_insumo_preco p
         WHERE p.font_sg_fonte = :fonte AND p.peri_nr_ano = :ano
           AND p.peri_nr_mes = :mes AND p.peri_nr_ordem = :ordem
          INTO :insumo
    DO BEGIN
        SELECT COUNT(*), AVG(CAST(f.frip_vl_unitario AS DOUBLE PRECISION)),
               AVG(CAST(f.frip_vl_unitario AS DOUBLE PRECISION)
                   * CAST(f.frip_vl_unitario AS DOUBLE PRECISION))
          FROM tb_fornecedor_insumo_preco f
         WHERE f.font_sg_fonte = :fonte AND f.insu_nr_codigo = :insumo
           AND f.peri_nr_ano = :ano AND f.peri_nr_mes = :mes AND f.peri_nr_ordem = :ordem
           AND f.frip_vl_unitario > 0
          INTO :n, :media, :quadrado;

        IF (n = 0) THEN
            UPDATE tb_insumo_preco SET inpr_in_coleta = 'N'
             WHERE font_sg_fonte = :fonte AND insu_nr_codigo = :insumo
               AND peri_nr_ano = :ano AND peri_nr_mes = :mes AND peri_nr_ordem = :ordem;
        ELSE BEGIN
            desvio = 0;
            IF (n > 1) THEN
                desvio = SQRT(MAXVALUE(0, (quadrado - media * media) * n / (n - 1)));

            SELECT AVG(CAST(f.frip_vl_unitario AS DOUBLE PRECISION))
              FROM tb_fornecedor_insumo_preco f
             WHERE f.font_sg_fonte = :fonte AND f.insu_nr_codigo = :insumo
               AND f.peri_nr_ano = :ano AND f.peri_nr_mes = :mes AND f.peri_nr_ordem = :ordem
               AND f.frip_vl_unitario > 0
               AND f.frip_vl_unitario BETWEEN :media - :desvio - 0.005 AND :media + :desvio + 0.005
              INTO :previsto;

            SELECT FIRST 1 f.forn_nr_codigo
              FROM tb_fornecedor_insumo_preco f
             WHERE f.font_sg_fonte = :fonte AND f.insu_nr_codigo = :insumo
               AND f.peri_nr_ano = :ano AND f.peri_nr_mes = :mes AND f.peri_nr_ordem = :ordem
               AND f.frip_vl_unitario > 0
               AND f.frip_vl_unitario BETWEEN :media - :desvio - 0.005 AND :media + :desvio + 0.005
             ORDER BY f.frip_vl_unitario, f.forn_nr_codigo
              INTO :fornecedor;

            UPDATE tb_insumo_preco
               SET inpr_vl_media_aritimetica = CAST(:media AS NUMERIC(18,2)),
                   inpr_vl_desvio_padrao     = CAST(:desvio AS NUMERIC(18,2)),
                   inpr_vl_limite_inferior   = CAST(:media - :desvio AS NUMERIC(18,2)),
                   inpr_vl_limite_superior   = CAST(:media + :desvio AS NUMERIC(18,2)),
                   inpr_vl_previsto          = CAST(COALESCE(:previsto, :media) AS NUMERIC(18,2)),
                   inpr_in_coleta            = 'S',
                   forn_nr_codigo            = :fornecedor
             WHERE font_sg_fonte = :fonte AND insu_nr_codigo = :insumo
               AND peri_nr_ano = :ano AND peri_nr_mes = :mes AND peri_nr_ordem = :ordem;
        END
    END
END^

/* Closes the open collection period: the period gets its closing date and becomes the
   installation's last closed period; no period is open afterwards. */
CREATE OR ALTER PROCEDURE spu_fechamento_coleta
AS
DECLARE VARIABLE ano   SMALLINT;
DECLARE VARIABLE mes   SMALLINT;
DECLARE VARIABLE ordem SMALLINT;
BEGIN
    SELECT FIRST 1 conf_nr_ano_aberto, conf_nr_mes_aberto, conf_nr_ordem_aberto
      FROM tb_config
      INTO :ano, :mes, :ordem;
    IF (ano IS NULL OR mes IS NULL OR ordem IS NULL) THEN
        EXIT;
    UPDATE tb_periodo SET peri_dt_fechamento = CURRENT_TIMESTAMP
     WHERE peri_nr_ano = :ano AND peri_nr_mes = :mes AND peri_nr_ordem = :ordem
       AND peri_dt_fechamento IS NULL;
    UPDATE tb_config
       SET conf_nr_ano_fechado = :ano, conf_nr_mes_fechado = :mes,
           conf_nr_ordem_fechado = :ordem,
           conf_nr_ano_aberto = NULL, conf_nr_mes_aberto = NULL, conf_nr_ordem_aberto = NULL;
END^

/* The database user of the session and the role it runs under. */
CREATE OR ALTER PROCEDURE sps_user_info
RETURNS (
    usuario VARCHAR(63),
    papel   VARCHAR(63))
AS
BEGIN
    usuario = CURRENT_USER;
    papel = CURRENT_ROLE;
    SUSPEND;
END^

SET TERM ; ^
