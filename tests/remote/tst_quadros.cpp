/*
 * Tests LeitorQuadros, which cuts a byte stream into frames made of a four-byte big-endian length
 * followed by that many bytes of body. Bytes are fed in pieces of several sizes and every body is
 * collected with `proximo`, which answers Pronto, Incompleto or Excedido. The size limit is
 * checked frame by frame, and `montarQuadro` is checked to write a header matching its body. A
 * last test hands a read body back with `devolver` and checks when the reader reuses its memory
 * for the next frame.
 */
#include "remote/Quadros.h"

#include <QBuffer>
#include <QCborValue>
#include <QTest>
#include <QtEndian>

using vosk::remote::LeitorQuadros;
using vosk::remote::montarQuadro;

namespace {

// Builds the header by hand rather than with `montarQuadro`, so the reader is tested against the
// format itself.
QByteArray quadro(const QByteArray &corpo)
{
    QByteArray cabecalho(4, '\0');
    qToBigEndian(quint32(corpo.size()), cabecalho.data());
    return cabecalho + corpo;
}

// Feeds `fluxo` in pieces of `pedaco` bytes (all at once for 0) and collects every frame.
QList<QByteArray> recortar(
    const QByteArray &fluxo, int pedaco, qint64 limite, LeitorQuadros::Estado *final = nullptr)
{
    LeitorQuadros leitor(limite);
    QList<QByteArray> corpos;
    LeitorQuadros::Estado estado = LeitorQuadros::Estado::Incompleto;
    // A piece size of 0 means the whole stream in one piece.
    const int passo = pedaco > 0 ? pedaco : int(fluxo.size());
    for (qsizetype i = 0; i < fluxo.size(); i += passo) {
        leitor.acrescentar(fluxo.mid(i, passo));
        QByteArray corpo;
        // After each piece, every frame already complete is taken, since one piece may end several
        // frames.
        while ((estado = leitor.proximo(corpo)) == LeitorQuadros::Estado::Pronto)
            corpos.append(corpo);
    }
    // The state of the last `proximo` call: Incompleto when the stream ended on a frame boundary,
    // Excedido when the limit stopped it. An empty stream leaves it at Incompleto.
    if (final)
        *final = estado;
    return corpos;
}

} // namespace

class TstQuadros : public QObject
{
    Q_OBJECT
private slots:
    void recortarPedacos_data();
    void recortarPedacos();
    void limite_data();
    void limite();
    void montarQuadroComprimento();
    void corpoDevolvido_data();
    void corpoDevolvido();
};

void TstQuadros::recortarPedacos_data()
{
    QTest::addColumn<QList<QByteArray>>("corpos");
    QTest::addColumn<int>("pedaco");

    const QList<QByteArray> um {"\xa1\x64"
                                "call\x63"
                                "Eco"};
    // A 300-byte body needs more than the header's lowest byte, so the two middle bytes of the
    // length are tested too.
    const QList<QByteArray> tres {"abc", QByteArray(300, 'x'), "z"};
    QTest::newRow("one frame in one read") << um << 0;
    QTest::newRow("one frame byte by byte") << um << 1;
    QTest::newRow("three frames in one read") << tres << 0;
    QTest::newRow("three frames in reads of 5 bytes") << tres << 5;
    // Pieces of three bytes split the four-byte header itself.
    QTest::newRow("header split across reads") << tres << 3;
    QTest::newRow("frames of 256 bytes and more in odd pieces") << tres << 257;
    // A zero-length body is still a frame and must be handed over as such.
    QTest::newRow("empty body") << QList<QByteArray> {QByteArray(), "a"} << 2;
}

void TstQuadros::recortarPedacos()
{
    QFETCH(QList<QByteArray>, corpos);
    QFETCH(int, pedaco);
    QByteArray fluxo;
    for (const QByteArray &corpo : corpos)
        fluxo += quadro(corpo);
    LeitorQuadros::Estado final;
    // A limit of 1,024 bytes lies above every body here, so all of them must come through.
    QCOMPARE(recortar(fluxo, pedaco, 1024, &final), corpos);
    QCOMPARE(final, LeitorQuadros::Estado::Incompleto);
}

