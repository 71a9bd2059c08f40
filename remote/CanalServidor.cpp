#include "remote/CanalServidor.h"

#include "remote/Atendimento.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"
#include "remote/Sessao.h"
#include "remote/VigiaSaidas.h"

#include <QCborValue>
#include <QHostAddress>
#include <QSslSocket>
#include <QThread>
#include <QTimer>

namespace vosk::remote {

namespace {

constexpr int esperaAoFechar = 2000;
// Unsent bytes a connection may hold while it answers in parts, and how long it waits for the
// peer to take some of them.
constexpr qint64 MaximoPorEnviar = 4 * TamanhoPartePadrao;
constexpr int EsperaPorLeitura = 120000;
// The socket copies what it is written into blocks of its own: written in pieces of this size,
// a large frame fills small blocks the allocator hands out again frame after frame, rather than
// one block of the frame's size mapped and unmapped each time.
constexpr qsizetype PedacoEscrita = 64 * 1024;
// A TLS record of a handshake begins with this byte. No frame does: as a length's first byte it
// would declare hundreds of megabytes.
constexpr char InicioTls = 0x16;
// How long a connection turned away by the limits waits for the request it answers.
constexpr int EsperaRecusa = 5000;

QString textoDoEndereco(const QHostAddress &endereco)
{
    bool ipv4 = false;
    const quint32 v4 = endereco.toIPv4Address(&ipv4);
    return ipv4 ? QHostAddress(v4).toString() : endereco.toString();
}

} // namespace

CanalServidor::CanalServidor(Config config)
    : m_config(std::move(config))
    , m_leitor(m_config.limiteAntesLogin)
{ }

CanalServidor::~CanalServidor() = default;

void CanalServidor::iniciar()
{
    m_socket = new QSslSocket(this);
    if (!m_socket->setSocketDescriptor(m_config.descritor)) {
        qWarning("vosk_remote: conexão %llu recusada: %s", m_config.id,
            qPrintable(m_socket->errorString()));
        terminar();
        return;
    }
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    if (m_config.recusa.isEmpty()) {
        if (!criarSessao())
            return;
    } else {
        QTimer::singleShot(EsperaRecusa, this, [this] {
            if (m_terminado)
                return;
            m_socket->abort();
            terminar();
        });
    }
    connect(m_socket, &QSslSocket::readyRead, this, &CanalServidor::lerDados);
    connect(m_socket, &QSslSocket::disconnected, this, &CanalServidor::terminar);
    connect(m_socket, &QSslSocket::encrypted, this, [this] {
        m_fase = Fase::Aberta;
        lerDados();
    });
    connect(m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError erro) {
        const bool falhaTls = erro == QAbstractSocket::SslHandshakeFailedError
            || erro == QAbstractSocket::SslInternalError
            || erro == QAbstractSocket::SslInvalidUserDataError;
        if (falhaTls && !m_terminado)
            qWarning("vosk_remote: conexão %llu de %s encerrada: falha no TLS (%s)", m_config.id,
                qPrintable(m_socket->peerAddress().toString()),
                qPrintable(m_socket->errorString()));
        if (falhaTls || m_socket->state() == QAbstractSocket::UnconnectedState) {
            m_socket->abort();
            terminar();
        }
    });
    lerDados();
}

bool CanalServidor::criarSessao()
{
    const InfoConexao info {textoDoEndereco(m_socket->peerAddress()), m_socket->peerPort(),
        m_config.id, m_config.limiteQuadro};
    try {
        m_sessao = m_config.fabrica(info);
    } catch (const std::exception &e) {
        qWarning("vosk_remote: sessão da conexão %llu não criada: %s", m_config.id, e.what());
    } catch (...) {
        qWarning("vosk_remote: sessão da conexão %llu não criada", m_config.id);
    }
    if (!m_sessao) {
        terminar();
        return false;
    }
    armarPrazoLogin();
    return true;
}

