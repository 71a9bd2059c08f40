/*
 * Tests answers that carry a data packet, from the session that writes them to the client that
 * reads them. A test session registers three streamed packet methods in a Despachante and answers
 * them through RespostaPacote, which cuts the packet into part frames of 3,500 and then 4,096
 * bytes; its other methods answer through the general result path. Some tests capture the frames
 * straight from `responder` and check their sizes, headers and bytes. Others run a real Servidor
 * and Conexao and check that the rows arrive the same whether they are read slice by slice, whole,
 * or through `chamar`. The rest check failures partway through an answer and the client's limit on
 * a whole answer.
 */
#include "packet/DatasetWriter.h"
#include "packet/PacketCodec.h"
#include "packet/Table.h"
#include "remote/Conexao.h"
#include "remote/Despachante.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"
#include "remote/Quadros.h"
#include "remote/RespostaPacote.h"
#include "remote/Servidor.h"
#include "remote/Sessao.h"

#include <QHostAddress>
#include <QTest>
#include <QtEndian>

using namespace vosk;
using namespace vosk::remote;

namespace {

// The size RespostaPacote aims at for every part after the first; a part closes at the first row
// that takes it past this.
constexpr qsizetype TamanhoParte = 4096;
constexpr qsizetype PrimeiraParte = 3500; // the first part is smaller, as the server's is

// A field definition with only a name and a type; nested fields are added by the caller where
// needed.
packet::FieldDef campo(const QString &nome, packet::FieldType tipo)
{
    packet::FieldDef f;
    f.name = nome;
    f.type = tipo;
    return f;
}

// n rows of an integer `codigo` equal to the row's index and a text built from it, so two datasets
// compare equal only when every row arrived in order.
packet::Dataset linhas(qint64 n)
{
    packet::Dataset d;
    d.fields = {campo(QStringLiteral("codigo"), packet::FieldType::Integer),
        campo(QStringLiteral("texto"), packet::FieldType::String)};
    for (qint64 i = 0; i < n; ++i)
        d.rows.push_back({i, QStringLiteral("linha de número %1").arg(i)});
    return d;
}

// One row holding the n rows in a nested dataset, as an undertaking holds its budget.
packet::Dataset umaLinhaComTodas(qint64 n)
{
    // The nested field takes its columns from the plain dataset, so the inner rows match the
    // fields `linhas` builds.
    packet::Dataset d;
    packet::FieldDef detalhe = campo(QStringLiteral("linhas"), packet::FieldType::Dataset);
    detalhe.fields = linhas(0).fields;
    d.fields = {campo(QStringLiteral("codigo"), packet::FieldType::Integer), detalhe};
    d.rows.push_back({qint64(1), std::make_shared<packet::Dataset>(linhas(n))});
    return d;
}

// The body of a frame, without its length.
QByteArray corpo(const QByteArray &quadro)
{
    // Drops the length header; the parsers below take only the body.
    return quadro.mid(TamanhoCabecalho);
}

QByteArray quadroComum(const QCborValue &valor)
{
    // The frame the general path sends for a result holding one value, used as the byte-for-byte
    // reference.
    return montarQuadro(montarResultado({valor}));
}

// Stands in for the connection's output and keeps the frames in the order they were sent.
struct Captura : SaidaQuadros
{
    QList<QByteArray> quadros;
    void enviar(QByteArray quadro) override { quadros.append(std::move(quadro)); }
};

// "Linhas" answers a packet of n rows, "Falha" fails after them, both in parts of 4 KiB (the
// first of 3,500 bytes);
// "Comum" answers the packet as any result, "Plano" as a byte string without its tag, "Texto"
// with no packet at all and "Erro" with an error.
class SessaoDePacotes : public Sessao
{
public:
    SessaoDePacotes()
    {
        m_metodos.registrarPacote(
            QStringLiteral("Linhas"), [](const QCborArray &args, packet::DatasetWriter &w) {
                // Hands the whole dataset to the writer at once; RespostaPacote still cuts it into
                // parts as it is written.
                w.write(linhas(args.at(0).toInteger()));
            });
        m_metodos.registrarPacote(
            QStringLiteral("Aninhado"), [](const QCborArray &args, packet::DatasetWriter &w) {
                const packet::Dataset d = umaLinhaComTodas(args.at(0).toInteger());
                // The second column of the only row holds the nested dataset's pointer; it is
                // dereferenced so its rows can be streamed one by one.
                const packet::Dataset &detalhe = *std::get<packet::DatasetPtr>(d.rows[0][1]);
                // Every `begin` is matched by an `end`, from the inside out: each nested row, then
                // the nested dataset, then the outer row, then the packet.
                w.begin(d.fields);
                w.beginRow();
                w.integer(1);
                w.beginDataset(detalhe.fields);
                for (const packet::Row &r : detalhe.rows) {
                    w.beginRow();
                    w.value(r[0]);
                    w.value(r[1]);
                    w.endRow();
                }
                w.endDataset();
                w.endRow();
                w.end();
            });
        m_metodos.registrarPacote(
            QStringLiteral("Falha"), [](const QCborArray &args, packet::DatasetWriter &w) {
                // Writes every row but never calls `end`, so the packet is left unfinished when
                // the throw comes.
                const packet::Dataset d = linhas(args.at(0).toInteger());
                w.begin(d.fields);
                for (const packet::Row &r : d.rows) {
                    w.beginRow();
                    w.value(r[0]);
                    w.value(r[1]);
                    w.endRow();
                }
                throw ErroChamada(QStringLiteral("Falhou no meio."));
            });
    }
    QCborArray chamar(const QString &metodo, const QCborArray &args) override
    {
        // Registered packet methods also answer a plain call through the dispatcher, so `chamar`
        // sees the same methods as `responder`.
        if (m_metodos.contem(metodo))
            return m_metodos.chamar(metodo, args);
        // Built before the name is checked, so every name that reaches it reads its first argument
        // as a row count; any name not matched below, such as "Erro", throws.
        const QByteArray p = packet::encodeDataset(linhas(args.at(0).toInteger()));
        if (metodo == QLatin1String("Comum"))
            return {valorPacote(p)};
        if (metodo == QLatin1String("Plano"))
            return {QCborValue(p)};
        if (metodo == QLatin1String("Texto"))
            return {QStringLiteral("sem pacote")};
        throw ErroChamada(QStringLiteral("Falhou aqui."));
    }
    void responder(const QString &metodo, const QCborArray &args, SaidaQuadros &saida) override
    {
        // Only methods the dispatcher writes as packets are streamed; everything else, including
        // "Comum" and "Plano", goes through Sessao's general answer, which calls `chamar`.
        if (!m_metodos.respondePacote(metodo))
            return Sessao::responder(metodo, args, saida);
        // The first part is capped at 3,500 bytes and later ones at 4,096.
        RespostaPacote resposta(saida, TamanhoParte, PrimeiraParte);
        m_metodos.escreverPacote(metodo, args, resposta.escritor());
        // Finishes the answer once the writer has returned. When the writer throws, this is
        // skipped and the exception leaves `responder`.
        resposta.terminar();
    }

private:
    Despachante m_metodos;
};

// The frames of the answer to `metodo` with n rows.
QList<QByteArray> quadrosDe(const QString &metodo, qint64 n)
{
    // Calls `responder` directly with no network, so the test sees exactly the frames the session
    // produced.
    SessaoDePacotes sessao;
    Captura captura;
    sessao.responder(metodo, {n}, captura);
    return captura.quadros;
}

} // namespace

