/*
 * Exercises the zlib wrappers for byte arrays and for QIODevice streams, using Qt Test tables.
 * Compactar produces plain zlib at the best level. Descompactar must restore it, refuse every
 * corrupt, truncated or over-long input with one fixed message, and respect an optional ceiling on
 * the output size. The stream overloads are checked for where they start reading, where they
 * write, and where they leave each device's position.
 */
#include "core/Compressao.h"
#include "core/Erro.h"

#include <QBuffer>
#include <QTest>

#include <zlib.h>

namespace {

// Builds a fixed, repeatable sample: a linear congruential step seeded with 12345 fills every
// third byte from bits 16 to 23, and the rest cycle through the letters, so the data is only
// partly compressible.
QByteArray amostra(int tamanho)
{
    QByteArray b;
    b.reserve(tamanho);
    quint32 x = 12345;
    for (int i = 0; i < tamanho; ++i) {
        x = x * 1103515245u + 12345u;
        b.append(char(i % 3 == 0 ? (x >> 16) : 'a' + i % 26));
    }
    return b;
}

} // namespace

class TstCompressao : public QObject
{
    Q_OBJECT

private slots:
    void idaEVolta_data();
    void idaEVolta();
    void formatoZlib();
    void vazio();
    void corrompido_data();
    void corrompido();
    void limite_data();
    void limite();
    void fluxos();
    void fluxoVazio();
    void fluxoCorrompidoNaoGrava();
};

void TstCompressao::idaEVolta_data()
{
    QTest::addColumn<QByteArray>("dados");
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("text") << QByteArray("tb_insumo;tb_servico;tb_composicao");
    QTest::newRow("zeros, 1 MiB") << QByteArray(1 << 20, '\0');
    QTest::newRow("mixed, 300 KiB") << amostra(300 * 1024);
}

void TstCompressao::idaEVolta()
{
    QFETCH(QByteArray, dados);
    const QByteArray compactado = vosk::Compactar(dados);
    QCOMPARE(vosk::Descompactar(compactado), dados);
}

// Plain RFC 1950 at level 9, readable by zlib's own uncompress (no length prefix).
void TstCompressao::formatoZlib()
{
    const QByteArray dados = amostra(5000);
    const QByteArray c = vosk::Compactar(dados);
    QCOMPARE(uchar(c[0]), uchar(0x78));
    QCOMPARE(uchar(c[1]), uchar(0xDA)); // the header of the best compression level
    QByteArray volta(dados.size(), '\0');
    // uncompress needs the output size up front; passing the original length works because the
    // stream carries no length prefix of its own.
    uLongf tamanho = uLongf(volta.size());
    QCOMPARE(uncompress(reinterpret_cast<Bytef *>(volta.data()), &tamanho,
                 reinterpret_cast<const Bytef *>(c.constData()), uLong(c.size())),
        Z_OK);
    QCOMPARE(volta, dados);
}

void TstCompressao::vazio()
{
    const QByteArray c = vosk::Compactar(QByteArray());
    // Even empty input gives a non-empty stream (header and checksum), whereas Descompactar treats
    // an empty array as empty data rather than an error.
    QVERIFY(!c.isEmpty());
    QCOMPARE(vosk::Descompactar(c), QByteArray());
    QCOMPARE(vosk::Descompactar(QByteArray()), QByteArray());
}

void TstCompressao::corrompido_data()
{
    QTest::addColumn<QByteArray>("dados");
    const QByteArray bom = vosk::Compactar(amostra(20000));
    QByteArray trocado = bom;
    trocado[bom.size() / 2] = char(trocado[bom.size() / 2] ^ 0x55);
    QByteArray somaErrada = bom;
    somaErrada[bom.size() - 1] = char(somaErrada[bom.size() - 1] ^ 1);

    QTest::newRow("not zlib") << QByteArray("isto nao e zlib");
    // qCompress puts a four-byte length before the zlib stream, so plain zlib reading must refuse
    // it.
    QTest::newRow("Qt length prefix") << qCompress(amostra(100));
    QTest::newRow("truncated") << bom.left(bom.size() - 10);
    QTest::newRow("header only") << bom.left(2);
    QTest::newRow("byte changed") << trocado;
    QTest::newRow("wrong checksum") << somaErrada;
    // Bytes after the end of a valid stream count as corruption, not as padding to ignore.
    QTest::newRow("trailing bytes") << bom + "xyz";
}

