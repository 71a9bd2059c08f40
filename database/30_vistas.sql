/* VOSK: views read by the server's data providers.
   Firebird, dialect 3; the database's default character set is WIN1252. */

/* The installation's configuration row, with the last closed and the open period
   (read by dspFonteInsumoPreco for the previous period's adopted price). */
CREATE VIEW vw_config AS
SELECT * FROM tb_config;

/* The suppliers, as the collection windows list and search them. */
CREATE VIEW vw_fornecedor AS
SELECT * FROM tb_fornecedor;

/* The companies, as the collection reports' headers read them. */
CREATE VIEW vw_empresa AS
SELECT * FROM tb_empresa;
