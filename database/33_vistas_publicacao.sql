/* VOSK: the views the publication of the price base reads a closed period from, one per
   table of the package (client/pricebase/ComandosPeriodo.cpp filters them by period and
   sources). Each gives every column of its table, so a package's tables carry the columns
   the update import merges. Firebird, dialect 3. */

CREATE VIEW vw_periodo AS SELECT * FROM tb_periodo;
CREATE VIEW vw_bdi AS SELECT * FROM tb_bdi;
CREATE VIEW vw_encargo_social AS SELECT * FROM tb_encargo_social;
CREATE VIEW vw_encargo_social_2 AS SELECT * FROM tb_encargo_social_2;
CREATE VIEW vw_admin_local_01 AS SELECT * FROM tb_admin_local_01;
CREATE VIEW vw_admin_local_02 AS SELECT * FROM tb_admin_local_02;
CREATE VIEW vw_admin_local_03 AS SELECT * FROM tb_admin_local_03;
CREATE VIEW vw_insumo_frete AS SELECT * FROM tb_insumo_frete;
CREATE VIEW vw_fonte AS SELECT * FROM tb_fonte;
CREATE VIEW vw_indice AS SELECT * FROM tb_indice;
CREATE VIEW vw_indice_periodo AS SELECT * FROM tb_indice_periodo;
CREATE VIEW vw_grupo_insumo AS SELECT * FROM tb_grupo_insumo;
CREATE VIEW vw_grupo_servico AS SELECT * FROM tb_grupo_servico;
CREATE VIEW vw_insumo AS SELECT * FROM tb_insumo;
CREATE VIEW vw_insumo_preco AS SELECT * FROM tb_insumo_preco;
CREATE VIEW vw_insumo_preco_equipamento AS SELECT * FROM tb_insumo_preco_equipamento;
/* vw_insumo_preco_equipamento_maodeobra on SQL Server. */
CREATE VIEW vw_insumo_preco_equip_mao AS SELECT * FROM tb_insumo_preco_equip_mao;
CREATE VIEW vw_servico AS SELECT * FROM tb_servico;
CREATE VIEW vw_servico_preco AS SELECT * FROM tb_servico_preco;
CREATE VIEW vw_composicao AS SELECT * FROM tb_composicao;
CREATE VIEW vw_composicao_resumo AS SELECT * FROM tb_composicao_resumo;
