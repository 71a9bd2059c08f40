#pragma once

#include "remote/Quadros.h"

#include <QByteArray>
#include <QCborArray>
#include <QString>

namespace vosk::remote {

class SaidaQuadros;

struct InfoConexao
{
    QString endereco; // the peer's address as text (IPv4 form for IPv4 peers)
    quint16 porta = 0;
    quint64 id = 0; // from 1, per server, in the order connections were accepted
    // The body of a request the connection takes once its session is logged in (the server's
    // MaxRequisicao), which the session tells its client at the login.
    qint64 limiteRequisicao = LimitePadraoRequisicao;
};

// The server side of one connection. Created by the server's factory on the connection's own
// thread; `chamar`, `encerrar` and the destructor run on that same thread.
class Sessao
{
public:
    virtual ~Sessao();
    // Throw ErroChamada (or anything) to answer with an error: the connection goes on.
    virtual QCborArray chamar(const QString &metodo, const QCborArray &args) = 0;
    // The answer of a successful call, as frames sent to `saida`: by default the one frame of
    // chamar's result. A session overrides it to send a data packet as its rows are produced
    // (RespostaPacote). Throws as chamar does.
    virtual void responder(const QString &metodo, const QCborArray &args, SaidaQuadros &saida);
    // The connection ended (peer gone or server stopping); called before destruction.
    virtual void encerrar() { }
    // The peer left while a call of this session runs: called from another thread, it asks
    // the call to stop soon (a database statement is cancelled). Must be safe to call at any
    // moment of the call; the call itself still returns on the session's thread.
    virtual void cancelar() { }
    // A session that has not logged in is held to the server's tighter limits (the size of a
    // request, the time it may stay connected).
    virtual bool autenticada() const { return true; }
};

} // namespace vosk::remote
