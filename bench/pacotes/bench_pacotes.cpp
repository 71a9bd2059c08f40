// bench_pacotes [FATOR]: one full period of the synthetic base (bench/gerar_base, FATOR 1 = a
// real state base) published by the central installation as a package and imported by an
// outside installation on a new database, end to end through two servers; beside it, the same
// rows written straight into a new database with prepared statements of libfbclient. Prints
// both and their ratio, and the import of the same package again (nothing to write).
#include "bench/gerar_base/GeradorBase.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/AtualizacaoBaseDados.h"
#include "client/pricebase/ComandosPeriodo.h"
#include "client/pricebase/PacotePrecos.h"
#include "client/pricebase/PublicacaoInternet.h"
#include "core/Erro.h"
#include "core/SenhaHash.h"
#include "core/Versao.h"
#include "remote/Servidor.h"
#include "server/AmbienteServidor.h"
#include "server/MonitorConexoes.h"
#include "server/VOSKRdm.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace vosk;

namespace {

// Runs as SYSDBA against every bench database, including the ones Instalacao attaches to directly
// before starting its server.
const QString Usuario = QStringLiteral("SYSDBA");
const QStringList Fontes = {"VOSK", "SINAPI", "DUVAK"};

// Only the database path and user are set, with no password, matching main's criarBanco calls,
// which pass an empty password.
fb::ParametrosConexao Parametros(const QString &banco)
{
    fb::ParametrosConexao p;
    p.banco = banco;
    p.usuario = Usuario;
    return p;
}

// A server on a database of its own, and a broker logged in to it as an administrator.
class Instalacao
{
public:
    // The order matters: the 'bench' admin row is committed and the direct attachment closed
    // before the server starts. The ini the environment reads is written next, and the server
    // listens on a port the system picks (0). Only then does the broker connect. AfterConnect is
    // set before conectar, so Login runs on that connection, and a reply other than OK throws Erro
    // out of the constructor.
    Instalacao(const QString &pasta, const QString &banco)
        : m_monitor(QStringLiteral(VOSK_VERSAO))
    {
        fb::Attachment a = fb::Attachment::conectar(Parametros(banco));
        {
            fb::Transaction t(a);
            // The stored hash is of "bench", and AfterConnect logs in with "bench"/"bench", so the
            // two must change together.
            fb::executar(t,
                QStringLiteral("INSERT INTO tb_usuario (user_tx_login, user_tx_role, "
                               "user_tx_password) VALUES ('bench', 'ro_admin', :h)"),
                {{QStringLiteral("h"), HashSenha(QStringLiteral("bench"))}});
            t.commit();
        }
        a.desconectar();
        QFile ini(pasta + QStringLiteral("/vosk_svr.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[FIREBIRD]\nDatabaseName=%1\nuser_name=%2\n")
                      .arg(banco, Usuario)
                      .toUtf8());
        ini.close();
        m_ambiente = std::make_unique<server::AmbienteServidor>(m_monitor, ini.fileName(), pasta);
        server::AmbienteServidor *ambiente = m_ambiente.get();
        // The factory keeps a raw pointer to the environment m_ambiente owns. Members are
        // destroyed in reverse order of declaration, so m_servidor goes before m_ambiente and
        // m_monitor; keep that declaration order.
        m_servidor = std::make_unique<remote::Servidor>([ambiente](const remote::InfoConexao &i) {
            return std::make_unique<server::TVOSKObjectServer>(*ambiente, i);
        });
        m_servidor->iniciar(QHostAddress::LocalHost, 0);
        broker.AfterConnect = [](data::ConnectionBroker &b) {
            const QCborArray r = b.chamar(QStringLiteral("Login"),
                {"bench", "bench", "BENCH", "127.0.0.1", QStringLiteral(VOSK_VERSAO), "", "", "",
                    ""});
            if (r.at(0).toString() != QLatin1String("OK"))
                throw Erro(QStringLiteral("login recusado: ") + r.at(0).toString());
        };
        broker.conectar(QStringLiteral("127.0.0.1"), m_servidor->porta());
    }
    // Ends the broker's session while the server still runs, then stops the server.
    ~Instalacao()
    {
        broker.desconectar();
        m_servidor->parar();
    }

