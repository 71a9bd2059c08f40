// bench_troca: the undertaking exchange file beside the bare read it stands on. The built vosk_svr,
// a process of its own, serves an undertaking of 3 works of 2,000 budget rows each (over 12
// periods: 144,132 schedule cells, within what a schedule holds), every row with a schedule row,
// and 500 services with their compositions and summaries (the undertaking of bench_providers,
// larger). Each round reads it through dspEmpreendimento (the bare read), exports it (the same read
// written as EMP00001.VSK with its digest) and reads the file back with every check of the import
// (digest, bounds, columns and values against the undertaking's), then stores what it read as a
// whole undertaking (the import 'E', its transaction and defaults) beside applying the same
// insertion straight through the client data layer. Paired runs, medians and ratios.
//
// Then the files made of that undertaking with its first work's budget rows repeated, over one
// period: the largest the reader takes (its import's request within the server's default
// MaxRequisicao, its schedule and rows within what an undertaking holds), read
// with every check and stored whole by the server; and a file as large as the one that once read
// at a gigabyte and then lost the connection (400,000 budget rows of longer descriptions, 57
// MB), whose request would pass it, refused. Time and this process's peak above what it held before
// each step.
//
// Usage: bench_troca [execucoes=5]
#include "bench/comum/EmpreendimentoBench.h"
#include "bench/comum/LimitesArquivo.h"
#include "bench/comum/Medicao.h"
#include "bench/comum/MedidaPico.h"
#include "bench/comum/ServidorSeparado.h"
#include "client/budget-io/ArquivoEmpreendimento.h"
#include "client/budget-io/ImportacaoEmpreendimento.h"
#include "client/budget-io/calc/LimitesOrcamento.h"
#include "client/data/ConnectionBroker.h"
#include "core/Aplicacao.h"
#include "core/Erro.h"
#include "packet/PacketCodec.h"
#include "packet/PacketFile.h"
#include "packet/Table.h"
#include "remote/Quadros.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace vosk;