void TstCompressao::corrompido()
{
    QFETCH(QByteArray, dados);
    try {
        vosk::Descompactar(dados);
        QFAIL("corrupt data were accepted");
    } catch (const vosk::Erro &e) {
        QCOMPARE(
            e.mensagem(), QStringLiteral("Os dados compactados estão corrompidos ou incompletos."));
    }
}

void TstCompressao::limite_data()
{
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<qint64>("limite");
    QTest::addColumn<bool>("aceito");

    // The limit applies to the decompressed size and is inclusive: 100000 bytes pass a limit of
    // 100000 and 100001 do not, while a zero limit still takes empty data.
    QTest::newRow("exactly the limit") << 100000 << qint64(100000) << true;
    QTest::newRow("one byte over") << 100001 << qint64(100000) << false;
    QTest::newRow("far over, small limit") << (4 << 20) << qint64(1000) << false;
    QTest::newRow("empty data, zero limit") << 0 << qint64(0) << true;
    QTest::newRow("one byte, zero limit") << 1 << qint64(0) << false;
}

void TstCompressao::limite()
{
    QFETCH(int, tamanho);
    QFETCH(qint64, limite);
    QFETCH(bool, aceito);
    const QByteArray dados(tamanho, 'q');
    const QByteArray c = vosk::Compactar(dados);
    if (aceito) {
        QCOMPARE(vosk::Descompactar(c, limite), dados);
        return;
    }
    QVERIFY_THROWS_EXCEPTION(vosk::Erro, vosk::Descompactar(c, limite));
}

void TstCompressao::fluxos()
{
    const QByteArray dados = amostra(10000);
    QBuffer origem;
    origem.setData(dados);
    QVERIFY(origem.open(QIODevice::ReadWrite));
    // Seeking to 500 shows the source is rewound: the round trip below still yields all 10000
    // bytes.
    origem.seek(500); // rewound before reading

    QBuffer compactado;
    QVERIFY(compactado.open(QIODevice::ReadWrite));
    compactado.write("HDR"); // written after what the target already holds
    vosk::Compactar(origem, compactado);
    QCOMPARE(compactado.data().left(3), QByteArray("HDR"));
    QCOMPARE(compactado.pos(), compactado.size()); // not rewound
    QCOMPARE(vosk::Descompactar(compactado.data().mid(3)), dados);

    QBuffer so;
    so.setData(compactado.data().mid(3));
    QVERIFY(so.open(QIODevice::ReadOnly));
    // The stream reader also starts from the beginning despite seek(7), and leaves destino at 0 so
    // it can be read at once.
    so.seek(7);
    QBuffer destino;
    QVERIFY(destino.open(QIODevice::ReadWrite));
    vosk::Descompactar(so, destino);
    QCOMPARE(destino.pos(), qint64(0));
    QCOMPARE(destino.readAll(), dados);
}

void TstCompressao::fluxoVazio()
{
    QBuffer origem;
    QVERIFY(origem.open(QIODevice::ReadOnly));
    QBuffer destino;
    QVERIFY(destino.open(QIODevice::ReadWrite));
    destino.write("antes");
    vosk::Descompactar(origem, destino);
    // An empty source counts as empty data: the destination keeps its earlier bytes and is still
    // rewound to 0.
    QCOMPARE(destino.data(), QByteArray("antes"));
    QCOMPARE(destino.pos(), qint64(0));
}

void TstCompressao::fluxoCorrompidoNaoGrava()
{
    QBuffer origem;
    origem.setData(vosk::Compactar(amostra(5000)).left(40));
    QVERIFY(origem.open(QIODevice::ReadOnly));
    QBuffer destino;
    QVERIFY(destino.open(QIODevice::ReadWrite));
    QVERIFY_THROWS_EXCEPTION(vosk::Erro, vosk::Descompactar(origem, destino));
    // A stream cut to 40 bytes throws before anything reaches the destination, so no partial
    // output is left.
    QCOMPARE(destino.size(), qint64(0));
}

QTEST_GUILESS_MAIN(TstCompressao)
#include "tst_compressao.moc"
