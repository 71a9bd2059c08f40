#include "remote/Conexao.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"
#include "remote/Quadros.h"
#include "remote/Servidor.h"
#include "remote/Sessao.h"

#include <QHostAddress>
#include <QTest>

using namespace vosk::remote;

namespace {

QByteArray pacoteDe(qsizetype tamanho)
{
    QByteArray p(tamanho, '\0');
    for (qsizetype i = 0; i < tamanho; ++i)
        p[i] = char(i * 7);
    return p;
}

// The body of a frame, without its length.
QByteArray corpo(const QByteArray &quadro)
{
    return quadro.mid(TamanhoCabecalho);
}

QByteArray quadroComum(const QCborValue &valor)
{
    return montarQuadro(montarResultado({valor}));
}

// Answers "Direto" through quadroDePacote, "Comum" with the packet as any result, "Plano" with
// a byte string without its tag, "Texto" with no packet at all and "Erro" with an error.
class SessaoDePacotes : public Sessao
{
public:
    QCborArray chamar(const QString &metodo, const QCborArray &args) override
    {
        const QByteArray p = pacoteDe(args.at(0).toInteger());
        if (metodo == QLatin1String("Comum"))
            return {valorPacote(p)};
        if (metodo == QLatin1String("Plano"))
            return {QCborValue(p)};
        if (metodo == QLatin1String("Texto"))
            return {QStringLiteral("sem pacote")};
        throw ErroChamada(QStringLiteral("Falhou aqui."));
    }
    QByteArray responder(const QString &metodo, const QCborArray &args) override
    {
        if (metodo != QLatin1String("Direto"))
            return Sessao::responder(metodo, args);
        const QByteArray p = pacoteDe(args.at(0).toInteger());
        return quadroDePacote([&](QByteArray &destino) { destino.append(p); });
    }
};

} // namespace

class TstPacote : public QObject
{
    Q_OBJECT
private slots:
    void quadroDePacoteIgualAoComum_data();
    void quadroDePacoteIgualAoComum();
    void pacoteDaResposta_data();
    void pacoteDaResposta();
    void chamarPacote_data();
    void chamarPacote();
    void chamarPacoteSemPacote_data();
    void chamarPacoteSemPacote();
};

void TstPacote::quadroDePacoteIgualAoComum_data()
{
    QTest::addColumn<int>("tamanho");
    for (const int n : {0, 1, 23, 24, 255, 256, 65535, 65536, 300000})
        QTest::addRow("%d bytes", n) << n;
}

void TstPacote::quadroDePacoteIgualAoComum()
{
    QFETCH(int, tamanho);
    const QByteArray p = pacoteDe(tamanho);
    const QByteArray quadro = quadroDePacote([&](QByteArray &destino) { destino.append(p); });
    QCOMPARE(quadro, quadroComum(valorPacote(p)));
}

void TstPacote::pacoteDaResposta_data()
{
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<QByteArray>("pacote");
    for (const int n : {0, 23, 24, 70000}) {
        const QByteArray p = pacoteDe(n);
        QTest::addRow("packet of %d bytes", n) << corpo(quadroComum(valorPacote(p))) << true << p;
    }
    const QByteArray p = pacoteDe(30);
    const QByteArray certo = corpo(quadroComum(valorPacote(p)));
    QTest::newRow("byte string without tag 24")
        << corpo(quadroComum(QCborValue(p))) << false << QByteArray();
    QTest::newRow("error answer") << corpo(montarQuadro(montarErro(QStringLiteral("x")))) << false
                                  << QByteArray();
    QTest::newRow("two results") << corpo(montarQuadro(montarResultado({valorPacote(p), 1})))
                                 << false << QByteArray();
    QTest::newRow("a byte after the packet") << certo + 'x' << false << QByteArray();
    QTest::newRow("packet cut short") << certo.chopped(1) << false << QByteArray();
    QTest::newRow("text instead of bytes")
        << corpo(quadroComum(QCborValue(QCborKnownTags::EncodedCbor, QStringLiteral("abc"))))
        << false << QByteArray();
    QTest::newRow("head only") << certo.left(certo.size() - 30 - 2) << false << QByteArray();
}

void TstPacote::pacoteDaResposta()
{
    QFETCH(QByteArray, corpo);
    QFETCH(bool, aceito);
    QFETCH(QByteArray, pacote);
    const QByteArray original = corpo;
    QCOMPARE(vosk::remote::pacoteDaResposta(corpo), aceito);
    QCOMPARE(corpo, aceito ? pacote : original);
}

void TstPacote::chamarPacote_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<int>("tamanho");
    for (const char *m : {"Direto", "Comum", "Plano"}) {
        QTest::addRow("%s, empty packet", m) << QString::fromLatin1(m) << 0;
        QTest::addRow("%s, 2 MB packet", m) << QString::fromLatin1(m) << 2'000'000;
    }
}

void TstPacote::chamarPacote()
{
    QFETCH(QString, metodo);
    QFETCH(int, tamanho);
    Servidor servidor([](const InfoConexao &) { return std::make_unique<SessaoDePacotes>(); });
    servidor.iniciar(QHostAddress::LocalHost, 0);
    Conexao c;
    c.conectar(QStringLiteral("127.0.0.1"), servidor.porta());
    QCOMPARE(c.chamarPacote(metodo, {tamanho}), pacoteDe(tamanho));
    // The connection goes on, and chamar reads the same answer as before.
    QCOMPARE(bytesDoPacote(c.chamar(metodo, {tamanho}).at(0)), pacoteDe(tamanho));
}

void TstPacote::chamarPacoteSemPacote_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("no packet in the answer") << QStringLiteral(
        "Texto") << QStringLiteral("A resposta do servidor não traz um pacote de dados.");
    QTest::newRow("the call failed") << QStringLiteral("Erro") << QStringLiteral("Falhou aqui.");
}

void TstPacote::chamarPacoteSemPacote()
{
    QFETCH(QString, metodo);
    QFETCH(QString, mensagem);
    Servidor servidor([](const InfoConexao &) { return std::make_unique<SessaoDePacotes>(); });
    servidor.iniciar(QHostAddress::LocalHost, 0);
    Conexao c;
    c.conectar(QStringLiteral("127.0.0.1"), servidor.porta());
    try {
        c.chamarPacote(metodo, {1});
        QFAIL("chamarPacote should have thrown");
    } catch (const ErroChamada &e) {
        QCOMPARE(e.mensagem(), mensagem);
    }
    QVERIFY(c.conectado());
}

QTEST_GUILESS_MAIN(TstPacote)
#include "tst_pacote.moc"
