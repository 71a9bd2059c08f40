#pragma once

// What the benchmarks that measure a user's path share: the built vosk_svr run as a process
// of its own on a database of the benchmark's, a client logged in to it, the memory of a
// process as the system counts it, and medians of paired runs.

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QProcess;

namespace vosk::data {
class ConnectionBroker;
}

namespace bench {

// vosk_svr (the build's, or the program the environment variable VOSK_SVR names) copied into
// `pasta`/bin beside a vosk_svr.ini that names `banco` (a local path,
// the embedded engine) and `usuarioBanco`, serving on a port the system chose. Stopped (as
// an operator does, with SIGTERM) when destroyed.
class ServidorSeparado
{
public:
    ServidorSeparado(const QString &pasta, const QString &banco, const QString &usuarioBanco);
    ~ServidorSeparado();

    quint16 porta() const { return m_porta; }
    qint64 pid() const;

    // The process's resident memory now, and its peak since the last zerarPico (KiB).
    qint64 residente() const;
    qint64 pico() const;
    void zerarPico() const;
    // The CPU time its threads have taken so far (ms), steadier than the wall clock on a busy
    // machine.
    double cpuMs() const;

private:
    std::unique_ptr<QProcess> m_processo;
    quint16 m_porta = 0;
};

// A user of the application, with its password, inserted into the database (as the
// installation's administrator does).
void criarUsuario(
    const QString &banco, const QString &usuarioBanco, const QString &login, const QString &senha);

// Connects the broker to the server on this machine and logs in; false with the reason on
// standard error when the server refused.
bool entrar(vosk::data::ConnectionBroker &broker, quint16 porta, const QString &login,
    const QString &senha);
// The same on `servidor` as the user "bench" (criarUsuario's, password "bench"); false when
// the server did not start either.
bool entrar(vosk::data::ConnectionBroker &broker, const ServidorSeparado &servidor);

// This process's resident memory now and its peak since the last zerarPicoProprio (KiB).
qint64 residenteProprio();
qint64 picoProprio();
void zerarPicoProprio();
// The CPU time this process has taken so far (ms).
double cpuProprioMs();
// Heap pages the allocator holds but no longer uses go back to the system, so the resident
// size tells what is held.
void devolverMemoriaLivre();

double mediana(std::vector<double> valores);

// The row counts a benchmark's first argument lists ("10000,100000"); `padrao` without it.
QList<int> contagens(int argc, char *argv[], const QList<int> &padrao);

} // namespace bench
