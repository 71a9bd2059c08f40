// bench_janela_empreendimento: the undertaking window over an undertaking of LINHAS budget rows in
// 5 works (5,000, then 20,000), then in one work of 20,000 rows (a size written OBRASxLINHAS: the
// save's cost should follow the rows it changes, not the size of the open work), served by the
// built vosk_svr in a process of its own, offscreen. Measured: opening the undertaking in the
// window, typing a quantity (the row priced and the partial totals; 15 typed per round: the first
// apart, then the median of the others), the full totals, and saving after 1,000 changed rows (its
// time, and the CPU the client's process spends in it, which waiting on the server does not move);
// beside the opening and the save, the same packet read and the same changes applied through the
// client data layer alone, on a second undertaking alike (each side writes only the rows its own
// earlier rounds wrote; the sides in turns, each first every other round); from the click to done,
// the spreadsheet copy of every work (the .xlsx written; the desktop asked to open it records the
// file and opens nothing) and the monetary update (the dialog answered at once, the undertaking
// re-priced and calculated, then undone), each beside the opening. Both undertakings are calculated
// and saved once before the rounds, so the update is what a user's click on a calculated budget
// does. Paired runs, medians and ratios.
//
// Usage: bench_janela_empreendimento [execucoes=3] [linhas=5000,20000,1x20000]

#include "bench/comum/EmpreendimentoBench.h"
#include "bench/comum/Instrucoes.h"
#include "bench/comum/JanelaEmpreendimentoBench.h"
#include "bench/comum/Medicao.h"
#include "bench/comum/ServidorSeparado.h"
#include "bench/comum/SessaoBench.h"
#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/EmpreendimentoFrm.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/comandos/ComandoExportarExcel.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/Mensagem.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>

using namespace vosk;

