// bench_copia_atualizacao [execucoes=5] [linhas=1000]: the spreadsheet copy and the monetary update
// of a calculated undertaking, each against opening it, in the undertaking window as a user
// clicks them. The undertaking (EmpreendimentoVariado.h): 5 works of `linhas` budget rows each,
// groups on three levels, items priced from 500 services and 200 inputs of the synthetic base, by
// hand and as a share of the direct cost; calculated and saved through the window before the
// rounds. Served by the built vosk_svr in a process of its own, offscreen. Each round, on the same
// data: the undertaking opened in the window; the copy from the click on "btnExcel" until the
// .xlsx of every work is written (its save dialog answered with a file of the scratch folder; the
// desktop asked to open it records the file and opens nothing); the monetary update from the click
// on "btnIndice4" (its dialog answered at once: the earlier closed period, the index's factor)
// until the undertaking is re-priced and calculated, then undone. The ratios are taken per round
// against that round's open; medians.
//
// Aim: the copy and the update each under 2x the open.

#include "bench/comum/EmpreendimentoVariado.h"
#include "bench/comum/Instrucoes.h"
#include "bench/comum/JanelaEmpreendimentoBench.h"
#include "bench/comum/Medicao.h"
#include "client/budget/EmpreendimentoFrm.h"
#include "client/budget/comandos/ComandoExportarExcel.h"
#include "client/data/ConnectionBroker.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

using namespace vosk;

namespace {

void linha(const char *oque, const std::vector<double> &valores, const std::vector<double> &abrir)
{
    std::printf("%-36s %10.1f ms  %6.2fx a abertura (mediana das rodadas)\n", oque,
        bench::mediana(valores), bench::medianaDasRazoes(valores, abrir));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int execucoes = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    bench::Variado variado;
    variado.linhasPorObra = std::clamp(argc > 2 ? atoi(argv[2]) : 1000, 100, 9900);
    bench::AmbienteVariado ambiente(variado);
    if (!ambiente.pronto())
        return 1;
    data::ConnectionBroker &broker = ambiente.broker();

    budget::TEmpreendimentoForm janela(broker);
    janela.resize(1400, 900);
    janela.show();
    if (!bench::calcularESalvar(janela, 1))
        return 1;
    QAction *planilha = nullptr;
    for (QAction *a : janela.findChild<QMenu *>(QStringLiteral("mmiNavegacao"))->actions()) {
        if (a->text().contains(QStringLiteral("Planilha da Obra")))
            planilha = a;
    }
    const auto botao = [&janela](const char *nome) {
        return janela.findChild<QToolButton *>(QLatin1String(nome));
    };
    bench::Abridor abridor;
    // The copy's save dialog answered with one file of the scratch folder, replaced each round.
    budget::DefinirEscolhaArquivoPlanilha(
        [&ambiente](const QString &) { return ambiente.arquivo(QStringLiteral("copia.xlsx")); });
    const auto semDestino = qScopeGuard([] { budget::DefinirEscolhaArquivoPlanilha({}); });
    std::vector<double> abrir, copiar, atualizar;
    for (int rodada = 0; rodada <= execucoes; ++rodada) {
        bench::pintar();
        const double a = bench::passo("abrir", rodada, [&] { janela.AbrirEmpreendimento(1); });
        planilha->trigger();
        bench::pintar();
        const int abertos = abridor.abertos;
        const double c = bench::passo("copiar", rodada, [&] { botao("btnExcel")->click(); });
        if (abridor.abertos != abertos + 1) {
            std::fprintf(stderr, "a cópia da planilha não foi aberta\n");
            return 1;
        }
        bench::pintar();
        bench::responderAtualizacao();
        const double u = bench::passo("atualizar", rodada, [&] { botao("btnIndice4")->click(); });
        if (!janela.HaAlteracoesPendentes()) {
            std::fprintf(stderr, "a atualização monetária não alterou o empreendimento\n");
            return 1;
        }
        janela.findChild<QAction *>(QStringLiteral("actDesfazer"))->trigger();
        if (rodada == 0)
            continue; // the first round warms every side up
        abrir.push_back(a);
        copiar.push_back(c);
        atualizar.push_back(u);
    }
    std::printf("Cópia e atualização monetária: %d obras, %d linhas calculadas (%d rodadas, "
                "medianas)\n",
        variado.obras, variado.obras * variado.linhasPorObra, execucoes);
    std::printf("%-36s %10.1f ms\n", "abrir o empreendimento na janela", bench::mediana(abrir));
    linha("copiar a planilha (.xlsx)", copiar, abrir);
    linha("atualização monetária", atualizar, abrir);
    std::printf("(alvo: cada uma < 2x a abertura)\n");
    return 0;
}
