#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <condition_variable>
#include <mutex>

namespace vosk::server {

// Failed logins per (user name, peer address) pair and per peer address. A login's attempt is
// counted before its password is checked (reservar), as a failure until it is known to have
// succeeded, so logins sent at once can't all reach the check: past the free failures of a key
// the next attempts wait for those being checked, then for a growing time (2 s, 4 s, 8 s... up
// to a minute). Failures for one user from other addresses never hold off that user's address:
// no key is the user name alone. A success clears its pair and takes the pair's failures off its
// address. Entries of keys quiet for a while are dropped and their number is bounded, so a flood
// of failures costs bounded memory.
class TentativasLogin
{
public:
    explicit TentativasLogin(
        int livresPar = FalhasLivres, int livresEndereco = FalhasLivresEndereco)
        : m_livresPar(livresPar)
        , m_livresEndereco(livresEndereco)
    { }

    // Counts one attempt of `usuario` from `endereco`: 0 when its password may be checked (then
    // exactly one of falhou, conseguiu or desistiu follows), or the seconds it must still wait.
    // Blocks while the checks already counted for its pair or address use up the free failures.
    int reservar(const QString &endereco, const QString &usuario);
    // The password was wrong (or the user unknown).
    void falhou(const QString &endereco, const QString &usuario);
    // The password was right.
    void conseguiu(const QString &endereco, const QString &usuario);
    // Neither was found out (the database could not be reached): the attempt is not counted.
    void desistiu(const QString &endereco, const QString &usuario);

    static constexpr int FalhasLivres = 3;
    static constexpr int FalhasLivresEndereco = 10;
    static constexpr int EsperaMaxima = 60; // seconds
    static constexpr int EsperaPendentes = 30; // seconds a login waits for others' checks
    static constexpr int MaximoChaves = 20000;

private:
    struct Registro
    {
        int falhas = 0;
        int pendentes = 0; // attempts counted whose check has not ended
        QDateTime liberadoEm; // null: free
        QDateTime ultimaFalha;
    };
    enum class Fim { Falhou, Desistiu };
    int esperaDe(const QString &chave, int livres, const QDateTime &agora, bool *ocupado) const;
    void reservarChave(const QString &chave);
    void encerrar(const QString &chave, int livres, Fim fim, const QDateTime &agora);
    void podar(const QDateTime &agora);

    const int m_livresPar;
    const int m_livresEndereco;
    std::mutex m_mutex;
    std::condition_variable m_checado;
    QHash<QString, Registro> m_registros;
};

} // namespace vosk::server
