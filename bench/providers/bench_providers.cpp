// Opens dspEmpreendimento for an undertaking of 5 works and 5,000 budget rows with their
// schedule, services, compositions and summaries, and applies a delta of 1,000 changed budget
// rows; prints the times next to the same reads and writes done straight with libfbclient,
// and their ratios.
#include "bench/providers/Direto.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "server/providers/Catalogo.h"
#include "server/providers/Provedores.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

using namespace vosk;
using packet::Value;

namespace {

constexpr int Obras = 5;
constexpr int LinhasPorObra = 1000;
constexpr int Servicos = 500;
constexpr int ItensPorServico = 5;
constexpr int Alteradas = 1000;

void repetir(fb::Transaction &t, const QString &sql, int vezes,
    const std::function<packet::Params(int)> &valores)
{
    fb::Statement s(t, sql);
    for (int i = 0; i < vezes; ++i) {
        s.definir(valores(i));
        s.executar();
    }
}

void preencher(fb::Attachment &anexo)
{
    fb::Transaction t(anexo);
    fb::executar(t,
        "INSERT INTO tb_empreendimento (empr_nr_codigo, empr_tx_descricao, empr_nr_codigo_empresa, "
        "empr_nm_responsavel, empr_tx_operador, empr_pr_encargo_social, empr_pr_bdi, peri_nr_ano, "
        "peri_nr_mes, peri_nr_ordem, empr_nr_periodo_cronograma) "
        "VALUES (1, 'Hospital', 1, 'Ana', 'ana', 120, 25, 2024, 1, 1, 12)");
    repetir(t,
        "INSERT INTO tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, "
        "obra_nr_fator_multiplicador) VALUES (1, :o, 'Bloco', 1)",
        Obras, [](int i) {
            return packet::Params {{"o", qint64(i + 1)}};
        });
    repetir(t,
        "INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, "
        "orca_nr_item, font_sg_fonte, serv_nr_codigo, orca_tx_descricao, orca_sg_unidade, "
        "orca_qn_quantidade, orca_vl_preco_venda, orca_vl_total_venda, orca_in_item) "
        "VALUES (1, :o, :c, :item, 'DUVAK', :s, 'Serviço do orçamento', 'm2', 12.5, 33.10, 413.75, "
        "'S')",
        Obras * LinhasPorObra, [](int i) {
            return packet::Params {{"o", qint64(i / LinhasPorObra + 1)},
                {"c", qint64(i % LinhasPorObra + 1)},
                {"item", QString::number(1000000000 + i % LinhasPorObra).rightJustified(11, '0')},
                {"s", qint64(i % Servicos + 1)}};
        });
    repetir(t,
        "INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, "
        "cron_nr_periodo, cron_pr_execucao) VALUES (1, :o, :c, 1, 100)",
        Obras * LinhasPorObra, [](int i) {
            return packet::Params {
                {"o", qint64(i / LinhasPorObra + 1)}, {"c", qint64(i % LinhasPorObra + 1)}};
        });
    repetir(t,
        "INSERT INTO tb_empreendimento_servico (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
        "serv_tx_descricao, serv_sg_unidade, gpsv_nr_codigo, serv_nr_nivel, "
        "serv_vl_custo_unitario) "
        "VALUES (1, 'DUVAK', :s, 'Serviço', 'm2', 1, 1, 25.00)",
        Servicos, [](int i) {
            return packet::Params {{"s", qint64(i + 1)}};
        });
    repetir(t,
        "INSERT INTO tb_empreendimento_composicao (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
        "comp_in_tipo, comp_sg_fonte, comp_nr_codigo, comp_qn_quantidade, comp_vl_custo_unitario) "
        "VALUES (1, 'DUVAK', :s, 'I', 'DUVAK', :c, 1.25, 10.00)",
        Servicos * ItensPorServico, [](int i) {
            return packet::Params {
                {"s", qint64(i / ItensPorServico + 1)}, {"c", qint64(i % ItensPorServico + 1)}};
        });
    repetir(t,
        "INSERT INTO tb_empreendimento_comp_res (empr_nr_codigo, font_sg_fonte, serv_nr_codigo, "
        "font_sg_fonte_insu, insu_nr_codigo, insu_qn_quantidade) "
        "VALUES (1, 'DUVAK', :s, 'DUVAK', :c, 1.25)",
        Servicos * ItensPorServico, [](int i) {
            return packet::Params {
                {"s", qint64(i / ItensPorServico + 1)}, {"c", qint64(i % ItensPorServico + 1)}};
        });
    t.commit();
}

// The best of three runs, in milliseconds; each run in a transaction rolled back after it.
double melhorDeTres(fb::Attachment &anexo, const std::function<long(fb::Transaction &)> &f, long *n)
{
    double melhor = 1e18;
    for (int i = 0; i < 3; ++i) {
        fb::Transaction t(anexo);
        QElapsedTimer relogio;
        relogio.start();
        *n = f(t);
        melhor = std::min(melhor, relogio.nsecsElapsed() / 1e6);
        t.rollback();
    }
    return melhor;
}

long contar(const packet::Dataset &d)
{
    long n = long(d.rows.size());
    for (const packet::Row &r : d.rows) {
        for (const Value &v : r) {
            if (const auto *filho = std::get_if<packet::DatasetPtr>(&v))
                n += contar(**filho);
        }
    }
    return n;
}

packet::DeltaRow semMudanca(const packet::Row &linha)
{
    packet::DeltaRow r;
    r.change = packet::Change::Modify;
    r.original = linha;
    r.current = linha;
    r.changed.assign(linha.size(), false);
    return r;
}

// The delta of the first `Alteradas` budget rows: new quantity and total sale price.
packet::Delta montarDelta(const packet::Dataset &lido, std::vector<AlteracaoOrcamento> *diretas)
{
    packet::Delta d;
    d.fields = lido.fields;
    d.rows.push_back(semMudanca(lido.rows.at(0)));
    const int iObra = lido.indexOf("qryEmpreendimentoObra");
    const packet::Dataset &obras = *std::get<packet::DatasetPtr>(lido.rows.at(0).at(size_t(iObra)));
    auto deltaObras = std::make_shared<packet::Delta>();
    deltaObras->fields = obras.fields;
    const int iOrca = obras.indexOf("qryEmpreendimentoObraOrcamento");
    for (const packet::Row &obra : obras.rows) {
        const packet::Dataset &orca = *std::get<packet::DatasetPtr>(obra.at(size_t(iOrca)));
        auto deltaOrca = std::make_shared<packet::Delta>();
        deltaOrca->fields = orca.fields;
        const size_t qn = size_t(orca.indexOf("ORCA_QN_QUANTIDADE"));
        const size_t vl = size_t(orca.indexOf("ORCA_VL_TOTAL_VENDA"));
        for (int i = 0; i < Alteradas / Obras; ++i) {
            packet::DeltaRow r = semMudanca(orca.rows.at(size_t(i)));
            r.current[qn] = Decimal {150000 + i, 4};
            r.current[vl] = Decimal {50000 + i, 2};
            r.changed[qn] = r.changed[vl] = true;
            deltaOrca->rows.push_back(std::move(r));
            diretas->push_back({int(deltaObras->rows.size()) + 1, i + 1, 150000 + i, 50000 + i});
        }
        deltaObras->rows.push_back(semMudanca(obra));
        deltaObras->rows.back().details.emplace_back(iOrca, deltaOrca);
    }
    d.rows.back().details.emplace_back(iObra, deltaObras);
    return d;
}

} // namespace

