/*
 * Implements the client's connection. conectar opens a QSslSocket, runs the TLS handshake and the
 * certificate check when the mode asks for them, and creates a frame reader bounded by the answer
 * limit. Each call builds a frame within the request limit, writes it with blocking waits under
 * one deadline, and feeds socket bytes to LeitorQuadros until a frame is whole; answers in parts
 * go around receberPacote, which hands each slice on. m_adiantadas counts requests sent ahead, and
 * ordinary calls are refused until their answers are read. Losing the connection, an oversized
 * answer or a timeout all go through perder or esgotar, which disconnect before they throw.
 */
#include "remote/Conexao.h"

#include "remote/Erros.h"
#include "remote/Mensagens.h"
#include "remote/Tls.h"

#include <QDeadlineTimer>
#include <QSslSocket>

#include <exception>
#include <stdexcept>

namespace vosk::remote {

namespace {

// Milliseconds that desconectar waits for a polite close before it aborts the socket.
constexpr int esperaAoDesconectar = 1000;
constexpr qint64 TamanhoLeitura = 64 * 1024;

QString segundos(int timeoutMs)
{
    // Rounds up to whole seconds: 1500 ms gives 2 and 1000 ms gives 1, so the text never promises
    // less time than was given.
    const int n = (timeoutMs + 999) / 1000;
    return n == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(n);
}

// Turns the socket's error into a short reason for the message; any error not listed falls back to
// Qt's own text.
QString motivoDaFalha(const QAbstractSocket &socket, int timeoutMs)
{
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("conexão recusada (nenhum servidor atende nessa porta)");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("computador não encontrado");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("sem resposta em %1").arg(segundos(timeoutMs));
    case QAbstractSocket::NetworkError:
        return QStringLiteral("rede inacessível");
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("acesso negado");
    default:
        return QStringLiteral("erro de rede (%1)").arg(socket.errorString());
    }
}

} // namespace

Conexao::Conexao() = default;

Conexao::~Conexao()
{
    desconectar();
}

void Conexao::conectar(const QString &host, quint16 porta, int timeoutMs)
{
    desconectar();
    // One deadline covers both the TCP connect and the TLS handshake: cifrar gets only what
    // waitForConnected left. A negative timeout gives a deadline that never expires.
    const QDeadlineTimer prazo(timeoutMs < 0 ? -1 : timeoutMs);
    auto socket = std::make_unique<QSslSocket>();
    socket->connectToHost(host, porta);
    // The socket is still a local owner here. When this throws, it is destroyed, and m_socket
    // stays empty after the desconectar above.
    if (!socket->waitForConnected(timeoutMs)) {
        const QString motivo = motivoDaFalha(*socket, timeoutMs);
        socket->abort();
        throw ErroConexao(QStringLiteral("Não foi possível conectar ao servidor %1:%2: %3.")
                              .arg(host, QString::number(porta), motivo));
    }
    // LowDelay sends small request frames at once instead of holding them back; KeepAlive lets the
    // system notice a dead peer between calls.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // Frames are read out of the socket as they come: the socket need not hold more than a
    // piece of one, and its buffer stays in small blocks the allocator hands out again.
    socket->setReadBufferSize(TamanhoLeitura);
    // Sempre always encrypts, Automatico encrypts only for a non-local peer, and Nunca never
    // reaches cifrar.
    if (m_modoTls == ModoTls::Sempre
        || (m_modoTls == ModoTls::Automatico && !enderecoLocal(socket->peerAddress())))
        cifrar(*socket, host, porta, int(prazo.remainingTime()));
    QSslSocket *s = socket.get();
    // The handler uses the socket as its context, so it goes away with the socket. desconectar
    // disconnects it first, so only a close from the other side, or a break, runs m_aoCair.
    QObject::connect(s, &QAbstractSocket::disconnected, s, [this] {
        if (m_aoCair)
            m_aoCair();
    });
    // Members are set only after the connect (and the handshake, when one is needed) succeeded, so
    // a throw above leaves the object disconnected.
    m_socket = std::move(socket);
    // Each connection gets a new reader, so no leftover bytes from an earlier connection can be
    // framed into this one.
    m_leitor = std::make_unique<LeitorQuadros>(m_limiteResposta);
    m_limiteRequisicao = LimitePadraoRequisicao; // this server's is told at its login
    m_host = host;
    m_porta = porta;
}

