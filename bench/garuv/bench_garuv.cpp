// bench_garuv: the largest contractor file the reader takes, read in full and stored whole, and the
// file of 460,000 budget rows that a former bound let through, refused. The built vosk_svr, a
// process of its own with its default request limit, serves an empty database. The largest file
// is the widest one of the most rows (garuv_teste::MembrosGrandes: the most budget rows, and a
// schedule row for each in each of the most periods the schedule then holds, every text at its
// longest in 3-byte characters): it is read as "&OK" reads it (CarregarArquivoGaruv, its
// compositions looked up on the server) and stored as the import 'E' stores it
// (ImportarEmpreendimento: one request, one transaction), which the server must take. The peaks are
// this process's resident size above what it held before each step.
//
// Usage: bench_garuv [execucoes=3]
#include "bench/comum/EmpreendimentoBench.h"
#include "bench/comum/LimitesArquivo.h"
#include "bench/comum/Medicao.h"
#include "bench/comum/MedidaPico.h"
#include "bench/comum/ServidorSeparado.h"
#include "client/budget-io/ArquivoGaruv.h"
#include "client/budget-io/ImportacaoEmpreendimento.h"
#include "client/data/ConnectionBroker.h"
#include "core/Aplicacao.h"
#include "core/Erro.h"
#include "tests/budget-io/ArquivosGaruvTeste.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace vosk;

namespace {

using bench::ms;

QString gravar(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return caminho;
}

} // namespace

int main(int argc, char *argv[])
{
    vosk::ReterMemoriaLiberada(); // as the client does
    QCoreApplication app(argc, argv);
    const int execucoes = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir pasta;
    const QString banco = pasta.filePath("bench.fdb");
    bench::criarBancoBench(banco, {1, 1, 1, 1});
    bench::ServidorSeparado servidor(pasta.path(), banco, "SYSDBA");
    if (servidor.porta() == 0)
        return 1;
    data::ConnectionBroker broker;
    if (!bench::entrar(broker, servidor.porta(), "bench", "bench"))
        return 1;

    const QString senha = garuv_teste::Senha();
    // Every budget row in every period of the most its schedule then holds.
    const qint64 periodos = budgetio::MaximoCelulasCronograma
        / budgetio::ContarCelulasCronograma({{budgetio::MaximoLinhasOrcamentoGaruv, 1}}, 1).total();
    const qint64 linhasCronograma = budgetio::MaximoLinhasOrcamentoGaruv * periodos;
    const QByteArray maior
        = garuv_teste::Zip(garuv_teste::MembrosGrandes(budgetio::MaximoLinhasOrcamentoGaruv,
                               linhasCronograma, true, int(periodos)),
            senha);
    const QString arquivoMaior = gravar(pasta.filePath("MAIOR.GRV"), maior);
    const QByteArray antigo
        = garuv_teste::Zip(garuv_teste::MembrosGrandes(460000, 0, false), senha);
    const QString arquivoAntigo = gravar(pasta.filePath("ANTIGO.GRV"), antigo);
    if (arquivoMaior.isEmpty() || arquivoAntigo.isEmpty())
        return 1;

    const bench::MedidasLimites m = bench::medirLimites(
        broker, 31, execucoes,
        [&] { return budgetio::CarregarArquivoGaruv(broker, arquivoMaior, senha, false); },
        [&] { budgetio::CarregarArquivoGaruv(broker, arquivoAntigo, senha, false); });
    std::printf("maior arquivo aceito: %lld linhas de orçamento e %lld de cronograma, %.1f MiB; "
                "arquivo antigo: 460000 linhas de orçamento, %.1f MiB; %d rodadas, medianas\n",
        budgetio::MaximoLinhasOrcamentoGaruv, linhasCronograma, maior.size() / 1048576.0,
        antigo.size() / 1048576.0, execucoes);
    std::printf("%-52s %13s %14s\n", "", "tempo", "pico");
    bench::imprimirMedianas("ler o maior arquivo (\"&OK\": CarregarArquivoGaruv)", m.ler);
    bench::imprimirMedianas("guardá-lo (ImportarEmpreendimento: uma requisição)", m.guardar);
    bench::imprimirMedianas("recusar o arquivo de 460000 linhas", m.recusar);
    std::printf("recusa: %s\n", qPrintable(m.recusa));
    return m.guardado && !m.recusa.isEmpty() ? 0 : 1;
}
