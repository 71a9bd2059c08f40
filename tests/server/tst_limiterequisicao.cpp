// The request limit a server is configured with (MaxRequisicao in vosk_svr.ini), told at the
// login: the client's broker learns it and refuses, before a byte of it leaves, any request whose
// frame passes it, with its size, the limit and what to do, and the connection goes on. A server
// that does not tell it is held to the default.

#include "client/data/ConnectionBroker.h"
#include "packet/PacketCodec.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"
#include "remote/Quadros.h"
#include "remote/Servidor.h"
#include "remote/Sessao.h"
#include "tests/server/BrokerDeTeste.h"
#include "tests/server/ServidorDeTeste.h"

#include <QHostAddress>
#include <QTest>

#include <functional>

using namespace vosk;
using data::ConnectionBroker;

namespace {

constexpr qint64 Limite = 65536;

using Argumentos = std::function<QCborArray(const QString &texto)>;

// The text that makes the body of the request `metodo` with `argumentos(texto)` exactly `corpo`
// bytes, as the protocol frames it.
QString TextoParaCorpo(qint64 corpo, const QString &metodo, const Argumentos &argumentos)
{
    const auto medir = [&](qsizetype n) {
        return remote::montarQuadro(remote::montarRequisicao(metodo, argumentos(QString(n, u'x'))))
                   .size()
            - remote::TamanhoCabecalho;
    };
    for (qsizetype n = qMax<qsizetype>(0, corpo - 64); medir(n) <= corpo; ++n) {
        if (medir(n) == corpo)
            return QString(n, u'x');
    }
    qFatal("no text makes a body of %lld bytes", corpo);
}

QCborArray ArgumentosExcluiLogin(const QString &texto)
{
    return {texto};
}

// As ConnectionBroker::AdiantarGetRecords sends them.
QCborArray ArgumentosGetRecords(const QString &texto)
{
    return {QStringLiteral("dspSQL"), remote::valorPacote(packet::encodeParams({})), texto};
}

// A server of an earlier version: its login answers the four values alone. Any other call
// answers the length of the text it received.
class SessaoAntiga : public remote::Sessao
{
public:
    QCborArray chamar(const QString &metodo, const QCborArray &args) override
    {
        if (metodo == QLatin1String("Login"))
            return {QStringLiteral("OK"), QStringLiteral("FIREBIRD"), QStringLiteral("ro_admin"),
                QStringLiteral("Ana")};
        return {args.at(0).toString().size()};
    }
};

} // namespace

class TstLimiteRequisicao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pedidoEmVoltaDoLimite_data();
    void pedidoEmVoltaDoLimite();
    void servidorQueNaoDizOLimite();

private:
    std::unique_ptr<ServidorDeTeste> m_srv;
    ConnectionBroker m_broker;
};

void TstLimiteRequisicao::initTestCase()
{
    m_srv = std::make_unique<ServidorDeTeste>(QString(),
        QString::fromLatin1(ServidorDeTeste::SecaoTolerante)
            + QStringLiteral("MaxRequisicao=%1\n").arg(Limite));
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    QCOMPARE(m_broker.limiteRequisicao(), remote::LimitePadraoRequisicao);
    EntrarComBroker(m_broker, *m_srv, QStringLiteral("ana"), QStringLiteral("ro_admin"));
    QCOMPARE(m_broker.limiteRequisicao(), Limite);
}

void TstLimiteRequisicao::pedidoEmVoltaDoLimite_data()
{
    QTest::addColumn<qint64>("corpo");
    QTest::addColumn<bool>("adiantado"); // sent ahead of its answer
    QTest::newRow("a byte under the limit") << Limite - 1 << false;
    QTest::newRow("at the limit") << Limite << false;
    QTest::newRow("a byte past it") << Limite + 1 << false;
    QTest::newRow("a mebibyte past it") << Limite + 1024 * 1024 << false;
    QTest::newRow("sent ahead, a byte past it") << Limite + 1 << true;
}

// A request up to the limit reaches the server and is answered; one past it is refused before it
// leaves: sent, the server would have answered that it passes its limit and closed the connection.
// The same connection answers the next call.
void TstLimiteRequisicao::pedidoEmVoltaDoLimite()
{
    QFETCH(qint64, corpo);
    QFETCH(bool, adiantado);
    QString recusa;
    try {
        if (adiantado) {
            m_broker.AdiantarGetRecords(QStringLiteral("dspSQL"), {},
                TextoParaCorpo(corpo, QStringLiteral("GetRecords"), ArgumentosGetRecords));
            QFAIL("sent ahead past the limit");
        }
        QCOMPARE(m_broker.chamar(QStringLiteral("ExcluiLogin"),
                     {TextoParaCorpo(corpo, QStringLiteral("ExcluiLogin"), ArgumentosExcluiLogin)}),
            QCborArray());
    } catch (const remote::ErroChamada &e) {
        recusa = e.mensagem();
    }
    if (corpo <= Limite) {
        QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
    } else {
        for (const QString &trecho : {QStringLiteral("teria %1 bytes").arg(corpo),
                 QStringLiteral("acima do limite de %1 bytes").arg(Limite),
                 QStringLiteral("não foi enviada"),
                 QStringLiteral("MaxRequisicao=%1 (ou mais) na seção [SERVIDOR] de vosk_svr.ini")
                     .arg(corpo)})
            QVERIFY2(recusa.contains(trecho), qPrintable(recusa));
    }
    QVERIFY(m_broker.conectado());
    QCOMPARE(m_broker.adiantadas(), 0);
    const packet::Table t = m_broker.Select(QStringLiteral("SELECT COUNT(*) FROM rdb$database"));
    QCOMPARE(t.rowCount(), qsizetype(1));
}

// A new connection starts at the default, whatever the last server told, and a server that does
// not tell its limit at the login leaves it there: a request past the configured server's limit
// reaches it whole.
void TstLimiteRequisicao::servidorQueNaoDizOLimite()
{
    remote::Servidor antigo(
        [](const remote::InfoConexao &) { return std::make_unique<SessaoAntiga>(); });
    antigo.iniciar(QHostAddress::LocalHost, 0);
    ConnectionBroker broker;
    EntrarComBroker(broker, *m_srv, QStringLiteral("bia"), QStringLiteral("ro_admin"));
    QCOMPARE(broker.limiteRequisicao(), Limite);
    // Connected, not logged in yet: nothing told on this connection.
    broker.AfterConnect = nullptr;
    broker.conectar(QStringLiteral("127.0.0.1"), antigo.porta());
    QCOMPARE(broker.limiteRequisicao(), remote::LimitePadraoRequisicao);
    QCOMPARE(broker
                 .chamar(QStringLiteral("Login"),
                     argumentosLogin(QStringLiteral("bia"), QString(), ServidorDeTeste::versao()))
                 .size(),
        4);
    QCOMPARE(broker.limiteRequisicao(), remote::LimitePadraoRequisicao);
    const QString texto
        = TextoParaCorpo(Limite + 1, QStringLiteral("ExcluiLogin"), ArgumentosExcluiLogin);
    QCOMPARE(broker.chamar(QStringLiteral("ExcluiLogin"), {texto}).at(0).toInteger(),
        qint64(texto.size()));
}

QTEST_GUILESS_MAIN(TstLimiteRequisicao)
#include "tst_limiterequisicao.moc"