class TstPacote : public QObject
{
    Q_OBJECT
private slots:
    void pequenoEmUmQuadroComoOComum_data();
    void pequenoEmUmQuadroComoOComum();
    void grandeEmPartes();
    void pacoteDaResposta_data();
    void pacoteDaResposta();
    void chamarPacote_data();
    void chamarPacote();
    void falhaDepoisDasPartes();
    void chamarPacoteSemPacote_data();
    void chamarPacoteSemPacote();
    void limiteDaRespostaInteira();
};

void TstPacote::pequenoEmUmQuadroComoOComum_data()
{
    QTest::addColumn<int>("linhas");
    // All four counts fit in the first part, 0 rows included.
    for (const int n : {0, 1, 20, 100})
        QTest::addRow("%d rows", n) << n;
}

// Up to the first part's size the answer is the one frame the general path writes, byte for byte.
void TstPacote::pequenoEmUmQuadroComoOComum()
{
    QFETCH(int, linhas);
    const QList<QByteArray> quadros = quadrosDe(QStringLiteral("Linhas"), linhas);
    QCOMPARE(quadros.size(), 1);
    // `::linhas` names the helper function, which the fetched variable of the same name hides.
    QCOMPARE(quadros.front(), quadroComum(valorPacote(packet::encodeDataset(::linhas(linhas)))));
}

