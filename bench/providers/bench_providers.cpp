// bench_providers: dspEmpreendimento as a window meets it, through the protocol. The built
// vosk_svr, a process of its own, serves an undertaking of 5 works and 5,000 budget rows with
// their schedule, services, compositions and summaries; this process opens it in a
// ClientDataSet (the first open of a session, and again), changes 1,000 budget rows and
// applies them, then changes them again and applies them a second time (the session's
// statements then prepared). Beside each, the same reads and writes done straight with libfbclient
// on a copy of the database. Paired runs, medians and ratios. The first open of a session is also
// set beside the first read of a connection just made, straight with libfbclient.
//
// On both sides the database stays open for the whole run, as on a server in use: the straight
// reads keep a connection of their own, and this process keeps one session open on the server
// besides the session of each round. Without it the server would close the database whenever
// a round's session ended and open it again at the next login, its page cache empty, or not,
// as the end of one session raced the next login; the straight first read, with its database
// kept open, would not be measured in the same state.
//
// Usage: bench_providers [execucoes=5]
#include "bench/comum/EmpreendimentoBench.h"
#include "bench/comum/Medicao.h"
#include "bench/comum/ServidorSeparado.h"
#include "bench/providers/Direto.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "core/Aplicacao.h"
#include "packet/DatasetWriter.h"
#include "packet/PacketCodec.h"
#include "packet/Table.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "server/providers/Catalogo.h"
#include "server/providers/Provedores.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace vosk;
using packet::Value;

namespace {

using bench::ms;

constexpr int Obras = 5;
constexpr int LinhasPorObra = 1000;
constexpr int Servicos = 500;
constexpr int ItensPorServico = 5;
constexpr int Alteradas = 1000;
// What the values of a session's second apply add to its first's, so that both write.
constexpr int Segunda = 100000;

long contar(const packet::Dataset &d)
{
    long n = long(d.rows.size());
    for (const packet::Row &r : d.rows) {
        for (const Value &v : r) {
            if (const auto *filho = std::get_if<packet::DatasetPtr>(&v); filho && *filho)
                n += contar(**filho);
        }
    }
    return n;
}

// The undertaking in a dataset with its works and their budget rows, as the window nests them.
struct Janela
{
    data::ClientDataSet empreendimento;
    data::ClientDataSet obras;
    data::ClientDataSet orcamento;

    explicit Janela(data::ConnectionBroker &broker)
    {
        empreendimento.setRemoteServer(&broker);
        empreendimento.setProviderName(QStringLiteral("dspEmpreendimento"));
        empreendimento.setParam(QStringLiteral("EMPR_NR_CODIGO"), qint64(1));
        obras.setDataSetField(&empreendimento, QStringLiteral("qryEmpreendimentoObra"));
        orcamento.setDataSetField(&obras, QStringLiteral("qryEmpreendimentoObraOrcamento"));
    }

    long linhas() const { return contar(empreendimento.data()); }

