// The undertaking's calculation end to end from the server, as the window runs it: the built
// vosk_svr, a process of its own, over a synthetic price base (3,000 services, 2,000 inputs,
// two periods) and an undertaking of 5 works (or OBRAS) of 1,000 budget rows naming 800 distinct
// services and 200 inputs, never calculated. One run opens the undertaking (dspEmpreendimento),
// reads it into the calculation's data, calculates it (every service and input copied from the
// base through the providers), writes the result back into the datasets, builds every work's
// schedule and saves; beside it, the same open, write and save of the same figures (the
// schedule rows included) into a twin undertaking without the calculation. Medians of paired runs.
//
// Usage: bench_calc_empreendimento_servidor [execucoes=3] [obras=5]
#include "bench/comum/ItensBase.h"
#include "bench/comum/ServidorSeparado.h"
#include "bench/gerar_base/GeradorBase.h"
#include "client/budget/BaseServidor.h"
#include "client/budget/ConjuntosEmpreendimento.h"
#include "client/budget/EspelhoCronograma.h"
#include "client/budget/EspelhoEmpreendimento.h"
#include "client/budget/calc/CalculoEmpreendimento.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace vosk;
using namespace vosk::budget;

namespace {

// Set once in main from the second argument (at least 1) before any undertaking is inserted;
// inserirEmpreendimento reads it as the number of works per undertaking.
int Obras = 5;
// Caps the SELECT FIRST picks in main; the items cycle through whatever list comes back, so fewer
// rows in the base just mean more repeats.
constexpr int ServicosUsados = 800;
constexpr int InsumosUsados = 200;

using Item = bench::ItemBase;

// An undertaking of Obras works of 1,000 rows: 10 groups of 9 groups of 10 items; nine items in
// ten name a service, the tenth an input.
void inserirEmpreendimento(fb::Attachment &anexo, int codigo, const gerador::Resumo &periodo,
    const QList<Item> &servicos, const QList<Item> &insumos)
{
    // One transaction for the whole undertaking: every work and its 1,000 rows become visible
    // together at the commit, or not at all.
    fb::Transaction t(anexo);
    // Each statement is built once here and then run with fresh parameters through definir and
    // executar, once per record.
    fb::Statement e(t,
        "INSERT INTO tb_empreendimento (empr_nr_codigo, empr_tx_descricao, "
        "empr_nr_codigo_empresa, empr_nm_responsavel, empr_tx_operador, empr_pr_encargo_social, "
        "empr_pr_bdi, empr_in_bdi, empr_in_encargo_social, peri_nr_ano, peri_nr_mes, "
        "peri_nr_ordem, empr_nr_periodo_cronograma, empr_in_calculo_automatico) "
        "VALUES (:c, 'Hospital', 1, 'Ana', 'ana', 118.6, 25.5, 'A', 'A', :a, :m, 1, 12, 'N')");
    e.definir({{"c", qint64(codigo)}, {"a", qint64(periodo.ano)}, {"m", qint64(periodo.mes)}});
    e.executar();
    fb::Statement o(t,
        "INSERT INTO tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, "
        "obra_nr_fator_multiplicador) VALUES (:c, :o, 'Bloco', :f)");
    fb::Statement l(t,
        "INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, "
        "orca_nr_item, orca_in_item, orca_in_serv_insu, font_sg_fonte, serv_nr_codigo, "
        "orca_tx_descricao, orca_sg_unidade, orca_qn_quantidade_unico, orca_qn_quantidade, "
        "orca_in_tipo_valor) VALUES (:c, :o, :l, :n, :g, :si, :f, :s, :d, :u, :qu, :q, 'V')");
    // Work 2 gets the factor 3, every other work 1; its row codes restart at 1, so orca_nr_codigo
    // runs from 1 to 1,000 within each work.
    for (int obra = 1; obra <= Obras; ++obra) {
        const int fator = obra == 2 ? 3 : 1;
        o.definir({{"c", qint64(codigo)}, {"o", qint64(obra)}, {"f", qint64(fator)}});
        o.executar();
        int linha = 0;
        // Increments linha before building the parameters, so the first row of a work is 1. Groups
        // send empty values for every item column. For an item, n picks the service or input by
        // modulo: in work 1 the first item is row 3, n = 1003, the service at index 1003 % 800 =
        // 203, quantity 3 % 7 + 0.3333 = 3.3333 times the factor.
        const auto gravar = [&](const QString &numero, bool grupo, int item) {
            ++linha;
            packet::Params p {{"c", qint64(codigo)}, {"o", qint64(obra)}, {"l", qint64(linha)},
                {"n", numero}, {"g", grupo ? QStringLiteral("G") : QStringLiteral("I")}};
            if (grupo) {
                p.insert(p.end(),
                    {{"si", {}}, {"f", {}}, {"s", {}}, {"d", QStringLiteral("Grupo")}, {"u", {}},
                        {"qu", {}}, {"q", {}}});
            } else {
                const int n = obra * 1000 + linha;
                const bool insumo = item == 10;
                const Item &x
                    = insumo ? insumos.at(n % insumos.size()) : servicos.at(n % servicos.size());
                const double q = (linha % 7) + 0.3333;
                p.insert(p.end(),
                    {{"si", insumo ? QStringLiteral("I") : QStringLiteral("S")}, {"f", x.fonte},
                        {"s", qint64(x.codigo)}, {"d", QStringLiteral("Item %1").arg(x.codigo)},
                        {"u", QStringLiteral("un")}, {"qu", q}, {"q", q * fator}});
            }
            l.definir(p);
            l.executar();
        };
        // 10 × (1 + 9 × (1 + 10)) = 1,000 rows per work: 100 groups and 900 items, 90 of them
        // inputs (i == 10).
        for (int g1 = 1; g1 <= 10; ++g1) {
            gravar(NumeroItemDe({g1, 0, 0, 0}), true, 0);
            for (int g2 = 1; g2 <= 9; ++g2) {
                gravar(NumeroItemDe({g1, g2, 0, 0}), true, 0);
                for (int i = 1; i <= 10; ++i)
                    gravar(NumeroItemDe({g1, g2, i, 0}), false, i);
            }
        }
    }
    t.commit();
}

// Wall time of one call in milliseconds, from the timer's nanoseconds.
template<class F> double ms(F &&f)
{
    QElapsedTimer relogio;
    relogio.start();
    f();
    return relogio.nsecsElapsed() / 1e6;
}

// The undertaking as the window holds it: the record and its nested datasets.
struct Aberto
{
    // Passed as the parent to CriarConjuntosEmpreendimento in the constructor, ahead of the nested
    // datasets it creates.
    QObject dono;
    data::ClientDataSet cdsCadastro;
    ConjuntosEmpreendimento c;