void TstPacote::grandeEmPartes()
{
    const QList<QByteArray> quadros = quadrosDe(QStringLiteral("Linhas"), 5000);
    // 5,000 rows need well over ten parts of 4 KiB.
    QVERIFY(quadros.size() > 10);
    QVERIFY(quadros.at(1).size() > PrimeiraParte + 100); // the parts after the first are larger
    QByteArray pacote;
    for (qsizetype i = 0; i < quadros.size(); ++i) {
        QByteArray c = corpo(quadros[i]);
        const bool ultimo = i + 1 == quadros.size();
        // Every frame but the last is a part. The last must be a complete result carrying the
        // packet. Both parsers replace the body with the bytes they carry.
        QVERIFY(ultimo ? vosk::remote::pacoteDaResposta(c) : parteDaResposta(c));
        // A part ends at the first row past its size.
        const qsizetype tamanho = i == 0 ? PrimeiraParte : TamanhoParte;
        // The 100 bytes of slack cover the row that takes a part past its size.
        QVERIFY(c.size() < tamanho + 100);
        // Each frame's length is its own body's.
        QCOMPARE(qFromBigEndian<quint32>(quadros[i].constData()), quint32(quadros[i].size() - 4));
        // The parts' bytes are simply appended, so together they must form one packet encoding
        // that decodes to the same 5,000 rows.
        pacote += c;
    }
    packet::Dataset lido;
    QString erro;
    QVERIFY2(packet::decodeDataset(pacote, &lido, &erro), qPrintable(erro));
    QVERIFY(lido == linhas(5000));
}

void TstPacote::pacoteDaResposta_data()
{
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<QByteArray>("pacote");
    // The sizes sit on CBOR's length-encoding boundaries: up to 23 the length fits in the initial
    // byte, 24 needs one more byte, and 70,000 needs a four-byte length.
    for (const int n : {0, 23, 24, 70000}) {
        const QByteArray p(n, 'p');
        QTest::addRow("packet of %d bytes", n) << corpo(quadroComum(valorPacote(p))) << true << p;
    }
    // Every case below must be rejected and leave the body untouched, so its expected packet is
    // empty.
    const QByteArray p(30, 'p');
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
    // Cuts off the 30 packet bytes and the two bytes before them, leaving only the framing that
    // precedes the byte string.
    QTest::newRow("head only") << certo.left(certo.size() - 30 - 2) << false << QByteArray();
    // A map keyed "part" is what a part frame carries; the result parser must refuse it.
    QTest::newRow("a part is not the result")
        << corpo(montarQuadro(QCborMap {{QStringLiteral("part"), p}})) << false << QByteArray();
}

void TstPacote::pacoteDaResposta()
{
    QFETCH(QByteArray, corpo);
    QFETCH(bool, aceito);
    QFETCH(QByteArray, pacote);
    // Kept so a rejected body can be shown to be unchanged.
    const QByteArray original = corpo;
    QCOMPARE(vosk::remote::pacoteDaResposta(corpo), aceito);
    // On success the body is replaced by the packet bytes; on failure it must stay as it was.
    QCOMPARE(corpo, aceito ? pacote : original);
    // A part is read the same way, from its own key.
    QByteArray parte = montarQuadro(QCborMap {{QStringLiteral("part"), QByteArray(40, 'x')}});
    parte = parte.mid(TamanhoCabecalho);
    QVERIFY(parteDaResposta(parte));
    QCOMPARE(parte, QByteArray(40, 'x'));
}

void TstPacote::chamarPacote_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<int>("linhas");
    // Two streamed methods and two that answer through the general path, each with an empty packet
    // and one big enough to need many parts.
    for (const char *m : {"Linhas", "Aninhado", "Comum", "Plano"}) {
        QTest::addRow("%s, no rows", m) << QString::fromLatin1(m) << 0;
        QTest::addRow("%s, 50,000 rows", m) << QString::fromLatin1(m) << 50000;
    }
}

