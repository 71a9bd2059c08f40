/* VOSK: the BDI model and the suppliers' collected prices with the descriptions their windows
   and reports show.
   CREATE OR ALTER, so the server can run the file again on a database made before the views
   existed (server/DireitosBanco.cpp).
   Firebird, dialect 3; the database's default character set is WIN1252. */

/* The rows of the BDI model with the caption of their incidence, as the model window offers it
   ("Não Incide", "Custo", "Venda"; none for another letter), and the description and unit of
   the input a row names. */
CREATE OR ALTER VIEW vw_bdi_modelo AS
SELECT b.*,
       CAST(CASE b.bdii_in_tipo WHEN 'N' THEN 'Não Incide'
                                WHEN 'C' THEN 'Custo'
                                WHEN 'F' THEN 'Venda' END AS VARCHAR(10)) AS bdii_tx_incidencia,
       i.insu_tx_descricao, i.insu_sg_unidade
  FROM tb_bdi b
  LEFT JOIN tb_insumo i
    ON i.font_sg_fonte = b.font_sg_fonte AND i.insu_nr_codigo = b.insu_nr_codigo;

/* The suppliers' collected prices with the supplier's names and way of collection, the
   supplier's code, collection unit and conversion factor of the input, and the input's
   descriptions, units and conversion factor. */
CREATE OR ALTER VIEW vw_fornecedor_insumo_preco AS
SELECT p.*,
       f.forn_tx_nome, f.forn_tx_fantasia, f.forn_in_coleta,
       r.frin_tx_codigo, r.frin_sg_unidade_coleta, r.frin_vl_fator_conversao,
       i.insu_tx_descricao, i.insu_tx_descricao_coleta, i.insu_sg_unidade,
       i.insu_sg_unidade_coleta, i.insu_vl_fator_conversao
  FROM tb_fornecedor_insumo_preco p
  LEFT JOIN tb_fornecedor f ON f.forn_nr_codigo = p.forn_nr_codigo
  LEFT JOIN tb_fornecedor_insumo r
    ON r.forn_nr_codigo = p.forn_nr_codigo AND r.font_sg_fonte = p.font_sg_fonte
   AND r.insu_nr_codigo = p.insu_nr_codigo
  LEFT JOIN tb_insumo i
    ON i.font_sg_fonte = p.font_sg_fonte AND i.insu_nr_codigo = p.insu_nr_codigo;