    // The first `Alteradas / Obras` budget rows of every work take new values.
    void alterar(int rodada)
    {
        for (obras.first(); !obras.eof(); obras.next()) {
            orcamento.first();
            for (int i = 0; i < Alteradas / Obras; ++i, orcamento.next()) {
                orcamento.edit();
                orcamento.fieldByName(QStringLiteral("ORCA_QN_QUANTIDADE"))
                    ->setAsDecimal(Decimal {150000 + i + rodada, 4});
                orcamento.fieldByName(QStringLiteral("ORCA_VL_TOTAL_VENDA"))
                    ->setAsDecimal(Decimal {50000 + i + rodada, 2});
                orcamento.post();
            }
        }
    }
};

std::vector<AlteracaoOrcamento> alteracoesDiretas(int rodada)
{
    std::vector<AlteracaoOrcamento> a;
    for (int obra = 1; obra <= Obras; ++obra) {
        for (int i = 0; i < Alteradas / Obras; ++i)
            a.push_back({obra, i + 1, 150000 + i + rodada, 50000 + i + rodada});
    }
    return a;
}

struct Medidas
{
    std::vector<double> lerDireto, lerNovaConexao, primeira, outras, alterarDireto, aplicar;
    std::vector<double> alterarDireto2, aplicar2; // the session's second apply
    // CPU per apply (ms): this process's and the server's, and this process's for the direct
    // writes (the embedded engine runs in it).
    std::vector<double> cpuCliente, cpuServidor, cpuDireto;
};

void linha(
    const char *oque, const std::vector<double> &protocolo, const std::vector<double> &direto)
{
    const double p = bench::mediana(protocolo);
    const double d = bench::mediana(direto);
    std::printf("%-36s %10.1f ms %10.1f ms %8.2fx\n", oque, p, d, p / d);
}

// The client's own part of an open: the provider's packet, written in this process as the
// server writes its answer, decoded into the row store again and again; the median of the
// decodes, the tables freed outside the clock.
double decodificar(fb::Attachment &anexo, int vezes, qsizetype *tamanho)
{
    QByteArray pacote;
    {
        providers::Provedores provedores;
        fb::Transaction t(anexo);
        packet::DatasetWriter escritor(pacote);
        provedores.GetRecords(t, QStringLiteral("dspEmpreendimento"),
            {{QStringLiteral("EMPR_NR_CODIGO"), qint64(1)}}, {}, escritor);
        t.commit();
        provedores.descartarLeituras();
    }
    *tamanho = pacote.size();
    std::vector<double> tempos;
    for (int i = 0; i < vezes; ++i) {
        packet::Table tabela;
        QString erro;
        tempos.push_back(ms([&] {
            if (!packet::decodeTable(pacote, &tabela, &erro))
                std::printf("%s\n", qPrintable(erro));
        }));
    }
    return bench::mediana(tempos);
}

} // namespace

