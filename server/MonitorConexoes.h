#pragma once

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

namespace vosk::packet {
struct Dataset;
}

namespace vosk::server {

// One row of the connection monitor.
struct Conexao
{
    enum Estado { Conectado = 0, Autenticado = 1, Desconectado = 2, ConexaoPerdida = 3 };

    int status = Conectado;
    int id = 0;
    QString computador;
    QString enderecoIP; // as the client claims it
    QString enderecoReal; // the peer's address as the server sees it
    QString version;
    QString usuario;
    QDateTime dataEntrada;
    QDateTime dataSaida; // null until released
};

// The connection monitor of one server process: the table of connections, the last ID given
// (FUltimoID), the count of authenticated connections (FConexoes) and the program's version
// (FVersao). Sessions call it from their own threads; every operation runs under one mutex and
// nothing calls out while holding it. `alterado` is emitted after each change, from the thread
// that made it: a window connects to it with a queued connection.
class MonitorConexoes : public QObject
{
    Q_OBJECT

public:
    explicit MonitorConexoes(const QString &versao, QObject *parent = nullptr);

    // Appends a row with Status 0 and the next ID; returns that ID.
    int novaConexao(const QString &computador, const QString &enderecoIP, const QString &versao,
        const QString &usuario, const QString &enderecoReal = QString());
    // The row gets Status 1 and the count rises by one (once per row).
    void autenticada(int id);
    // The row gets Status 2 and its release time; the count falls when it was authenticated.
    // An unknown ID, or a row already released, changes nothing. Only the latest
    // LinhasLiberadas released rows are kept: the table holds the live connections and a short
    // history, whatever the number of connections and logins over the program's life.
    void liberada(int id);
    static constexpr int LinhasLiberadas = 50;

    // The whole table, newest connection first, as one data packet.
    packet::Dataset tabela() const;
    QList<Conexao> linhas() const; // newest first

    QString versao() const { return FVersao; }
    int conexoes() const;
    int ultimoId() const;

signals:
    void alterado();

private:
    Conexao *procurar(int id);
    void esquecerLiberadas();

    mutable QMutex m_mutex;
    QList<Conexao> m_linhas; // in order of creation
    int FUltimoID = 0;
    int FConexoes = 0;
    const QString FVersao;
};

} // namespace vosk::server