int main()
{
    QTextStream out(stdout);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("bench.fdb");
    fb::criarBanco(caminho, "SYSDBA", QString());
    fb::ParametrosConexao p;
    p.banco = caminho;
    p.usuario = "SYSDBA";
    fb::Attachment anexo = fb::Attachment::conectar(p);
    preencher(anexo);

    providers::Provedores provedores("ro_admin");
    const packet::Params params {{"EMPR_NR_CODIGO", qint64(1)}};
    packet::Dataset lido;
    long nProv = 0;
    long nDireto = 0;
    const double lerProv = melhorDeTres(
        anexo,
        [&](fb::Transaction &t) {
            lido = provedores.GetRecords(t, "dspEmpreendimento", params);
            return contar(lido);
        },
        &nProv);
    const double lerDir = melhorDeTres(
        anexo,
        [&](fb::Transaction &t) {
            return lerDireto(t, providers::acharProvedor("dspEmpreendimento")->consulta, 1);
        },
        &nDireto);

    std::vector<AlteracaoOrcamento> diretas;
    const packet::Delta delta = montarDelta(lido, &diretas);
    long aProv = 0;
    long aDireto = 0;
    const double gravarProv = melhorDeTres(
        anexo,
        [&](fb::Transaction &t) {
            const providers::ResultadoAplicacao r
                = provedores.ApplyUpdates(t, "dspEmpreendimento", delta, 0);
            return long(Alteradas - r.erros);
        },
        &aProv);
    const double gravarDir = melhorDeTres(
        anexo, [&](fb::Transaction &t) { return alterarDireto(t, 1, diretas); }, &aDireto);

    out << QString("%1 %2 %3 %4\n")
               .arg("", -28)
               .arg("providers", 12)
               .arg("libfbclient", 12)
               .arg("ratio", 8);
    out << QString("%1 %2 %3 %4\n")
               .arg(QString("read (%1 rows)").arg(nProv), -28)
               .arg(QString::number(lerProv, 'f', 1) + " ms", 12)
               .arg(QString::number(lerDir, 'f', 1) + " ms", 12)
               .arg(QString::number(lerProv / lerDir, 'f', 2) + "x", 8);
    out << QString("%1 %2 %3 %4\n")
               .arg(QString("apply (%1 rows)").arg(aProv), -28)
               .arg(QString::number(gravarProv, 'f', 1) + " ms", 12)
               .arg(QString::number(gravarDir, 'f', 1) + " ms", 12)
               .arg(QString::number(gravarProv / gravarDir, 'f', 2) + "x", 8);
    if (nProv != nDireto || aProv != aDireto) {
        out << "the two ways disagree on the rows\n";
        return 1;
    }
    return 0;
}