namespace {

using bench::ms;

constexpr int Obras = 3;
constexpr int LinhasPorObra = 2000;
constexpr int Servicos = 500;
constexpr int ItensPorServico = 5;

void linha(const char *oque, const std::vector<double> &medido, const std::vector<double> &base)
{
    const double a = bench::mediana(medido);
    const double b = bench::mediana(base);
    std::printf("%-44s %10.1f ms %10.1f ms %8.2fx\n", oque, a, b, a / b);
}

// The undertaking with its first work's budget rows repeated up to `linhas` rows, codes from
// 100,000 on (each of the same width), as an exchange file; `descricao`, when given, describes
// the rows repeated. Its schedule is of one period, so that its cells (every work's rows over the
// periods) are as many as its rows.
QByteArray comLinhas(
    const packet::Dataset &empreendimento, qint64 linhas, const QString &descricao = QString())
{
    packet::Dataset d;
    QString erro;
    packet::decodeDataset(packet::encodeDataset(empreendimento), &d, &erro);
    d.rows[0][size_t(d.indexOf(QStringLiteral("empr_nr_periodo_cronograma")))] = qint64(1);
    packet::Dataset &obras = *std::get<packet::DatasetPtr>(
        d.rows[0][size_t(d.indexOf(QStringLiteral("qryEmpreendimentoObra")))]);
    packet::Dataset &orcamento = *std::get<packet::DatasetPtr>(
        obras.rows[0][size_t(obras.indexOf(QStringLiteral("qryEmpreendimentoObraOrcamento")))]);
    const size_t codigo = size_t(orcamento.indexOf(QStringLiteral("orca_nr_codigo")));
    const size_t texto = size_t(orcamento.indexOf(QStringLiteral("orca_tx_descricao")));
    const size_t modelos = orcamento.rows.size();
    orcamento.rows.reserve(size_t(linhas));
    for (qint64 i = qint64(modelos); i < linhas; ++i) {
        packet::Row r = orcamento.rows[size_t(i) % modelos];
        r[codigo] = qint64(100000 + i);
        if (!descricao.isEmpty())
            r[texto] = descricao;
        orcamento.rows.push_back(std::move(r));
    }
    return packet::encodeFile(d);
}

// The bytes of the request that would store the file's undertaking (under the largest code).
qint64 requisicao(const QByteArray &arquivo, const QList<packet::FieldDef> &campos)
{
    packet::Table t;
    QString erro;
    packet::decodeFile(arquivo, &t, &erro);
    return budgetio::TamanhoRequisicaoImportacao(t, campos, budgetio::MaiorCodigoEmpreendimento,
        QDateTime(QDate::currentDate(), QTime(23, 59, 59, 999)));
}

bool gravar(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The largest file the reader takes, read and stored, and the 400,000-row file refused. The
// largest is held by the request the import sends, by what a schedule holds or by the budget
// rows an undertaking holds, whichever is reached first.
int limites(data::ConnectionBroker &broker, const QList<packet::FieldDef> &campos,
    const packet::Dataset &empreendimento, const QString &pasta, int execucoes)
{
    // Each repeated row adds the same bytes to the request: two sizes give the most rows within
    // it (with the 8 bytes the reader keeps for the company's code).
    const qint64 a = 100000, b = 200000;
    const qint64 ra = requisicao(comLinhas(empreendimento, a), campos);
    const qint64 rb = requisicao(comLinhas(empreendimento, b), campos);
    QList<budgetio::ObraCronogramaContada> outras(Obras - 1, {LinhasPorObra, 1});
    qint64 celulas = budgetio::MaximoLinhasOrcamentoTroca - qint64(Obras - 1) * LinhasPorObra;
    while (!budgetio::ForaDoCronograma(
        outras + QList<budgetio::ObraCronogramaContada> {{celulas, 1}}, 1)
                .isEmpty())
        --celulas;
    const qint64 maisLinhas
        = std::min(a + (remote::LimitePadraoRequisicao - 8 - ra) * (b - a) / (rb - ra), celulas);
    const QByteArray maior = comLinhas(empreendimento, maisLinhas);
    const QString arquivoMaior = pasta + QStringLiteral("/EMP00011.VSK");
    const QByteArray grande = comLinhas(empreendimento, 400000,
        QStringLiteral("Serviço do orçamento, com a descrição longa que a contratada lhe deu"));
    const QString arquivoGrande = pasta + QStringLiteral("/EMP00012.VSK");
    if (!gravar(arquivoMaior, maior) || !gravar(arquivoGrande, grande))
        return 1;
    const bench::MedidasLimites m = bench::medirLimites(
        broker, 11, execucoes,
        [&] { return budgetio::LerArquivoEmpreendimento(arquivoMaior, campos); },
        [&] { budgetio::LerArquivoEmpreendimento(arquivoGrande, campos); });
    std::printf("\nmaior arquivo aceito: %lld linhas de orçamento, %.1f MiB, requisição de %.2f "
                "MiB (limite %.0f MiB); arquivo de 400000 linhas: %.1f MiB, requisição de %.1f "
                "MiB; %d rodadas, medianas\n",
        maisLinhas, maior.size() / 1048576.0, requisicao(maior, campos) / 1048576.0,
        remote::LimitePadraoRequisicao / 1048576.0, grande.size() / 1048576.0,
        requisicao(grande, campos) / 1048576.0, execucoes);
    std::printf("%-52s %13s %14s\n", "", "tempo", "pico");
    bench::imprimirMedianas("ler o maior arquivo (LerArquivoEmpreendimento)", m.ler);
    bench::imprimirMedianas("guardá-lo (ImportarEmpreendimento: uma requisição)", m.guardar);
    bench::imprimirMedianas("recusar o arquivo de 400000 linhas", m.recusar);
    std::printf("recusa: %s\n", qPrintable(m.recusa));
    return m.guardado && !m.recusa.isEmpty() ? 0 : 1;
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
    std::vector<double> ler, exportar, lerDeNovo, importar, guardar, aplicar;
    const auto apagar = [&broker](qint64 codigo) {
        broker.Execute(QStringLiteral("dspSQL"), {{QStringLiteral("c"), codigo}},
            QStringLiteral("DELETE FROM tb_empreendimento WHERE empr_nr_codigo = :c"));
    };
    bool iguais = true;
    bool aplicado = true;
    for (int rodada = 0; rodada <= execucoes; ++rodada) {
        packet::Dataset lido;
        const double l = ms([&] { lido = budgetio::LerEmpreendimento(broker, 1); });
        const double e = ms([&] { budgetio::ExportarEmpreendimento(broker, 1, arquivo); });
        packet::Dataset doArquivo;
        const double l2 = ms([&] { lido = budgetio::LerEmpreendimento(broker, 1); });
        const double i
            = ms([&] { doArquivo = budgetio::LerArquivoEmpreendimento(arquivo, campos); });
        iguais = iguais && doArquivo == lido;
        apagar(2);
        const double g = ms([&] { budgetio::ImportarEmpreendimento(broker, doArquivo, 2, false); });
        apagar(3);
        const packet::Delta delta = budgetio::DeltaImportacaoEmpreendimento(
            doArquivo, campos, 3, QDateTime::currentDateTime());
        const double a = ms([&] {
            if (broker.ApplyUpdates(QStringLiteral("dspEmpreendimento"), delta, 0).erros > 0)
                aplicado = false;
        });
        if (rodada == 0)
            continue; // the first round warms both sides up
        ler.push_back(l);
        exportar.push_back(e);
        lerDeNovo.push_back(l2);
        importar.push_back(i);
        guardar.push_back(g);
        aplicar.push_back(a);
    }
    std::printf("arquivo de troca de %d obras x %d linhas (%.1f MiB), %d rodadas, medianas\n",
        Obras, LinhasPorObra, QFileInfo(arquivo).size() / 1048576.0, execucoes);
    std::printf("%-44s %13s %13s %9s\n", "", "medido", "base", "razão");
    linha("exportar (dspEmpreendimento + EMP00001.VSK)", exportar, ler);
    linha("ler o arquivo (resumo e conferência)", importar, lerDeNovo);
    linha("importar ('E': transação e padrões)", guardar, aplicar);
    std::printf("(alvo: cada um <= 1,5x a leitura de dspEmpreendimento; a importação <= 1,5x a "
                "aplicação direta)\n");
    if (!aplicado) {
        std::printf("o servidor recusou a aplicação direta\n");
        return 1;
    }
    if (!iguais) {
        std::printf("o arquivo lido não é igual ao empreendimento lido do servidor\n");
        return 1;
    }
    return limites(broker, campos, budgetio::LerEmpreendimento(broker, 1), pasta.path(),
        std::max(1, execucoes / 2));
}
