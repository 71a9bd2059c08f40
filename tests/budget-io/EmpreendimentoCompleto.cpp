/*
 * Builds one undertaking that fills every table an undertaking uses, and takes a text snapshot of
 * the database that a refused import must leave unchanged. CriarEmpreendimentoCompleto first goes
 * through the budget server's own helpers for the undertaking and its two works' budget rows. It
 * then writes the remaining tables with raw SQL, so it must run on an empty code 7. RetratoTroca
 * reads the server's fingerprint, the companies and the per-table row counts, in a fixed order,
 * into one string that tests compare before and after an import.
 */
#include "tests/budget-io/EmpreendimentoCompleto.h"

#include "tests/budget/ServidorOrcamento.h"

#include "packet/PacketVariant.h"

#include <QStringList>

void CriarEmpreendimentoCompleto(ServidorOrcamento &s)
{
    // The name mixes an apostrophe, an em dash and accented letters, so the snapshot covers
    // quoting and non-ASCII text in this undertaking.
    s.criarEmpreendimento(7, QStringLiteral("Escola Estadual d'Oeste — reforma"), 2);
    // Each work gets a group row (item 01, no unit) and one item row under it. Only work 1's item
    // carries a source and a code, so the other is stored without them.
    s.criarLinhas(7, 1,
        {{1, QStringLiteral("01000000000"), QStringLiteral("Alvenarias")},
            {2, QStringLiteral("01001000000"), QStringLiteral("Alvenaria de tijolo"),
                QStringLiteral("m2"), 12.5, 41.37, QStringLiteral("VOSK"), 11}});
    s.criarLinhas(7, 2,
        {{1, QStringLiteral("01000000000"), QStringLiteral("Pintura")},
            {2, QStringLiteral("01001000000"), QStringLiteral("Pintura látex"),
                QStringLiteral("m2"), 80, 9.99}});
    // These statements fill the tables the helpers above leave empty. The UPDATE needs the row
    // criarEmpreendimento already wrote and adds a date, a two-line note and a large decimal to
    // it. The \n is a real newline inside the SQL literal.
    const QStringList sql = {
        "UPDATE tb_empreendimento SET empr_dt_proposta = '2024-03-05 10:20:30', "
        "empr_tx_observacao = 'Linha 1\nLinha 2', empr_vl_faturamento = 1234567.89 "
        "WHERE empr_nr_codigo = 7",
        "INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, "
        "cron_nr_periodo, cron_nr_inicio, cron_nr_duracao, cron_pr_execucao, cron_vl_execucao, "
        "cron_pr_obra) VALUES (7, 1, 2, 1, 1, 2, 50.5, 258.56, 3.25)",
        "INSERT INTO tb_empreendimento_obra_servico (empr_nr_codigo, obra_nr_codigo, "
        "font_sg_fonte, "
        "serv_nr_codigo, serv_tx_descricao, serv_sg_unidade) VALUES (7, 1, 'VOSK', 11, "
        "'Alvenaria', 'm2')",
        "INSERT INTO tb_empreendimento_obra_insumo (empr_nr_codigo, obra_nr_codigo, font_sg_fonte, "
        "insu_nr_codigo, insu_tx_descricao, insu_sg_unidade, insu_vl_custo_unitario, "
        "insu_vl_custo_produtivo, insu_vl_custo_improdutivo, insu_qn_total, insu_vl_total, "
        "insu_pr_total, insu_in_tipo) VALUES (7, 1, 'VOSK', 1, 'Cimento', 'kg', 0.85, 0.85, 0, "
        "10.5, 8.93, 1.5, 'M')",
        "INSERT INTO tb_empreendimento_servico (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
        "serv_tx_descricao, serv_sg_unidade, gpsv_nr_codigo, serv_nr_nivel, "
        "serv_vl_custo_unitario) VALUES (7, 'VOSK', 11, 'Alvenaria', 'm2', 11, 1, 41.37)",
        "INSERT INTO tb_empreendimento_composicao (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
        "comp_in_tipo, comp_sg_fonte, comp_nr_codigo, comp_qn_quantidade) VALUES (7, 'VOSK', 11, "
        "'I', 'SINAPI', 501, 25)",
        "INSERT INTO tb_empreendimento_comp_res (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
        "font_sg_fonte_insu, insu_nr_codigo, insu_qn_quantidade) VALUES (7, 'VOSK', 11, 'SINAPI', "
        "501, 25)",
        "INSERT INTO tb_empreendimento_insumo (empr_nr_codigo, font_sg_fonte, insu_nr_codigo, "
        "insu_tx_descricao, insu_sg_unidade, insu_in_tipo, insu_qn_total, insu_vl_custo_unitario, "
        "insu_vl_custo_produtivo, insu_vl_custo_improdutivo, insu_vl_total, insu_pr_total, "
        "insu_dt_ult_revisao) VALUES (7, 'VOSK', 1, 'Cimento', 'kg', 'M', 1, 0.85, 0.85, 0, 0.85, "
        "100, '2024-02-01 00:00:00')",
        "INSERT INTO tb_empreendimento_bdi (empr_nr_codigo, bdii_nr_codigo, bdii_nr_item, "
        "bdii_tx_descricao, bdii_in_tipo, bdii_vl_incidencia, bdii_pr_incidencia) VALUES (7, 1, "
        "'01000000000', 'Administração central', 'C', 1, 4.5)",
        "INSERT INTO tb_empreendimento_encargo (empr_nr_codigo, enci_nr_item, enci_tx_descricao, "
        "enci_tx_formula) VALUES (7, 'A1', 'INSS', 'A2+A3')",
        "INSERT INTO tb_empreendimento_encargo_2 (empr_nr_codigo, enci_nr_item, enci_tx_descricao) "
        "VALUES (7, 'A1', 'INSS')",
        "INSERT INTO tb_empreendimento_adm_local_01 (empr_nr_codigo, adlc_nr_codigo, adlc_nr_item, "
        "adlc_tx_descricao) VALUES (7, 1, '01000000000', 'Engenheiro')",
        "INSERT INTO tb_empreendimento_adm_local_02 (empr_nr_codigo, adlc_nr_codigo, adlc_nr_item, "
        "adlc_tx_descricao) VALUES (7, 1, '01000000000', 'Manutenção')",
        "INSERT INTO tb_empreendimento_adm_local_03 (empr_nr_codigo, adlc_nr_codigo, adlc_nr_item, "
        "adlc_tx_descricao) VALUES (7, 1, '01000000000', 'Gerador')",
        "INSERT INTO tb_empreendimento_frete (empr_nr_codigo, font_sg_fonte_1, insu_nr_codigo_1, "
        "font_sg_fonte_2, insu_nr_codigo_2, obra_nr_codigo, orca_nr_codigo) VALUES (7, 'VOSK', 3, "
        "'VOSK', 6, 1, 2)",
    };
    // Each statement is executed on its own, in list order. The loop variable is s2 because s is
    // already the server.
    for (const QString &s2 : sql)
        s.servidor().executar(s2);
}

