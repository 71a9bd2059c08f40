/* VOSK: the views of an undertaking that the budget reports read: each table of the
   undertaking with the descriptions its rows print, and the compositions of the undertaking's
   services as the composition reports list them.
   CREATE OR ALTER, so the server can run the file again on a database made before the views
   existed (server/DireitosBanco.cpp).
   Firebird, dialect 3; the database's default character set is WIN1252. */

/* The undertaking with the name of the company it belongs to. */
CREATE OR ALTER VIEW vw_empreendimento AS
SELECT e.*, c.empr_tx_nome AS empr_tx_nome_empresa
  FROM tb_empreendimento e
  LEFT JOIN tb_empresa c ON c.empr_nr_codigo = e.empr_nr_codigo_empresa;

/* The works with the undertaking's description. */
CREATE OR ALTER VIEW vw_empreendimento_obra AS
SELECT o.*, e.empr_tx_descricao
  FROM tb_empreendimento_obra o
  JOIN tb_empreendimento e ON e.empr_nr_codigo = o.empr_nr_codigo;

/* The budget rows with their work's description. */
CREATE OR ALTER VIEW vw_empreendimento_obra_orca AS
SELECT r.*, o.obra_tx_descricao
  FROM tb_empreendimento_obra_orca r
  JOIN tb_empreendimento_obra o
    ON o.empr_nr_codigo = r.empr_nr_codigo AND o.obra_nr_codigo = r.obra_nr_codigo;

/* The stored schedule rows with the item number and description of their budget row; the
   two total rows (8888, 9999) have no budget row and carry their own captions. */
CREATE OR ALTER VIEW vw_empreendimento_obra_cron AS
SELECT c.*,
       COALESCE(r.orca_nr_item,
                CASE c.orca_nr_codigo WHEN 8888 THEN '88888888888'
                                      WHEN 9999 THEN '99999999999' END) AS orca_nr_item,
       COALESCE(r.orca_tx_descricao,
                CASE c.orca_nr_codigo WHEN 8888 THEN 'TOTAL SIMPLES ===>>'
                                      WHEN 9999 THEN 'TOTAL ACUMULADO ===>>' END)
           AS orca_tx_descricao
  FROM tb_empreendimento_obra_cron c
  LEFT JOIN tb_empreendimento_obra_orca r
    ON r.empr_nr_codigo = c.empr_nr_codigo AND r.obra_nr_codigo = c.obra_nr_codigo
   AND r.orca_nr_codigo = c.orca_nr_codigo;

/* The services of each work with their sale price and service group. */
CREATE OR ALTER VIEW vw_empreendimento_obra_servico AS
SELECT s.*, u.serv_vl_preco_unitario, u.gpsv_nr_codigo, g.gpsv_nr_codigo_pai,
       g.gpsv_tx_descricao_tree
  FROM tb_empreendimento_obra_servico s
  LEFT JOIN tb_empreendimento_servico u
    ON u.empr_nr_codigo = s.empr_nr_codigo AND u.font_sg_fonte = s.font_sg_fonte
   AND u.serv_nr_codigo = s.serv_nr_codigo
  LEFT JOIN tb_grupo_servico g ON g.gpsv_nr_codigo = u.gpsv_nr_codigo;

/* The undertaking's services with their service group. */
CREATE OR ALTER VIEW vw_empreendimento_servico AS
SELECT s.*, g.gpsv_nr_codigo_pai, g.gpsv_tx_descricao_tree
  FROM tb_empreendimento_servico s
  LEFT JOIN tb_grupo_servico g ON g.gpsv_nr_codigo = s.gpsv_nr_codigo;

/* The undertaking's inputs with the name of their kind, as the input lists group them. */
CREATE OR ALTER VIEW vw_empreendimento_insumo AS
SELECT i.*,
       CASE i.insu_in_tipo WHEN 'E' THEN 'EQUIPAMENTO'
                           WHEN 'M' THEN 'MATERIAIS'
                           WHEN 'P' THEN 'PESSOAL'
                           WHEN 'S' THEN 'SERVIÇO DE TERCEIRO'
                           ELSE 'OUTROS' END AS insu_tx_grupo
  FROM tb_empreendimento_insumo i;

/* The compositions of the undertaking's services, each item with the description and unit of
   its input ('I') or auxiliary service. */
CREATE OR ALTER VIEW vw_empreendimento_composicao AS
SELECT c.*, COALESCE(i.insu_tx_descricao, a.serv_tx_descricao) AS insu_tx_descricao,
       COALESCE(i.insu_sg_unidade, a.serv_sg_unidade) AS insu_sg_unidade
  FROM tb_empreendimento_composicao c
  LEFT JOIN tb_empreendimento_insumo i
    ON c.comp_in_tipo = 'I' AND i.empr_nr_codigo = c.empr_nr_codigo
   AND i.font_sg_fonte = c.comp_sg_fonte AND i.insu_nr_codigo = c.comp_nr_codigo
  LEFT JOIN tb_empreendimento_servico a
    ON c.comp_in_tipo <> 'I' AND a.empr_nr_codigo = c.empr_nr_codigo
   AND a.font_sg_fonte = c.comp_sg_fonte AND a.serv_nr_codigo = c.comp_nr_codigo;