int main(int argc, char *argv[])
{
    vosk::ReterMemoriaLiberada(); // as the client does
    QCoreApplication app(argc, argv);
    const int execucoes = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("bench.fdb");
    const QString copia = pasta.filePath("direto.fdb");
    bench::criarBancoBench(caminho, {Obras, LinhasPorObra, Servicos, ItensPorServico});
    QFile::copy(caminho, copia);

    fb::ParametrosConexao p;
    p.banco = copia;
    p.usuario = "SYSDBA";
    fb::Attachment anexo = fb::Attachment::conectar(p);
    const providers::Consulta &consulta = providers::acharProvedor("dspEmpreendimento")->consulta;
    bench::ServidorSeparado servidor(pasta.path(), caminho, "SYSDBA");
    if (servidor.porta() == 0)
        return 1;

    data::ConnectionBroker outroUsuario;
    if (!bench::entrar(outroUsuario, servidor.porta(), "bench", "bench"))
        return 1;

    Medidas m;
    long lidasDireto = 0, lidasProtocolo = 0, alteradasDireto = 0, alteradasProtocolo = 0;
    for (int rodada = 0; rodada <= execucoes; ++rodada) {
        // Each round: a new session (the first open of it), two opens more, an apply; and the
        // same straight with libfbclient, right before each.
        double lerD = 0, primeira = 0, alterarD = 0, aplicar = 0;
        std::vector<double> outras, lerOutras;
        data::ConnectionBroker broker;
        if (!bench::entrar(broker, servidor.porta(), "bench", "bench"))
            return 1;
        Janela janela(broker);
        // The straight side's clock holds its transaction's start and end, as the server's call
        // holds its own: starting a read-write transaction waits on the engine's writes.
        const auto lerUmaVez = [&] {
            return ms([&] {
                fb::Transaction t(anexo);
                lidasDireto = lerDireto(t, consulta, 1);
                t.commit();
            });
        };
        lerD = lerUmaVez();
        // The first read of a connection just made, as the session's first open is: the
        // engine reads the tables' descriptions into each new connection.
        double lerNova = 0;
        {
            fb::Attachment nova = fb::Attachment::conectar(p);
            lerNova = ms([&] {
                fb::Transaction t(nova);
                lerDireto(t, consulta, 1);
                t.commit();
            });
            nova.desconectar();
        }
        primeira = ms([&] { janela.empreendimento.open(); });
        for (int i = 0; i < 2; ++i) {
            lerOutras.push_back(lerUmaVez());
            janela.empreendimento.close();
            outras.push_back(ms([&] { janela.empreendimento.open(); }));
        }
        lidasProtocolo = janela.linhas();
        const double cpuAntesDireto = bench::cpuProprioMs();
        alterarD = ms([&] {
            fb::Transaction t(anexo);
            alteradasDireto = alterarDireto(t, 1, alteracoesDiretas(rodada));
            t.commit();
        });
        const double cpuDiretoRodada = bench::cpuProprioMs() - cpuAntesDireto;
        janela.alterar(rodada);
        alteradasProtocolo = janela.empreendimento.changeCount() ? Alteradas : 0;
        const double cpuAntes = bench::cpuProprioMs();
        const double cpuServidorAntes = servidor.cpuMs();
        aplicar = ms([&] {
            if (janela.empreendimento.applyUpdates(0) != 0)
                alteradasProtocolo = 0;
        });
        const double cpuClienteRodada = bench::cpuProprioMs() - cpuAntes;
        const double cpuServidorRodada = servidor.cpuMs() - cpuServidorAntes;
        // The session's second apply, which finds its statements prepared; beside the same
        // writes straight again, each with values of their own.
        double alterarD2 = 0, aplicar2 = 0;
        alterarD2 = ms([&] {
            fb::Transaction t(anexo);
            if (alterarDireto(t, 1, alteracoesDiretas(rodada + Segunda)) != Alteradas)
                alteradasDireto = 0;
            t.commit();
        });
        janela.alterar(rodada + Segunda);
        aplicar2 = ms([&] {
            if (janela.empreendimento.applyUpdates(0) != 0)
                alteradasProtocolo = 0;
        });
        if (rodada == 0)
            continue; // the first round warms both sides up
        m.lerDireto.push_back(lerD);
        m.lerNovaConexao.push_back(lerNova);
        m.primeira.push_back(primeira);
        for (size_t i = 0; i < outras.size(); ++i) {
            m.outras.push_back(outras[i]);
            m.lerDireto.push_back(lerOutras[i]);
        }
        m.alterarDireto.push_back(alterarD);
        m.aplicar.push_back(aplicar);
        m.alterarDireto2.push_back(alterarD2);
        m.aplicar2.push_back(aplicar2);
        m.cpuCliente.push_back(cpuClienteRodada);
        m.cpuServidor.push_back(cpuServidorRodada);
        m.cpuDireto.push_back(cpuDiretoRodada);
    }

    std::printf(
        "dspEmpreendimento pelo vosk_svr em outro processo (%d rodadas, medianas)\n", execucoes);
    std::printf("%-36s %13s %13s %9s\n", "", "protocolo", "libfbclient", "razão");
    linha(qPrintable(QStringLiteral("primeira abertura (%1 linhas)").arg(lidasProtocolo)),
        m.primeira, m.lerDireto);
    linha("  a mesma contra o direto numa conexão nova", m.primeira, m.lerNovaConexao);
    linha("aberturas seguintes", m.outras, m.lerDireto);
    linha(qPrintable(QStringLiteral("aplicar %1 linhas alteradas").arg(alteradasProtocolo)),
        m.aplicar, m.alterarDireto);
    linha("  a segunda da mesma sessão", m.aplicar2, m.alterarDireto2);
    const double cc = bench::mediana(m.cpuCliente), cs = bench::mediana(m.cpuServidor);
    const double cd = bench::mediana(m.cpuDireto);
    std::printf("%-36s %10.1f ms %10.1f ms %8.2fx\n", "  CPU (cliente + servidor)", cc + cs, cd,
        (cc + cs) / cd);
    std::printf("%-36s %10.1f ms %10.1f ms\n", "  CPU do cliente, do servidor", cc, cs);
    std::printf("(alvo: primeira abertura e aplicação <= 1,5x o direto)\n");
    qsizetype tamanho = 0;
    const double decodificacao = decodificar(anexo, 10 * execucoes + 1, &tamanho);
    std::printf("decodificar o pacote no cliente (%.1f MiB, mediana de %d): %.2f ms\n",
        tamanho / 1048576.0, 10 * execucoes + 1, decodificacao);
    if (lidasDireto != lidasProtocolo || alteradasDireto != alteradasProtocolo) {
        std::printf("os dois caminhos não leram ou gravaram as mesmas linhas (%ld/%ld, %ld/%ld)\n",
            lidasProtocolo, lidasDireto, alteradasProtocolo, alteradasDireto);
        return 1;
    }
    return 0;
}
