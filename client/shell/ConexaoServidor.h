#pragma once

#include "packet/Table.h"
#include "remote/Conexao.h"
#include "remote/Porta.h"

#include <QString>

#include <memory>

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::shell {

// Where a connection goes: "DCOM" names a machine, reached on the default port (this computer
// on `portaLocal`, the port of the server installed beside the client); "Sockect" names a host
// or an address, with ":port" when it is not the default one.
struct EnderecoServidor
{
    QString host;
    quint16 porta = 0;
    bool estaMaquina = false; // DCOM to this computer: the server may be started beside us
};

// A server named with its port ("host:port", "10.0.0.5:3050") is reached as "Sockect", whatever
// the connection kind chosen: DCOM names a machine only.
EnderecoServidor ResolverServidor(
    const QString &servidor, bool socket, quint16 portaLocal = remote::PortaPadrao);
bool TemPorta(const QString &servidor);

// Login's answer.
struct RespostaLogin
{
    QString LoginOK;
    QString DB;
    QString Perfil;
    QString FullName;
};

// The client's connection to the application server: the shell's calls, and the connection
// broker that every dataset of every window uses.
class ConexaoServidor
{
public:
    ConexaoServidor();
    ~ConexaoServidor();

    // Connects (after ending any former connection). DCOM to this computer dials the port of
    // the vosk_svr.ini beside the server program, starts "vosk_svr" when nothing listens there,
    // and waits for it. Throws remote::ErroConexao with the text for the user.
    void conectar(const QString &servidor, bool socket);
    void desconectar();
    bool conectado() const;
    bool viaSocket() const { return m_socket; }
    QString servidor() const { return m_servidor; }

    // Calls of the session (remote::ErroConexao, remote::ErroChamada on failure).
    RespostaLogin Login(const QString &usuario, const QString &senha, const QString &versao);
    packet::Table Select(const QString &sql);
    QString ExecuteScript(const QString &script); // the server's status: "OK" or its reason

    data::ConnectionBroker &ConnectionBroker() { return *m_broker; }

    // Timeouts (ms): an ordinary call, a script, the start of a server beside the client.
    void definirTempos(int chamada, int script, int inicioServidor);
    // TLS: by default a server beyond this computer is reached over TLS, its certificate
    // checked against the one first seen (CertificadosServidor.h, in vosk_clt.ini).
    void definirTls(remote::Conexao::ModoTls modo);
    // The program started when DCOM finds no server on this computer (tests: none).
    void definirProgramaServidor(const QString &caminho) { m_programaServidor = caminho; }

private:
    quint16 portaLocal() const;
    void iniciarServidorLocal(const EnderecoServidor &e);

    std::unique_ptr<data::ConnectionBroker> m_broker;
    QString m_servidor;
    bool m_socket = false;
    QString m_programaServidor;
    int m_tempoChamada = 60000;
    int m_tempoScript = 600000;
    int m_tempoInicio = 60000;
};

} // namespace vosk::shell
