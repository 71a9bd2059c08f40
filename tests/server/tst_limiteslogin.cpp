#include "remote/Conexao.h"
#include "remote/Quadros.h"
#include "tests/server/ServidorDeTeste.h"

#include <QCborMap>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>

#include <sys/resource.h>

#include <memory>
#include <vector>

using namespace vosk;

namespace {

// A connection from `origem`, any address of 127.0.0.0/8: the server tells peers apart by it.
std::unique_ptr<QTcpSocket> conectarDe(const QString &origem, quint16 porta)
{
    auto s = std::make_unique<QTcpSocket>();
    if (!s->bind(QHostAddress(origem)))
        return nullptr;
    s->connectToHost(QHostAddress::LocalHost, porta);
    return s;
}

void enviarLogin(QTcpSocket &s, const QString &usuario, const QString &senha)
{
    QCborMap pedido;
    pedido.insert(QStringLiteral("call"), QStringLiteral("Login"));
    pedido.insert(
        QStringLiteral("args"), argumentosLogin(usuario, senha, ServidorDeTeste::versao()));
    s.write(remote::montarQuadro(pedido));
    s.flush();
}

// LoginOK ("OK", "ERROR-03"...) or the call's error text; empty when the connection closed.
QString respostaLogin(QTcpSocket &s)
{
    remote::LeitorQuadros leitor(1 << 20);
    QByteArray corpo;
    const QDeadlineTimer prazo(60000);
    while (leitor.proximo(corpo) != remote::LeitorQuadros::Estado::Pronto) {
        if (prazo.hasExpired() || s.state() != QAbstractSocket::ConnectedState)
            return {};
        if (s.bytesAvailable() == 0)
            s.waitForReadyRead(100);
        leitor.lerDe(s);
    }
    const QCborMap resposta = QCborValue::fromCbor(corpo).toMap();
    if (resposta.contains(QStringLiteral("error")))
        return resposta.value(QStringLiteral("error")).toString();
    return resposta.value(QStringLiteral("result")).toArray().at(0).toString();
}

QString loginDe(const QString &origem, quint16 porta, const QString &usuario, const QString &senha)
{
    auto s = conectarDe(origem, porta);
    if (!s || !s->waitForConnected(5000))
        return QStringLiteral("(sem conexão)");
    enviarLogin(*s, usuario, senha);
    return respostaLogin(*s);
}

} // namespace

// The server's own limits on logins and on connections that have not logged in, as it starts
// with them (no setting changed): what a stranger can do to them holds off only the stranger.
class TstLimitesLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void concurrentWrongLoginsReachTheCheckOnlyAsAllowed();
    void idleConnectionsFromManyAddressesLeaveRoomForALogin();
    void pastTheLimitOfAnAddressTheLoginIsToldWhy();

private:
    std::unique_ptr<ServidorDeTeste> m_srv;
};

void TstLimitesLogin::initTestCase()
{
    // Some hundreds of sockets on both ends in this process.
    rlimit limite {};
    getrlimit(RLIMIT_NOFILE, &limite);
    limite.rlim_cur = limite.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limite);
    m_srv = std::make_unique<ServidorDeTeste>(QString(), QString());
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_srv->criarUsuario("alvo", "certa", "ro_consulta");
    m_srv->criarUsuario("vizinho", "certa", "ro_consulta");
}

void TstLimitesLogin::concurrentWrongLoginsReachTheCheckOnlyAsAllowed()
{
    const quint16 porta = m_srv->porta();
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < 24; ++i) {
        sockets.push_back(conectarDe(QStringLiteral("127.0.0.3"), porta));
        QVERIFY(sockets.back() && sockets.back()->waitForConnected(5000));
    }
    for (auto &s : sockets)
        enviarLogin(*s, QStringLiteral("alvo"), QStringLiteral("errada"));
    int checadas = 0;
    int retidas = 0;
    for (auto &s : sockets) {
        const QString r = respostaLogin(*s);
        checadas += r == QLatin1String("ERROR-03");
        retidas += r.startsWith(QLatin1String("Muitas tentativas de login sem sucesso. Tente de "
                                              "novo em "));
    }
    // Three wrong passwords in a row are free; the others waited for them and were held off.
    QCOMPARE(checadas, 3);
    QCOMPARE(retidas, 21);
    // The stranger's failures hold off the stranger's own address for that user only...
    QVERIFY(loginDe("127.0.0.3", porta, "alvo", "certa").startsWith("Muitas tentativas"));
    QCOMPARE(loginDe("127.0.0.3", porta, "vizinho", "certa"), QStringLiteral("OK"));
    // ...never the user's right password from an address without failures.
    QCOMPARE(loginDe("127.0.0.4", porta, "alvo", "certa"), QStringLiteral("OK"));
}

void TstLimitesLogin::idleConnectionsFromManyAddressesLeaveRoomForALogin()
{
    const quint16 porta = m_srv->porta();
    std::vector<std::unique_ptr<QTcpSocket>> ociosas;
    for (int lote = 0; lote < 12; ++lote) {
        for (int i = 0; i < 50; ++i) {
            const QString origem = QStringLiteral("127.0.0.%1").arg(10 + (lote * 50 + i) % 10);
            ociosas.push_back(conectarDe(origem, porta));
            QVERIFY(ociosas.back());
        }
        for (size_t i = ociosas.size() - 50; i < ociosas.size(); ++i)
            ociosas[i]->waitForConnected(5000);
    }
    QCOMPARE(ociosas.size(), size_t(600));
    // A real login, from an address that holds none of them, gets in while they are all there.
    QElapsedTimer relogio;
    relogio.start();
    auto c = m_srv->entrar("vizinho", "certa");
    qInfo("login beside 600 idle connections: %lld ms", relogio.elapsed());
    QVERIFY(c->conectado());
    // The server holds a bounded number of them: at most 32 from each of the ten addresses,
    // and at most 64 turned away that wait a few seconds for a request to answer why.
    int abertas = 0;
    for (auto &s : ociosas) {
        s->waitForReadyRead(1);
        abertas += s->state() == QAbstractSocket::ConnectedState;
    }
    QVERIFY2(abertas <= 320 + 64, qPrintable(QString::number(abertas)));
}

// One address past its connections waiting for a login (a terminal server whose users all log
// in at once): the next one is told why in Portuguese, and is let in once the others are gone.
void TstLimitesLogin::pastTheLimitOfAnAddressTheLoginIsToldWhy()
{
    const quint16 porta = m_srv->porta();
    const QString origem = QStringLiteral("127.0.0.40");
    std::vector<std::unique_ptr<QTcpSocket>> esperando;
    for (int i = 0; i < 32; ++i) {
        esperando.push_back(conectarDe(origem, porta));
        QVERIFY(esperando.back() && esperando.back()->waitForConnected(5000));
    }
    const QString resposta = loginDe(origem, porta, "vizinho", "certa");
    QVERIFY2(
        resposta.startsWith(QStringLiteral(
            "O servidor de aplicações do VOSK está recebendo muitas conexões ao mesmo tempo.")),
        qPrintable(resposta));
    esperando.clear();
    QTRY_COMPARE_WITH_TIMEOUT(
        loginDe(origem, porta, "vizinho", "certa"), QStringLiteral("OK"), 10000);
}

QTEST_GUILESS_MAIN(TstLimitesLogin)
#include "tst_limiteslogin.moc"
