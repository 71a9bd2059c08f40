#pragma once

#include "remote/LeitorCbor.h"
#include "remote/Quadros.h"
#include "remote/RespostaPacote.h"
#include "remote/Tls.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QCborValue;
class QSslSocket;
class QTimer;

namespace vosk::remote {

class Sessao;
class VigiaSaidas;
struct InfoConexao;

// One accepted connection, living on its own thread: reads frames, runs the calls on its
// session and writes the answers. Used by Servidor only. An answer sent in parts waits for
// the peer to take them: what the socket holds unsent stays within a few parts.
class CanalServidor
    : public QObject
    , private SaidaQuadros
{
    Q_OBJECT
public:
    struct Config
    {
        qintptr descritor = -1;
        quint64 id = 0;
        std::function<std::unique_ptr<Sessao>(const InfoConexao &)> fabrica;
        qint64 limiteQuadro = LimitePadraoRequisicao;
        qint64 limiteAntesLogin = LimitePadraoRequisicao; // until the session is authenticated
        int tempoLogin = 0; // ms to authenticate, or the connection is closed; 0: no limit
        LimitesCbor limites;
        // Without a certificate every connection is plain. With one, a first byte that opens a
        // TLS handshake starts TLS, and a peer outside this machine (any, with exigirTlsSempre)
        // that begins otherwise is refused.
        IdentidadeTls tls;
        bool exigirTlsSempre = false;
        // Tells when the peer leaves during a call, so the session cancels it; may be null.
        VigiaSaidas *vigia = nullptr;
        // Called on this connection's thread once its session has ended.
        std::function<void(quint64 id)> aoTerminar;
        // Called on this connection's thread when its session logs in, or loses its login.
        std::function<void(quint64 id, bool autenticada)> aoMudarLogin;
        // A connection the server's limits turn away: it gets no session, its first request
        // (after the TLS handshake, when it opens one) is answered with this text and it
        // closes; a peer that sends nothing for a few seconds is dropped.
        QString recusa;
    };

    explicit CanalServidor(Config config);
    ~CanalServidor() override;

public slots:
    void iniciar();
    void fechar(); // the server is stopping

private:
    // Before the first byte, during the TLS handshake, then open (plain or over TLS).
    enum class Fase { Inicio, Aperto, Aberta };

    bool criarSessao(); // false, with the connection ended, when the factory gave none
    void lerDados();
    void escolherCamada();
    void recusar(const QString &texto);
    void atenderQuadros();
    void escrever(const QCborValue &mensagem);
    void escreverQuadro(QByteArray quadro);
    void enviar(QByteArray quadro) override;
    void recusarQuadro();
    void atenderVigiado(const QByteArray &corpo);
    void esquecerVigia();
    void terminar();
    // Tells the server when the session's login changed, and gives a session that lost its
    // login the time to log in again.
    void conferirLogin();
    void armarPrazoLogin();

    Config m_config;
    QSslSocket *m_socket = nullptr;
    Fase m_fase = Fase::Inicio;
    std::unique_ptr<Sessao> m_sessao;
    LeitorQuadros m_leitor;
    bool m_lendo = false;
    bool m_recusando = false;
    bool m_terminado = false;
    bool m_autenticada = false; // as the server was last told
    QTimer *m_prazoLogin = nullptr;
    quint64 m_vigia = 0; // the watch of the call running, 0 when none
    std::atomic<bool> m_parSaiu = false; // set by the watch, on its thread, during a call
};

} // namespace vosk::remote