// The TLS handshake, then the caller's look at the certificate. The server's certificate is
// self-signed: who it is comes from its fingerprint, not from a chain of authorities.
void Conexao::cifrar(QSslSocket &socket, const QString &host, quint16 porta, int timeoutMs)
{
    // falhar always throws, so each call to it ends cifrar; nothing after one of its calls runs in
    // that case.
    const auto falhar = [&](const QString &motivo) {
        socket.abort();
        throw ErroConexao(
            QStringLiteral("Não foi possível estabelecer a conexão segura (TLS) com o servidor "
                           "%1:%2: %3")
                .arg(host, QString::number(porta), motivo));
    };
    QString motivo;
    if (!tlsDisponivel(&motivo))
        falhar(motivo);
    // QueryPeer asks for the certificate without failing the handshake on one that does not
    // verify, as a self-signed one would not; judging it is left to m_conferir.
    socket.setProtocol(QSsl::TlsV1_2OrLater);
    socket.setPeerVerifyMode(QSslSocket::QueryPeer);
    socket.startClientEncryption();
    if (!socket.waitForEncrypted(timeoutMs)) {
        if (socket.error() == QAbstractSocket::SocketTimeoutError)
            falhar(QStringLiteral("sem resposta em %1.").arg(segundos(timeoutMs)));
        falhar(QStringLiteral("o servidor não respondeu como um servidor seguro (%1).")
                   .arg(socket.errorString()));
    }
    if (!m_conferir)
        return;
    // Whatever m_conferir throws reaches the caller of conectar after the socket is aborted. That
    // socket is still local there, so it is dropped.
    try {
        m_conferir(host, porta, socket.peerCertificate());
    } catch (...) {
        socket.abort();
        throw;
    }
}

void Conexao::desconectar()
{
    if (!m_socket)
        return;
    // Disconnecting the handler first keeps this side's own close from running m_aoCair.
    QObject::disconnect(m_socket.get(), &QAbstractSocket::disconnected, nullptr, nullptr);
    // Tries a graceful close, waits at most esperaAoDesconectar, then abort drops whatever is
    // still pending.
    m_socket->disconnectFromHost();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->waitForDisconnected(esperaAoDesconectar);
    m_socket->abort();
    m_socket.reset();
    m_leitor.reset();
    // Counts of requests sent ahead go to zero with the socket, so a later call is not refused for
    // answers that can no longer come.
    m_adiantadas = 0; // their answers went with the connection
}

bool Conexao::conectado() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool Conexao::segura() const
{
    return conectado() && m_socket->isEncrypted();
}

QCborArray Conexao::chamar(const QString &metodo, const QCborArray &args, int timeoutMs)
{
    timeoutMs = tempo(timeoutMs);
    // One deadline spans the send, the first frame and any later parts, so timeoutMs bounds the
    // whole call rather than each frame.
    const QDeadlineTimer prazo(timeoutMs < 0 ? -1 : timeoutMs);
    return resultadoDe(trocar(metodo, args, prazo, timeoutMs), prazo, timeoutMs);
}

// The result array of an answer whose first frame's body is `corpo`.
QCborArray Conexao::resultadoDe(QByteArray corpo, const QDeadlineTimer &prazo, int timeoutMs)
{
    // A first body without the part tag is a whole answer and is decoded as CBOR. Otherwise the
    // parts are joined and returned as a result with one element.
    if (!corpo.startsWith(inicioParte()))
        return resultado(corpo);
    // A packet in parts: gathered whole, the one value of the result.
    QByteArray pacote;
    receberPacote(std::move(corpo), prazo, timeoutMs, [&](QByteArray fatia) {
        // The first slice is moved in rather than appended, so a packet in a single slice is never
        // copied.
        if (pacote.isEmpty())
            pacote = std::move(fatia);
        else
            pacote.append(fatia);
    });
    return {valorPacote(pacote)};
}

QByteArray Conexao::chamarPacote(const QString &metodo, const QCborArray &args, int timeoutMs)
{
    QByteArray pacote;
    chamarPacote(
        metodo, args,
        [&](QByteArray fatia) {
            if (pacote.isEmpty())
                pacote = std::move(fatia);
            else
                pacote.append(fatia);
        },
        timeoutMs);
    return pacote;
}

