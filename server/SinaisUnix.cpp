#include "server/SinaisUnix.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace vosk::server {

namespace {

// A signal handler may only write to a descriptor: the one piece of process-wide state here.
int g_descritorSinal[2] = {-1, -1};

void aoSinal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_descritorSinal[0], &c, 1);
}

} // namespace

void encerrarComSinais(QCoreApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_descritorSinal) != 0)
        return;
    auto *aviso = new QSocketNotifier(g_descritorSinal[1], QSocketNotifier::Read, &app);
    QObject::connect(aviso, &QSocketNotifier::activated, &app, [aviso] {
        aviso->setEnabled(false);
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_descritorSinal[1], &c, 1);
        // exit(), not quit(): quit() first asks the windows to close, and the monitor's window
        // would put its question to an operator who is not there.
        QCoreApplication::exit(0);
    });
    struct sigaction acao = {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &acao, nullptr);
    ::sigaction(SIGTERM, &acao, nullptr);
}

} // namespace vosk::server