    // Only wires the datasets to the broker and sets the key parameter; nothing is fetched until
    // cdsCadastro.open(), which main times on its own.
    Aberto(data::ConnectionBroker &broker, int codigo)
    {
        c = CriarConjuntosEmpreendimento(&dono, &cdsCadastro);
        cdsCadastro.setRemoteServer(&broker);
        cdsCadastro.setParam(QStringLiteral("EMPR_NR_CODIGO"), qint64(codigo));
    }
    // A nonzero count from applyUpdates(0) rolls back and ends the process, so a refused save
    // never yields timings.
    void salvar(data::ConnectionBroker &broker)
    {
        broker.StartTransaction();
        if (cdsCadastro.applyUpdates(0) != 0) {
            broker.Rollback();
            std::fprintf(stderr, "o servidor recusou a gravação\n");
            std::exit(1);
        }
        broker.Commit();
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Both counts fall back to their defaults when absent and are held at 1 at least, so every
    // vector below gets one entry or more.
    const int execucoes = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    Obras = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("bench.fdb");
    gerador::Escala escala;
    escala.insumos = 2000;
    escala.servicos = 3000;
    escala.linhasPorPeriodo = 16000;
    escala.periodos = 2;
    std::printf("gerando a base (%d serviços, %d insumos)...\n", escala.servicos, escala.insumos);
    std::fflush(stdout);
    // The summary's ano and mes are the period the item picks filter on and the period every
    // undertaking is inserted with.
    const gerador::Resumo periodo = gerador::GerarBase(caminho, escala);
    {
        fb::ParametrosConexao p;
        p.banco = caminho;
        p.usuario = "SYSDBA";
        fb::Attachment anexo = fb::Attachment::conectar(p);
        QList<Item> servicos, insumos;
        {
            fb::Transaction t(anexo);
            // Built as text and appended to both queries, so services and inputs are picked only
            // among prices of that one period.
            const QString filtro = QStringLiteral(" WHERE peri_nr_ano = %1 AND peri_nr_mes = %2 ")
                                       .arg(periodo.ano)
                                       .arg(periodo.mes);
            servicos = bench::escolherItens(t,
                QStringLiteral("SELECT FIRST %1 font_sg_fonte, serv_nr_codigo FROM "
                               "tb_servico_preco")
                        .arg(ServicosUsados)
                    + filtro + QStringLiteral("ORDER BY serv_nr_codigo DESC, font_sg_fonte"));
            insumos = bench::escolherItens(t,
                QStringLiteral("SELECT FIRST %1 font_sg_fonte, insu_nr_codigo FROM "
                               "tb_insumo_preco")
                        .arg(InsumosUsados)
                    + filtro + QStringLiteral("ORDER BY insu_nr_codigo, font_sg_fonte"));
            t.commit();
        }
        // Two fresh undertakings per round, warm-up included: 2·rodada+1 is calculated, 2·rodada+2
        // is the twin. With execucoes = 3, rounds 0 to 3 use codes 1 to 8, and no undertaking is
        // opened twice, so each calculation starts from uncalculated rows.
        for (int codigo = 1; codigo <= 2 * (execucoes + 1); ++codigo)
            inserirEmpreendimento(anexo, codigo, periodo, servicos, insumos);
        anexo.desconectar();
    }
    // The login the rounds use is created on the file before the separate server starts over it.
    bench::criarUsuario(caminho, "SYSDBA", QStringLiteral("bench"), QStringLiteral("bench"));
    bench::ServidorSeparado servidor(pasta.path(), caminho, "SYSDBA");
    // Port 0 means the server process did not come up; the benchmark stops with exit code 1.
    if (servidor.porta() == 0)
        return 1;

    std::vector<double> abrir, ler, lerBase, calcular, escrever, cronograma, salvar, total,
        semCalculo, razoes;
    // The twin writes the figures of the calculation before it: the same in every round.
    ResultadoCalculo r;
    // Schedule rows per work code, filled by the calculated side; the twin reads them with
    // value(), which gives an empty list for a code absent from it.
    QHash<int, QList<CronogramaGravado>> gravados;
    for (int rodada = 0; rodada <= execucoes; ++rodada) {
        // A new broker and login every round, so no session state carries from one round into the
        // next.
        data::ConnectionBroker broker;
        if (!bench::entrar(broker, servidor.porta(), "bench", "bench"))
            return 1;
        double a = 0, l = 0, b = 0, c = 0, e = 0, k = 0, s = 0;
        // The steps keep their order: the datasets must be open before LerEmpreendimento reads
        // them, the base preload is timed apart from the calculation that uses it, and the
        // schedules are built from the datasets after the result is written into them.
        const auto calculado = [&] {
            Aberto aberto(broker, 2 * rodada + 1);
            a = ms([&] { aberto.cdsCadastro.open(); });
            Empreendimento emp;
            l = ms([&] {
                emp = LerEmpreendimento(aberto.c, 25.5, {QStringLiteral("VOSK"), {}, {}});
            });
            BaseServidor base(broker, emp.periodo);
            b = ms([&] { base.PrecarregarFaltantes(emp); });
            c = ms([&] {
                OpcoesCalculo opcoes;
                opcoes.obraAtual = 1;
                opcoes.usuario = QStringLiteral("bench");
                opcoes.agora = QDateTime::currentDateTime();
                r = CalcularEmpreendimento(emp, opcoes, base);
            });
            e = ms([&] { EscreverEmpreendimento(aberto.c, r.empreendimento); });
            k = ms([&] {
                gravados = CalcularCronogramasObras(aberto.c, r.empreendimento.orcamento, {});
            });
            s = ms([&] { aberto.salvar(broker); });
        };
        // The twin: opened, the same figures written and saved, nothing calculated.
        double g = 0;
        // Unlike the calculated side, the twin is one measurement covering open, write, schedule
        // rows and save.
        const auto gemeo = [&] {
            Aberto gemeo(broker, 2 * rodada + 2);
            g = ms([&] {
                gemeo.cdsCadastro.open();
                EscreverEmpreendimento(gemeo.c, r.empreendimento);
                data::ClientDataSet &obras = *gemeo.c.cdsObra;
                // Record numbers are 1-based; each work record gets the schedule rows stored under
                // its own obra_nr_codigo, with the twin's undertaking code.
                for (int i = 1; i <= obras.recordCount(); ++i) {
                    obras.setRecNo(i);
                    const int obra
                        = int(obras.fieldByName(QStringLiteral("obra_nr_codigo"))->asInteger());
                    EscreverCronogramaGravado(*gemeo.c.cdsEmpreendimentoObraCronograma,
                        gravados.value(obra), 2 * rodada + 2, obra);
                }
                gemeo.salvar(broker);
            });
        };
        // The sides in turns: the calculation first in the even rounds, the twin in the odd.
        if (rodada % 2 == 0) {
            calculado();
            gemeo();
        } else {
            gemeo();
            calculado();
        }
        // The warm-up round only prints the size and direct cost of the first result; its times
        // are dropped.
        if (rodada == 0) {
            std::printf("%d obras, %lld serviços e %lld insumos no empreendimento, custo direto "
                        "%.2f\n",
                Obras, qint64(r.empreendimento.servicos.size()),
                qint64(r.empreendimento.orcamento.insumos.size()),
                r.empreendimento.orcamento.custoDireto);
            continue; // the first round warms both sides up
        }
        abrir.push_back(a);
        ler.push_back(l);
        lerBase.push_back(b);
        calcular.push_back(c);
        escrever.push_back(e);
        cronograma.push_back(k);
        salvar.push_back(s);
        // The sum of the seven timed steps; its ratio to the twin is taken per round, so 900 ms
        // against a 600 ms twin records 1.5.
        total.push_back(a + l + b + c + e + k + s);
        semCalculo.push_back(g);
        razoes.push_back((a + l + b + c + e + k + s) / g);
    }
    // Takes each vector by value and moves it into mediana; none is empty, since execucoes is at
    // least 1.
    const auto m = [](std::vector<double> v) { return bench::mediana(std::move(v)); };
    std::printf("abrir (dspEmpreendimento)              %9.1f ms\n", m(abrir));
    std::printf("ler para o cálculo                     %9.1f ms\n", m(ler));
    std::printf("ler da base o que falta                %9.1f ms\n", m(lerBase));
    std::printf("calcular                               %9.1f ms\n", m(calcular));
    std::printf("escrever o resultado                   %9.1f ms\n", m(escrever));
    std::printf("cronograma das obras                   %9.1f ms\n", m(cronograma));
    std::printf("salvar                                 %9.1f ms\n", m(salvar));
    std::printf("de ponta a ponta                       %9.1f ms\n", m(total));
    std::printf("abrir, escrever e salvar sem cálculo   %9.1f ms\n", m(semCalculo));
    // Prints the ratio of the medians next to the median of the paired ratios. The target is only
    // printed: the exit code stays 0 whatever the ratios.
    std::printf(
        "razão                                  %9.2fx (mediana das razões dos pares %.2fx; "
        "alvo <= 1,5)\n",
        m(total) / m(semCalculo), m(razoes));
    return 0;
}
