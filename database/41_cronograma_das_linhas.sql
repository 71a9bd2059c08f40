/* VOSK: the schedule rows of a budget row go with it. Whoever deletes a budget row (the
   undertaking window's save, another client, free SQL) deletes its schedule rows in the same
   statement, so no schedule row of a row no longer stored is ever kept, and nothing needs to
   clean them up later. The schedule's total rows (8888 "TOTAL SIMPLES", 9999 "TOTAL ACUMULADO")
   have no budget row and are never touched here.
   The file holds CREATE OR ALTER and one clean-up: the server runs it again on a database made
   before the trigger, and that database's schedule rows of budget rows no longer stored go then,
   once. Firebird, dialect 3. */

SET TERM ^ ;

/* A budget row deleted, or given another key (moved to another work, another code), takes its
   schedule rows with it. A work or undertaking given another key carries its budget and
   schedule rows along by the cascades of their own foreign keys: the work of the former key no
   longer exists then, and those rows stay. */
CREATE OR ALTER TRIGGER tg_orcamento_cronograma FOR tb_empreendimento_obra_orca
ACTIVE AFTER UPDATE OR DELETE POSITION 0
AS
BEGIN
    IF (OLD.orca_nr_codigo IN (8888, 9999)) THEN
        EXIT;
    IF (UPDATING) THEN
    BEGIN
        IF (NEW.empr_nr_codigo = OLD.empr_nr_codigo AND NEW.obra_nr_codigo = OLD.obra_nr_codigo
            AND NEW.orca_nr_codigo = OLD.orca_nr_codigo) THEN
            EXIT;
        IF (NOT EXISTS (SELECT 1 FROM tb_empreendimento_obra
                         WHERE empr_nr_codigo = OLD.empr_nr_codigo
                           AND obra_nr_codigo = OLD.obra_nr_codigo)) THEN
            EXIT;
    END
    DELETE FROM tb_empreendimento_obra_cron
     WHERE empr_nr_codigo = OLD.empr_nr_codigo AND obra_nr_codigo = OLD.obra_nr_codigo
       AND orca_nr_codigo = OLD.orca_nr_codigo;
END^

SET TERM ; ^

/* What a database made before the trigger kept: schedule rows of budget rows no longer stored. */
DELETE FROM tb_empreendimento_obra_cron c
 WHERE c.orca_nr_codigo NOT IN (8888, 9999)
   AND NOT EXISTS (SELECT 1 FROM tb_empreendimento_obra_orca o
                    WHERE o.empr_nr_codigo = c.empr_nr_codigo
                      AND o.obra_nr_codigo = c.obra_nr_codigo
                      AND o.orca_nr_codigo = c.orca_nr_codigo);
