// bench_server: what a user meets opening a large Select. The built vosk_svr, a process of its
// own, answers a Select of a 20-column table and this process, the client, reads it into a
// ClientDataSet; beside it the same rows fetched straight from libfbclient (in a child
// process, on a copy of the database). Paired runs, their medians and ratio, for each row
// count, with the memory of both sides as the system counts it. The same Select over TLS (the
// server's own certificate, beside it) beside the plain one.
//
// Usage: bench_server [linhas=10000,100000] [execucoes=5]
#include "bench/comum/Medicao.h"
#include "bench/comum/ServidorSeparado.h"
#include "bench/server/FetchDireto.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "core/Aplicacao.h"
#include "packet/PacketCodec.h"
#include "remote/Erros.h"
#include "server/CertificadoServidor.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace vosk;

namespace {

const QString Usuario = QStringLiteral("SYSDBA");
const QString Consulta = QStringLiteral("SELECT * FROM tb_bench_larga");

// Twenty columns of the kinds the price base and the budgets hold.
const char *const TabelaLarga
    = "CREATE TABLE tb_bench_larga (id INTEGER NOT NULL PRIMARY KEY, fonte VARCHAR(8), "
      "codigo INTEGER, descricao VARCHAR(120), unidade VARCHAR(6), grupo INTEGER, "
      "quantidade NUMERIC(18,4), unitario NUMERIC(18,2), total NUMERIC(18,2), "
      "material NUMERIC(18,2), maodeobra NUMERIC(18,2), equipamento NUMERIC(18,2), "
      "percentual NUMERIC(18,4), tipo CHAR(1), item VARCHAR(11), ano SMALLINT, mes SMALLINT, "
      "revisao TIMESTAMP, responsavel VARCHAR(50), observacao VARCHAR(60))";

const char *const Preencher
    = "EXECUTE BLOCK (n INTEGER = ?) AS DECLARE i INTEGER = 0; BEGIN WHILE (i < n) DO BEGIN "
      "INSERT INTO tb_bench_larga VALUES (:i, 'VOSK', :i * 7, 'Alvenaria de tijolo cerâmico "
      "furado ' || :i, 'm2', MOD(:i, 97), :i / 3.0, 123.45 + MOD(:i, 1000), :i * 1.5, 10.10, "
      "20.20, 30.30, 12.3456, 'S', '01002003000', 2024, 5, CURRENT_TIMESTAMP, 'Engª Ana Souza', "
      "'Observação da linha'); i = i + 1; END END";

void preparar(const QString &banco, int linhas)
{
    fb::criarBanco(banco, Usuario, QString());
    fb::Attachment a = bench::conectar(banco, Usuario);
    {
        fb::Transaction t(a);
        fb::executar(t, QString::fromUtf8(TabelaLarga));
        t.commit();
    }
    {
        // The sessions read under their role: the bench's own table needs its right too.
        fb::Transaction t(a);
        fb::executar(t, QStringLiteral("CREATE ROLE ro_admin"));
        fb::executar(t, QStringLiteral("GRANT SELECT ON tb_bench_larga TO ROLE ro_admin"));
        t.commit();
    }
    {
        fb::Transaction t(a);
        fb::Statement s(t, QString::fromUtf8(Preencher), false);
        s.definir(0, qint64(linhas));
        s.executar();
        t.commit();
    }
    a.desconectar();
}

// The rows of the Select in the dataset, as the windows open them (the search dialog, the
// re-enabling and group allocation windows: setData(broker.Select(sql))).
void abrir(data::ClientDataSet &cds, data::ConnectionBroker &broker)
{
    cds.setData(broker.Select(Consulta));
}

double mib(qint64 kib)
{
    return double(kib) / 1024.0;
}

struct Par
{
    double direto = 0;
    double protocolo = 0;
    double picoCliente = 0; // MiB above the client's resident size before the Select
    double retidoCliente = 0; // MiB the open dataset keeps
    double picoServidor = 0; // the server's peak resident size during the Select (MiB)
    double tls = 0; // the same Select over TLS
};

double medirSelect(data::ConnectionBroker &broker)
{
    QElapsedTimer relogio;
    relogio.start();
    data::ClientDataSet cds;
    abrir(cds, broker);
    return relogio.nsecsElapsed() / 1e9;
}

Par medirPar(FetchEmOutroProcesso &direto, data::ConnectionBroker &broker,
    data::ConnectionBroker *tls, const bench::ServidorSeparado &s)
{
    Par par;
    par.direto = direto.medir(Consulta);
    bench::devolverMemoriaLivre();
    const qint64 antes = bench::residenteProprio();
    bench::zerarPicoProprio();
    s.zerarPico();
    QElapsedTimer relogio;
    relogio.start();
    {
        data::ClientDataSet cds;
        abrir(cds, broker);
        par.protocolo = relogio.nsecsElapsed() / 1e9;
        par.picoCliente = mib(bench::picoProprio() - antes);
        par.picoServidor = mib(s.pico());
        bench::devolverMemoriaLivre();
        par.retidoCliente = mib(bench::residenteProprio() - antes);
    }
    bench::devolverMemoriaLivre();
    if (tls) {
        par.tls = medirSelect(*tls);
        bench::devolverMemoriaLivre();
    }
    return par;
}

void medir(int linhas, int execucoes)
{
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("bench.gdb"));
    const QString copia = pasta.filePath(QStringLiteral("direto.gdb"));
    QElapsedTimer relogio;
    relogio.start();
    preparar(banco, linhas);
    bench::criarUsuario(banco, Usuario, QStringLiteral("bench"), QStringLiteral("bench"));
    QFile::copy(banco, copia);
    std::printf("\n%d linhas de 20 colunas (banco preparado em %.1f s)\n", linhas,
        relogio.nsecsElapsed() / 1e9);

