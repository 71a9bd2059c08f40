/* VOSK: indices for the searches the windows and providers run often.
   Primary and foreign keys have their own indices already. */

/* Inputs and services by group, and the replaced item (legacy back-links). */
CREATE INDEX ix_insumo_grupo ON tb_insumo (gpin_nr_codigo, font_sg_fonte);
CREATE INDEX ix_insumo_ant ON tb_insumo (font_sg_fonte_ant, insu_nr_codigo_ant);
CREATE INDEX ix_servico_grupo ON tb_servico (gpsv_nr_codigo);
CREATE INDEX ix_servico_ant ON tb_servico (font_sg_fonte_ant, serv_nr_codigo_ant);

/* Whole source and period at once (batch calculation, packages, publication). */
CREATE INDEX ix_insumo_preco_periodo
    ON tb_insumo_preco (font_sg_fonte, peri_nr_ano, peri_nr_mes, peri_nr_ordem);
CREATE INDEX ix_insumo_preco_equip_periodo
    ON tb_insumo_preco_equipamento (font_sg_fonte, peri_nr_ano, peri_nr_mes, peri_nr_ordem);
CREATE INDEX ix_servico_preco_periodo
    ON tb_servico_preco (font_sg_fonte, peri_nr_ano, peri_nr_mes, peri_nr_ordem);
CREATE INDEX ix_composicao_periodo
    ON tb_composicao (font_sg_fonte, peri_nr_ano, peri_nr_mes, peri_nr_ordem);
CREATE INDEX ix_composicao_resumo_periodo
    ON tb_composicao_resumo (font_sg_fonte, peri_nr_ano, peri_nr_mes, peri_nr_ordem);

/* Where an input or auxiliary service is used as a component. */
CREATE INDEX ix_composicao_componente
    ON tb_composicao (comp_sg_fonte, comp_nr_codigo, comp_in_tipo);

/* Collected prices of one supplier and period. */
CREATE INDEX ix_forn_insumo_preco_periodo
    ON tb_fornecedor_insumo_preco (forn_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem);

/* Places by state and villages by their municipality. */
CREATE INDEX ix_municipio_estado ON tb_municipio (esta_sg_estado);
CREATE INDEX ix_povoado_subor ON tb_povoado (loca_nr_codigo_subor);