void CanalServidor::armarPrazoLogin()
{
    if (m_config.tempoLogin <= 0)
        return;
    if (!m_prazoLogin) {
        m_prazoLogin = new QTimer(this);
        m_prazoLogin->setSingleShot(true);
        connect(m_prazoLogin, &QTimer::timeout, this, [this] {
            if (!m_terminado && m_sessao && !m_sessao->autenticada()) {
                qWarning("vosk_remote: conexão %llu de %s fechada: sem login em %d s", m_config.id,
                    qPrintable(m_socket->peerAddress().toString()), m_config.tempoLogin / 1000);
                m_socket->abort();
                terminar();
            }
        });
    }
    m_prazoLogin->start(m_config.tempoLogin);
}

void CanalServidor::conferirLogin()
{
    const bool autenticada = m_sessao && m_sessao->autenticada();
    if (autenticada == m_autenticada)
        return;
    m_autenticada = autenticada;
    if (m_config.aoMudarLogin)
        m_config.aoMudarLogin(m_config.id, autenticada);
    if (!autenticada)
        armarPrazoLogin();
}

void CanalServidor::fechar()
{
    if (m_terminado)
        return;
    if (m_socket->state() != QAbstractSocket::UnconnectedState) {
        m_socket->disconnectFromHost();
        if (m_socket->state() != QAbstractSocket::UnconnectedState
            && !m_socket->waitForDisconnected(esperaAoFechar))
            m_socket->abort();
    }
    terminar();
}

void CanalServidor::lerDados()
{
    // A session that runs an event loop inside a call could bring us back here: the outer
    // loop goes on reading instead.
    if (m_lendo)
        return;
    if (m_recusando) {
        // Drained while closing: a close with unread bytes would reset the connection and
        // could lose the error answer on its way.
        m_socket->readAll();
        return;
    }
    if (m_fase == Fase::Inicio)
        escolherCamada();
    if (m_fase != Fase::Aberta || m_recusando)
        return;
    if (!m_config.recusa.isEmpty()) {
        // answered once the request is here: a close before it came could reset the
        // connection under the answer
        if (m_socket->bytesAvailable() > 0)
            recusar(m_config.recusa);
        return;
    }
    m_lendo = true;
    try {
        while (!m_terminado && !m_recusando && m_socket->bytesAvailable() > 0) {
            m_leitor.lerDe(*m_socket);
            atenderQuadros();
        }
    } catch (...) {
        // Memory ran out (or worse) outside a call: this connection ends, the server goes on.
        qWarning("vosk_remote: conexão %llu encerrada por falta de recursos", m_config.id);
        m_lendo = false;
        m_socket->abort();
        terminar();
        return;
    }
    m_lendo = false;
}

// The first byte tells a TLS handshake from a plain frame. It is only peeked at: the handshake,
// or the frame reader, takes it from the socket.
void CanalServidor::escolherCamada()
{
    char primeiro = 0;
    if (m_socket->peek(&primeiro, 1) < 1)
        return;
    if (!m_config.tls.valida()) {
        m_fase = Fase::Aberta;
        return;
    }
    if (primeiro == InicioTls) {
        m_fase = Fase::Aperto;
        m_socket->setLocalCertificate(m_config.tls.certificado);
        m_socket->setPrivateKey(m_config.tls.chave);
        m_socket->setProtocol(QSsl::TlsV1_2OrLater);
        m_socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        m_socket->startServerEncryption();
        return;
    }
    if (m_config.exigirTlsSempre || !enderecoLocal(m_socket->peerAddress())) {
        qWarning("vosk_remote: conexão %llu de %s recusada: sem TLS", m_config.id,
            qPrintable(m_socket->peerAddress().toString()));
        recusar(QStringLiteral("Este servidor do VOSK só aceita conexões seguras (TLS)."));
        return;
    }
    m_fase = Fase::Aberta;
}