void TstPacote::chamarPacote()
{
    QFETCH(QString, metodo);
    QFETCH(int, linhas);
    Servidor servidor([](const InfoConexao &) { return std::make_unique<SessaoDePacotes>(); });
    // Port 0 lets the system choose a free port, which `porta` then reports.
    servidor.iniciar(QHostAddress::LocalHost, 0);
    Conexao c;
    c.conectar(QStringLiteral("127.0.0.1"), servidor.porta());
    // "Aninhado": the rows in one top-level row, its parts cut between rows of the nested one.
    const bool aninhado = metodo == QLatin1String("Aninhado");
    const packet::Dataset dados = aninhado ? umaLinhaComTodas(linhas) : ::linhas(linhas);
    const QByteArray esperado = packet::encodeDataset(dados);
    // Slice by slice into the row store, as the client's datasets read.
    packet::TableReader leitor;
    int fatias = 0;
    QString erro;
    c.chamarPacote(metodo, {linhas}, [&](QByteArray fatia) {
        ++fatias;
        QVERIFY2(leitor.read(fatia, &erro), qPrintable(erro));
    });
    QVERIFY2(leitor.finish(&erro), qPrintable(erro));
    QVERIFY(leitor.take().toDataset() == dados);
    // Only the streamed methods with rows arrive in more than one slice. An empty packet fits one
    // frame, and "Comum" and "Plano" come as a single result even with 50,000 rows.
    QCOMPARE(fatias > 1, (metodo == QLatin1String("Linhas") || aninhado) && linhas > 0);
    // Whole, and through chamar: the same packet (in parts, the same rows).
    packet::Dataset todo, pelaChamada;
    // Without a callback, `chamarPacote` returns the packet whole.
    QVERIFY(packet::decodeDataset(c.chamarPacote(metodo, {linhas}), &todo, &erro));
    QVERIFY(todo == dados);
    // Through `chamar` the answer is a result list, so the packet is taken from its first value;
    // this must succeed for the untagged byte string of "Plano" as well.
    const std::optional<QByteArray> bytes = bytesDoPacote(c.chamar(metodo, {linhas}).at(0));
    QVERIFY(bytes && packet::decodeDataset(*bytes, &pelaChamada, &erro));
    QVERIFY(pelaChamada == dados);
    // The streamed methods are compared only by their decoded rows; the general-path ones must
    // also match `encodeDataset` byte for byte.
    if (metodo != QLatin1String("Linhas") && !aninhado)
        QCOMPARE(*bytes, esperado);
}

// A failure after parts have left ends the answer: the client drops what it read, says the
// server's text, and the connection goes on.
void TstPacote::falhaDepoisDasPartes()
{
    Servidor servidor([](const InfoConexao &) { return std::make_unique<SessaoDePacotes>(); });
    servidor.iniciar(QHostAddress::LocalHost, 0);
    Conexao c;
    c.conectar(QStringLiteral("127.0.0.1"), servidor.porta());
    int fatias = 0;
    QVERIFY_THROWS_EXCEPTION(ErroChamada,
        c.chamarPacote(QStringLiteral("Falha"), {20000}, [&](QByteArray) { ++fatias; }));
    QVERIFY(fatias > 1);
    QVERIFY(c.conectado());
    packet::Dataset d;
    // A call right after the failure proves the rest of the failed answer was consumed and the
    // next answer is read as its own.
    QVERIFY(packet::decodeDataset(c.chamarPacote(QStringLiteral("Linhas"), {10}), &d, nullptr));
    QVERIFY(d == linhas(10));
    // A reader that gives up keeps the connection in step too.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
        c.chamarPacote(QStringLiteral("Linhas"), {20000},
            [](QByteArray) { throw std::runtime_error("recusado"); }));
    QVERIFY(packet::decodeDataset(c.chamarPacote(QStringLiteral("Linhas"), {3}), &d, nullptr));
    QVERIFY(d == linhas(3));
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
    // Neither case closes the connection.
    QVERIFY(c.conectado());
}

// The answer limit holds for an answer in parts as a whole, not only frame by frame.
void TstPacote::limiteDaRespostaInteira()
{
    Servidor servidor([](const InfoConexao &) { return std::make_unique<SessaoDePacotes>(); });
    servidor.iniciar(QHostAddress::LocalHost, 0);
    Conexao c;
    // Set before connecting. 50,000 rows in parts of 4 KiB keep every frame far below 100,000
    // bytes while the answer as a whole exceeds it.
    c.definirLimiteResposta(100000);
    c.conectar(QStringLiteral("127.0.0.1"), servidor.porta());
    try {
        c.chamarPacote(QStringLiteral("Linhas"), {50000});
        QFAIL("chamarPacote should have thrown");
    } catch (const ErroConexao &e) {
        // The message must name the limit.
        QVERIFY2(e.mensagem().contains("100000"), qPrintable(e.mensagem()));
    }
    // Exceeding the limit closes the connection, unlike an error the server sends.
    QVERIFY(!c.conectado());
}

QTEST_GUILESS_MAIN(TstPacote)
#include "tst_pacote.moc"
