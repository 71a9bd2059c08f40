/* VOSK: the copies of a social-charges model from one period into another, used by the
   model windows when the open period's model is started: every row of the source period's
   sheet, under the target period. A target that already has rows is left as it is. */

SET TERM ^ ;

CREATE OR ALTER PROCEDURE sp_duplicate_encargo_social (
    peri_nr_ano       SMALLINT,
    peri_nr_mes       SMALLINT,
    peri_nr_ordem     SMALLINT,
    peri_nr_ano_new   SMALLINT,
    peri_nr_mes_new   SMALLINT,
    peri_nr_ordem_new SMALLINT)
AS
BEGIN
    IF (EXISTS (SELECT 1 FROM tb_encargo_social e
                WHERE e.peri_nr_ano = :peri_nr_ano_new
                  AND e.peri_nr_mes = :peri_nr_mes_new
                  AND e.peri_nr_ordem = :peri_nr_ordem_new)) THEN
        EXIT;
    INSERT INTO tb_encargo_social (peri_nr_ano, peri_nr_mes, peri_nr_ordem, enci_nr_item,
        enci_tx_descricao, enci_sg_unidade, enci_tx_formula, enci_vl_item, enci_in_sinal,
        font_sg_fonte, insu_nr_codigo)
    SELECT :peri_nr_ano_new, :peri_nr_mes_new, :peri_nr_ordem_new, e.enci_nr_item,
        e.enci_tx_descricao, e.enci_sg_unidade, e.enci_tx_formula, e.enci_vl_item,
        e.enci_in_sinal, e.font_sg_fonte, e.insu_nr_codigo
    FROM tb_encargo_social e
    WHERE e.peri_nr_ano = :peri_nr_ano
      AND e.peri_nr_mes = :peri_nr_mes
      AND e.peri_nr_ordem = :peri_nr_ordem;
END^

CREATE OR ALTER PROCEDURE sp_duplicate_encargo_social_2 (
    peri_nr_ano       SMALLINT,
    peri_nr_mes       SMALLINT,
    peri_nr_ordem     SMALLINT,
    peri_nr_ano_new   SMALLINT,
    peri_nr_mes_new   SMALLINT,
    peri_nr_ordem_new SMALLINT)
AS
BEGIN
    IF (EXISTS (SELECT 1 FROM tb_encargo_social_2 e
                WHERE e.peri_nr_ano = :peri_nr_ano_new
                  AND e.peri_nr_mes = :peri_nr_mes_new
                  AND e.peri_nr_ordem = :peri_nr_ordem_new)) THEN
        EXIT;
    INSERT INTO tb_encargo_social_2 (peri_nr_ano, peri_nr_mes, peri_nr_ordem, enci_nr_item,
        enci_tx_descricao, enci_sg_unidade, enci_tx_formula, enci_vl_item, enci_in_sinal,
        font_sg_fonte, insu_nr_codigo)
    SELECT :peri_nr_ano_new, :peri_nr_mes_new, :peri_nr_ordem_new, e.enci_nr_item,
        e.enci_tx_descricao, e.enci_sg_unidade, e.enci_tx_formula, e.enci_vl_item,
        e.enci_in_sinal, e.font_sg_fonte, e.insu_nr_codigo
    FROM tb_encargo_social_2 e
    WHERE e.peri_nr_ano = :peri_nr_ano
      AND e.peri_nr_mes = :peri_nr_mes
      AND e.peri_nr_ordem = :peri_nr_ordem;
END^

SET TERM ; ^