void TstQuadros::limite_data()
{
    QTest::addColumn<QByteArray>("fluxo");
    QTest::addColumn<int>("entregues");
    QTest::addColumn<bool>("excedido");

    // The limit is 10 (see `limite`): a body of exactly 10 passes, and 11 is refused.
    QTest::newRow("body exactly at the limit") << quadro(QByteArray(10, 'a')) << 1 << false;
    QTest::newRow("body one byte over the limit") << quadro(QByteArray(11, 'a')) << 0 << true;
    // Once the limit is exceeded, nothing after it is delivered, even a valid frame.
    QTest::newRow("over the limit after a good frame, more bytes ignored")
        << quadro("ok") + quadro(QByteArray(50, 'b')) + quadro("depois") << 1 << true;
    // The header alone is enough to refuse; the reader does not wait for a body that large.
    QTest::newRow("header claiming 4 GiB, no body")
        << QByteArray("\xff\xff\xff\xff", 4) << 0 << true;
}

void TstQuadros::limite()
{
    QFETCH(QByteArray, fluxo);
    QFETCH(int, entregues);
    QFETCH(bool, excedido);
    // All at once and byte by byte must reach the same outcome.
    for (int pedaco : {0, 1}) {
        LeitorQuadros::Estado final;
        QCOMPARE(recortar(fluxo, pedaco, 10, &final).size(), entregues);
        QCOMPARE(final == LeitorQuadros::Estado::Excedido, excedido);
    }
}

void TstQuadros::montarQuadroComprimento()
{
    // Each "ç" takes two bytes in UTF-8, so the body is over 140,000 bytes, more than a 16-bit
    // length could hold.
    const QCborValue mensagem(QString(70000, QChar(u'ç')));
    const QByteArray bytes = montarQuadro(mensagem);
    const QByteArray corpo = bytes.mid(4);
    QCOMPARE(qint64(qFromBigEndian<quint32>(bytes.constData())), qint64(corpo.size()));
    QCOMPARE(QCborValue::fromCbor(corpo), mensagem);
}

void TstQuadros::corpoDevolvido_data()
{
    QTest::addColumn<bool>("copiaGuardada");
    QTest::addColumn<int>("tamanhoSeguinte");
    QTest::addColumn<bool>("mesmaMemoria");
    QTest::newRow("held by nobody: the next frame is read into it") << false << 60000 << true;
    QTest::newRow("a copy still holds it: a new buffer") << true << 60000 << false;
    // 90,000 bytes do not fit in the 60,000 handed back. Only the content is checked here; the
    // memory may be new or not.
    QTest::newRow("the next frame is larger: read whole all the same") << false << 90000 << false;
}

// A body handed back once read lends its memory to the next frame, unless someone still holds
// it or the frame does not fit.
void TstQuadros::corpoDevolvido()
{
    QFETCH(bool, copiaGuardada);
    QFETCH(int, tamanhoSeguinte);
    QFETCH(bool, mesmaMemoria);
    QByteArray fluxo = quadro(QByteArray(60000, 'a')) + quadro(QByteArray(tamanhoSeguinte, 'b'));
    QBuffer origem(&fluxo);
    QVERIFY(origem.open(QIODevice::ReadOnly));
    // A limit of 1 MiB, far above both bodies.
    LeitorQuadros leitor(1 << 20);
    // Takes the next frame, reading more from the buffer until one is complete.
    const auto ler = [&] {
        QByteArray corpo;
        while (leitor.proximo(corpo) != LeitorQuadros::Estado::Pronto)
            leitor.lerDe(origem);
        return corpo;
    };
    QByteArray primeiro = ler();
    const char *memoria = primeiro.constData();
    // A copy of a QByteArray shares its data, so holding one keeps the handed-back memory in use.
    const QByteArray copia = copiaGuardada ? primeiro : QByteArray();
    leitor.devolver(std::move(primeiro));
    const QByteArray segundo = ler();
    QCOMPARE(segundo, QByteArray(tamanhoSeguinte, 'b'));
    // The subtraction is unsigned, so an address below the first body wraps to a huge value. One
    // comparison thus asks whether the second body starts inside the first body's 60,000 bytes.
    const bool dentro = quintptr(segundo.constData()) - quintptr(memoria) < 60000;
    if (mesmaMemoria)
        QVERIFY(dentro);
    if (copiaGuardada) {
        QVERIFY(!dentro); // the copy's bytes are not written over
        QCOMPARE(copia, QByteArray(60000, 'a'));
    }
}

QTEST_GUILESS_MAIN(TstQuadros)
#include "tst_quadros.moc"
