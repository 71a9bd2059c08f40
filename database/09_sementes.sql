/* VOSK: the rows a new database needs.
   A new installation is an outside one: its own price source is left empty for
   the first-run set-up to create, and its periods are set by the first
   price-base package it loads. */

/* The configuration row. The five thresholds of the proposal analysis are the
   ones its window shows by default (items above 20% or below 70%, totals above
   10% or below 70%, group share growth above 10%). */
INSERT INTO tb_config (
    conf_sg_fonte_padrao, conf_sg_indice_1, conf_sg_indice_2, conf_nr_empresa_padrao,
    conf_tx_bases_estaticas,
    conf_pr_subitem_maior, conf_pr_subitem_menor, conf_pr_total_maior, conf_pr_total_menor,
    conf_pr_peso_item_maior,
    conf_pr_tributacao, conf_pr_part_empr_transporte, conf_pr_part_empr_almoco,
    conf_in_calculo_transporte, conf_in_calculo_refeicao)
VALUES (
    NULL, NULL, NULL, NULL,
    NULL,
    20.00, 70.00, 10.00, 70.00,
    10.00,
    0, 0, 0,
    'N', 'N');

/* The support account, used by the first-run set-up. Its password is written
   per installation by a command of the server; the row carries none. */
INSERT INTO tb_usuario (user_tx_login, user_nm_completo, user_tx_role, user_tx_password)
VALUES ('suporte', 'Suporte Técnico do VOSK', 'ro_admin', NULL);
