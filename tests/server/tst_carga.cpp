/*
 * Load and robustness tests against one ServidorDeTeste, with the user and server set up in
 * initTestCase. Fifty threads each log in, run queries and call MaxValue concurrently; then the
 * monitor must show consecutive new ids, all released, with fifty distinct machine names.
 * Malformed frames are written over a plain TCP socket, and afterwards a fresh normal login must
 * still succeed. Malformed calls in a logged-in session must fail with exact user-facing messages
 * while the session stays usable. Raw frames are a 4-byte big-endian length followed by a CBOR
 * body, built by quadroCru and read back by respostaCrua.
 */
#include "packet/PacketCodec.h"
#include "remote/Conexao.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"
#include "remote/Quadros.h"
#include "server/MonitorConexoes.h"
#include "tests/server/ServidorDeTeste.h"

#include <QCborMap>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

using vosk::remote::ErroChamada;

namespace {

// A 3-byte body gives the header 00 00 00 03 followed by the body.
QByteArray quadroCru(const QByteArray &corpo)
{
    QByteArray q(4, '\0');
    const quint32 n = quint32(corpo.size());
    q[0] = char(n >> 24);
    q[1] = char(n >> 16);
    q[2] = char(n >> 8);
    q[3] = char(n);
    return q + corpo;
}

// The answer to what was sent, or a null value when the server closed the connection.
QCborValue respostaCrua(QTcpSocket &s)
{
    QByteArray lido;
    // At most 100 rounds of up to 100 ms each, so it gives up after about 10 s.
    for (int i = 0; i < 100; ++i) {
        if (lido.size() >= 4) {
            const quint32 n = (quint32(quint8(lido[0])) << 24) | (quint32(quint8(lido[1])) << 16)
                | (quint32(quint8(lido[2])) << 8) | quint32(quint8(lido[3]));
            // Only the first complete frame is decoded; any bytes after it are ignored.
            if (lido.size() >= qsizetype(4 + n))
                return QCborValue::fromCbor(lido.mid(4, n));
        }
        // A closed socket with nothing buffered returns null, which is how the caller sees the
        // server hang up.
        if (s.state() != QAbstractSocket::ConnectedState && s.bytesAvailable() == 0)
            return QCborValue();
        s.waitForReadyRead(100);
        lido += s.readAll();
    }
    return QCborValue();
}

} // namespace

class TstCarga : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fiftyClientsTogether();
    void badFramesThenNormalLogin_data();
    void badFramesThenNormalLogin();
    void badCallsOnAnOpenSession_data();
    void badCallsOnAnOpenSession();

private:
    std::unique_ptr<ServidorDeTeste> m_srv;
};

void TstCarga::initTestCase()
{
    m_srv = std::make_unique<ServidorDeTeste>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_srv->criarUsuario("ana", "segredo", "ro_orcamento");
}

void TstCarga::fiftyClientsTogether()
{
    const int clientes = 50;
    // Expects the fifty logins to take the ids right after the current last one.
    const int primeiroId = m_srv->monitor().ultimoId() + 1;
    const int conectadosAntes = m_srv->monitor().conexoes();
    // Sized before any thread starts, so it never reallocates; each thread writes only its own
    // slot, so no lock is needed.
    std::vector<QString> falhas(clientes);
    std::vector<std::unique_ptr<QThread>> threads;
    const quint16 porta = m_srv->porta();
    for (int i = 0; i < clientes; ++i) {
        threads.emplace_back(QThread::create([&falhas, i, porta] {
            try {
                vosk::remote::Conexao c;
                c.conectar("127.0.0.1", porta);
                QCborArray args = argumentosLogin("ana", "segredo", ServidorDeTeste::versao());
                // A distinct machine name per client, which the check of computadores below relies
                // on.
                args[2] = QStringLiteral("PC%1").arg(i);
                const QCborArray r = c.chamar("Login", args);
                if (r.at(0).toString() != QLatin1String("OK"))
                    falhas[i] = "login: " + r.at(0).toString();
                for (int k = 0; k < 5 && falhas[i].isEmpty(); ++k) {
                    // The server computes i + k, and the result is compared against the same sum.
                    const QString sql
                        = QStringLiteral("SELECT %1 + %2 FROM rdb$database").arg(i).arg(k);
                    const QCborArray s = c.chamar("Select", {sql, QCborValue()});
                    vosk::packet::Dataset d;
                    QString erro;
                    const QByteArray b
                        = vosk::remote::bytesDoPacote(s.at(0)).value_or(QByteArray());
                    if (!vosk::packet::decodeDataset(b, &d, &erro) || d.rows.size() != 1
                        || std::get<qint64>(d.rows.at(0).at(0)) != i + k)
                        falhas[i] = "select " + sql + ": " + erro;
                }
                const QCborArray m = c.chamar("MaxValue", {"tb_usuario", "user_tx_role", ""});
                if (m.size() != 1)
                    falhas[i] = QStringLiteral("MaxValue");
            } catch (const std::exception &e) {
                falhas[i] = QString::fromUtf8(e.what());
            }
        }));
        threads.back()->start();
    }
    for (auto &t : threads)
        QVERIFY(t->wait(120000));
    for (int i = 0; i < clientes; ++i)
        QVERIFY2(
            falhas[i].isEmpty(), qPrintable(QStringLiteral("client %1: %2").arg(i).arg(falhas[i])));

    // Exactly fifty new ids, numbered one after another from primeiroId.
    QCOMPARE(m_srv->monitor().ultimoId(), primeiroId + clientes - 1);
    // Disconnections may be registered after the client threads end, so the count is polled for up
    // to 20 s.
    QTRY_COMPARE_WITH_TIMEOUT(m_srv->monitor().conexoes(), conectadosAntes, 20000);
    int liberadas = 0;
    QSet<QString> computadores;
    for (const auto &linha : m_srv->monitor().linhas()) {
        if (linha.id < primeiroId)
            continue;
        // The bool comparison adds 1 for each released connection.
        liberadas += linha.status == vosk::server::Conexao::Desconectado;
        computadores.insert(linha.computador);
    }
    QCOMPARE(liberadas, clientes);
    QCOMPARE(int(computadores.size()), clientes);
}

