#pragma once

#include "remote/LeitorCbor.h"
#include "remote/Porta.h"
#include "remote/Tls.h"

#include <QHostAddress>

#include <functional>
#include <memory>

namespace vosk::remote {

class Sessao;
struct InfoConexao;

// Listens on TCP and gives every accepted connection a thread and a session of its own, so a
// slow call never delays another connection. The listener runs on a thread of its own too:
// the owner's thread needs no event loop.
class Servidor
{
public:
    // Called on each new connection's own thread, so possibly on several at once.
    using Fabrica = std::function<std::unique_ptr<Sessao>(const InfoConexao &)>;

    explicit Servidor(Fabrica fabrica);
    ~Servidor(); // stops
    Servidor(const Servidor &) = delete;
    Servidor &operator=(const Servidor &) = delete;

    // What one connection, one peer address and all of them together may take. Zero or less:
    // no limit. A connection turned away by them is answered its first request with the reason,
    // in the user's language, and closed (at most 64 such answers at once: past them it is
    // closed without a word).
    struct LimitesConexao
    {
        // Authenticated sessions at once; while they are this many a new connection is turned
        // away.
        int maxConexoes = 0;
        int maxPorEndereco = 0; // open at once from one peer address
        qint64 maxRequisicaoAntesLogin = 0; // a request's frame before the session is authenticated
        int tempoLogin = 0; // ms a connection may stay without authenticating
        // Connections not authenticated yet, bounded apart from the sessions (as a secure shell
        // server bounds its unauthenticated ones): past `inicioAntesLogin` of them a new one is
        // turned away at random, `taxaAntesLogin` percent of them, rising linearly to all of
        // them at `maxAntesLogin`. A peer address that holds none of them is refused only at
        // `maxAntesLogin`, so one flooding from elsewhere does not crowd it out; one address
        // holds at most `maxAntesLoginPorEndereco`.
        int inicioAntesLogin = 0;
        int taxaAntesLogin = 0; // percent
        int maxAntesLogin = 0;
        int maxAntesLoginPorEndereco = 0;
    };

    // TLS: with an identity, a connection whose first byte opens a TLS handshake speaks TLS,
    // and one from outside this machine must (every one, with exigirSempre). Without it, every
    // connection is plain.
    struct ConfigTls
    {
        IdentidadeTls identidade;
        bool exigirSempre = false;
    };

    // Take effect for connections accepted afterwards.
    void definirLimiteRequisicao(qint64 bytes);
    void definirLimitesCbor(const LimitesCbor &limites);
    void definirLimitesConexao(const LimitesConexao &limites);
    void definirTls(const ConfigTls &tls);

    // Port 0 lets the system choose (see porta()). Throws ErroConexao when it can't listen, and
    // when the address reaches beyond this machine and there is no TLS identity.
    void iniciar(
        const QHostAddress &endereco = QHostAddress::LocalHost, quint16 porta = PortaPadrao);
    // Stops listening, closes every connection and waits for their threads: every session's
    // `encerrar` has run when this returns. A call still running is let finish first.
    void parar();

    bool ativo() const;
    quint16 porta() const;
    int conexoesAbertas() const;

private:
    struct Privado;
    std::unique_ptr<Privado> d;
};

} // namespace vosk::remote
