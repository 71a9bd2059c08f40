// bench_login: how fast the built vosk_svr, a process of its own, lets users in, and what a
// login costs it. Right logins one after another from one client, then sixteen clients at once
// (each its own user), then wrong logins sent at once for one user: logins a second and the
// server's CPU per login (the whole process's, from the system's count).
//
// Usage: bench_login [logins=20] [rodadas=3]
// VOSK_SVR names another vosk_svr to measure (an older build, for the figures before a change).
#include "bench/comum/ServidorSeparado.h"
#include "core/Aplicacao.h"
#include "core/Versao.h"
#include "remote/Conexao.h"
#include "remote/Erros.h"
#include "server/firebird/CriarBanco.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

using namespace vosk;

namespace {

const QString Usuario = QStringLiteral("SYSDBA");
const QString Senha = QStringLiteral("senha-do-bench");
constexpr int Clientes = 16;

// The server process's CPU time so far (ms), threads that ended included.
double cpuDoProcesso(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray texto = stat.readAll();
    // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    const QList<QByteArray> campos = texto.mid(texto.lastIndexOf(')') + 2).split(' ');
    const double tiques = campos.value(11).toDouble() + campos.value(12).toDouble();
    return tiques * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// One login on a new connection; its LoginOK, or the call's error text.
QString login(quint16 porta, const QString &usuario, const QString &senha)
{
    try {
        remote::Conexao c;
        c.conectar(QStringLiteral("127.0.0.1"), porta);
        const QCborArray r = c.chamar(QStringLiteral("Login"),
            {usuario, senha, QStringLiteral("BENCH"), QStringLiteral("127.0.0.1"),
                QStringLiteral(VOSK_VERSAO), QString(), QString(), QString(), QString()});
        return r.at(0).toString();
    } catch (const remote::ErroRemoto &e) {
        return e.mensagem();
    }
}

struct Medida
{
    double porSegundo = 0;
    double cpuPorLogin = 0; // ms of the server's CPU
    int certos = 0;
    int total = 0;
};

// `clientes` threads, each `vezes` logins of its own user (wrong ones with `senha`).
Medida medir(const bench::ServidorSeparado &s, int clientes, int vezes, bool mesmoUsuario,
    const QString &senha, int primeiro = 0)
{
    std::atomic<int> certos = 0;
    const double cpu = cpuDoProcesso(s.pid());
    QElapsedTimer relogio;
    relogio.start();
    std::vector<std::unique_ptr<QThread>> threads;
    for (int c = 0; c < clientes; ++c) {
        const QString usuario = mesmoUsuario
            ? QStringLiteral("u01")
            : QStringLiteral("u%1").arg(primeiro + c + 1, 2, 10, QLatin1Char('0'));
        threads.emplace_back(QThread::create([&, usuario] {
            for (int i = 0; i < vezes; ++i)
                certos += login(s.porta(), usuario, senha) == QLatin1String("OK");
        }));
        threads.back()->start();
    }
    for (auto &t : threads)
        t->wait();
    const double segundos = relogio.nsecsElapsed() / 1e9;
    Medida m;
    m.total = clientes * vezes;
    m.certos = certos;
    m.porSegundo = m.total / segundos;
    m.cpuPorLogin = (cpuDoProcesso(s.pid()) - cpu) / m.total;
    return m;
}

void mostrar(const char *oque, const std::vector<Medida> &rodadas)
{
    std::vector<double> taxa, cpu;
    for (const Medida &m : rodadas) {
        taxa.push_back(m.porSegundo);
        cpu.push_back(m.cpuPorLogin);
    }
    const Medida &ultima = rodadas.back();
    std::printf("%-44s %8.2f logins/s %9.1f ms de CPU por login (%d de %d aceitos)\n", oque,
        bench::mediana(taxa), bench::mediana(cpu), ultima.certos, ultima.total);
}

} // namespace

int main(int argc, char *argv[])
{
    vosk::ReterMemoriaLiberada();
    QCoreApplication app(argc, argv);
    const int logins = argc > 1 ? qMax(1, atoi(argv[1])) : 20;
    const int rodadas = argc > 2 ? qMax(1, atoi(argv[2])) : 3;

    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("bench.gdb"));
    fb::criarBanco(banco, Usuario, QString());
    for (int c = 1; c <= Clientes; ++c)
        bench::criarUsuario(
            banco, Usuario, QStringLiteral("u%1").arg(c, 2, 10, QLatin1Char('0')), Senha);
    bench::ServidorSeparado servidor(pasta.path(), banco, Usuario);
    if (servidor.porta() == 0)
        return 1;
    if (login(servidor.porta(), QStringLiteral("u01"), Senha) != QLatin1String("OK")) {
        std::fprintf(stderr, "o login do bench foi recusado\n");
        return 1;
    }
    std::printf("%d logins por rodada, %d rodadas (medianas)\n", logins, rodadas);
    std::vector<Medida> um, juntos;
    for (int r = 0; r < rodadas; ++r) {
        um.push_back(medir(servidor, 1, logins, false, Senha));
        juntos.push_back(medir(servidor, Clientes, qMax(1, logins / Clientes), false, Senha));
    }
    mostrar("um cliente, senhas certas", um);
    mostrar("16 clientes ao mesmo tempo, senhas certas", juntos);
    // Last, as they hold the address off: a stranger's wrong passwords for u01 all at once,
    // then another user's right one from the same address.
    mostrar("24 senhas erradas de u01 ao mesmo tempo",
        {medir(servidor, 24, 1, true, QStringLiteral("errada"))});
    mostrar("u02, senha certa, logo depois", {medir(servidor, 1, 1, false, Senha, 1)});
    return 0;
}