void TstCarga::badFramesThenNormalLogin_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("respondeErro");

    // The header 7f ff 00 00 announces 0x7fff0000 = 2147418112 bytes with no body. No error answer
    // is required; the row checks only that a normal login works afterwards.
    QByteArray enorme(4, '\0');
    enorme[0] = char(0x7f);
    enorme[1] = char(0xff);
    QTest::newRow("oversize frame") << enorme << false;
    QTest::newRow("body that is not CBOR") << quadroCru(QByteArray::fromHex("ffff1c")) << true;
    QTest::newRow("map without call")
        << quadroCru(QCborValue(QCborMap {{QStringLiteral("args"), QCborArray()}}).toCbor())
        << true;
    QTest::newRow("not a map") << quadroCru(QCborValue(QCborArray {1, 2}).toCbor()) << true;
    QTest::newRow("args not an array") << quadroCru(QCborValue(
        QCborMap {{QStringLiteral("call"), QStringLiteral("Login")},
            {QStringLiteral("args"), 7}}).toCbor())
                                       << true;
    QTest::newRow("unknown method before login") << quadroCru(
        QCborValue(QCborMap {{QStringLiteral("call"), QStringLiteral("Nada")}}).toCbor())
                                                 << true;
    // The lowercase method name and a single argument must both be answered with an error, not a
    // dropped connection.
    QTest::newRow("login with too few arguments") << quadroCru(QCborValue(
        QCborMap {{QStringLiteral("call"), QStringLiteral("login")},
            {QStringLiteral("args"), QCborArray {"ana"}}}).toCbor())
                                                  << true;
    // A fixed seed gives the same bytes on every run.
    QRandomGenerator gerador(20240513);
    QByteArray aleatorio(4096, '\0');
    for (auto &b : aleatorio)
        b = char(gerador.bounded(256));
    // The first four random bytes make an arbitrary length, so no answer is required.
    QTest::newRow("random bytes") << aleatorio << false;
}

void TstCarga::badFramesThenNormalLogin()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, respondeErro);

    {
        QTcpSocket s;
        s.connectToHost("127.0.0.1", m_srv->porta());
        QVERIFY(s.waitForConnected(5000));
        s.write(bytes);
        QVERIFY(s.waitForBytesWritten(5000));
        const QCborValue r = respostaCrua(s);
        // When respondeErro is false, either a reply or a closed connection is accepted.
        if (respondeErro) {
            QVERIFY2(r.isMap(), qPrintable(r.toDiagnosticNotation()));
            QVERIFY(!r.toMap().value(QStringLiteral("error")).toString().isEmpty());
        }
    }
    // A new connection shows the listener still accepts and logs in clients after the bad input.
    auto c = m_srv->conectar();
    QCOMPARE(ServidorDeTeste::login(*c, "ana", "segredo").at(0).toString(), QStringLiteral("OK"));
}

void TstCarga::badCallsOnAnOpenSession_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<QCborArray>("args");
    QTest::addColumn<QString>("erro");

    // The expected texts are the exact messages the user would be shown, compared character by
    // character.
    QTest::newRow("unknown method") << "Apagar" << QCborArray {} << "Método desconhecido: Apagar";
    QTest::newRow("Select with a number")
        << "Select" << QCborArray {42, QCborValue()}
        << "Argumentos inválidos para Select: o argumento 1 deve ser texto.";
    QTest::newRow("MaxValue with two arguments")
        << "MaxValue" << QCborArray {"tb_usuario", "user_tx_login"}
        << "Argumentos inválidos para MaxValue: esperados 3, recebidos 2.";
    QTest::newRow("DuplicateEmpreendimento with text")
        << "DuplicateEmpreendimento" << QCborArray {"1", 0}
        << "Argumentos inválidos para DuplicateEmpreendimento: o argumento 1 deve ser um número "
           "inteiro.";
    QTest::newRow("StartTransaction with an argument")
        << "StartTransaction" << QCborArray {1}
        << "Argumentos inválidos para StartTransaction: esperados 0, recebidos 1.";
}

void TstCarga::badCallsOnAnOpenSession()
{
    QFETCH(QString, metodo);
    QFETCH(QCborArray, args);
    QFETCH(QString, erro);

    // Each data row logs in on a new session.
    auto c = m_srv->entrar("ana", "segredo");
    try {
        c->chamar(metodo, args);
        QFAIL("the call was answered");
    } catch (const ErroChamada &e) {
        QCOMPARE(e.mensagem(), erro);
    }
    // the session goes on
    QCOMPARE(c->chamar("MaxValue", {"tb_usuario", "user_tx_role", ""}).size(), 1);
}

QTEST_GUILESS_MAIN(TstCarga)
#include "tst_carga.moc"
