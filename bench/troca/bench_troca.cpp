// bench_troca: the undertaking exchange file beside the bare read it stands on. The built vosk_svr,
// a process of its own, serves an undertaking of 5 works of 5,000 budget rows each, every row with
// a schedule row, and 500 services with their compositions and summaries (the undertaking of
// bench_providers, larger). Each round reads it
// through dspEmpreendimento (the bare read), exports it (the same read written as EMP00001.VSK
// with its digest) and reads the file back with every check of the import (digest, bounds,
// columns and values against the undertaking's). Paired runs, medians and ratios.
//
// Usage: bench_troca [execucoes=5]
#include "bench/comum/EmpreendimentoBench.h"
#include "bench/comum/Medicao.h"
#include "bench/comum/ServidorSeparado.h"
#include "client/budget-io/ArquivoEmpreendimento.h"
#include "client/data/ConnectionBroker.h"
#include "core/Aplicacao.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace vosk;

namespace {

using bench::ms;

constexpr int Obras = 5;
constexpr int LinhasPorObra = 5000;
constexpr int Servicos = 500;
constexpr int ItensPorServico = 5;

void linha(const char *oque, const std::vector<double> &medido, const std::vector<double> &base)
{
    const double a = bench::mediana(medido);
    const double b = bench::mediana(base);
    std::printf("%-44s %10.1f ms %10.1f ms %8.2fx\n", oque, a, b, a / b);
}

} // namespace

int main(int argc, char *argv[])
{
    vosk::ReterMemoriaLiberada(); // as the client does
    QCoreApplication app(argc, argv);
    const int execucoes = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir pasta;
    const QString banco = pasta.filePath("bench.fdb");
    bench::criarBancoBench(banco, {Obras, LinhasPorObra, Servicos, ItensPorServico});
    bench::ServidorSeparado servidor(pasta.path(), banco, "SYSDBA");
    if (servidor.porta() == 0)
        return 1;
    data::ConnectionBroker broker;
    if (!bench::entrar(broker, servidor.porta(), "bench", "bench"))
        return 1;

    const QList<packet::FieldDef> campos = budgetio::CamposEmpreendimento(broker);
    const QString arquivo = budgetio::CaminhoArquivoEmpreendimento(pasta.path(), 1);
    std::vector<double> ler, exportar, lerDeNovo, importar;
    bool iguais = true;
    for (int rodada = 0; rodada <= execucoes; ++rodada) {
        packet::Dataset lido;
        const double l = ms([&] { lido = budgetio::LerEmpreendimento(broker, 1); });
        const double e = ms([&] { budgetio::ExportarEmpreendimento(broker, 1, arquivo); });
        packet::Dataset doArquivo;
        const double l2 = ms([&] { lido = budgetio::LerEmpreendimento(broker, 1); });
        const double i
            = ms([&] { doArquivo = budgetio::LerArquivoEmpreendimento(arquivo, campos); });
        iguais = iguais && doArquivo == lido;
        if (rodada == 0)
            continue; // the first round warms both sides up
        ler.push_back(l);
        exportar.push_back(e);
        lerDeNovo.push_back(l2);
        importar.push_back(i);
    }
    std::printf("arquivo de troca de %d obras x %d linhas (%.1f MiB), %d rodadas, medianas\n",
        Obras, LinhasPorObra, QFileInfo(arquivo).size() / 1048576.0, execucoes);
    std::printf("%-44s %13s %13s %9s\n", "", "medido", "leitura", "razão");
    linha("exportar (dspEmpreendimento + EMP00001.VSK)", exportar, ler);
    linha("ler o arquivo (resumo e conferência)", importar, lerDeNovo);
    std::printf("(alvo: cada um <= 1,5x a leitura de dspEmpreendimento)\n");
    if (!iguais) {
        std::printf("o arquivo lido não é igual ao empreendimento lido do servidor\n");
        return 1;
    }
    return 0;
}
