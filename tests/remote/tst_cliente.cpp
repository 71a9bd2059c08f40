/*
 * Exercises the Conexao client against real sockets on the loopback interface. ServidorFalso
 * serves exactly one connection on a worker thread: it reads one framed request and replies with
 * canned bytes, which may be empty, broken or over the limit, then either closes or waits for the
 * client. The data-driven cases check the error type and text the client reports and whether the
 * connection survives. An error answer keeps the connection, while lost, invalid, oversized or
 * late answers drop it.
 */
#include "remote/Conexao.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"
#include "remote/Quadros.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <atomic>
#include <memory>

using namespace vosk::remote;

namespace {

// A server that takes one connection, reads one request, writes `resposta` and then closes
// the connection (or keeps it open until the client leaves).
class ServidorFalso
{
public:
    ServidorFalso(const QByteArray &resposta, bool fechar)
    {
        m_thread.reset(QThread::create([this, resposta, fechar] { atender(resposta, fechar); }));
        m_thread->start();
        // Polls until the server thread has published its port; until then m_porta reads 0, so
        // porta() must not be used before listening starts.
        while (m_porta.load() == 0)
            QThread::msleep(1);
    }
    ~ServidorFalso() { m_thread->wait(); }

    quint16 porta() const { return m_porta.load(); }

private:
    void atender(const QByteArray &resposta, bool fechar)
    {
        QTcpServer servidor;
        servidor.listen(QHostAddress::LocalHost, 0);
        m_porta = servidor.serverPort();
        if (!servidor.waitForNewConnection(10'000))
            return;
        std::unique_ptr<QTcpSocket> socket(servidor.nextPendingConnection());
        LeitorQuadros leitor(LimitePadraoRequisicao);
        QByteArray corpo;
        // Checks for a complete frame before each read, so bytes already buffered are consumed
        // first. The loop also stops after 10 seconds without data.
        while (leitor.proximo(corpo) != LeitorQuadros::Estado::Pronto
            && socket->waitForReadyRead(10'000))
            leitor.acrescentar(socket->readAll());
        // An empty answer writes nothing, which is how the timeout case and the
        // closes-without-answering case are built.
        socket->write(resposta);
        socket->waitForBytesWritten(5000);
        if (fechar)
            socket->disconnectFromHost();
        else
            socket->waitForDisconnected(20'000);
    }

    std::unique_ptr<QThread> m_thread;
    std::atomic<quint16> m_porta {0};
};

// Binds an ephemeral port and closes it when servidor goes out of scope, leaving a port number
// where nothing listens.
quint16 portaLivre()
{
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost, 0);
    return servidor.serverPort();
}

} // namespace

class TstCliente : public QObject
{
    Q_OBJECT
private slots:
    void nadaEscutaNaPorta();
    void semConexao();
    void respostaDoServidor_data();
    void respostaDoServidor();
    void tempoEsgotado_data();
    void tempoEsgotado();
    void quedaEntreChamadas_data();
    void quedaEntreChamadas();
};

void TstCliente::nadaEscutaNaPorta()
{
    const quint16 porta = portaLivre();
    Conexao conexao;
    try {
        conexao.conectar(QStringLiteral("127.0.0.1"), porta, 5000);
        QFAIL("nothing listens there");
    } catch (const ErroConexao &e) {
        QCOMPARE(e.mensagem(),
            QStringLiteral("Não foi possível conectar ao servidor 127.0.0.1:%1: conexão "
                           "recusada (nenhum servidor atende nessa porta).")
                .arg(porta));
    }
    QVERIFY(!conexao.conectado());
}

void TstCliente::semConexao()
{
    Conexao conexao;
    QVERIFY_THROWS_EXCEPTION(ErroConexao, conexao.chamar(QStringLiteral("Commit")));
}

void TstCliente::respostaDoServidor_data()
{
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<bool>("fechar");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<bool>("conexaoSegue");

    QTest::newRow("closes without answering")
        << QByteArray() << true << QStringLiteral("A conexão com o servidor foi perdida.") << false;
    // A valid frame cut short by 3 bytes before the server closes: a partial answer counts as a
    // lost connection, not as an invalid one.
    QTest::newRow("closes after half an answer")
        << montarQuadro(montarResultado({QStringLiteral("OK")})).chopped(3) << true
        << QStringLiteral("A conexão com o servidor foi perdida.") << false;
    // A well-formed frame whose CBOR is a text instead of an answer map.
    QTest::newRow("answers with something that is not an answer")
        << montarQuadro(QCborValue(QStringLiteral("olá"))) << false
        << QStringLiteral("O servidor enviou uma resposta inválida.") << false;
    // 1000 bytes of payload against the 100-byte limit set in the test body; the client refuses it
    // and drops the connection.
    QTest::newRow("answer longer than the limit")
        << QByteArray("\x00\x00\x03\xe8", 4) + QByteArray(1000, 'x') << false
        << QStringLiteral("A resposta do servidor tem 1000 bytes, acima do limite de 100 bytes.")
        << false;
    // Only an error answer is a call failure: it raises ErroChamada and the connection stays
    // usable.
    QTest::newRow("error answer") << montarQuadro(
        montarErro(QStringLiteral("Usuário sem permissão.")))
                                  << false << QStringLiteral("Usuário sem permissão.") << true;
}

void TstCliente::respostaDoServidor()
{
    QFETCH(QByteArray, resposta);
    QFETCH(bool, fechar);
    QFETCH(QString, erro);
    QFETCH(bool, conexaoSegue);
    ServidorFalso servidor(resposta, fechar);
    Conexao conexao;
    conexao.definirLimiteResposta(100);
    conexao.conectar(QStringLiteral("127.0.0.1"), servidor.porta());
    try {
        conexao.chamar(QStringLiteral("Select"), {QStringLiteral("SELECT 1")}, 10'000);
        QFAIL("the call must fail");
    } catch (const ErroChamada &e) {
        QVERIFY(conexaoSegue);
        QCOMPARE(e.mensagem(), erro);
    } catch (const ErroConexao &e) {
        QVERIFY(!conexaoSegue);
        QCOMPARE(e.mensagem(), erro);
    }
    QCOMPARE(conexao.conectado(), conexaoSegue);
}

void TstCliente::tempoEsgotado_data()
{
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("erro");
    // The texts round the timeout up to whole seconds: 150 ms reports 1 segundo, and 1001 ms
    // reports 2 segundos.
    QTest::newRow("under a second")
        << 150 << QStringLiteral("O servidor não respondeu em 1 segundo.");
    QTest::newRow("just over a second")
        << 1001 << QStringLiteral("O servidor não respondeu em 2 segundos.");
}

void TstCliente::tempoEsgotado()
{
    QFETCH(int, timeoutMs);
    QFETCH(QString, erro);
    // With an empty answer and fechar false, the server keeps the connection open without
    // replying, so only the timeout can end the call.
    ServidorFalso servidor(QByteArray(), false);
    Conexao conexao;
    conexao.conectar(QStringLiteral("127.0.0.1"), servidor.porta());
    try {
        conexao.chamar(QStringLiteral("GetRecords"), {}, timeoutMs);
        QFAIL("the call must time out");
    } catch (const ErroConexao &e) {
        QCOMPARE(e.mensagem(), erro);
    }
    // A late answer would be read as the next call's: the connection is closed.
    QVERIFY(!conexao.conectado());
}

void TstCliente::quedaEntreChamadas_data()
{
    QTest::addColumn<bool>("servidorFecha");
    QTest::newRow("the server closes: noticed") << true;
    QTest::newRow("the client disconnects: not a fall") << false;
}

// Between calls nothing reads the socket but the event loop: it tells when the server went.
void TstCliente::quedaEntreChamadas()
{
    QFETCH(bool, servidorFecha);
    QTcpServer servidor;
    QVERIFY(servidor.listen(QHostAddress::LocalHost, 0));
    Conexao conexao;
    int quedas = 0;
    // quedas counts how often the fall callback runs; the two rows expect 1 and 0.
    conexao.definirAoCair([&quedas] { ++quedas; });
    conexao.conectar(QStringLiteral("127.0.0.1"), servidor.serverPort());
    QVERIFY(servidor.waitForNewConnection(10'000));
    std::unique_ptr<QTcpSocket> lado(servidor.nextPendingConnection());
    if (servidorFecha) {
        lado->disconnectFromHost();
        // QTRY_COMPARE spins the event loop until the callback has run, since no call is in
        // progress to read the socket.
        QTRY_COMPARE(quedas, 1);
        QVERIFY(!conexao.conectado());
        QVERIFY_THROWS_EXCEPTION(ErroConexao, conexao.chamar(QStringLiteral("Commit")));
    } else {
        conexao.desconectar();
        // Delivers any pending socket events, so a notification caused by desconectar would be
        // counted before the comparison.
        QCoreApplication::processEvents();
        QCOMPARE(quedas, 0);
    }
}

QTEST_GUILESS_MAIN(TstCliente)
#include "tst_cliente.moc"
