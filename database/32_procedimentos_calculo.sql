/* VOSK: procedures of the batch composition calculation (client/pricebase,
   ReorganizacaoServicos), run through dspSQL inside the batch's transaction of one source and
   period.
   Firebird, dialect 3; the database's default character set is WIN1252. */

SET TERM ^ ;

/* The period of an input's newest equipment record other than the given period; no row
   when it has no other record. */
CREATE OR ALTER PROCEDURE spu_reorg_ultimo_equipamento (
    fonte  VARCHAR(8),
    insumo INTEGER,
    ano    SMALLINT,
    mes    SMALLINT,
    ordem  SMALLINT)
RETURNS (
    a SMALLINT,
    m SMALLINT,
    o SMALLINT)
AS
BEGIN
    SELECT FIRST 1 e.peri_nr_ano, e.peri_nr_mes, e.peri_nr_ordem
      FROM tb_insumo_preco_equipamento e
     WHERE e.font_sg_fonte = :fonte AND e.insu_nr_codigo = :insumo
       AND NOT (e.peri_nr_ano = :ano AND e.peri_nr_mes = :mes AND e.peri_nr_ordem = :ordem)
     ORDER BY e.peri_nr_ano DESC, e.peri_nr_mes DESC, e.peri_nr_ordem DESC
      INTO :a, :m, :o;
    IF (a IS NOT NULL) THEN
        SUSPEND;
END^

/* The crew of an input's equipment record in period (a, m, o) copied into another period. */
CREATE OR ALTER PROCEDURE spu_reorg_copia_equipe (
    fonte  VARCHAR(8),
    insumo INTEGER,
    a      SMALLINT,
    m      SMALLINT,
    o      SMALLINT,
    ano    SMALLINT,
    mes    SMALLINT,
    ordem  SMALLINT)
AS
BEGIN
    INSERT INTO tb_insumo_preco_equip_mao (
        font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem,
        font_sg_fonte_maodeobra, insu_nr_codigo_maodeobra, inem_qn_quantidade)
    SELECT q.font_sg_fonte, q.insu_nr_codigo, :ano, :mes, :ordem,
           q.font_sg_fonte_maodeobra, q.insu_nr_codigo_maodeobra, q.inem_qn_quantidade
      FROM tb_insumo_preco_equip_mao q
     WHERE q.font_sg_fonte = :fonte AND q.insu_nr_codigo = :insumo
       AND q.peri_nr_ano = :a AND q.peri_nr_mes = :m AND q.peri_nr_ordem = :o;
END^

/* The newest equipment record of an input in a period other than the given one, copied into
   the given period (technical values, fuel, stored costs) with its crew rows. Nothing when
   the input has no other record. The input's price row of the period must exist. */
CREATE OR ALTER PROCEDURE spu_reorg_copia_equipamento (
    fonte  VARCHAR(8),
    insumo INTEGER,
    ano    SMALLINT,
    mes    SMALLINT,
    ordem  SMALLINT)
AS
DECLARE VARIABLE a SMALLINT;
DECLARE VARIABLE m SMALLINT;
DECLARE VARIABLE o SMALLINT;
BEGIN
    FOR SELECT a, m, o FROM spu_reorg_ultimo_equipamento(:fonte, :insumo, :ano, :mes, :ordem)
          INTO :a, :m, :o
    DO BEGIN
        INSERT INTO tb_insumo_preco_equipamento (
            font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem,
            ipeq_vl_produtivo, ipeq_vl_improdutivo, ineq_vl_potencia, ineq_nr_vida_util,
            ineq_nr_horas_trab_ano, ineq_vl_coef_manutencao, ineq_vl_residual,
            font_sg_fonte_comb, insu_nr_codigo_comb, ineq_pr_uso_material, ipeq_vl_aquisicao,
            ipeq_vl_depreciacao, ipeq_vl_juros, ipeq_vl_manutencao, ipeq_vl_material,
            ipeq_vl_pessoal, ipeq_in_imp_seguro)
        SELECT e.font_sg_fonte, e.insu_nr_codigo, :ano, :mes, :ordem,
               e.ipeq_vl_produtivo, e.ipeq_vl_improdutivo, e.ineq_vl_potencia,
               e.ineq_nr_vida_util, e.ineq_nr_horas_trab_ano, e.ineq_vl_coef_manutencao,
               e.ineq_vl_residual, e.font_sg_fonte_comb, e.insu_nr_codigo_comb,
               e.ineq_pr_uso_material, e.ipeq_vl_aquisicao, e.ipeq_vl_depreciacao,
               e.ipeq_vl_juros, e.ipeq_vl_manutencao, e.ipeq_vl_material, e.ipeq_vl_pessoal,
               e.ipeq_in_imp_seguro
          FROM tb_insumo_preco_equipamento e
         WHERE e.font_sg_fonte = :fonte AND e.insu_nr_codigo = :insumo
           AND e.peri_nr_ano = :a AND e.peri_nr_mes = :m AND e.peri_nr_ordem = :o;
        EXECUTE PROCEDURE spu_reorg_copia_equipe(:fonte, :insumo, :a, :m, :o, :ano, :mes, :ordem);
    END
