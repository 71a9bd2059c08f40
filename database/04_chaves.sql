/* VOSK: foreign keys.
   Only master/detail pairs, each with ON DELETE CASCADE and ON UPDATE CASCADE:
   the providers that deliver a master row with its details delete or re-key the
   master alone and leave the detail rows to the database. Other references
   (groups, sources, components, the inputs of the cost models) are kept by the
   windows, not by constraints: the price-base packages load the cost models
   before the sources and inputs they name. */

/* An input with its prices per period; each price row with its equipment cost;
   each equipment cost with its crew; the input's conversions. */
ALTER TABLE tb_insumo_preco ADD CONSTRAINT fk_insumo_preco_insumo
    FOREIGN KEY (font_sg_fonte, insu_nr_codigo)
    REFERENCES tb_insumo (font_sg_fonte, insu_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_insumo_preco_equipamento ADD CONSTRAINT fk_insumo_preco_equip_preco
    FOREIGN KEY (font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem)
    REFERENCES tb_insumo_preco (font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_insumo_preco_equip_mao ADD CONSTRAINT fk_insumo_preco_equip_mao_equip
    FOREIGN KEY (font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem)
    REFERENCES tb_insumo_preco_equipamento
        (font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_insumo_conversao ADD CONSTRAINT fk_insumo_conversao_insumo
    FOREIGN KEY (font_sg_fonte, insu_nr_codigo)
    REFERENCES tb_insumo (font_sg_fonte, insu_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

/* A service with its prices per period; each price row with its composition and
   the composition's summary; the service's conversions. */
ALTER TABLE tb_servico_preco ADD CONSTRAINT fk_servico_preco_servico
    FOREIGN KEY (font_sg_fonte, serv_nr_codigo)
    REFERENCES tb_servico (font_sg_fonte, serv_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_composicao ADD CONSTRAINT fk_composicao_servico_preco
    FOREIGN KEY (font_sg_fonte, serv_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem)
    REFERENCES tb_servico_preco (font_sg_fonte, serv_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_composicao_resumo ADD CONSTRAINT fk_composicao_resumo_serv_preco
    FOREIGN KEY (font_sg_fonte, serv_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem)
    REFERENCES tb_servico_preco (font_sg_fonte, serv_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_servico_conversao ADD CONSTRAINT fk_servico_conversao_servico
    FOREIGN KEY (font_sg_fonte, serv_nr_codigo)
    REFERENCES tb_servico (font_sg_fonte, serv_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

/* An index with its values per period. */
ALTER TABLE tb_indice_periodo ADD CONSTRAINT fk_indice_periodo_indice
    FOREIGN KEY (indi_nr_codigo)
    REFERENCES tb_indice (indi_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

/* An undertaking with its works; each work with its budget, schedule, services
   and inputs. The schedule refers to the work, not to the budget row, because
   its total rows (8888 and 9999) have no budget row. */
ALTER TABLE tb_empreendimento_obra ADD CONSTRAINT fk_empr_obra_empr
    FOREIGN KEY (empr_nr_codigo)
    REFERENCES tb_empreendimento (empr_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_empreendimento_obra_orca ADD CONSTRAINT fk_empr_obra_orca_obra
    FOREIGN KEY (empr_nr_codigo, obra_nr_codigo)
    REFERENCES tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_empreendimento_obra_cron ADD CONSTRAINT fk_empr_obra_cron_obra
    FOREIGN KEY (empr_nr_codigo, obra_nr_codigo)
    REFERENCES tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_empreendimento_obra_servico ADD CONSTRAINT fk_empr_obra_servico_obra
    FOREIGN KEY (empr_nr_codigo, obra_nr_codigo)
    REFERENCES tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_empreendimento_obra_insumo ADD CONSTRAINT fk_empr_obra_insumo_obra
    FOREIGN KEY (empr_nr_codigo, obra_nr_codigo)
    REFERENCES tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

/* The undertaking's services, each with its composition and summary. */
ALTER TABLE tb_empreendimento_servico ADD CONSTRAINT fk_empr_servico_empr
    FOREIGN KEY (empr_nr_codigo)
    REFERENCES tb_empreendimento (empr_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_empreendimento_composicao ADD CONSTRAINT fk_empr_composicao_servico
    FOREIGN KEY (empr_nr_codigo, font_sg_fonte, serv_nr_codigo)
    REFERENCES tb_empreendimento_servico (empr_nr_codigo, font_sg_fonte, serv_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_empreendimento_comp_res ADD CONSTRAINT fk_empr_comp_res_servico
    FOREIGN KEY (empr_nr_codigo, font_sg_fonte, serv_nr_codigo)
    REFERENCES tb_empreendimento_servico (empr_nr_codigo, font_sg_fonte, serv_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

/* The undertaking's inputs and its sheets. */
ALTER TABLE tb_empreendimento_insumo ADD CONSTRAINT fk_empr_insumo_empr
    FOREIGN KEY (empr_nr_codigo)
    REFERENCES tb_empreendimento (empr_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_empreendimento_bdi ADD CONSTRAINT fk_empr_bdi_empr
    FOREIGN KEY (empr_nr_codigo)
    REFERENCES tb_empreendimento (empr_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_empreendimento_encargo ADD CONSTRAINT fk_empr_encargo_empr
    FOREIGN KEY (empr_nr_codigo)
    REFERENCES tb_empreendimento (empr_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_empreendimento_encargo_2 ADD CONSTRAINT fk_empr_encargo_2_empr
    FOREIGN KEY (empr_nr_codigo)
    REFERENCES tb_empreendimento (empr_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_empreendimento_adm_local_01 ADD CONSTRAINT fk_empr_adm_local_01_empr
    FOREIGN KEY (empr_nr_codigo)
    REFERENCES tb_empreendimento (empr_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_empreendimento_adm_local_02 ADD CONSTRAINT fk_empr_adm_local_02_empr
    FOREIGN KEY (empr_nr_codigo)
    REFERENCES tb_empreendimento (empr_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_empreendimento_adm_local_03 ADD CONSTRAINT fk_empr_adm_local_03_empr
    FOREIGN KEY (empr_nr_codigo)
    REFERENCES tb_empreendimento (empr_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tb_empreendimento_frete ADD CONSTRAINT fk_empr_frete_empr
    FOREIGN KEY (empr_nr_codigo)
    REFERENCES tb_empreendimento (empr_nr_codigo)
    ON DELETE CASCADE ON UPDATE CASCADE;
