#pragma once

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>

namespace vosk::server {

// Failed logins per peer address and per user name. After a few failures in a row a key is
// held off for a growing time (2 s, 4 s, 8 s... up to a minute); a successful login clears the
// user's and the address's count. Entries of keys quiet for a while are dropped, and their
// number is bounded, so a flood of failures costs bounded memory.
class TentativasLogin
{
public:
    explicit TentativasLogin(int falhasLivres = FalhasLivres)
        : m_falhasLivres(falhasLivres)
    { }

    // Seconds a login from `endereco` as `usuario` must still wait; 0 when it may go on.
    int espera(const QString &endereco, const QString &usuario);
    void falhou(const QString &endereco, const QString &usuario);
    void conseguiu(const QString &endereco, const QString &usuario);

    static constexpr int FalhasLivres = 3;
    static constexpr int EsperaMaxima = 60; // seconds
    static constexpr int MaximoChaves = 20000;

private:
    struct Registro
    {
        int falhas = 0;
        QDateTime liberadoEm; // null: free
        QDateTime ultimaFalha;
    };
    void anotarFalha(const QString &chave, const QDateTime &agora);
    int esperaDe(const QString &chave, const QDateTime &agora) const;
    void podar(const QDateTime &agora);

    const int m_falhasLivres;
    QMutex m_mutex;
    QHash<QString, Registro> m_registros;
};

} // namespace vosk::server