namespace {

using bench::ms;
using bench::passo;
using bench::pintar;
using bench::repetir;

constexpr int Empreendimentos = 2; // the window's and the data layer's
constexpr int LinhasPorGrupo = 1000; // a level-1 group row, then its groups of level 2
constexpr int ItensPorSubgrupo = 49; // a level-2 group row, then its items
constexpr int Alteradas = 1000;
constexpr int Digitacoes = 15; // quantities typed per round

// The counters of the n-th row of a work: level-1 groups 01, 02 ... of 1,000 rows, each followed
// by its level-2 groups, each followed by its items (up to 99,000 rows a work).
budget::ContadoresItem contadores(int n)
{
    const int grupo = n / LinhasPorGrupo + 1;
    const int k = n % LinhasPorGrupo;
    if (k == 0)
        return {grupo, 0, 0, 0};
    return {grupo, (k - 1) / (ItensPorSubgrupo + 1) + 1, (k - 1) % (ItensPorSubgrupo + 1), 0};
}

// The number of the n-th row: 11 characters, "01002005000".
QString numero(int n)
{
    return budget::NumeroItemDe(contadores(n));
}

bool ehGrupo(int n)
{
    return contadores(n)[2] == 0;
}

// Undertakings 1 and 2, alike: the window saves the first and the data layer the second, so each
// side writes rows that only its own earlier rounds wrote (the engine cleans a row's former
// versions on its next write: the first writer of rows the other side just wrote would pay for
// both sides' versions).
void preencher(fb::Attachment &anexo, int obras, int linhasPorObra)
{
    fb::Transaction t(anexo);
    repetir(t,
        "INSERT INTO tb_empreendimento (empr_nr_codigo, empr_tx_descricao, empr_nr_codigo_empresa, "
        "empr_nm_responsavel, empr_tx_operador, empr_in_encargo_social, empr_pr_encargo_social, "
        "empr_in_bdi, empr_pr_bdi, peri_nr_ano, peri_nr_mes, peri_nr_ordem, "
        "empr_nr_periodo_cronograma, empr_in_periodo_cronograma, empr_in_imported, "
        "empr_in_calculo_automatico) "
        "VALUES (:e, 'Hospital', 1, 'Ana', 'ana', 'A', 120, 'A', 25, 2024, 1, 1, 12, 'M', 'N', "
        "'N')",
        Empreendimentos, [](int e) {
            return packet::Params {{"e", qint64(e + 1)}};
        });
    repetir(t,
        "INSERT INTO tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo, obra_tx_descricao, "
        "obra_tx_endereco, obra_sg_estado, obra_nr_fator_multiplicador) "
        "VALUES (:e, :o, 'Bloco', 'Rua', 'SP', 1)",
        Empreendimentos * obras, [obras](int i) {
            return packet::Params {{"e", qint64(i / obras + 1)}, {"o", qint64(i % obras + 1)}};
        });
    const int linhas = obras * linhasPorObra;
    repetir(t,
        "INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, orca_nr_codigo, "
        "orca_nr_item, orca_tx_descricao, orca_sg_unidade, orca_in_item, orca_in_identacao, "
        "orca_in_tipo_valor, orca_qn_quantidade_unico, orca_qn_quantidade, orca_vl_preco_custo, "
        "orca_vl_preco_venda, orca_vl_total_custo_unico, orca_vl_total_venda_unico, "
        "orca_vl_total_custo, orca_vl_total_venda) "
        "VALUES (:e, :o, :c, :n, :d, :u, :i, :m, 'V', :q, :q, :pc, :pv, :tc, :tv, :tc, :tv)",
        Empreendimentos * linhas, [linhasPorObra, linhas](int k) {
            const int i = k % linhas;
            const int n = i % linhasPorObra;
            const bool grupo = ehGrupo(n);
            const auto v = [grupo](double x) { return grupo ? packet::Value() : packet::Value(x); };
            return packet::Params {{"e", qint64(k / linhas + 1)},
                {"o", qint64(i / linhasPorObra + 1)}, {"c", qint64(n + 1)}, {"n", numero(n)},
                {"d", grupo ? QStringLiteral("Grupo de serviços") : QStringLiteral("Serviço")},
                {"u", grupo ? packet::Value() : packet::Value(QStringLiteral("m2"))},
                {"i", grupo ? QStringLiteral("G") : QStringLiteral("I")},
                {"m", grupo ? packet::Value(QStringLiteral("-")) : packet::Value()}, {"q", v(12.5)},
                {"pc", v(26.48)}, {"pv", v(33.10)}, {"tc", v(331.00)}, {"tv", v(413.75)}};
        });
    // The installation's default source (rows without a code become its inputs).
    fb::executar(t, "INSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao) VALUES ('VOSK', 'V')");
    fb::executar(t, "UPDATE tb_config SET conf_sg_fonte_padrao = 'VOSK'");
    // Two closed periods and an index with a value in each, for the monetary update.
    fb::executar(t,
        "INSERT INTO tb_periodo (peri_nr_ano, peri_nr_mes, peri_nr_ordem, peri_dt_fechamento) "
        "VALUES (2024, 1, 1, '2024-02-01')");
    fb::executar(t,
        "INSERT INTO tb_periodo (peri_nr_ano, peri_nr_mes, peri_nr_ordem, peri_dt_fechamento) "
        "VALUES (2023, 12, 1, '2024-01-01')");
    fb::executar(t, "INSERT INTO tb_indice (indi_nr_codigo, indi_tx_descricao) VALUES (1, 'INCC')");
    fb::executar(t,
        "INSERT INTO tb_indice_periodo (indi_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem, "
        "idpr_vl_indice) VALUES (1, 2024, 1, 1, 120)");
    fb::executar(t,
        "INSERT INTO tb_indice_periodo (indi_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem, "
        "idpr_vl_indice) VALUES (1, 2023, 12, 1, 110)");
    t.commit();
}

// The same packet through the data layer alone: the second undertaking with its works and rows.
struct SoDados
{
    data::ClientDataSet empreendimento;
    data::ClientDataSet obras;
    data::ClientDataSet orcamento;

