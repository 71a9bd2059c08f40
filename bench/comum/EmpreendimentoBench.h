/*
 * Writes one undertaking, code 1, into a Firebird database for the benchmarks.
 * preencherEmpreendimento inserts its works, its budget rows, one schedule row per budget row, the
 * services, and their composition and summary rows, all in one transaction sized by
 * TamanhoEmpreendimento. criarBancoBench creates the database, runs a filler on a SYSDBA
 * attachment, disconnects, and only then adds the "bench" login. The second overload passes the
 * sized filler to the first.
 */
#pragma once

// The undertaking the benchmarks over dspEmpreendimento share: undertaking 1 with its works, their
// budget rows (each with a schedule row), and services with their compositions and summaries,
// written straight with libfbclient.

#include "bench/comum/Medicao.h"
#include "bench/comum/ServidorSeparado.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"

#include <functional>

namespace bench {

// Row counts: the defaults give 5 × 1000 = 5000 budget and schedule rows, and 500 × 5 = 2500
// composition and summary rows.
struct TamanhoEmpreendimento
{
    int obras = 5;
    int linhasPorObra = 1000;
    int servicos = 500;
    int itensPorServico = 5;
};

// Every insert goes through transaction t, which is committed only after all of them have run.
inline void preencherEmpreendimento(vosk::fb::Attachment &anexo, TamanhoEmpreendimento n = {})
{
    using vosk::packet::Params;

    vosk::fb::Transaction t(anexo);
    vosk::fb::executar(t,
        "INSERT INTO tb_empreendimento (empr_nr_codigo, empr_tx_descricao, empr_nr_codigo_empresa, "
        "empr_nm_responsavel, empr_tx_operador, empr_pr_encargo_social, empr_pr_bdi, peri_nr_ano, "
        "peri_nr_mes, peri_nr_ordem, empr_nr_periodo_cronograma) "
        "VALUES (1, 'Hospital', 1, 'Ana', 'ana', 120, 25, 2024, 1, 1, 12)");
    repetir(t,
        "INSERT INTO tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, "
        "obra_nr_fator_multiplicador) VALUES (1, :o, 'Bloco', 1)",
        n.obras, [](int i) {
            return Params {{"o", qint64(i + 1)}};
        });
    repetir(t,
        "INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, "
        "orca_nr_item, font_sg_fonte, serv_nr_codigo, orca_tx_descricao, orca_sg_unidade, "
        "orca_qn_quantidade, orca_vl_preco_venda, orca_vl_total_venda, orca_in_item) "
        "VALUES (1, :o, :c, :item, 'DUVAK', :s, 'Serviço do orçamento', 'm2', 12.5, 33.10, 413.75, "
        "'S')",
        n.obras * n.linhasPorObra, [&n](int i) {
            // Row i maps to work i / linhasPorObra + 1 and code i % linhasPorObra + 1. With 1000
            // rows per work and 500 services, i = 2345 gives work 3, code 346, item "01000000345"
            // and service 2345 % 500 + 1 = 346. Every service code lies in 1 to servicos, the
            // range inserted below.
            return Params {{"o", qint64(i / n.linhasPorObra + 1)},
                {"c", qint64(i % n.linhasPorObra + 1)},
                {"item", QString::number(1000000000 + i % n.linhasPorObra).rightJustified(11, '0')},
                {"s", qint64(i % n.servicos + 1)}};
        });
    repetir(t,
        "INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, "
        "cron_nr_periodo, cron_pr_execucao) VALUES (1, :o, :c, 1, 100)",
        n.obras * n.linhasPorObra, [&n](int i) {
            // Uses the same work and code mapping as the budget rows, so each budget row gets
            // exactly one schedule row, for period 1 at 100 %.
            return Params {
                {"o", qint64(i / n.linhasPorObra + 1)}, {"c", qint64(i % n.linhasPorObra + 1)}};
        });
    repetir(t,
        "INSERT INTO tb_empreendimento_servico (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
        "serv_tx_descricao, serv_sg_unidade, gpsv_nr_codigo, serv_nr_nivel, "
        "serv_vl_custo_unitario) "
        "VALUES (1, 'DUVAK', :s, 'Serviço', 'm2', 1, 1, 25.00)",
        n.servicos, [&n](int i) {
            return Params {{"s", qint64(i + 1)}};
        });
    repetir(t,
        "INSERT INTO tb_empreendimento_composicao (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
        "comp_in_tipo, comp_sg_fonte, comp_nr_codigo, comp_qn_quantidade, comp_vl_custo_unitario) "
        "VALUES (1, 'DUVAK', :s, 'I', 'DUVAK', :c, 1.25, 10.00)",
        n.servicos * n.itensPorServico, [&n](int i) {
            // Row i belongs to service i / itensPorServico + 1 and names input i % itensPorServico
            // + 1, so each service has inputs 1 to itensPorServico. With 5 per service, i = 12 is
            // service 3, input 3.
            return Params {
                {"s", qint64(i / n.itensPorServico + 1)}, {"c", qint64(i % n.itensPorServico + 1)}};
        });
    repetir(t,
        "INSERT INTO tb_empreendimento_comp_res (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
        "font_sg_fonte_insu, insu_nr_codigo, insu_qn_quantidade) "
        "VALUES (1, 'DUVAK', :s, 'DUVAK', :c, 1.25)",
        n.servicos * n.itensPorServico, [&n](int i) {
            // The summary rows follow the composition rows exactly, one for each service and input
            // pair.
            return Params {
                {"s", qint64(i / n.itensPorServico + 1)}, {"c", qint64(i % n.itensPorServico + 1)}};
        });
    t.commit();
}

// A new database at `banco` filled by `preencher` as its owner, with the login "bench" the
// benchmarks' clients use.
inline void criarBancoBench(
    const QString &banco, const std::function<void(vosk::fb::Attachment &)> &preencher)
{
    vosk::fb::criarBanco(banco, "SYSDBA", QString());
    {
        vosk::fb::ParametrosConexao p;
        p.banco = banco;
        p.usuario = "SYSDBA";
        // The attachment exists only in this block and is disconnected before criarUsuario runs.
        vosk::fb::Attachment anexo = vosk::fb::Attachment::conectar(p);
        preencher(anexo);
        anexo.desconectar();
    }
    criarUsuario(banco, "SYSDBA", QStringLiteral("bench"), QStringLiteral("bench"));
}

inline void criarBancoBench(const QString &banco, TamanhoEmpreendimento n)
{
    // n is copied into the lambda, which the other overload calls once before it returns.
    criarBancoBench(banco, [n](vosk::fb::Attachment &anexo) { preencherEmpreendimento(anexo, n); });
}

} // namespace bench
