/* VOSK: the full path of a group in its tree ("Materiais / Combustíveis"), which the group
   pickers, the collection windows and the reports read. A group inserted without a path, or
   whose description or parent changes, gets its path from its parent's; a path written
   explicitly (a price base brought from the central installation) is kept as written.
   Firebird, dialect 3; the database's default character set is WIN1252. */

SET TERM ^ ;

/* The path of an input group: the parent's path, " / ", the group's description. */
CREATE OR ALTER TRIGGER tg_grupo_insumo_caminho FOR tb_grupo_insumo
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
DECLARE VARIABLE caminho_pai VARCHAR(250);
BEGIN
    IF (INSERTING AND COALESCE(NEW.gpin_tx_descricao_tree, '') <> '') THEN
        EXIT;
    IF (UPDATING AND NEW.gpin_tx_descricao_tree IS DISTINCT FROM OLD.gpin_tx_descricao_tree) THEN
        EXIT;
    caminho_pai = NULL;
    SELECT gpin_tx_descricao_tree FROM tb_grupo_insumo
     WHERE gpin_nr_codigo = NEW.gpin_nr_codigo_pai AND gpin_nr_codigo <> NEW.gpin_nr_codigo
      INTO :caminho_pai;
    NEW.gpin_tx_descricao_tree = LEFT(IIF(COALESCE(caminho_pai, '') = '', '', caminho_pai || ' / ')
        || COALESCE(NEW.gpin_tx_descricao, ''), 250);
END^

/* A group whose path changed passes it on to its subgroups (each recomputes its own). */
CREATE OR ALTER TRIGGER tg_grupo_insumo_caminho_filhos FOR tb_grupo_insumo
ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
    IF (NEW.gpin_tx_descricao_tree IS DISTINCT FROM OLD.gpin_tx_descricao_tree) THEN
        UPDATE tb_grupo_insumo SET gpin_nr_codigo_pai = gpin_nr_codigo_pai
         WHERE gpin_nr_codigo_pai = NEW.gpin_nr_codigo AND gpin_nr_codigo <> NEW.gpin_nr_codigo;
END^

/* The path of a service group, the same way. */
CREATE OR ALTER TRIGGER tg_grupo_servico_caminho FOR tb_grupo_servico
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
DECLARE VARIABLE caminho_pai VARCHAR(250);
BEGIN
    IF (INSERTING AND COALESCE(NEW.gpsv_tx_descricao_tree, '') <> '') THEN
        EXIT;
    IF (UPDATING AND NEW.gpsv_tx_descricao_tree IS DISTINCT FROM OLD.gpsv_tx_descricao_tree) THEN
        EXIT;
    caminho_pai = NULL;
    SELECT gpsv_tx_descricao_tree FROM tb_grupo_servico
     WHERE gpsv_nr_codigo = NEW.gpsv_nr_codigo_pai AND gpsv_nr_codigo <> NEW.gpsv_nr_codigo
      INTO :caminho_pai;
    NEW.gpsv_tx_descricao_tree = LEFT(IIF(COALESCE(caminho_pai, '') = '', '', caminho_pai || ' / ')
        || COALESCE(NEW.gpsv_tx_descricao, ''), 250);
END^

/* A group whose path changed passes it on to its subgroups (each recomputes its own). */
CREATE OR ALTER TRIGGER tg_grupo_servico_caminho_filhos FOR tb_grupo_servico
ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
    IF (NEW.gpsv_tx_descricao_tree IS DISTINCT FROM OLD.gpsv_tx_descricao_tree) THEN
        UPDATE tb_grupo_servico SET gpsv_nr_codigo_pai = gpsv_nr_codigo_pai
         WHERE gpsv_nr_codigo_pai = NEW.gpsv_nr_codigo AND gpsv_nr_codigo <> NEW.gpsv_nr_codigo;
END^

SET TERM ; ^