    explicit SoDados(data::ConnectionBroker &broker)
    {
        empreendimento.setRemoteServer(&broker);
        empreendimento.setProviderName(QStringLiteral("dspEmpreendimento"));
        empreendimento.setParam(QStringLiteral("EMPR_NR_CODIGO"), qint64(2));
        obras.setDataSetField(&empreendimento, QStringLiteral("qryEmpreendimentoObra"));
        orcamento.setDataSetField(&obras, QStringLiteral("qryEmpreendimentoObraOrcamento"));
    }
};

// The quantity of `Alteradas` item rows changed as typed, as many in every work.
void alterar(data::ClientDataSet &obras, data::ClientDataSet &orcamento, int rodada)
{
    const int porObra = Alteradas / std::max(1, obras.recordCount());
    for (obras.first(); !obras.eof(); obras.next()) {
        int feitas = 0;
        for (orcamento.first(); !orcamento.eof() && feitas < porObra; orcamento.next()) {
            if (orcamento.fieldByName(QStringLiteral("orca_in_item"))->asString()
                != QLatin1String("I"))
                continue;
            orcamento.edit();
            orcamento.fieldByName(QStringLiteral("orca_qn_quantidade_unico"))
                ->setAsFloat(10 + feitas % 7 + rodada);
            orcamento.post();
            ++feitas;
        }
    }
}

// The datasets of the data layer's side by the name of their dataset field, with their keys.
struct Destino
{
    data::ClientDataSet *ds;
    QString chave;
};

// The changes of `delta` (what the window's save sends) made again on the data layer's side: the
// same rows found by their keys, the same fields given the same values, the nested details'
// with them. Rows it cannot find or make are counted in `ignoradas`.
void refazer(const packet::Delta &delta, const Destino &destino,
    const QHash<QString, Destino> &detalhes, int &ignoradas)
{
    data::ClientDataSet &ds = *destino.ds;
    int k = -1;
    for (int i = 0; i < delta.fields.size(); ++i) {
        if (delta.fields[i].name.compare(destino.chave, Qt::CaseInsensitive) == 0)
            k = i;
    }
    for (const packet::DeltaRow &r : delta.rows) {
        if (r.change != packet::Change::Modify
            || (k >= 0 && !ds.locate(destino.chave, {r.original.at(size_t(k))}))) {
            ++ignoradas;
            continue;
        }
        bool editando = false;
        for (size_t i = 0; i < r.changed.size(); ++i) {
            if (!r.changed[i])
                continue;
            if (!editando)
                ds.edit();
            editando = true;
            ds.fieldByName(delta.fields[int(i)].name)->setValue(r.current.at(i));
        }
        if (editando)
            ds.post();
        for (const auto &[campo, detalhe] : r.details) {
            const auto d = detalhes.constFind(delta.fields[campo].name.toUpper());
            if (d == detalhes.constEnd())
                ignoradas += int(detalhe->rows.size());
            else
                refazer(*detalhe, *d, detalhes, ignoradas);
        }
    }
}

void linha(const char *oque, const std::vector<double> &janela, const std::vector<double> &dados)
{
    const double j = bench::mediana(janela);
    if (dados.empty()) {
        std::printf("%-40s %10.1f ms\n", oque, j);
        return;
    }
    const double d = bench::mediana(dados);
    std::vector<double> razoes; // each round's window against its own data layer
    for (size_t i = 0; i < janela.size() && i < dados.size(); ++i)
        razoes.push_back(janela[i] / dados[i]);
    std::printf("%-40s %10.1f ms %10.1f ms %8.2fx (mediana das razões das rodadas %.2fx)\n", oque,
        j, d, j / d, bench::mediana(razoes));
}

// One undertaking of `obras` works of `linhasPorObra` rows, its own database and server: every
// figure.
int medir(int obras, int linhasPorObra, int execucoes)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("bench.fdb");
    bench::criarBancoBench(caminho,
        [obras, linhasPorObra](fb::Attachment &anexo) { preencher(anexo, obras, linhasPorObra); });
    bench::ServidorSeparado servidor(pasta.path(), caminho, "SYSDBA");
    if (servidor.porta() == 0)
        return 1;
    data::ConnectionBroker broker;
    if (!bench::entrar(broker, servidor.porta(), "bench", "bench"))
        return 1;
    bench::sessaoBench();
    // Questions answered Yes, nothing shown; the save's offer to calculate first is declined
    // (what is measured is the save itself).
    shell::DefinirSinkMensagem([](const QString &texto, shell::TipoMensagem, shell::Botoes) {
        if (texto.startsWith(QStringLiteral("Antes de salvar o empreendimento")))
            return int(shell::BotaoNao);
        std::fprintf(stderr, "%s\n", qPrintable(texto));
        return texto.startsWith(QLatin1String("Antes de salvar o empreendimento"))
            ? int(shell::BotaoNao)
            : int(shell::BotaoSim);
    });

