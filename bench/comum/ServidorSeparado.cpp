/*
 * Runs vosk_svr as a child process on a benchmark database, logs a client into it, and reads
 * memory and CPU figures of that process or this one from /proc. The constructor copies the
 * program, writes its ini, starts it and waits for the port it prints; the destructor stops it.
 * Memory figures are status fields in KiB, and a peak only covers what came after the matching
 * clear_refs reset.
 */
#include "bench/comum/ServidorSeparado.h"

#include "client/data/ConnectionBroker.h"
#include "core/SenhaHash.h"
#include "core/Versao.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QCborArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <signal.h>
#include <time.h>

namespace bench {

namespace {

// The first number after `chave` on its line, so "VmRSS:   12345 kB" gives 12345; -1 when the file
// cannot be read or has no such line.
qint64 campoDoStatus(const QString &arquivo, const char *chave)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefixo(chave);
    for (const QByteArray &linha : f.readAll().split('\n')) {
        if (linha.startsWith(prefixo))
            return linha.mid(prefixo.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Writing 5 to clear_refs sets the peak resident size back to the current one (Linux).
void zerarPicoDe(const QString &arquivo)
{
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

QString status(qint64 pid)
{
    return QStringLiteral("/proc/%1/status").arg(pid);
}

} // namespace

ServidorSeparado::ServidorSeparado(
    const QString &pasta, const QString &banco, const QString &usuarioBanco)
{
    QDir(pasta).mkpath(QStringLiteral("bin"));
    const QString programa = pasta + QStringLiteral("/bin/vosk_svr");
    // Any earlier copy is removed first, because QFile::copy does not overwrite an existing file.
    QFile::remove(programa);
    // The build's program, unless VOSK_SVR names another (a former build, to compare).
    QFile::copy(qEnvironmentVariable("VOSK_SVR", QStringLiteral(VOSK_SVR_PROGRAMA)), programa);
    QFile ini(pasta + QStringLiteral("/bin/vosk_svr.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[FIREBIRD]\nDatabaseName=%1\nuser_name=%2\n")
                  .arg(banco, usuarioBanco)
                  .toUtf8());
    ini.close();
    m_processo = std::make_unique<QProcess>();
    m_processo->setWorkingDirectory(pasta);
    m_processo->setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 lets the server take a free port, which it announces on its merged output.
    m_processo->start(programa, {"-platform", "offscreen", "--porta", "0"});
    static const QRegularExpression escutando(QStringLiteral("escutando na porta (\\d+)"));
    QString saida;
    // Up to 600 waits of 100 ms, about a minute, ending early once the port is read or the process
    // has exited; the output is accumulated because the message may arrive in pieces.
    for (int i = 0; i < 600 && m_porta == 0 && m_processo->state() != QProcess::NotRunning; ++i) {
        m_processo->waitForReadyRead(100);
        saida += QString::fromLocal8Bit(m_processo->readAll());
        const auto m = escutando.match(saida);
        if (m.hasMatch())
            m_porta = quint16(m.captured(1).toUInt());
    }
    if (m_porta == 0)
        std::fprintf(stderr, "vosk_svr não começou a servir: %s\n", qPrintable(saida));
}

ServidorSeparado::~ServidorSeparado()
{
    if (m_processo->state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_processo->processId()), SIGTERM);
    if (!m_processo->waitForFinished(30000)) {
        m_processo->kill();
        m_processo->waitForFinished();
    }
}

qint64 ServidorSeparado::pid() const
{
    return m_processo->processId();
}

qint64 ServidorSeparado::residente() const
{
    return campoDoStatus(status(pid()), "VmRSS:");
}

qint64 ServidorSeparado::pico() const
{
    return campoDoStatus(status(pid()), "VmHWM:");
}

void ServidorSeparado::zerarPico() const
{
    zerarPicoDe(QStringLiteral("/proc/%1/clear_refs").arg(pid()));
}

void criarUsuario(
    const QString &banco, const QString &usuarioBanco, const QString &login, const QString &senha)
{
    vosk::fb::ParametrosConexao p;
    p.banco = banco;
    p.usuario = usuarioBanco;
    vosk::fb::Attachment a = vosk::fb::Attachment::conectar(p);
    vosk::fb::Transaction t(a);
    // The password is stored hashed, with the role ro_admin, and committed before the attachment
    // closes.
    vosk::fb::executar(t,
        QStringLiteral("INSERT INTO tb_usuario (user_tx_login, user_tx_role, user_tx_password) "
                       "VALUES (:l, 'ro_admin', :h)"),
        {{QStringLiteral("l"), login}, {QStringLiteral("h"), vosk::HashSenha(senha)}});
    t.commit();
    a.desconectar();
}

bool entrar(
    vosk::data::ConnectionBroker &broker, quint16 porta, const QString &login, const QString &senha)
{
    broker.conectar(QStringLiteral("127.0.0.1"), porta);
    // The reply's first element is "OK" on success and otherwise the refusal's text.
    const QCborArray r = broker.chamar(QStringLiteral("Login"),
        {login, senha, QStringLiteral("BENCH"), QStringLiteral("127.0.0.1"),
            QStringLiteral(VOSK_VERSAO), QString(), QString(), QString(), QString()});
    if (r.at(0).toString() == QLatin1String("OK"))
        return true;
    std::fprintf(stderr, "login recusado: %s\n", qPrintable(r.at(0).toString()));
    return false;
}

bool entrar(vosk::data::ConnectionBroker &broker, const ServidorSeparado &servidor)
{
    // A server that never reported its port has porta 0, so no connection is tried.
    return servidor.porta() != 0
        && entrar(broker, servidor.porta(), QStringLiteral("bench"), QStringLiteral("bench"));
}

double ServidorSeparado::cpuMs() const
{
    // The first figure of each thread's schedstat: nanoseconds on a CPU.
    double ns = 0;
    const QString tarefas = QStringLiteral("/proc/%1/task").arg(pid());
    for (const QString &t : QDir(tarefas).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tarefas + QLatin1Char('/') + t + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly))
            ns += f.readAll().split(' ').value(0).toDouble();
    }
    // Nanoseconds become milliseconds; a thread whose schedstat cannot be opened adds nothing.
    return ns / 1e6;
}

double cpuProprioMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // A running total since the process started; a step's CPU is the difference of two readings.
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

qint64 residenteProprio()
{
    return campoDoStatus(QStringLiteral("/proc/self/status"), "VmRSS:");
}

qint64 picoProprio()
{
    return campoDoStatus(QStringLiteral("/proc/self/status"), "VmHWM:");
}

void zerarPicoProprio()
{
    zerarPicoDe(QStringLiteral("/proc/self/clear_refs"));
}

void devolverMemoriaLivre()
{
    // Argument 0 keeps no padding at the top of the heap.
    malloc_trim(0);
}

double mediana(std::vector<double> valores)
{
    if (valores.empty())
        return 0;
    std::sort(valores.begin(), valores.end());
    const size_t n = valores.size();
    // The copy is sorted, and an even count averages the middle two: {3, 1, 2, 4} sorts to 1, 2,
    // 3, 4 and gives 2.5.
    return n % 2 ? valores[n / 2] : (valores[n / 2 - 1] + valores[n / 2]) / 2;
}

QList<int> contagens(int argc, char *argv[], const QList<int> &padrao)
{
    if (argc < 2)
        return padrao;
    QList<int> lista;
    // Each comma-separated count is at least 1, so "10000,abc,0" gives 10000, 1, 1, because text
    // that is not a number reads as 0.
    for (const QByteArray &n : QByteArray(argv[1]).split(','))
        lista.append(std::max(1, n.toInt()));
    return lista;
}

} // namespace bench
