#pragma once

#include "packet/Packet.h"

#include <QCborArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace vosk::remote {
class Conexao;
class Servidor;
} // namespace vosk::remote

namespace vosk::fb {
class Attachment;
}

namespace vosk::server {
class AmbienteServidor;
class MonitorConexoes;
} // namespace vosk::server

// A real server in this process: a temporary embedded database made from the schema, a
// settings file naming it, the session factory behind remote::Servidor on 127.0.0.1, port
// chosen by the system. The tests reach it as a client would.
class ServidorDeTeste
{
public:
    // `bancoModelo`: a database file to start from (copied), instead of a new one made from the
    // schema, which takes much longer. `secaoServidor`: the lines of section [SERVIDOR] of its
    // vosk_svr.ini; tests log in, fail on purpose and connect many at once from one address, so
    // by default failures are not held off and connections waiting for their login are not
    // refused.
    explicit ServidorDeTeste(
        const QString &bancoModelo = QString(), const QString &secaoServidor = SecaoTolerante);
    static constexpr const char *SecaoTolerante
        = "FalhasLoginLivres=100000\nFalhasLoginLivresPorEndereco=100000\n"
          "MaxAntesLoginPorEndereco=100000\nMaxConexoesAntesLogin=100000\n"
          "InicioRecusaAntesLogin=100000\n";
    ~ServidorDeTeste();

    bool pronto() const { return m_erro.isEmpty(); }
    QString erro() const { return m_erro; }

    quint16 porta() const;
    QString caminhoBanco() const { return m_banco; }
    QString arquivoIni() const { return m_ini; }
    vosk::server::MonitorConexoes &monitor() { return *m_monitor; }
    // The listener itself, for settings a test changes between parar() and reiniciar().
    vosk::remote::Servidor &servidor() { return *m_servidor; }
    // Stops listening; drops consultarJuntas' attachment too.
    void parar();
    // Listens again on the port it had before parar(): the same server started anew.
    void reiniciar();

    // Straight to the database, beside the server, each in a committed transaction of its own.
    void executar(const QString &sql, const vosk::packet::Params &valores = {});
    vosk::packet::Dataset consultar(const QString &sql, const vosk::packet::Params &valores = {});
    // Several queries in one transaction: one state of the database. On an attachment kept for
    // the next call until parar(), for a test that reads after every step of a long sequence
    // (an attachment costs far more than a query on the small base).
    QList<vosk::packet::Dataset> consultarJuntas(
        const QList<std::pair<QString, vosk::packet::Params>> &consultas);
    qint64 contar(const QString &tabela, const QString &condicao = QString());
    // The state no refused call may change: sources, users and their roles and password hashes,
    // undertakings, services, the tables of the schema.
    QString impressao();

    // A user with a hashed password (an empty `senha` stores NULL).
    void criarUsuario(const QString &login, const QString &senha, const QString &perfil);

    std::unique_ptr<vosk::remote::Conexao> conectar();
    // Login's result: [LoginOK, DB, Perfil, FullName], and MaxRequisicao after an "OK".
    static QCborArray login(vosk::remote::Conexao &c, const QString &usuario, const QString &senha,
        const QString &versaoCliente = QString());
    // Connects and logs in; fails the test when the login is not "OK".
    std::unique_ptr<vosk::remote::Conexao> entrar(const QString &usuario, const QString &senha);

    static QString versao();

private:
    QTemporaryDir m_pasta;
    QString m_banco;
    QString m_ini;
    QString m_erro;
    std::unique_ptr<vosk::server::MonitorConexoes> m_monitor;
    std::unique_ptr<vosk::server::AmbienteServidor> m_ambiente;
    std::unique_ptr<vosk::remote::Servidor> m_servidor;
    quint16 m_portaAnterior = 0;
    std::unique_ptr<vosk::fb::Attachment> m_leitura; // consultarJuntas'
};

// Login arguments as the client sends them.
QCborArray argumentosLogin(const QString &usuario, const QString &senha, const QString &versao);

// The data packet of a result value (Select, GetConexao); fails the test when it does not decode.
vosk::packet::Dataset pacoteDe(const QCborValue &valor);

// The error answer of a call, as the user would be shown it; empty when the call was answered.
QString erroDe(vosk::remote::Conexao &c, const QString &metodo, const QCborArray &args);
