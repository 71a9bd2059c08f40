// bench_server: a Select of a wide table through the protocol, against the same rows fetched
// straight from libfbclient. Usage: bench_server [clientes=4] [linhas=100000]
#include "bench/server/FetchDireto.h"
#include "core/SenhaHash.h"
#include "core/Versao.h"
#include "packet/CborWriter.h"
#include "packet/PacketCodec.h"
#include "remote/Conexao.h"
#include "remote/Mensagens.h"
#include "remote/Servidor.h"
#include "server/AmbienteServidor.h"
#include "server/MonitorConexoes.h"
#include "server/VOSKRdm.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>
#include <vector>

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

qint64 vmHwmKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : f.readAll().split('\n')) {
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

void preparar(const QString &banco, int linhas)
{
    fb::criarBanco(banco, Usuario, QString());
    fb::ParametrosConexao p;
    p.banco = banco;
    p.usuario = Usuario;
    fb::Attachment a = fb::Attachment::conectar(p);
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
        fb::executar(t,
            QStringLiteral("INSERT INTO tb_usuario (user_tx_login, user_tx_role, "
                           "user_tx_password) VALUES ('bench', 'ro_admin', :h)"),
            {{QStringLiteral("h"), HashSenha(QStringLiteral("bench"))}});
        t.commit();
    }
    a.desconectar();
}

struct Medida
{
    double segundos = 0;
    qint64 linhas = 0;
    qint64 bytes = 0;
};

Medida selectPeloProtocolo(remote::Conexao &c)
{
    QElapsedTimer relogio;
    relogio.start();
    const QByteArray bytes = c.chamarPacote(QStringLiteral("Select"), {Consulta, QCborValue()});
    packet::Dataset d;
    QString erro;
    if (!packet::decodeDataset(bytes, &d, &erro))
        std::fprintf(stderr, "pacote inválido: %s\n", qPrintable(erro));
    return {relogio.nsecsElapsed() / 1e9, qint64(d.rows.size()), bytes.size()};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int clientes = argc > 1 ? std::max(1, atoi(argv[1])) : 4;
    const int linhas = argc > 2 ? std::max(1, atoi(argv[2])) : 100000;

    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("bench.gdb"));
    QElapsedTimer relogio;
    relogio.start();
    preparar(banco, linhas);
    std::printf("banco com %d linhas de 20 colunas preparado em %.1f s\n", linhas,
        relogio.nsecsElapsed() / 1e9);
    QFile ini(pasta.filePath(QStringLiteral("vosk_svr.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(
        QStringLiteral("[FIREBIRD]\nDatabaseName=%1\nuser_name=%2\n").arg(banco, Usuario).toUtf8());
    ini.close();

    const FetchMedido direto = fetchDireto(banco, Usuario, Consulta);
    const double tempoDireto = direto.segundos;

    server::MonitorConexoes monitor(QStringLiteral(VOSK_VERSAO));
    server::AmbienteServidor ambiente(monitor, ini.fileName(), pasta.path());
    remote::Servidor servidor([&ambiente](const remote::InfoConexao &info) {
        return std::make_unique<server::TVOSKObjectServer>(ambiente, info);
    });
    servidor.iniciar(QHostAddress::LocalHost, 0);

    std::vector<std::unique_ptr<remote::Conexao>> conexoes;
    relogio.restart();
    for (int i = 0; i < clientes; ++i) {
        auto c = std::make_unique<remote::Conexao>();
        c->conectar(QStringLiteral("127.0.0.1"), servidor.porta());
        const QCborArray r = c->chamar(QStringLiteral("Login"),
            {"bench", "bench", "BENCH", "127.0.0.1", QStringLiteral(VOSK_VERSAO), "", "", "", ""});
        if (r.at(0).toString() != QLatin1String("OK")) {
            std::fprintf(stderr, "login recusado: %s\n", qPrintable(r.at(0).toString()));
            return 1;
        }
        conexoes.push_back(std::move(c));
    }
    std::printf("%d clientes conectados em %.2f s\n", clientes, relogio.nsecsElapsed() / 1e9);

    const double antes = vmHwmKb() / 1024.0;
    const Medida uma = selectPeloProtocolo(*conexoes.front());
    const double pico = vmHwmKb() / 1024.0;
    std::printf("fetch direto (libfbclient):  %8.3f s  %lld linhas\n", tempoDireto,
        static_cast<long long>(direto.linhas));
    std::printf("Select pelo protocolo:       %8.3f s  %lld linhas, pacote de %.1f MiB\n",
        uma.segundos, static_cast<long long>(uma.linhas), uma.bytes / 1048576.0);
    std::printf("razão protocolo / direto:    %8.2f  (alvo <= 2)\n", uma.segundos / tempoDireto);
    std::printf("memória no Select (VmHWM): de %.1f a %.1f MiB, servidor e cliente juntos, o "
                "cliente com o dataset lido\n",
        antes, pico);

    std::vector<Medida> medidas(conexoes.size());
    std::vector<std::unique_ptr<QThread>> threads;
    relogio.restart();
    for (size_t i = 0; i < conexoes.size(); ++i) {
        // a connection is used from the thread that runs its calls
        threads.emplace_back(QThread::create([&, i] {
            remote::Conexao c;
            c.conectar(QStringLiteral("127.0.0.1"), servidor.porta());
            c.chamar(QStringLiteral("Login"),
                {"bench", "bench", "BENCH", "127.0.0.1", QStringLiteral(VOSK_VERSAO), "", "", "",
                    ""});
            medidas[i] = selectPeloProtocolo(c);
        }));
        threads.back()->start();
    }
    for (auto &t : threads)
        t->wait();
    double pior = 0;
    for (const Medida &m : medidas)
        pior = std::max(pior, m.segundos);
    std::printf("%d Selects ao mesmo tempo:    %8.3f s no total, o mais lento %.3f s\n", clientes,
        relogio.nsecsElapsed() / 1e9, pior);
    std::printf("memória de pico depois dos Selects ao mesmo tempo (VmHWM): %.1f MiB\n",
        vmHwmKb() / 1024.0);
    // The stages of a Select inside one process: the database layer's fetch, then the codec.
    {
        fb::ParametrosConexao p;
        p.banco = banco;
        p.usuario = Usuario;
        fb::Attachment a = fb::Attachment::conectar(p);
        fb::Transaction t(a);
        relogio.restart();
        const packet::Dataset d = fb::consultar(t, Consulta);
        const double tempoCamada = relogio.nsecsElapsed() / 1e9;
        relogio.restart();
        const QByteArray bytes = packet::encodeDataset(d);
        const double tempoCodificar = relogio.nsecsElapsed() / 1e9;
        relogio.restart();
        packet::Dataset lido;
        QString erro;
        packet::decodeDataset(bytes, &lido, &erro);
        std::printf("camada do banco (vosk::fb):  %8.3f s; codificar %.3f s; decodificar %.3f s\n",
            tempoCamada, tempoCodificar, relogio.nsecsElapsed() / 1e9);
        relogio.restart();
        QByteArray direto;
        packet::CborWriter escritor(direto);
        fb::Statement(t, Consulta).escrever(escritor);
        std::printf("fetch direto ao pacote:      %8.3f s (o que o Select faz no servidor)%s\n",
            relogio.nsecsElapsed() / 1e9, direto == bytes ? "" : " DIFERENTE!");
        t.commit();
    }

    conexoes.clear();
    servidor.parar();
    return 0;
}