/* The analytic summaries of the undertaking's services with their inputs' descriptions. */
CREATE OR ALTER VIEW vw_empreendimento_comp_res AS
SELECT r.*, i.insu_tx_descricao, i.insu_sg_unidade
  FROM tb_empreendimento_comp_res r
  LEFT JOIN tb_empreendimento_insumo i
    ON i.empr_nr_codigo = r.empr_nr_codigo AND i.font_sg_fonte = r.font_sg_fonte_insu
   AND i.insu_nr_codigo = r.insu_nr_codigo;

/* The BDI sheet and the hourly and monthly social-charges sheets, as stored. */
CREATE OR ALTER VIEW vw_empreendimento_bdi AS
SELECT * FROM tb_empreendimento_bdi;

CREATE OR ALTER VIEW vw_empreendimento_enc_social AS
SELECT * FROM tb_empreendimento_encargo;

CREATE OR ALTER VIEW vw_empreendimento_enc_social_2 AS
SELECT * FROM tb_empreendimento_encargo_2;

/* Each service of an undertaking with every input of its analytic summary: the rows of the
   composition report of the whole undertaking. */
CREATE OR ALTER VIEW vw_rpt_empr_relacao_de_comp_res AS
SELECT s.empr_nr_codigo, s.font_sg_fonte, s.serv_nr_codigo, s.orca_nr_item,
       s.serv_tx_descricao, s.serv_sg_unidade, s.serv_in_padrao, s.serv_vl_prod_equipe,
       s.serv_vl_custo_equipamento, s.serv_vl_custo_material, s.serv_vl_custo_maodeobra,
       s.serv_vl_custo_encargosocial, s.serv_vl_custo_terceiro, s.serv_vl_custo_unitario,
       s.serv_vl_preco_unitario, r.font_sg_fonte_insu, r.insu_nr_codigo,
       COALESCE(i.insu_tx_descricao, a.serv_tx_descricao) AS insu_tx_descricao,
       COALESCE(i.insu_sg_unidade, a.serv_sg_unidade) AS insu_sg_unidade,
       r.comp_in_insumo, r.insu_qn_quantidade, r.insu_qn_produtiva, r.insu_qn_improdutiva,
       r.comp_vl_custo_unitario, r.comp_vl_custo_produtivo, r.comp_vl_custo_improdutivo,
       r.comp_vl_total_encargo
  FROM tb_empreendimento_servico s
  JOIN tb_empreendimento_comp_res r
    ON r.empr_nr_codigo = s.empr_nr_codigo AND r.font_sg_fonte = s.font_sg_fonte
   AND r.serv_nr_codigo = s.serv_nr_codigo
  LEFT JOIN tb_empreendimento_insumo i
    ON i.empr_nr_codigo = r.empr_nr_codigo AND i.font_sg_fonte = r.font_sg_fonte_insu
   AND i.insu_nr_codigo = r.insu_nr_codigo
  LEFT JOIN tb_empreendimento_servico a
    ON i.insu_nr_codigo IS NULL AND a.empr_nr_codigo = r.empr_nr_codigo
   AND a.font_sg_fonte = r.font_sg_fonte_insu AND a.serv_nr_codigo = r.insu_nr_codigo;

/* Each service of an undertaking with the items of its own composition (the synthetic
   composition). */
CREATE OR ALTER VIEW vw_rpt_empr_relacao_composicao AS
SELECT c.empr_nr_codigo, c.font_sg_fonte, c.serv_nr_codigo, c.comp_in_tipo, c.comp_in_insumo,
       c.comp_nr_codigo, c.comp_sg_fonte,
       COALESCE(i.insu_tx_descricao, a.serv_tx_descricao) AS insu_tx_descricao,
       COALESCE(i.insu_sg_unidade, a.serv_sg_unidade) AS insu_sg_unidade,
       c.comp_qn_quantidade, c.comp_vl_produtividade, c.comp_vl_improdutividade,
       s.serv_in_padrao
  FROM tb_empreendimento_composicao c
  JOIN tb_empreendimento_servico s
    ON s.empr_nr_codigo = c.empr_nr_codigo AND s.font_sg_fonte = c.font_sg_fonte
   AND s.serv_nr_codigo = c.serv_nr_codigo
  LEFT JOIN tb_empreendimento_insumo i
    ON c.comp_in_tipo = 'I' AND i.empr_nr_codigo = c.empr_nr_codigo
   AND i.font_sg_fonte = c.comp_sg_fonte AND i.insu_nr_codigo = c.comp_nr_codigo
  LEFT JOIN tb_empreendimento_servico a
    ON c.comp_in_tipo <> 'I' AND a.empr_nr_codigo = c.empr_nr_codigo
   AND a.font_sg_fonte = c.comp_sg_fonte AND a.serv_nr_codigo = c.comp_nr_codigo;