END^

/* Prepares the inputs of a source for the batch of one period:
   - an input (of a known group) without a price row in the period gets one, copied from its
     newest price row whose adopted price is above 0 (revision date, responsible, standard
     deviation, mean, limits, collected and adopted price); none when it never had one;
   - an equipment input with a price row but no equipment record in the period gets its
     newest record of another period, with the crew;
   - an equipment record of the period without crew rows gets the crew of the input's newest
     record of another period. */
CREATE OR ALTER PROCEDURE spu_reorg_insumos (
    fonte VARCHAR(8),
    ano   SMALLINT,
    mes   SMALLINT,
    ordem SMALLINT)
AS
DECLARE VARIABLE insumo INTEGER;
DECLARE VARIABLE tipo   CHAR(1);
DECLARE VARIABLE a SMALLINT;
DECLARE VARIABLE m SMALLINT;
DECLARE VARIABLE o SMALLINT;
BEGIN
    FOR SELECT i.insu_nr_codigo, g.gpin_in_tipo
          FROM tb_insumo i
          JOIN tb_grupo_insumo g ON g.gpin_nr_codigo = i.gpin_nr_codigo
         WHERE i.font_sg_fonte = :fonte
          INTO :insumo, :tipo
    DO BEGIN
        IF (NOT EXISTS (SELECT 1 FROM tb_insumo_preco p
                         WHERE p.font_sg_fonte = :fonte AND p.insu_nr_codigo = :insumo
                           AND p.peri_nr_ano = :ano AND p.peri_nr_mes = :mes
                           AND p.peri_nr_ordem = :ordem)) THEN
        BEGIN
            a = NULL;
            SELECT FIRST 1 p.peri_nr_ano, p.peri_nr_mes, p.peri_nr_ordem
              FROM tb_insumo_preco p
             WHERE p.font_sg_fonte = :fonte AND p.insu_nr_codigo = :insumo
               AND p.inpr_vl_adotado > 0
             ORDER BY p.peri_nr_ano DESC, p.peri_nr_mes DESC, p.peri_nr_ordem DESC
              INTO :a, :m, :o;
            IF (a IS NOT NULL) THEN
                INSERT INTO tb_insumo_preco (
                    font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem,
                    inpr_dt_revisao, inpr_nm_responsavel, inpr_vl_desvio_padrao,
                    inpr_vl_media_aritimetica, inpr_vl_limite_inferior, inpr_vl_limite_superior,
                    inpr_vl_previsto, inpr_vl_adotado)
                SELECT p.font_sg_fonte, p.insu_nr_codigo, :ano, :mes, :ordem,
                       p.inpr_dt_revisao, p.inpr_nm_responsavel, p.inpr_vl_desvio_padrao,
                       p.inpr_vl_media_aritimetica, p.inpr_vl_limite_inferior,
                       p.inpr_vl_limite_superior, p.inpr_vl_previsto, p.inpr_vl_adotado
                  FROM tb_insumo_preco p
                 WHERE p.font_sg_fonte = :fonte AND p.insu_nr_codigo = :insumo
                   AND p.peri_nr_ano = :a AND p.peri_nr_mes = :m AND p.peri_nr_ordem = :o;
        END
        IF (tipo = 'E'
            AND EXISTS (SELECT 1 FROM tb_insumo_preco p
                         WHERE p.font_sg_fonte = :fonte AND p.insu_nr_codigo = :insumo
                           AND p.peri_nr_ano = :ano AND p.peri_nr_mes = :mes
                           AND p.peri_nr_ordem = :ordem)
            AND NOT EXISTS (SELECT 1 FROM tb_insumo_preco_equipamento e
                             WHERE e.font_sg_fonte = :fonte AND e.insu_nr_codigo = :insumo
                               AND e.peri_nr_ano = :ano AND e.peri_nr_mes = :mes
                               AND e.peri_nr_ordem = :ordem)) THEN
            EXECUTE PROCEDURE spu_reorg_copia_equipamento(:fonte, :insumo, :ano, :mes, :ordem);
    END

    FOR SELECT e.insu_nr_codigo
          FROM tb_insumo_preco_equipamento e
          JOIN tb_insumo i
            ON i.font_sg_fonte = e.font_sg_fonte AND i.insu_nr_codigo = e.insu_nr_codigo
          JOIN tb_grupo_insumo g ON g.gpin_nr_codigo = i.gpin_nr_codigo
         WHERE e.font_sg_fonte = :fonte AND e.peri_nr_ano = :ano AND e.peri_nr_mes = :mes
           AND e.peri_nr_ordem = :ordem AND g.gpin_in_tipo = 'E'
           AND NOT EXISTS (SELECT 1 FROM tb_insumo_preco_equip_mao q
                            WHERE q.font_sg_fonte = e.font_sg_fonte
                              AND q.insu_nr_codigo = e.insu_nr_codigo
                              AND q.peri_nr_ano = :ano AND q.peri_nr_mes = :mes
                              AND q.peri_nr_ordem = :ordem)
          INTO :insumo
    DO BEGIN
        FOR SELECT a, m, o FROM spu_reorg_ultimo_equipamento(:fonte, :insumo, :ano, :mes, :ordem)
              INTO :a, :m, :o
        DO
            EXECUTE PROCEDURE spu_reorg_copia_equipe(:fonte, :insumo, :a, :m, :o, :ano, :mes,
                                                     :ordem);
    END