// The parts are joined with '|', for example
// "<fingerprint>|7=Name/123|tb_empreendimento=1|…|tb_empreendimento_frete=1". Any change to a
// company or to a row count changes the string.
QString RetratoTroca(ServidorDeTeste &s)
{
    // LIST aggregates every company into a single row, so rows.at(0).at(0) always exists. COALESCE
    // keeps a null name or CNPJ/CPF from turning that company's whole concatenation into NULL. The
    // inner ORDER BY fixes the order, so two snapshots of the same data compare equal.
    QStringList partes {s.impressao(),
        vosk::packet::toText(
            s.consultar(
                 QStringLiteral("SELECT LIST(empr_nr_codigo || '=' || COALESCE(empr_tx_nome, "
                                "'') || '/' || COALESCE(empr_nr_cnpj_cpf, ''), ';') FROM "
                                "(SELECT * FROM tb_empresa ORDER BY empr_nr_codigo)"))
                .rows.at(0)
                .at(0))};
    // Only row counts are taken per table, not contents. The list must keep this order, because
    // the snapshot is compared as one string.
    for (const char *tabela : {"tb_empreendimento", "tb_empreendimento_obra",
             "tb_empreendimento_obra_orca", "tb_empreendimento_obra_cron",
             "tb_empreendimento_obra_insumo", "tb_empreendimento_obra_servico",
             "tb_empreendimento_insumo", "tb_empreendimento_servico",
             "tb_empreendimento_composicao", "tb_empreendimento_comp_res", "tb_empreendimento_bdi",
             "tb_empreendimento_encargo", "tb_empreendimento_encargo_2",
             "tb_empreendimento_adm_local_01", "tb_empreendimento_adm_local_02",
             "tb_empreendimento_adm_local_03", "tb_empreendimento_frete"})
        partes << QStringLiteral("%1=%2")
                      .arg(QLatin1String(tabela))
                      .arg(s.contar(QLatin1String(tabela)));
    // The fingerprint comes first, then the companies, then one "table=count" entry per table.
    return partes.join(u'|');
}