    // The server's certificate beside it: this machine's connections may then use TLS.
    QDir(pasta.path()).mkpath(QStringLiteral("bin"));
    server::gerarCertificado(pasta.filePath(QStringLiteral("bin/vosk_svr.crt")),
        pasta.filePath(QStringLiteral("bin/vosk_svr.key")), QStringLiteral("bench"));
    bench::ServidorSeparado servidor(pasta.path(), banco, Usuario);
    data::ConnectionBroker broker;
    if (!bench::entrar(broker, servidor))
        return;
    data::ConnectionBroker brokerTls;
    brokerTls.definirTls(remote::Conexao::ModoTls::Sempre);
    data::ConnectionBroker *tls = &brokerTls;
    try {
        if (!bench::entrar(
                brokerTls, servidor.porta(), QStringLiteral("bench"), QStringLiteral("bench")))
            tls = nullptr;
    } catch (const remote::ErroRemoto &e) {
        std::fprintf(stderr, "sem TLS: %s\n", qPrintable(e.mensagem()));
        tls = nullptr;
    }
    // The server's level before it answered any Select: a heap keeps what an answer freed
    // for the next one, so the level right before each Select already holds the last answer's
    // high-water mark and tells nothing; the peak of each Select above this level is what the
    // server needed for the answer (its parts, the engine's page cache, the heap it kept).
    const double servidorInicial = mib(servidor.residente());
    // The packet's size, from the rows as read.
    qint64 pacote = 0;
    {
        data::ClientDataSet cds;
        abrir(cds, broker);
        pacote = packet::encodeDataset(cds.data()).size();
    }
    std::vector<double> diretos, protocolos, razoes, picos, retidos, servidores, cifrados;
    FetchEmOutroProcesso direto(copia);
    medirPar(direto, broker, tls, servidor); // the first pair warms both sides up
    for (int i = 0; i < execucoes; ++i) {
        const Par p = medirPar(direto, broker, tls, servidor);
        diretos.push_back(p.direto);
        protocolos.push_back(p.protocolo);
        razoes.push_back(p.protocolo / p.direto);
        picos.push_back(p.picoCliente);
        retidos.push_back(p.retidoCliente);
        servidores.push_back(p.picoServidor - servidorInicial);
        cifrados.push_back(p.tls);
        std::printf("  par %d: direto %.3f s, Select no ClientDataSet %.3f s (%.2fx), por TLS "
                    "%.3f s\n",
            i + 1, p.direto, p.protocolo, p.protocolo / p.direto, p.tls);
    }
    const double mPacote = double(pacote) / 1048576.0;
    const double d = bench::mediana(diretos);
    const double p = bench::mediana(protocolos);
    std::printf("  medianas de %d pares: direto %.3f s, Select no ClientDataSet %.3f s; razão "
                "%.2f (mediana das razões %.2f; alvo <= 1,5)\n",
        execucoes, d, p, p / d, bench::mediana(razoes));
    std::printf("  pacote %.1f MiB; cliente: pico %.1f MiB (%.2fx), conjunto aberto %.1f MiB "
                "(%.2fx; alvo <= 2); servidor: pico %.1f MiB acima do que tinha antes da primeira "
                "Select (%.2fx)\n",
        mPacote, bench::mediana(picos), bench::mediana(picos) / mPacote, bench::mediana(retidos),
        bench::mediana(retidos) / mPacote, bench::mediana(servidores),
        bench::mediana(servidores) / mPacote);
    if (tls)
        std::printf("  por TLS: Select no ClientDataSet %.3f s (%.2fx o mesmo sem TLS)\n",
            bench::mediana(cifrados), bench::mediana(cifrados) / p);
}

} // namespace

int main(int argc, char *argv[])
{
    vosk::ReterMemoriaLiberada(); // as the client does
    QCoreApplication app(argc, argv);
    if (servirFetchDireto(argc, argv, Usuario))
        return 0;
    const QList<int> contagens = bench::contagens(argc, argv, {10000, 100000});
    const int execucoes = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    std::printf("Select pelo vosk_svr em outro processo até um ClientDataSet, contra o fetch "
                "direto pela libfbclient\n");
    for (const int n : contagens)
        medir(n, execucoes);
    return 0;
}