END^

/* Re-points the legacy components of every composition of a source in one period: a "DUVAK" or
   "NUVA" input or auxiliary service that a "VOSK" item replaced (font_sg_fonte_ant and the former
   code) becomes that "VOSK" item. A component whose successor is already in its composition
   stays as it is (the row would take another row's key). No two legacy rows of a composition
   have the same successor (an item replaces one former item), so the rows may be taken in any
   order. The period's rows are found through the period's index: the legacy source is compared
   as an expression, because the component index would gather every period's legacy rows. The
   successor is found through the former item's index alone (the source compared as an
   expression): ordered through the primary key, the search walked every "VOSK" item's key. */
CREATE OR ALTER PROCEDURE spu_reorg_repontar_periodo (
    fonte VARCHAR(8),
    ano   SMALLINT,
    mes   SMALLINT,
    ordem SMALLINT)
AS
DECLARE VARIABLE servico INTEGER;
DECLARE VARIABLE tipo    CHAR(1);
DECLARE VARIABLE sigla   VARCHAR(8);
DECLARE VARIABLE codigo  INTEGER;
DECLARE VARIABLE novo    INTEGER;
BEGIN
    FOR SELECT c.serv_nr_codigo, c.comp_in_tipo, c.comp_sg_fonte, c.comp_nr_codigo
          FROM tb_composicao c
         WHERE c.font_sg_fonte = :fonte AND c.peri_nr_ano = :ano AND c.peri_nr_mes = :mes
           AND c.peri_nr_ordem = :ordem AND c.comp_sg_fonte || '' IN ('DUVAK', 'NUVA')
          INTO :servico, :tipo, :sigla, :codigo
    DO BEGIN
        novo = NULL;
        IF (tipo = 'I') THEN
            SELECT FIRST 1 i.insu_nr_codigo FROM tb_insumo i
             WHERE i.font_sg_fonte || '' = 'VOSK' AND i.font_sg_fonte_ant = :sigla
               AND i.insu_nr_codigo_ant = :codigo
             ORDER BY i.insu_nr_codigo
              INTO :novo;
        ELSE IF (tipo = 'S') THEN
            SELECT FIRST 1 s.serv_nr_codigo FROM tb_servico s
             WHERE s.font_sg_fonte || '' = 'VOSK' AND s.font_sg_fonte_ant = :sigla
               AND s.serv_nr_codigo_ant = :codigo
             ORDER BY s.serv_nr_codigo
              INTO :novo;
        IF (novo IS NOT NULL
            AND NOT EXISTS (SELECT 1 FROM tb_composicao c
                             WHERE c.font_sg_fonte = :fonte AND c.serv_nr_codigo = :servico
                               AND c.peri_nr_ano = :ano AND c.peri_nr_mes = :mes
                               AND c.peri_nr_ordem = :ordem AND c.comp_in_tipo = :tipo
                               AND c.comp_sg_fonte = 'VOSK' AND c.comp_nr_codigo = :novo)) THEN
            UPDATE tb_composicao SET comp_sg_fonte = 'VOSK', comp_nr_codigo = :novo
             WHERE font_sg_fonte = :fonte AND serv_nr_codigo = :servico
               AND peri_nr_ano = :ano AND peri_nr_mes = :mes AND peri_nr_ordem = :ordem
               AND comp_in_tipo = :tipo AND comp_sg_fonte = :sigla AND comp_nr_codigo = :codigo;
    END
END^

