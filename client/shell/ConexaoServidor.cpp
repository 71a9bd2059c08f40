/*
 * Turns the server text the user typed into a host and port, connects the connection broker there
 * and runs the session's calls through it. ResolverServidor and TemPorta parse "host:port".
 * conectar uses portaLocal, read from the vosk_svr.ini beside the server program, and falls back
 * to iniciarServidorLocal when a DCOM name for this computer gets no answer. iniciarServidorLocal
 * starts the server detached and polls until it accepts, dies or the start timeout runs out. The
 * broker is built once in the constructor with a certificate check. Login, Select and
 * ExecuteScript all use the call timeout set by definirTempos, which ExecuteScript raises for its
 * own call only.
 */
#include "client/shell/ConexaoServidor.h"

#include "client/data/ConnectionBroker.h"
#include "client/shell/CertificadosServidor.h"
#include "client/shell/ConfigCliente.h"
#include "client/shell/Rotinas.h"
#include "core/IniFile.h"
#include "remote/Erros.h"
#include "remote/Porta.h"
#include "remote/Tls.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>

#include <signal.h>

namespace vosk::shell {

namespace {

bool ehEstaMaquina(const QString &nome)
{
    return nome.compare(NomeComputador(), Qt::CaseInsensitive) == 0
        || nome.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || nome == QLatin1String("127.0.0.1") || nome == QLatin1String(".");
}

// A graphical session exists when DISPLAY or WAYLAND_DISPLAY is set and non-empty; without one the
// server is started offscreen below.
bool haDesktop()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool processoVivo(qint64 pid)
{
    // Signal 0 sends nothing and only tests that the process exists and may be signalled; pids of
    // 0 or below would address process groups, so they are rejected first.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// An element that is not a string, including one past the end (QCborArray::at gives an undefined
// value there), becomes an empty string instead of failing.
QString texto(const QCborArray &r, qsizetype i)
{
    return r.at(i).isString() ? r.at(i).toString() : QString();
}

// "host:port" with a port from 1 to 65535: the port; 0 for anything else.
quint16 PortaDoServidor(const QString &nome)
{
    const qsizetype doisPontos = nome.lastIndexOf(u':');
    // Exactly one colon, not at the start: "srv:3050" goes on, while ":3050", "srv" and IPv6-like
    // "a:b:1" give 0.
    if (doisPontos <= 0 || nome.count(u':') != 1)
        return 0;
    bool ok = false;
    // toUInt fails on empty or non-digit text, so "srv:" and "srv:x" give 0, and "srv:70000" fails
    // the range test.
    const uint porta = nome.mid(doisPontos + 1).toUInt(&ok);
    return ok && porta > 0 && porta <= 65535 ? quint16(porta) : 0;
}

} // namespace

bool TemPorta(const QString &servidor)
{
    // Trimmed first, so " srv:3050 " still counts as having a port.
    return PortaDoServidor(servidor.trimmed()) != 0;
}

EnderecoServidor ResolverServidor(const QString &servidor, bool socket, quint16 portaLocal)
{
    EnderecoServidor e;
    const QString nome = servidor.trimmed();
    e.porta = remote::PortaPadrao;
    // Only this DCOM branch can set estaMaquina, so a socket connection or a name with a port
    // never leads to starting a local server.
    if (!socket && !TemPorta(nome)) {
        e.estaMaquina = ehEstaMaquina(nome);
        e.host = e.estaMaquina ? QStringLiteral("127.0.0.1") : nome;
        if (e.estaMaquina)
            e.porta = portaLocal;
        return e;
    }
    e.host = nome;
    // The host is the text before the last colon; with no valid port the whole name stays the
    // host.
    if (const quint16 porta = PortaDoServidor(nome)) {
        e.host = nome.left(nome.lastIndexOf(u':'));
        e.porta = porta;
    }
    return e;
}

// The default server program is vosk_svr in the client's own folder; definirProgramaServidor may
// replace it, and an empty path turns off the local start in conectar.
ConexaoServidor::ConexaoServidor()
    : m_broker(std::make_unique<data::ConnectionBroker>())
    , m_programaServidor(QDir(PastaPrograma()).filePath(QStringLiteral("vosk_svr")))
{
    // Each certificate the broker is shown is handed here with its host and port;
    // ConferirCertificado compares its fingerprint with what vosk_clt.ini holds for them.
    m_broker->definirConferencia(
        [](const QString &host, quint16 porta, const QSslCertificate &certificado) {
            ConferirCertificado(
                ArquivoIniCliente(), host, porta, remote::impressaoDigital(certificado));
        });
}

ConexaoServidor::~ConexaoServidor() = default;

void ConexaoServidor::definirTempos(int chamada, int script, int inicioServidor)
{
    m_tempoChamada = chamada;
    m_tempoScript = script;
    m_tempoInicio = inicioServidor;
}

void ConexaoServidor::definirTls(remote::Conexao::ModoTls modo)
{
    m_broker->definirTls(modo);
}

void ConexaoServidor::conectar(const QString &servidor, bool socket)
{
    // m_servidor and m_socket change only after the broker has connected, so after a failure they
    // still name the former server.
    desconectar();
    const EnderecoServidor e = ResolverServidor(servidor, socket, portaLocal());
    // A blank or all-space server text gives an empty host here.
    if (e.host.isEmpty())
        throw remote::ErroConexao(QStringLiteral("Informe o servidor de aplicações do VOSK."));
    try {
        m_broker->conectar(e.host, e.porta);
    } catch (const remote::ErroConexao &) {
        // Only a DCOM name for this computer, with a server program set, falls back to starting
        // one; any other failure is rethrown unchanged.
        if (!e.estaMaquina || m_programaServidor.isEmpty())
            throw;
        iniciarServidorLocal(e);
    }
    // Set after connecting, so it holds whichever path made the connection.
    m_broker->definirTempoChamada(m_tempoChamada);
    m_servidor = servidor.trimmed();
    // A DCOM name typed with a port is remembered as a socket connection, as ResolverServidor
    // treated it.
    m_socket = socket || TemPorta(servidor);
}

quint16 ConexaoServidor::portaLocal() const
{
    // The ini is read from the server program's folder, or from the client's folder when no
    // program is set, so the client dials the port that server reads.
    const QString pasta = m_programaServidor.isEmpty()
        ? PastaPrograma()
        : QFileInfo(m_programaServidor).absolutePath();
    return PortaServidorLocal(IniFile(QDir(pasta).filePath(QStringLiteral("vosk_svr.ini"))));
}

void ConexaoServidor::iniciarServidorLocal(const EnderecoServidor &e)
{
    if (!QFileInfo(m_programaServidor).isExecutable())
        throw remote::ErroConexao(
            QStringLiteral("Não há servidor de aplicações do VOSK nesta máquina (porta %1) e o "
                           "programa \"%2\" não foi encontrado para iniciá-lo.")
                .arg(QString::number(e.porta), m_programaServidor));
    // Started on demand, it ends a little after the last client's session.
    QStringList argumentos {QStringLiteral("--sob-demanda")};
    if (!haDesktop())
        argumentos << QStringLiteral("-platform") << QStringLiteral("offscreen");
    QProcess servidor;
    servidor.setProgram(m_programaServidor);
    servidor.setArguments(argumentos);
    // The working folder is the program's own, and its standard output is discarded.
    servidor.setWorkingDirectory(QFileInfo(m_programaServidor).absolutePath());
    servidor.setStandardOutputFile(QProcess::nullDevice());
    qint64 pid = 0;
    // startDetached lets the server outlive the client; the pid is kept only to tell below whether
    // it is still running.
    if (!servidor.startDetached(&pid))
        throw remote::ErroConexao(
            QStringLiteral("Não foi possível iniciar o servidor de aplicações \"%1\".")
                .arg(m_programaServidor));
    // A connect is tried after each quarter-second pause until m_tempoInicio ms have passed; the
    // default 60000 allows at most about 240 tries.
    const QDeadlineTimer prazo(m_tempoInicio);
    while (!prazo.hasExpired()) {
        QThread::msleep(250);
        try {
            m_broker->conectar(e.host, e.porta);
            return;
        } catch (const remote::ErroConexao &) {
            // A server that has already exited will never listen, so this fails at once with the
            // likely causes instead of waiting out the deadline.
            if (!processoVivo(pid))
                throw remote::ErroConexao(
                    QStringLiteral("O servidor de aplicações do VOSK foi iniciado nesta máquina, "
                                   "mas terminou antes de aceitar conexões na porta %1. Se outro "
                                   "programa usa essa porta, escolha outra em \"Porta\", na seção "
                                   "[SERVIDOR] de vosk_svr.ini; verifique também o banco de dados "
                                   "e as configurações do servidor nesse arquivo.")
                        .arg(e.porta));
        }
    }
    // The seconds in the message are m_tempoInicio / 1000 truncated: 2500 ms shows as 2.
    throw remote::ErroConexao(
        QStringLiteral("O servidor de aplicações do VOSK foi iniciado nesta máquina, mas não "
                       "passou a aceitar conexões na porta %1 em %2 segundos.")
            .arg(QString::number(e.porta), QString::number(m_tempoInicio / 1000)));
}

void ConexaoServidor::desconectar()
{
    m_broker->desconectar();
}

bool ConexaoServidor::conectado() const
{
    return m_broker->conectado();
}

RespostaLogin ConexaoServidor::Login(
    const QString &usuario, const QString &senha, const QString &versao)
{
    // Nine arguments: user, password, this computer's name and IP, the client's version, then four
    // empty strings.
    const QCborArray r = m_broker->chamar(QStringLiteral("Login"),
        {usuario, senha, NomeComputador(), ObterEnderecoIP(), versao, QString(), QString(),
            QString(), QString()});
    // Answer positions 0 to 3 fill LoginOK, DB, Perfil and FullName; absent ones come back empty.
    return {texto(r, 0), texto(r, 1), texto(r, 2), texto(r, 3)};
}

packet::Table ConexaoServidor::Select(const QString &sql)
{
    return m_broker->Select(sql);
}

QString ConexaoServidor::ExecuteScript(const QString &script)
{
    m_broker->definirTempoChamada(m_tempoScript);
    // The script timeout lasts for this call only; the guard puts the ordinary timeout back even
    // when chamar throws.
    const auto restaurar = qScopeGuard([this] { m_broker->definirTempoChamada(m_tempoChamada); });
    // The status is the answer's first element, empty when that is not a string.
    return texto(m_broker->chamar(QStringLiteral("ExecuteScript"), {script, QString()}), 0);
}

} // namespace vosk::shell
