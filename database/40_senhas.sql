/* VOSK: where the users' password hashes live.

   tb_usuario keeps its column user_tx_password, always empty: the sessions of every
   role read tb_usuario, and no role has any right on tb_usuario_senha (database/
   direitos.txt), so only the database owner's attachment (the server's login check
   and password writes) reads a hash. A hash written into user_tx_password, by the
   users window, the first-run set-up or the support password command, is moved here
   by the trigger, which alone has rights on this table. */

CREATE TABLE tb_usuario_senha (
    user_tx_login VARCHAR(50) NOT NULL,
    user_tx_hash  VARCHAR(200) NOT NULL,
    CONSTRAINT pk_usuario_senha PRIMARY KEY (user_tx_login)
);

SET TERM ^ ;

/* The hash follows its user: written with the row, renamed with the login, deleted with
   the user. */
CREATE OR ALTER TRIGGER tg_usuario_senha FOR tb_usuario
BEFORE INSERT OR UPDATE OR DELETE
AS
BEGIN
    IF (DELETING) THEN BEGIN
        DELETE FROM tb_usuario_senha WHERE user_tx_login = OLD.user_tx_login;
        EXIT;
    END
    IF (UPDATING AND OLD.user_tx_login IS DISTINCT FROM NEW.user_tx_login) THEN
        UPDATE tb_usuario_senha SET user_tx_login = NEW.user_tx_login
         WHERE user_tx_login = OLD.user_tx_login;
    IF (NEW.user_tx_password IS NOT NULL AND NEW.user_tx_password <> '') THEN
        UPDATE OR INSERT INTO tb_usuario_senha (user_tx_login, user_tx_hash)
        VALUES (NEW.user_tx_login, NEW.user_tx_password)
        MATCHING (user_tx_login);
    NEW.user_tx_password = NULL;
END^

SET TERM ; ^