/* Prepares the services of a source for the batch of one period: a service without a price
   row in the period gets one (every value 0, revision 0, the responsible and the time given)
   with the composition rows of the newest period that has any, and the standard and crew
   production of that period's price row ("U" when it has none). With `repontar` = 'S' (the
   period is July 2008 or later) the legacy components of every composition of the period
   are then re-pointed. */
CREATE OR ALTER PROCEDURE spu_reorg_servicos (
    fonte       VARCHAR(8),
    ano         SMALLINT,
    mes         SMALLINT,
    ordem       SMALLINT,
    responsavel VARCHAR(50),
    repontar    CHAR(1))
AS
DECLARE VARIABLE servico  INTEGER;
DECLARE VARIABLE padrao   CHAR(1);
DECLARE VARIABLE producao NUMERIC(18,4);
DECLARE VARIABLE a SMALLINT;
DECLARE VARIABLE m SMALLINT;
DECLARE VARIABLE o SMALLINT;
BEGIN
    FOR SELECT s.serv_nr_codigo FROM tb_servico s WHERE s.font_sg_fonte = :fonte
          INTO :servico
    DO BEGIN
        IF (NOT EXISTS (SELECT 1 FROM tb_servico_preco p
                         WHERE p.font_sg_fonte = :fonte AND p.serv_nr_codigo = :servico
                           AND p.peri_nr_ano = :ano AND p.peri_nr_mes = :mes
                           AND p.peri_nr_ordem = :ordem)) THEN
        BEGIN
            a = NULL;
            padrao = NULL;
            producao = NULL;
            SELECT FIRST 1 c.peri_nr_ano, c.peri_nr_mes, c.peri_nr_ordem
              FROM tb_composicao c
             WHERE c.font_sg_fonte = :fonte AND c.serv_nr_codigo = :servico
             ORDER BY c.peri_nr_ano DESC, c.peri_nr_mes DESC, c.peri_nr_ordem DESC
              INTO :a, :m, :o;
            IF (a IS NOT NULL) THEN
                SELECT p.svpr_in_padrao, p.svpr_vl_prod_equipe FROM tb_servico_preco p
                 WHERE p.font_sg_fonte = :fonte AND p.serv_nr_codigo = :servico
                   AND p.peri_nr_ano = :a AND p.peri_nr_mes = :m AND p.peri_nr_ordem = :o
                  INTO :padrao, :producao;
            INSERT INTO tb_servico_preco (
                font_sg_fonte, serv_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem,
                svpr_vl_unitario, svpr_vl_equipamento, svpr_vl_material, svpr_vl_maodeobra,
                svpr_vl_encargosocial, svpr_vl_terceiro, svpr_in_padrao, svpr_vl_prod_equipe,
                svpr_nr_revisao, svpr_nm_responsavel, svpr_dt_revisao)
            VALUES (:fonte, :servico, :ano, :mes, :ordem, 0, 0, 0, 0, 0, 0,
                    COALESCE(:padrao, 'U'), :producao, 0, :responsavel, CURRENT_TIMESTAMP);
            IF (a IS NOT NULL) THEN
                INSERT INTO tb_composicao (
                    comp_sg_fonte, comp_nr_codigo, font_sg_fonte, serv_nr_codigo, peri_nr_ano,
                    peri_nr_mes, peri_nr_ordem, comp_in_tipo, comp_qn_quantidade,
                    comp_vl_produtividade, comp_vl_improdutividade, comp_in_insumo,
                    comp_vl_custo_unitario, comp_vl_custo_encargo, comp_vl_custo_produtivo,
                    comp_vl_custo_improdutivo, comp_vl_custo_total, comp_vl_total_encargo)
                SELECT c.comp_sg_fonte, c.comp_nr_codigo, c.font_sg_fonte, c.serv_nr_codigo,
                       :ano, :mes, :ordem, c.comp_in_tipo, c.comp_qn_quantidade,
                       c.comp_vl_produtividade, c.comp_vl_improdutividade, c.comp_in_insumo,
                       c.comp_vl_custo_unitario, c.comp_vl_custo_encargo,
                       c.comp_vl_custo_produtivo, c.comp_vl_custo_improdutivo,
                       c.comp_vl_custo_total, c.comp_vl_total_encargo
                  FROM tb_composicao c
                 WHERE c.font_sg_fonte = :fonte AND c.serv_nr_codigo = :servico
                   AND c.peri_nr_ano = :a AND c.peri_nr_mes = :m AND c.peri_nr_ordem = :o;
        END
    END
    IF (repontar = 'S') THEN
        EXECUTE PROCEDURE spu_reorg_repontar_periodo(:fonte, :ano, :mes, :ordem);
END^

SET TERM ; ^
