/* VOSK: the keys a client reads the base by, as rows.
   Firebird, dialect 3; the database's default character set is WIN1252. */

SET TERM ^ ;

/* The codes of a list ("12,7,305"), each as a row with the source and the period given, for a
   query that reads the rows of many items of one source in one period with one statement:
   joined on every column it returns, the procedure drives the join and each code finds its
   rows through the table's key, where a list in IN (...) makes the engine test every row of the
   period against the whole list. A code that is not a number fails the statement. */
CREATE OR ALTER PROCEDURE sp_chaves_periodo (
    fonte   VARCHAR(8),
    codigos VARCHAR(16000) CHARACTER SET NONE,
    ano     SMALLINT,
    mes     SMALLINT,
    ordem   SMALLINT)
RETURNS (
    font_sg_fonte VARCHAR(8),
    codigo        INTEGER,
    peri_nr_ano   SMALLINT,
    peri_nr_mes   SMALLINT,
    peri_nr_ordem SMALLINT)
AS
DECLARE VARIABLE inicio  INTEGER = 1;
DECLARE VARIABLE fim     INTEGER;
DECLARE VARIABLE tamanho INTEGER;
BEGIN
    font_sg_fonte = fonte;
    peri_nr_ano = ano;
    peri_nr_mes = mes;
    peri_nr_ordem = ordem;
    tamanho = CHAR_LENGTH(codigos);
    WHILE (inicio <= tamanho) DO
    BEGIN
        fim = POSITION(',', codigos, inicio);
        IF (fim = 0) THEN
            fim = tamanho + 1;
        codigo = CAST(SUBSTRING(codigos FROM inicio FOR fim - inicio) AS INTEGER);
        SUSPEND;
        inicio = fim + 1;
    END
END^

SET TERM ; ^
