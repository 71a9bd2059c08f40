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

/* Services with their price row of the last closed period: the services window's search. */
CREATE VIEW vw_find_servico_preco AS
SELECT s.font_sg_fonte, s.serv_nr_codigo, s.serv_tx_descricao, s.serv_sg_unidade,
       p.svpr_vl_unitario, s.serv_dt_criacao, p.svpr_dt_revisao, p.svpr_nm_responsavel,
       p.svpr_dt_publicacao, s.gpsv_nr_codigo, s.serv_in_desativado
  FROM tb_servico s
 CROSS JOIN tb_config c
  LEFT JOIN tb_servico_preco p
    ON p.font_sg_fonte = s.font_sg_fonte AND p.serv_nr_codigo = s.serv_nr_codigo
   AND p.peri_nr_ano = c.conf_nr_ano_fechado AND p.peri_nr_mes = c.conf_nr_mes_fechado
   AND p.peri_nr_ordem = c.conf_nr_ordem_fechado;

/* Inputs with their price row of the last closed period: the inputs window's search. */
CREATE VIEW vw_find_insumo_preco AS
SELECT i.font_sg_fonte, i.insu_nr_codigo, i.insu_tx_descricao, i.insu_sg_unidade,
       p.inpr_vl_adotado, i.insu_dt_ult_revisao, i.insu_dt_cadastro, p.inpr_dt_publicacao,
       p.inpr_nm_responsavel, i.gpin_nr_codigo, i.insu_in_desativado
  FROM tb_insumo i
 CROSS JOIN tb_config c
  LEFT JOIN tb_insumo_preco p
    ON p.font_sg_fonte = i.font_sg_fonte AND p.insu_nr_codigo = i.insu_nr_codigo
   AND p.peri_nr_ano = c.conf_nr_ano_fechado AND p.peri_nr_mes = c.conf_nr_mes_fechado
   AND p.peri_nr_ordem = c.conf_nr_ordem_fechado;
