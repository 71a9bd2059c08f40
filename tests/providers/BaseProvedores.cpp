/*
 * Builds a scratch embedded database for each test object, fills it with a fixed fixture, and
 * offers helpers that read one value, count rows and run statements against it. The constructor
 * creates the database file inside the temporary folder, connects as SYSDBA with an empty
 * password, then runs the fixture script through that attachment. A script failure aborts the
 * whole test process with the script's report, so no test runs on a half-filled base. valor,
 * contar and executar all share the one attachment made here, so every test of the owning object
 * sees the same data.
 */
#include "tests/providers/BaseProvedores.h"

#include "server/firebird/CriarBanco.h"
#include "server/firebird/ExecutarScript.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QTest>

using namespace vosk;

namespace {

// The counts the tests rely on start here: one source, two inputs (10 and 11), two price rows for
// input 10 (the second with price 0), one index row with code 1, and schedule rows whose budget
// codes 7, 8888 and 9999 have no budget row. The final UPDATE assumes tb_config already holds its
// row after the schema is created. Tests that write to these tables either roll back or restore
// what they changed, because later tests count these exact rows.
const char *const Fixture = R"(
INSERT INTO tb_fonte VALUES ('DUVAK', 'Fonte do órgão', 'N');
INSERT INTO tb_periodo (peri_nr_ano, peri_nr_mes, peri_nr_ordem) VALUES (2024, 1, 1);
INSERT INTO tb_periodo (peri_nr_ano, peri_nr_mes, peri_nr_ordem) VALUES (2024, 2, 1);
INSERT INTO tb_grupo_insumo (gpin_nr_codigo, gpin_tx_descricao, gpin_in_tipo) VALUES (1, 'Equipamentos', 'E');
INSERT INTO tb_grupo_insumo (gpin_nr_codigo, gpin_tx_descricao, gpin_in_tipo) VALUES (2, 'Mão de obra', 'P');
INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, insu_tx_descricao_coleta,
    insu_sg_unidade, insu_sg_unidade_coleta, gpin_nr_codigo)
    VALUES ('DUVAK', 10, 'Retroescavadeira', 'Retroescavadeira', 'h', 'h', 1);
INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, insu_tx_descricao_coleta,
    insu_sg_unidade, insu_sg_unidade_coleta, gpin_nr_codigo)
    VALUES ('DUVAK', 11, 'Operador', 'Operador', 'h', 'h', 2);
INSERT INTO tb_insumo_preco (font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem, inpr_vl_adotado)
    VALUES ('DUVAK', 10, 2024, 1, 1, 150.00);
INSERT INTO tb_insumo_preco (font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem, inpr_vl_adotado)
    VALUES ('DUVAK', 10, 2024, 2, 1, 0);
INSERT INTO tb_insumo_preco (font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem, inpr_vl_adotado)
    VALUES ('DUVAK', 11, 2024, 1, 1, 20.00);
INSERT INTO tb_insumo_preco_equipamento (font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes,
    peri_nr_ordem, ineq_vl_potencia, ineq_nr_vida_util, ineq_nr_horas_trab_ano, ineq_vl_coef_manutencao,
    ineq_vl_residual, font_sg_fonte_comb, insu_nr_codigo_comb, ineq_pr_uso_material)
    VALUES ('DUVAK', 10, 2024, 1, 1, 80, 5, 2000, 0.9, 20, 'DUVAK', 11, 0.5);
INSERT INTO tb_insumo_preco_equip_mao VALUES ('DUVAK', 10, 2024, 1, 1, 'DUVAK', 11, 1.00);
INSERT INTO tb_insumo_conversao (font_sg_fonte_ant, insu_cd_insumo_ant, font_sg_fonte, insu_nr_codigo)
    VALUES ('ANTIGA', 'R-10', 'DUVAK', 10);
INSERT INTO tb_indice VALUES (1, 'INCC');
INSERT INTO tb_indice_periodo VALUES (1, 2024, 1, 1, 1.0500);
INSERT INTO tb_bdi (bdii_nr_codigo, bdii_nr_item, bdii_tx_descricao) VALUES (1, '01000000000', 'Administração central');
INSERT INTO tb_insumo_frete VALUES ('DUVAK', 10, 'DUVAK', 11);
INSERT INTO tb_povoado (loca_nr_codigo, loca_tx_nome, loca_nr_codigo_subor) VALUES (501, 'Vila Nova', 50);
INSERT INTO tb_povoado (loca_nr_codigo, loca_tx_nome, loca_nr_codigo_subor) VALUES (601, 'Outra', 60);
INSERT INTO tb_empreendimento (empr_nr_codigo, empr_tx_descricao, empr_nr_codigo_empresa,
    empr_nm_responsavel, empr_tx_operador, empr_pr_encargo_social, empr_pr_bdi, peri_nr_ano,
    peri_nr_mes, peri_nr_ordem, empr_nr_periodo_cronograma)
    VALUES (1, 'Escola', 1, 'Ana', 'ana', 120.5, 25.0, 2024, 1, 1, 6);
INSERT INTO tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, obra_nr_fator_multiplicador)
    VALUES (1, 1, 'Bloco A', 1);
INSERT INTO tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, obra_nr_fator_multiplicador)
    VALUES (1, 2, 'Bloco B', 1);
INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, orca_nr_item)
    VALUES (1, 1, 1, '01000000000');
INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, orca_nr_item)
    VALUES (1, 1, 2, '01001000000');
INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, cron_nr_periodo) VALUES (1, 1, 1, 1);
INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, cron_nr_periodo) VALUES (1, 1, 7, 1);
INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, cron_nr_periodo) VALUES (1, 1, 8888, 1);
INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, cron_nr_periodo) VALUES (1, 1, 9999, 1);
INSERT INTO tb_empreendimento_servico (empr_nr_codigo, font_sg_fonte, serv_nr_codigo,
    serv_tx_descricao, serv_sg_unidade, gpsv_nr_codigo, serv_nr_nivel)
    VALUES (1, 'DUVAK', 100, 'Escavação', 'm3', 1, 1);
INSERT INTO tb_empreendimento_composicao (empr_nr_codigo, font_sg_fonte, serv_nr_codigo,
    comp_in_tipo, comp_sg_fonte, comp_nr_codigo, comp_qn_quantidade)
    VALUES (1, 'DUVAK', 100, 'I', 'DUVAK', 10, 0.2500);
INSERT INTO tb_empreendimento_comp_res (empr_nr_codigo, font_sg_fonte, serv_nr_codigo,
    font_sg_fonte_insu, insu_nr_codigo) VALUES (1, 'DUVAK', 100, 'DUVAK', 10);
INSERT INTO tb_empreendimento_insumo (empr_nr_codigo, font_sg_fonte, insu_nr_codigo,
    insu_tx_descricao, insu_sg_unidade, insu_in_tipo, insu_qn_total, insu_vl_custo_unitario,
    insu_vl_custo_produtivo, insu_vl_custo_improdutivo, insu_vl_total, insu_pr_total)
    VALUES (1, 'DUVAK', 10, 'Retroescavadeira', 'h', 'E', 1, 150, 150, 40, 150, 100);
INSERT INTO tb_empreendimento_bdi (empr_nr_codigo, bdii_nr_codigo) VALUES (1, 1);
INSERT INTO tb_empreendimento_encargo (empr_nr_codigo, enci_nr_item, enci_tx_descricao) VALUES (1, 'A1', 'INSS');
INSERT INTO tb_empreendimento_encargo_2 (empr_nr_codigo, enci_nr_item, enci_tx_descricao) VALUES (1, 'A1', 'INSS');
INSERT INTO tb_empreendimento_adm_local_01 (empr_nr_codigo, adlc_nr_codigo, adlc_nr_item, adlc_tx_descricao)
    VALUES (1, 1, '01000000000', 'Engenheiro');
INSERT INTO tb_empreendimento_adm_local_02 (empr_nr_codigo, adlc_nr_codigo, adlc_nr_item, adlc_tx_descricao)
    VALUES (1, 1, '01000000000', 'Manutenção');
INSERT INTO tb_empreendimento_adm_local_03 (empr_nr_codigo, adlc_nr_codigo, adlc_nr_item, adlc_tx_descricao)
    VALUES (1, 1, '01000000000', 'Gerador');
INSERT INTO tb_empreendimento_frete VALUES (1, 'DUVAK', 10, 'DUVAK', 11, 1, 1);
UPDATE tb_config SET conf_sg_fonte_padrao = 'DUVAK', conf_sg_fonte_transporte = 'DUVAK',
    conf_nr_codigo_transporte = 11, conf_nr_ano_fechado = 2024, conf_nr_mes_fechado = 1,
    conf_nr_ordem_fechado = 1;
)";

} // namespace

// m_pasta is declared before m_anexo, so the folder exists before the attachment is built and is
// destroyed after it is gone; m_anexo starts default-constructed and is replaced once the
// connection is made below.
BaseProvedores::BaseProvedores()
{
    // The file lives inside the temporary folder, which QTemporaryDir deletes with the object, so
    // each BaseProvedores starts from an empty directory.
    const QString caminho = m_pasta.filePath(QStringLiteral("provedores.fdb"));
    // Creation has to come before conectar, which opens the file named by caminho; the empty
    // QString is the password used for the new database.
    fb::criarBanco(caminho, QStringLiteral("SYSDBA"), QString());
    // Only the database path and user are filled in; every other connection parameter keeps its
    // default.
    fb::ParametrosConexao p;
    p.banco = caminho;
    p.usuario = QStringLiteral("SYSDBA");
    m_anexo = fb::Attachment::conectar(p);
    // The fixture is decoded as UTF-8 so that its accented literals reach the script as the
    // intended characters.
    const fb::ResultadoScript r = fb::executarScript(m_anexo, QString::fromUtf8(Fixture));
    // qFatal ends the process at once, so a broken fixture stops the run before any test slot
    // executes.
    if (!r.ok)
        qFatal("%s", qPrintable(r.texto()));
}

// Delegates to valorUnico with the shared attachment; the parameter list defaults to empty, so
// plain SQL with no placeholders works as is.
packet::Value BaseProvedores::valor(const QString &sql, const packet::Params &params)
{
    return valorUnico(m_anexo, sql, params);
}

// The caller's text is appended raw after FROM, so it carries the table and any WHERE clause, with
// its own quoting; for example contar("tb_fonte") runs SELECT COUNT(*) FROM tb_fonte and gives 1
// on the fixture. std::get throws std::bad_variant_access if the count comes back as anything but
// qint64.
qint64 BaseProvedores::contar(const QString &tabelaECondicao)
{
    const packet::Value v = valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabelaECondicao);
    return std::get<qint64>(v);
}

// Each call opens, runs and commits its own transaction, so the change is visible to transactions
// started later; if fb::executar throws, commit is never reached.
void BaseProvedores::executar(const QString &sql)
{
    fb::Transaction t(m_anexo);
    fb::executar(t, sql);
    t.commit();
}