    // Public so main can hand it to PublicacaoInternet and AtualizacaoBaseDados.
    data::ConnectionBroker broker;

private:
    server::MonitorConexoes m_monitor;
    std::unique_ptr<server::AmbienteServidor> m_ambiente;
    std::unique_ptr<remote::Servidor> m_servidor;
};

// The package's rows written straight into the tables, one prepared INSERT per table, in one
// transaction.
qint64 GravarDireto(const QString &banco, const pricebase::PacotePrecos &pacote)
{
    fb::Attachment a = fb::Attachment::conectar(Parametros(banco));
    qint64 linhas = 0;
    {
        fb::Transaction t(a);
        // Record n is written by publication command n+1. Empty datasets are skipped, so no
        // statement is prepared for them.
        for (size_t n = 0; n < pacote.registros.size(); ++n) {
            const packet::Dataset &d = pacote.registros[n].dados;
            if (d.rows.empty())
                continue;
            // The table behind the publication view of the record: vw_x is tb_x.
            const QString vista = pricebase::NomeTabelaComando(
                pricebase::ComandoPublicacao(int(n + 1), QStringLiteral("FIREBIRD")));
            QStringList colunas, marcas;
            for (const packet::FieldDef &f : d.fields) {
                colunas.append(f.name);
                marcas.append(QStringLiteral("?"));
            }
            // One statement is prepared per table. Its columns are the dataset's field names in
            // their order, with one ? per field. mid(3) drops the three-character view prefix, so
            // the target is TB_ followed by the rest of the view name.
            fb::Statement insercao(t,
                QStringLiteral("INSERT INTO TB_%1 (%2) VALUES (%3)")
                    .arg(vista.mid(3), colunas.join(u','), marcas.join(u',')));
            // Values are bound by position, so row order must match field order. linhas counts
            // rows across all tables, and main prints it as the package's row count.
            for (const packet::Row &r : d.rows) {
                for (size_t i = 0; i < r.size(); ++i)
                    insercao.definir(int(i), r[i]);
                insercao.executar();
                ++linhas;
            }
        }
        // One commit for all tables, so the timing includes a single transaction, as the import
        // does.
        t.commit();
    }
    a.desconectar();
    return linhas;
}

double Segundos(const QElapsedTimer &relogio)
{
    return relogio.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument makes atof return 0, which the floor turns into 0.01.
    const double fator = argc > 1 ? std::max(0.01, atof(argv[1])) : 1.0;
    gerador::Escala escala = gerador::Escala().vezes(fator);
    // Set after vezes, so the scaling factor never changes the number of periods.
    escala.periodos = 3; // two closed months and the open one: the last closed is published

    QTemporaryDir pasta;
    const QString central = pasta.filePath(QStringLiteral("central.gdb"));
    const QString fora = pasta.filePath(QStringLiteral("fora.gdb"));
    const QString direto = pasta.filePath(QStringLiteral("direto.gdb"));
    try {
        const gerador::Resumo base = gerador::GerarBase(central, escala);
        std::printf("base sintética de %d insumos e %d serviços, %d períodos: %lld linhas em "
                    "%.1f s\n",
            escala.insumos, escala.servicos, escala.periodos, static_cast<long long>(base.linhas),
            base.segundos);
        fb::criarBanco(fora, Usuario, QString());
        fb::criarBanco(direto, Usuario, QString());
        // Separate folders, so each Instalacao writes its own vosk_svr.ini.
        QDir().mkpath(pasta.filePath(QStringLiteral("c")));
        QDir().mkpath(pasta.filePath(QStringLiteral("f")));
        Instalacao instalacaoCentral(pasta.filePath(QStringLiteral("c")), central);
        Instalacao instalacaoFora(pasta.filePath(QStringLiteral("f")), fora);
        const pricebase::Periodo periodo {base.ano, base.mes, 1};

        // One timer, restarted before each phase. The callbacks below read it while Publicar runs.
        QElapsedTimer relogio;
        relogio.start();
        pricebase::PublicacaoInternet publicacao(instalacaoCentral.broker);
        double salvando = 0, salvo = 0;
        // Each message starting with "Salvando" overwrites salvando, so it holds the time of the
        // last one; if none arrives it stays 0. Perguntar records salvo and returns true. The
        // printed split is reading = salvando, package = salvo − salvando, register = exportacao −
        // salvo.
        publicacao.AoProgredir = [&](const QString &texto, int, int) {
            if (texto.startsWith(QLatin1String("Salvando")))
                salvando = Segundos(relogio);
        };
        publicacao.Perguntar = [&](const QString &) {
            salvo = Segundos(relogio);
            return true;
        };
        const pricebase::ResultadoPublicacao publicado
            = publicacao.Publicar(periodo, Fontes, pasta.path());
        const double exportacao = Segundos(relogio);

        relogio.restart();
        pricebase::AtualizacaoBaseDados atualizacao(instalacaoFora.broker);
        double inicio = -1, sincronizacao = -1;
        // inicio is the time of the first progress report and sincronizacao that of the first
        // "Sincronizando" one. Either stays −1 if never seen, which skews the printed split.
        atualizacao.AoProgredir = [&](const pricebase::ProgressoAtualizacao &p) {
            if (inicio < 0)
                inicio = Segundos(relogio);
            if (sincronizacao < 0 && p.geral.startsWith(QLatin1String("Sincronizando")))
                sincronizacao = Segundos(relogio);
        };
        atualizacao.AtualizarDoArquivo(publicado.arquivo);
        const double importacao = Segundos(relogio);
        // Cleared so the repeat import below leaves the captured times as they are.
        atualizacao.AoProgredir = nullptr;

        relogio.restart();
        // Same file into the same database, so this times the case with nothing left to write.
        atualizacao.AtualizarDoArquivo(publicado.arquivo);
        const double novamente = Segundos(relogio);

        relogio.restart();
        // Reading the package is timed apart, so the ratio below uses only the write time; the
        // read is printed beside it.
        const pricebase::PacotePrecos pacote = pricebase::LerArquivoPacote(publicado.arquivo);
        const double leitura = Segundos(relogio);
        relogio.restart();
        // direto is the empty database created above, so this writes the same rows from scratch.
        const qint64 linhas = GravarDireto(direto, pacote);
        const double gravacao = Segundos(relogio);

        std::printf("período %s, fontes %s: pacote de %lld bytes, %lld linhas\n",
            qPrintable(pricebase::TextoPeriodo(periodo)), qPrintable(Fontes.join(", ")),
            static_cast<long long>(QFileInfo(publicado.arquivo).size()),
            static_cast<long long>(linhas));
        std::printf("%-46s %7.2f s  (leitura %.2f, pacote %.2f, registro %.2f)\n", "publicação",
            exportacao, salvando, salvo - salvando, exportacao - salvo);
        std::printf("%-46s %7.2f s  (leitura do pacote %.2f, mesclagem %.2f, sincronização "
                    "e registro %.2f)\n",
            "importação num banco novo (uma transação)", importacao, inicio, sincronizacao - inicio,
            importacao - sincronizacao);
        std::printf("%-46s %7.2f s\n", "exportação e importação, de ponta a ponta",
            exportacao + importacao);
        std::printf("%-46s %7.2f s  (leitura do pacote %.2f s)\n",
            "gravação direta das mesmas linhas (libfbclient)", gravacao, leitura);
        // Above 1 means the end-to-end path is slower; for example, 12 s against 4 s prints 3.00.
        std::printf(
            "razão ponta a ponta / gravação direta: %.2f\n", (exportacao + importacao) / gravacao);
        std::printf("%-46s %7.2f s\n", "o mesmo pacote outra vez (nada a gravar)", novamente);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