void Conexao::chamarPacote(
    const QString &metodo, const QCborArray &args, const AoReceberFatia &aoReceber, int timeoutMs)
{
    timeoutMs = tempo(timeoutMs);
    const QDeadlineTimer prazo(timeoutMs < 0 ? -1 : timeoutMs);
    receberPacote(trocar(metodo, args, prazo, timeoutMs), prazo, timeoutMs, aoReceber);
}

void Conexao::receberPacote(
    QByteArray corpo, const QDeadlineTimer &prazo, int timeoutMs, const AoReceberFatia &aoReceber)
{
    // Counts bytes over every slice of one answer. With a 10 MB limit and three 4 MB slices, the
    // third brings the total to 12 MB and the connection is dropped.
    qint64 total = 0;
    std::exception_ptr falha;
    for (;;) {
        const bool parte = parteDaResposta(corpo);
        // A body that is neither a part nor a packet is read as an ordinary answer; an error in it
        // throws from resultado and ends the loop.
        if (!parte && !pacoteDaResposta(corpo)) {
            // Another shape ({"error": ...}, more results, no tag): read as any answer. An
            // error ends an answer in parts as well as a whole one.
            const std::optional<QByteArray> pacote = bytesDoPacote(resultado(corpo).at(0));
            if (!pacote)
                throw ErroChamada(
                    QStringLiteral("A resposta do servidor não traz um pacote de dados."));
            corpo = *pacote;
        }
        total += corpo.size();
        if (total > m_limiteResposta)
            perder(QStringLiteral("A resposta do servidor passa de %1 bytes, o limite.")
                       .arg(m_limiteResposta));
        // After aoReceber has thrown, later slices are still read but not handed on, so the stream
        // stays framed for the next call. The first exception is rethrown once the answer ends.
        if (!falha) {
            try {
                aoReceber(corpo); // shared, not copied
            } catch (...) {
                falha = std::current_exception();
            }
        }
        if (!parte)
            break;
        // The spent body goes back to the reader before the next frame is read.
        m_leitor->devolver(std::move(corpo));
        corpo = receber(prazo, timeoutMs);
    }
    if (falha)
        std::rethrow_exception(falha);
}

// Sends the request and gives the answer's (first) body.
QByteArray Conexao::trocar(
    const QString &metodo, const QCborArray &args, const QDeadlineTimer &prazo, int timeoutMs)
{
    // Checked before anything is sent, so a misuse leaves the stream untouched.
    exigirSemAdiantadas();
    if (!conectado())
        perder(QStringLiteral("Não há conexão com o servidor."));
    enviar(quadroDoPedido(metodo, args), prazo, timeoutMs);
    return receber(prazo, timeoutMs);
}

// A frame past the server's limit would have it close the connection unread (the rest of the
// stream can't be framed again): refused here, before a byte of it leaves.
QByteArray Conexao::quadroDoPedido(const QString &metodo, const QCborArray &args) const
{
    QByteArray quadro = montarQuadro(montarRequisicao(metodo, args));
    // The size reported is the body, which is the frame less its header, because the server's
    // limit is stated for the body.
    if (quadroExcede(quadro.size(), m_limiteRequisicao)) {
        const qint64 corpo = quadro.size() - TamanhoCabecalho;
        throw ErroChamada(
            QStringLiteral("A mensagem ao servidor teria %1, acima do limite de %2 que o "
                           "servidor recebe, e não foi enviada: nada do que ela levaria foi "
                           "gravado. Grave as alterações em partes menores, quando for possível, "
                           "ou %3.")
                .arg(textoBytes(corpo), textoBytes(m_limiteRequisicao),
                    comoAumentarLimiteRequisicao(corpo)));
    }
    return quadro;
}

// An answer read now would be an earlier request's.
void Conexao::exigirSemAdiantadas() const
{
    if (m_adiantadas > 0)
        throw std::logic_error("chamada com respostas adiantadas por ler");
}

void Conexao::adiantar(const QString &metodo, const QCborArray &args, int timeoutMs)
{
    timeoutMs = tempo(timeoutMs);
    if (!conectado())
        perder(QStringLiteral("Não há conexão com o servidor."));
    // Only sends: the answer is left in the socket for receberAdiantada or receberPacoteAdiantado.
    // The count rises only after the send succeeded; a failed send disconnects, and that resets
    // the count.
    enviar(quadroDoPedido(metodo, args), QDeadlineTimer(timeoutMs < 0 ? -1 : timeoutMs), timeoutMs);
    ++m_adiantadas;
}