void CanalServidor::atenderQuadros()
{
    QByteArray corpo;
    while (!m_terminado) {
        m_leitor.definirLimite(
            m_sessao->autenticada() ? m_config.limiteQuadro : m_config.limiteAntesLogin);
        switch (m_leitor.proximo(corpo)) {
        case LeitorQuadros::Estado::Incompleto:
            return;
        case LeitorQuadros::Estado::Excedido:
            recusarQuadro();
            return;
        case LeitorQuadros::Estado::Pronto:
            atenderVigiado(corpo);
            conferirLogin();
            if (m_parSaiu) {
                // Nobody waits for the rest of this answer, nor for the requests still buffered.
                m_socket->abort();
                terminar();
                return;
            }
            break;
        }
    }
}

// Runs one request while the watch looks at the socket: a peer that leaves meanwhile has the
// session cancel the call instead of keeping the database busy for nobody.
void CanalServidor::atenderVigiado(const QByteArray &corpo)
{
    if (m_config.vigia)
        m_vigia = m_config.vigia->vigiar(int(m_socket->socketDescriptor()), [this] {
            m_parSaiu = true;
            m_sessao->cancelar();
        });
    struct Esquecer
    {
        CanalServidor &canal;
        ~Esquecer() { canal.esquecerVigia(); }
    } esquecer {*this};
    atenderQuadro(*m_sessao, corpo, m_config.limites, *this);
}

void CanalServidor::esquecerVigia()
{
    if (m_config.vigia && m_vigia != 0)
        m_config.vigia->esquecer(std::exchange(m_vigia, 0));
}

void CanalServidor::escrever(const QCborValue &mensagem)
{
    try {
        escreverQuadro(montarQuadro(mensagem));
    } catch (const ErroRemoto &e) {
        escreverQuadro(montarQuadro(montarErro(e.mensagem())));
    }
}

void CanalServidor::escreverQuadro(QByteArray quadro)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    for (qsizetype feito = 0; feito < quadro.size(); feito += PedacoEscrita)
        m_socket->write(quadro.constData() + feito, std::min(PedacoEscrita, quadro.size() - feito));
    quadro = QByteArray();
    m_socket->flush(); // ours goes at once
}

void CanalServidor::enviar(QByteArray quadro)
{
    if (m_parSaiu || m_socket->state() != QAbstractSocket::ConnectedState)
        throw ErroConexao(QStringLiteral("A conexão foi encerrada."));
    escreverQuadro(std::move(quadro));
    // A peer that takes nothing for this long is not reading: the connection is dropped
    // rather than the answer kept in memory.
    while (m_socket->bytesToWrite() > MaximoPorEnviar) {
        if (m_socket->waitForBytesWritten(EsperaPorLeitura))
            continue;
        m_socket->abort();
        throw ErroConexao(QStringLiteral("O cliente deixou de ler a resposta."));
    }
}

void CanalServidor::recusarQuadro()
{
    // The rest of the stream can't be framed again.
    recusar(
        QStringLiteral("Requisição inválida: a mensagem tem %1 bytes, acima do limite de %2 bytes.")
            .arg(m_leitor.tamanhoDeclarado())
            .arg(m_leitor.limite()));
}

// Answers once and closes.
void CanalServidor::recusar(const QString &texto)
{
    m_recusando = true;
    escrever(montarErro(texto));
    m_socket->readAll();
    m_socket->disconnectFromHost();
}

void CanalServidor::terminar()
{
    if (m_terminado)
        return;
    m_terminado = true;
    // A session that runs an event loop inside a call may see its connection end there: the
    // watch lets go of it before the session goes.
    esquecerVigia();
    if (m_sessao) {
        try {
            m_sessao->encerrar();
        } catch (...) {
            qWarning("vosk_remote: falha ao encerrar a sessão da conexão %llu", m_config.id);
        }
        m_sessao.reset();
    }
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    m_config.aoTerminar(m_config.id);
    QThread::currentThread()->quit();
}

} // namespace vosk::remote
