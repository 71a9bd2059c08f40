/* VOSK: procedures run through the server's data providers
   (dspFechamentoColeta, dspUserInfo; dspCalculoColeta's is with the collection's, in
   34_procedimentos_coleta.sql).
   Firebird, dialect 3; the database's default character set is WIN1252. */

SET TERM ^ ;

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