void Conexao::contarRecebida()
{
    if (m_adiantadas == 0)
        throw std::logic_error("nenhuma resposta adiantada por ler");
    if (!conectado())
        perder(QStringLiteral("Não há conexão com o servidor."));
    // The count drops before the answer is read. An ErroChamada still consumed that answer, and a
    // lost connection resets the count anyway.
    --m_adiantadas; // whatever comes next, this answer is no longer due
}

QCborArray Conexao::receberAdiantada(int timeoutMs)
{
    contarRecebida();
    timeoutMs = tempo(timeoutMs);
    const QDeadlineTimer prazo(timeoutMs < 0 ? -1 : timeoutMs);
    return resultadoDe(receber(prazo, timeoutMs), prazo, timeoutMs);
}

void Conexao::receberPacoteAdiantado(const AoReceberFatia &aoReceber, int timeoutMs)
{
    contarRecebida();
    timeoutMs = tempo(timeoutMs);
    const QDeadlineTimer prazo(timeoutMs < 0 ? -1 : timeoutMs);
    receberPacote(receber(prazo, timeoutMs), prazo, timeoutMs, aoReceber);
}

QCborArray Conexao::resultado(const QByteArray &corpo)
{
    // An answer that cannot be read leaves the stream out of step, so the connection is dropped; a
    // call that failed throws ErroChamada and the connection goes on.
    const Resposta resposta = lerResposta(corpo, m_limitesCbor);
    if (!resposta.valida)
        perder(QStringLiteral("O servidor enviou uma resposta inválida."));
    if (resposta.falhou)
        throw ErroChamada(resposta.erro);
    return resposta.resultado;
}

void Conexao::enviar(const QByteArray &quadro, const QDeadlineTimer &prazo, int timeoutMs)
{
    // A short write means the socket refused the data, so it is treated as lost.
    if (m_socket->write(quadro) != quadro.size())
        perder(QStringLiteral("A conexão com o servidor foi perdida."));
    // Blocks until everything written has left the socket, each wait bounded by the time left. A
    // timeout on a live connection goes to esgotar; any other failure goes to perder.
    while (m_socket->bytesToWrite() > 0) {
        if (m_socket->waitForBytesWritten(int(prazo.remainingTime())))
            continue;
        if (m_socket->state() != QAbstractSocket::ConnectedState
            || m_socket->error() != QAbstractSocket::SocketTimeoutError)
            perder(QStringLiteral("A conexão com o servidor foi perdida."));
        esgotar(timeoutMs);
    }
}

QByteArray Conexao::receber(const QDeadlineTimer &prazo, int timeoutMs)
{
    QByteArray corpo;
    for (;;) {
        // Bytes already buffered are framed first, since one earlier read may have brought more
        // than one frame.
        switch (m_leitor->proximo(corpo)) {
        case LeitorQuadros::Estado::Pronto:
            return corpo;
        case LeitorQuadros::Estado::Excedido:
            perder(QStringLiteral("A resposta do servidor tem %1 bytes, acima do limite de %2 "
                                  "bytes.")
                       .arg(m_leitor->tamanhoDeclarado())
                       .arg(m_leitor->limite()));
        case LeitorQuadros::Estado::Incompleto:
            break;
        }
        if (m_socket->bytesAvailable() > 0) {
            m_leitor->lerDe(*m_socket);
            continue;
        }
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            perder(QStringLiteral("A conexão com o servidor foi perdida."));
        if (prazo.hasExpired())
            esgotar(timeoutMs);
        // A failed wait with nothing readable counts as lost unless the error is a timeout. On a
        // timeout the loop returns to the deadline check, which calls esgotar.
        if (!m_socket->waitForReadyRead(int(prazo.remainingTime()))
            && m_socket->bytesAvailable() == 0
            && m_socket->error() != QAbstractSocket::SocketTimeoutError)
            perder(QStringLiteral("A conexão com o servidor foi perdida."));
    }
}

void Conexao::perder(const QString &mensagem)
{
    desconectar();
    throw ErroConexao(mensagem);
}

void Conexao::esgotar(int timeoutMs)
{
    // A late answer would be taken for the next call's: this connection can't go on.
    desconectar();
    // The rounded seconds come from segundos, so 1500 ms reads as 2 seconds.
    throw ErroConexao(QStringLiteral("O servidor não respondeu em %1.").arg(segundos(timeoutMs)));
}

} // namespace vosk::remote
