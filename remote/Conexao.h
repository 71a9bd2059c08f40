#pragma once

#include "remote/LeitorCbor.h"
#include "remote/Quadros.h"

#include <QCborArray>
#include <QString>

#include <functional>
#include <memory>

class QDeadlineTimer;
class QSslCertificate;
class QSslSocket;

namespace vosk::remote {

// The client's side of the protocol: synchronous calls over a blocking socket, no event loop
// needed. Use one from the thread that connected it.
class Conexao
{
public:
    static constexpr int TempoPadraoConexao = 10'000;
    static constexpr int TempoPadraoChamada = 600'000;
    static constexpr int TempoDaConexao = -2; // the timeout set by definirTempoChamada

    Conexao();
    ~Conexao();
    Conexao(const Conexao &) = delete;
    Conexao &operator=(const Conexao &) = delete;

    // When the connection speaks TLS: by default unless the server is on this machine (its
    // address is a loopback one), as the server asks of its peers (docs/protocol.md).
    enum class ModoTls { Automatico, Sempre, Nunca };
    void definirTls(ModoTls modo) { m_modoTls = modo; }

    // Runs once a TLS handshake is done, before any request: throws ErroConexao to refuse the
    // server's certificate, and the connection is closed. Without it any certificate is taken.
    using ConferirCertificado = std::function<void(
        const QString &host, quint16 porta, const QSslCertificate &certificado)>;
    void definirConferencia(ConferirCertificado conferir) { m_conferir = std::move(conferir); }

    // Throws ErroConexao("Não foi possível conectar ao servidor <host>:<porta>: ..."), or with
    // why the TLS handshake failed or the certificate was refused.
    void conectar(const QString &host, quint16 porta, int timeoutMs = TempoPadraoConexao);
    void desconectar();
    bool conectado() const;
    bool segura() const; // connected over TLS

    // The result array (return value and out parameters). Throws ErroChamada with the server's
    // text when the call failed (the connection goes on), ErroConexao when the connection was
    // lost or the answer did not come in time (the connection is closed). Any other negative
    // timeout waits forever. Every request, here and below, is measured as the frame it will be
    // before it is sent: one whose body passes the request limit is refused with ErroChamada,
    // its size, the limit and what to do, and nothing of it is sent; the connection goes on.
    QCborArray chamar(
        const QString &metodo, const QCborArray &args = {}, int timeoutMs = TempoDaConexao);

    // The data packet a call answers as its only result (Select, GetConexao, GetRecords...),
    // handed to `aoReceber` slice by slice as its frames arrive: a large packet comes in parts
    // (docs/protocol.md), and the slices in order are the packet. Each is taken out of its
    // frame with no copy and no CBOR tree. Throws as chamar does, and ErroChamada when the
    // answer holds no packet. When `aoReceber` throws, the rest of the answer is read and
    // dropped, so the connection goes on, and the exception goes on to the caller. An answer
    // longer in all than the answer limit closes the connection.
    using AoReceberFatia = std::function<void(QByteArray fatia)>;
    void chamarPacote(const QString &metodo, const QCborArray &args,
        const AoReceberFatia &aoReceber, int timeoutMs = TempoDaConexao);
    // The same packet's bytes, whole.
    QByteArray chamarPacote(
        const QString &metodo, const QCborArray &args = {}, int timeoutMs = TempoDaConexao);

    // Requests sent ahead of their answers: the server answers them in the order they were
    // sent, and each answer waits in the socket until read, here in the same order, while the
    // client goes on with its own work. `adiantar` may block only while the server's receive
    // window is full. While answers are due no other call may run (a logic error); losing the
    // connection drops them. The receiving forms throw as chamar and chamarPacote do; an
    // answer that fails (ErroChamada) is read whole, so the next one can be read.
    void adiantar(
        const QString &metodo, const QCborArray &args = {}, int timeoutMs = TempoDaConexao);
    QCborArray receberAdiantada(int timeoutMs = TempoDaConexao);
    void receberPacoteAdiantado(const AoReceberFatia &aoReceber, int timeoutMs = TempoDaConexao);
    int adiantadas() const { return m_adiantadas; }

    // Runs when the connection ends from the other side or breaks (the server closed, the
    // network failed): noticed by the event loop between calls, or by a call. Not when
    // desconectar() ends it.
    void definirAoCair(std::function<void()> aoCair) { m_aoCair = std::move(aoCair); }

    void definirTempoChamada(int timeoutMs) { m_tempoChamada = timeoutMs; }
    // The body of a request the server takes (its MaxRequisicao, told at the login:
    // docs/protocol.md). Each connection starts at LimitePadraoRequisicao until told.
    void definirLimiteRequisicao(qint64 bytes) { m_limiteRequisicao = bytes; }
    qint64 limiteRequisicao() const { return m_limiteRequisicao; }
    void definirLimiteResposta(qint64 bytes) { m_limiteResposta = bytes; }
    void definirLimitesCbor(const LimitesCbor &limites) { m_limitesCbor = limites; }

    QString host() const { return m_host; }
    quint16 porta() const { return m_porta; }

private:
    // The request's frame, within the request limit (or ErroChamada, nothing sent).
    QByteArray quadroDoPedido(const QString &metodo, const QCborArray &args) const;
    void enviar(const QByteArray &quadro, const QDeadlineTimer &prazo, int timeoutMs);
    QByteArray receber(const QDeadlineTimer &prazo, int timeoutMs);
    QByteArray trocar(
        const QString &metodo, const QCborArray &args, const QDeadlineTimer &prazo, int timeoutMs);
    // The rest of a packet answer whose first frame's body is `corpo`.
    void receberPacote(QByteArray corpo, const QDeadlineTimer &prazo, int timeoutMs,
        const AoReceberFatia &aoReceber);
    int tempo(int timeoutMs) const
    {
        return timeoutMs == TempoDaConexao ? m_tempoChamada : timeoutMs;
    }
    QCborArray resultado(const QByteArray &corpo);
    QCborArray resultadoDe(QByteArray corpo, const QDeadlineTimer &prazo, int timeoutMs);
    void exigirSemAdiantadas() const;
    void contarRecebida();
    [[noreturn]] void perder(const QString &mensagem);
    [[noreturn]] void esgotar(int timeoutMs);
    void cifrar(QSslSocket &socket, const QString &host, quint16 porta, int timeoutMs);

    std::function<void()> m_aoCair;
    ConferirCertificado m_conferir;
    ModoTls m_modoTls = ModoTls::Automatico;
    std::unique_ptr<QSslSocket> m_socket;
    std::unique_ptr<LeitorQuadros> m_leitor;
    QString m_host;
    quint16 m_porta = 0;
    int m_tempoChamada = TempoPadraoChamada;
    qint64 m_limiteResposta = LimitePadraoResposta;
    qint64 m_limiteRequisicao = LimitePadraoRequisicao;
    LimitesCbor m_limitesCbor {64, 10'000'000};
    int m_adiantadas = 0; // requests sent whose answers were not read yet
};

} // namespace vosk::remote