    budget::TEmpreendimentoForm janela(broker);
    janela.resize(1400, 900);
    janela.show();
    QApplication::processEvents();
    // The window as the user drives it: its document, the sheet's page, the views and the save,
    // found by their names.
    auto &doc
        = *janela.findChild<budget::DocumentoEmpreendimento *>(QStringLiteral("docEmpreendimento"));
    const auto acao
        = [&janela](const char *nome) { return janela.findChild<QAction *>(QLatin1String(nome)); };
    QAction *planilha = nullptr;
    for (QAction *a : janela.findChild<QMenu *>(QStringLiteral("mmiNavegacao"))->actions()) {
        if (a->text().contains(QStringLiteral("Planilha da Obra")))
            planilha = a;
    }

    bench::Abridor abridor;
    // The copy's save dialog answered with one file of the scratch folder, replaced each round.
    budget::DefinirEscolhaArquivoPlanilha(
        [&pasta](const QString &) { return pasta.filePath(QStringLiteral("copia.xlsx")); });
    const auto semDestino = qScopeGuard([] { budget::DefinirEscolhaArquivoPlanilha({}); });
    const auto botao = [&janela](const char *nome) {
        return janela.findChild<QToolButton *>(QLatin1String(nome));
    };
    // Both undertakings calculated and saved once, as a user's budget is when it is updated: the
    // update's calculation then writes what the click changes, not a first calculation's inputs
    // and schedules. `false` measures the update of an undertaking never calculated.
    constexpr bool CalculadoAntes = true;
    for (int e = Empreendimentos; CalculadoAntes && e >= 1; --e) {
        if (!bench::calcularESalvar(janela, e))
            return 1;
    }
    std::vector<double> abrir, ler, primeira, digitar, totais, salvar, aplicar, copiar, atualizar;
    std::vector<double> salvarCpu, aplicarCpu; // the client's CPU of the save and of the apply
    for (int rodada = 0; rodada <= execucoes; ++rodada) {
        // Opening: the window (the packet, then the window's own preparation) and the data layer.
        // What the last round left to paint is painted first, as the user sees it before acting.
        pintar();
        const double a = passo("abrir", rodada, [&] { janela.AbrirEmpreendimento(1); });
        SoDados dados(broker);
        const double l = passo("ler", rodada, [&] { dados.empreendimento.open(); });

        // Quantities typed one after the other in the middle work's sheet (items 503 to 517, of
        // one group; the third of 5 works), each timed.
        const budget::ConjuntosEmpreendimento &c = doc.Conjuntos();
        c.cdsObra->locate(QStringLiteral("obra_nr_codigo"), {qint64((obras + 1) / 2)});
        planilha->trigger();
        data::ClientDataSet &orc = *c.cdsOrcamento;
        std::vector<double> d;
        for (int k = 0; k < Digitacoes; ++k) {
            orc.locate(QStringLiteral("orca_nr_codigo"), {qint64(503 + k)});
            d.push_back(ms([&] {
                orc.edit();
                orc.fieldByName(QStringLiteral("orca_qn_quantidade_unico"))
                    ->setText(QStringLiteral("7,%1").arg(10 + k + rodada));
                orc.post();
            }));
        }
        const double t = ms([&] { doc.Recalcular(budget::Mudanca::Orcamento); });

        // 1,000 rows changed (quick edit: no totals while typing), then saved; the same changes
        // applied by the data layer alone.
        acao("Escondervalores1")->trigger();
        alterar(*c.cdsObra, orc, rodada);
        pintar();
        // What the save will send (the typed quantities, the totals and shares they moved).
        const packet::Delta mudancas = c.cdsCadastro->delta();
        int ignoradas = 0;
        refazer(mudancas, {&dados.empreendimento, QString()},
            {{QStringLiteral("QRYEMPREENDIMENTOOBRA"),
                 {&dados.obras, QStringLiteral("obra_nr_codigo")}},
                {QStringLiteral("QRYEMPREENDIMENTOOBRAORCAMENTO"),
                    {&dados.orcamento, QStringLiteral("orca_nr_codigo")}}},
            ignoradas);
        if (ignoradas > 0)
            std::fprintf(stderr, "%d alterações da janela não refeitas só com dados\n", ignoradas);
        // The sides in turns: the window saves first in even rounds, the data layer applies
        // first in odd ones.
        double sv = 0, cs = 0; // the window's save: time, the client's CPU
        double ap = 0, ca = 0;
        const auto salvarJanela = [&] {
            cs = bench::cpuMs(
                [&] { sv = passo("salvar", rodada, [&] { acao("actSalvar")->trigger(); }); });
        };
        const auto aplicarDados = [&] {
            ca = bench::cpuMs([&] {
                ap = passo("aplicar", rodada, [&] { dados.empreendimento.applyUpdates(0); });
            });
        };
        if (rodada % 2 == 0) {
            salvarJanela();
            aplicarDados();
        } else {
            aplicarDados();
            salvarJanela();
        }
        acao("PlanilhadeCusto1")->trigger();
        if (janela.HaAlteracoesPendentes()) {
            std::fprintf(stderr, "o salvamento da janela não terminou\n");
            return 1;
        }

        // The spreadsheet copy and the monetary update, each from its click; the update undone.
        planilha->trigger();
        pintar();
        const int abertos = abridor.abertos;
        const double cp = passo("copiar", rodada, [&] { botao("btnExcel")->click(); });
        if (abridor.abertos != abertos + 1) {
            std::fprintf(stderr, "a cópia da planilha não foi aberta\n");
            return 1;
        }
        pintar();
        bench::responderAtualizacao();
        const double at = passo("atualizar", rodada, [&] { botao("btnIndice4")->click(); });
        if (!janela.HaAlteracoesPendentes()) {
            std::fprintf(stderr, "a atualização monetária não alterou o empreendimento\n");
            return 1;
        }
        acao("actDesfazer")->trigger();
        if (rodada == 0)
            continue; // the first round warms both sides up
        abrir.push_back(a);
        ler.push_back(l);
        primeira.push_back(d.front());
        digitar.insert(digitar.end(), d.begin() + 1, d.end());
        totais.push_back(t);
        salvar.push_back(sv);
        aplicar.push_back(ap);
        salvarCpu.push_back(cs);
        aplicarCpu.push_back(ca);
        copiar.push_back(cp);
        atualizar.push_back(at);
    }
    std::printf("Janela do empreendimento: %d obras, %d linhas de orçamento (%d rodadas, "
                "medianas)\n",
        obras, obras * linhasPorObra, execucoes);
    std::printf("%-40s %13s %13s %9s\n", "", "janela", "só dados", "razão");
    linha("abrir o empreendimento", abrir, ler);
    linha("digitar a primeira quantidade", primeira, {});
    linha("digitar as seguintes", digitar, {});
    linha("totais completos", totais, {});
    linha(qPrintable(QStringLiteral("salvar %1 linhas alteradas").arg(Alteradas)), salvar, aplicar);
    linha("  CPU do cliente ao salvar", salvarCpu, aplicarCpu);
    std::printf("%-40s %13s %13s %9s\n", "", "clique", "abrir", "razão");
    linha("copiar a planilha (.xlsx)", copiar, abrir);
    linha("atualização monetária", atualizar, abrir);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int execucoes = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QStringList tamanhos = QString::fromLocal8Bit(argc > 2 ? argv[2] : "5000,20000,1x20000")
                                     .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &t : tamanhos) {
        // "LINHAS" in 5 works, or "OBRASxLINHAS": LINHAS in OBRAS works.
        const QStringList partes = t.split(QLatin1Char('x'));
        const int obras = partes.size() == 2 ? std::max(1, partes.front().toInt()) : 5;
        const int linhas = std::max(obras, partes.back().toInt());
        if (medir(obras, linhas / obras, execucoes) != 0)
            return 1;
    }
    std::printf("(alvos: digitar < 50 ms; abrir <= 2x só dados; salvar <= 1.5x só dados; copiar e "
                "atualizar < 2x abrir)\n");
    return 0;
}
