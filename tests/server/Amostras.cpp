/*
 * Writes small sample rows straight into a test server's database through
 * ServidorDeTeste::executar. Each INSERT runs in its own committed transaction, so a statement
 * that throws leaves the earlier rows of the same call in place. servico adds a service, its price
 * row and numbered composition rows. insumo adds an input with its price and, for equipment, the
 * equipment record and two labour rows. empreendimento adds an undertaking with its works,
 * budgets, one service, one composition row and one BDI row. Every price, composition and
 * undertaking row uses the same fixed period (year, month, order), so they all match one another.
 */
#include "tests/server/Amostras.h"

#include "tests/server/ServidorDeTeste.h"

namespace amostras {

void servico(ServidorDeTeste &srv, const QString &fonte, int codigo, int componentes)
{
    // The service and price inserts share these parameters; the composition loop builds its own
    // list because it also binds :item.
    const vosk::packet::Params p {{"fonte", fonte}, {"codigo", qint64(codigo)}};
    srv.executar("INSERT INTO tb_servico (font_sg_fonte, serv_nr_codigo, serv_tx_descricao, "
                 "serv_sg_unidade, gpsv_nr_codigo) VALUES (:fonte, :codigo, 'Alvenaria de "
                 "tijolo cerâmico', 'm2', 1)",
        p);
    srv.executar("INSERT INTO tb_servico_preco (font_sg_fonte, serv_nr_codigo, peri_nr_ano, "
                 "peri_nr_mes, peri_nr_ordem, svpr_vl_unitario, svpr_in_padrao) VALUES (:fonte, "
                 ":codigo, 2024, 5, 1, 123.45, 'U')",
        p);
    // Composition items are numbered 1..componentes, all with source 'VOSK'. With the default of
    // 2, items 1 and 2 are linked; a value of 0 or less inserts no composition rows.
    for (int i = 1; i <= componentes; ++i)
        srv.executar("INSERT INTO tb_composicao (comp_sg_fonte, comp_nr_codigo, font_sg_fonte, "
                     "serv_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem, comp_in_tipo, "
                     "comp_qn_quantidade) VALUES ('VOSK', :item, :fonte, :codigo, 2024, 5, 1, "
                     "'I', 1.2345)",
            {{"item", qint64(i)}, {"fonte", fonte}, {"codigo", qint64(codigo)}});
}

void insumo(ServidorDeTeste &srv, int codigo, bool equipamento)
{
    // Only the code varies; the source is always 'VOSK', and descriptions, units and price are
    // fixed.
    const vosk::packet::Params p {{"codigo", qint64(codigo)}};
    srv.executar("INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
                 "insu_tx_descricao_coleta, insu_sg_unidade, insu_sg_unidade_coleta, "
                 "gpin_nr_codigo) VALUES ('VOSK', :codigo, 'Retroescavadeira', 'Retro', 'h', "
                 "'h', 1)",
        p);
    srv.executar("INSERT INTO tb_insumo_preco (font_sg_fonte, insu_nr_codigo, peri_nr_ano, "
                 "peri_nr_mes, peri_nr_ordem, inpr_vl_adotado) VALUES ('VOSK', :codigo, 2024, 5, "
                 "1, 150.75)",
        p);
    // A plain input ends here, with just its input and price rows.
    if (!equipamento)
        return;
    // The combustible input is fixed at 'VOSK' 900, so it is the same for every equipment created
    // here.
    srv.executar("INSERT INTO tb_insumo_preco_equipamento (font_sg_fonte, insu_nr_codigo, "
                 "peri_nr_ano, peri_nr_mes, peri_nr_ordem, ipeq_vl_produtivo, ineq_vl_potencia, "
                 "ineq_nr_vida_util, ineq_nr_horas_trab_ano, ineq_vl_coef_manutencao, "
                 "ineq_vl_residual, font_sg_fonte_comb, insu_nr_codigo_comb, "
                 "ineq_pr_uso_material) VALUES ('VOSK', :codigo, 2024, 5, 1, 98.10, 75.5, 5, "
                 "2000, 0.8, 20, 'VOSK', 900, 10)",
        p);
    // Every equipment gets the same crew: labour inputs 501 and 502, each with quantity 1.
    for (int mao : {501, 502})
        srv.executar("INSERT INTO tb_insumo_preco_equip_mao (font_sg_fonte, insu_nr_codigo, "
                     "peri_nr_ano, peri_nr_mes, peri_nr_ordem, font_sg_fonte_maodeobra, "
                     "insu_nr_codigo_maodeobra, inem_qn_quantidade) VALUES ('VOSK', :codigo, "
                     "2024, 5, 1, 'VOSK', :mao, 1)",
            {{"codigo", qint64(codigo)}, {"mao", qint64(mao)}});
}

void empreendimento(ServidorDeTeste &srv, int codigo)
{
    // The one parameter :e keys every row of this undertaking.
    const vosk::packet::Params p {{"e", qint64(codigo)}};
    srv.executar("INSERT INTO tb_empreendimento (empr_nr_codigo, empr_tx_descricao, "
                 "empr_nr_codigo_empresa, empr_nm_responsavel, empr_tx_operador, "
                 "empr_pr_encargo_social, empr_pr_bdi, peri_nr_ano, peri_nr_mes, peri_nr_ordem, "
                 "empr_nr_periodo_cronograma) VALUES (:e, 'Escola estadual', 1, 'Engª Ana', "
                 "'ana', 120.5, 25.1234, 2024, 5, 1, 12)",
        p);
    // Works 1 and 2, each with multiplier 1.
    for (int obra : {1, 2})
        srv.executar("INSERT INTO tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo, "
                     "obra_tx_descricao, obra_nr_fator_multiplicador) VALUES (:e, :o, 'Obra', 1)",
            {{"e", qint64(codigo)}, {"o", qint64(obra)}});
    // All three budget rows hang on work 1; work 2 gets none.
    for (int orca : {1, 2, 3})
        srv.executar("INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, "
                     "orca_nr_codigo) VALUES (:e, 1, :c)",
            {{"e", qint64(codigo)}, {"c", qint64(orca)}});
    // Service 7 of 'VOSK' at level 1 is the undertaking's only service, and the composition row
    // below links to it.
    srv.executar("INSERT INTO tb_empreendimento_servico (empr_nr_codigo, font_sg_fonte, "
                 "serv_nr_codigo, serv_tx_descricao, serv_sg_unidade, gpsv_nr_codigo, "
                 "serv_nr_nivel) VALUES (:e, 'VOSK', 7, 'Pintura', 'm2', 1, 1)",
        p);
    // Links input 3 of 'VOSK' ('I') into service 7.
    srv.executar("INSERT INTO tb_empreendimento_composicao (empr_nr_codigo, font_sg_fonte, "
                 "serv_nr_codigo, comp_in_tipo, comp_sg_fonte, comp_nr_codigo) VALUES (:e, "
                 "'VOSK', 7, 'I', 'VOSK', 3)",
        p);
    // The undertaking's BDI row, with BDI code 1.
    srv.executar(
        "INSERT INTO tb_empreendimento_bdi (empr_nr_codigo, bdii_nr_codigo) VALUES (:e, 1)", p);
}

} // namespace amostras
