#include "packet/DirectReader.h"
#include "packet/PacketCodec.h"
#include "tests/packet/Amostras.h"

#include <QCborStreamReader>
#include <QRandomGenerator>
#include <QTest>

using namespace vosk::packet;
using namespace amostras;

// decodeDataset reads the common packet straight from its bytes and leaves the rest to the
// stream reader. Whatever the bytes, the result must be the stream reader's: the same dataset
// or the same refusal.
class TestLeitorDireto : public QObject
{
    Q_OBJECT

private slots:
    void igualAoFluxo_data();
    void igualAoFluxo();
    void bytesAlterados_data();
    void bytesAlterados();
};

// The dataset through QCborStreamReader alone, as a whole byte array.
bool peloFluxo(const QByteArray &bytes, Dataset *d, QString *erro)
{
    QCborStreamReader r(bytes);
    if (!readDataset(r, d, erro))
        return false;
    if (r.currentOffset() == bytes.size())
        return true;
    *erro = QStringLiteral("Pacote de dados inválido: dados após o fim do pacote.");
    return false;
}

// Which texts of the top-level rows are null QStrings: the encoding does not tell them from
// empty ones, and the direct reader must not hand out a null text where Qt gives an empty one.
QList<bool> textosNulos(const Dataset &d)
{
    QList<bool> nulos;
    for (const Row &linha : d.rows)
        for (const Value &v : linha)
            if (const auto *s = std::get_if<QString>(&v))
                nulos.append(s->isNull());
    return nulos;
}

// Both readers on the same bytes; false (with a failed check) when they differ. Datasets are
// compared by their encoding, exact to the bit (a NaN read from mutated bytes included).
bool mesmoResultado(const QByteArray &bytes, bool *direto)
{
    Dataset doFluxo, lido, rapido;
    QString erroDoFluxo, erro;
    const bool okDoFluxo = peloFluxo(bytes, &doFluxo, &erroDoFluxo);
    *direto = readDatasetDirect(bytes, &rapido);
    const bool ok = decodeDataset(bytes, &lido, &erro);
    if (*direto) {
        [&] {
            QVERIFY2(okDoFluxo, qPrintable(bytes.toHex() + " " + erroDoFluxo));
            QCOMPARE(encodeDataset(rapido), encodeDataset(doFluxo));
            QCOMPARE(textosNulos(rapido), textosNulos(doFluxo));
        }();
    }
    [&] {
        QCOMPARE(ok, okDoFluxo);
        QCOMPARE(erro, erroDoFluxo);
        if (ok)
            QCOMPARE(encodeDataset(lido), encodeDataset(doFluxo));
    }();
    return !QTest::currentTestFailed();
}

void TestLeitorDireto::igualAoFluxo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("direto"); // read straight from the bytes
    auto hex = [](const QByteArray &h) { return QByteArray::fromHex(h); };
    const QByteArray ds = "da56534b03 82 "; // dataset tag, [fields, rows]
    const QByteArray campoA = "81 8661610000000080 "; // [["a", String, 0, 0, 0, []]]
    // One row of one field holding `valor`.
    auto umValor = [&](const QByteArray &valor) { return hex(ds + campoA + "81 81 " + valor); };
    Dataset nulos {camposDeTodosOsTipos(), {}};
    nulos.rows.emplace_back(nulos.fields.size());
    QTest::newRow("every type") << encodeDataset(datasetDeTodosOsTipos()) << true;
    QTest::newRow("every type, all null") << encodeDataset(nulos) << true;
    QTest::newRow("nested 3 levels") << encodeDataset(datasetAninhado(3)) << true;
    QTest::newRow("no fields") << encodeDataset(Dataset()) << true;
    QTest::newRow("no fields, empty rows") << hex(ds + "80 82 80 80") << true;
    QTest::newRow("longer heads than needed")
        << hex("da56534b03 9802 98 01 9b0000000000000006 7a00000001 61 00 00 00 00 80"
               "98 01 98 01 d9 0004 82 38 01 1b0000000000000005")
        << true;
    QTest::newRow("float16 and float32")
        << hex(ds + campoA + "82 81 f9 3c00 81 fa 3fc00000") << true;
    QTest::newRow("a column repeating its text")
        << hex(ds + campoA + "85 81 6141 81 6141 81 6142 81 6141 81 6141") << true;
    QTest::newRow("a column repeating the empty text")
        << hex(ds + campoA + "82 81 60 81 60") << true;
    QTest::newRow("text with a byte-order mark") << umValor("64 efbbbf 41") << true;
    QTest::newRow("text with noncharacters") << umValor("66 efbfbe efb790") << true;
    QTest::newRow("text with U+FFFD") << umValor("63 efbfbd") << false;
    QTest::newRow("indefinite rows") << hex(ds + campoA + "9f 81 01 ff") << false;
    QTest::newRow("indefinite text") << umValor("7f 61 41 ff") << false;
    QTest::newRow("datasets 33 deep in rows") << [] {
        Dataset d = datasetAninhado(1);
        for (int i = 0; i < 33; ++i) {
            Dataset fora;
            fora.fields = {campo("d", FieldType::Dataset)};
            fora.fields[0].fields = d.fields;
            fora.rows = {{std::make_shared<Dataset>(d)}};
            d = fora;
        }
        return encodeDataset(d);
    }() << false;
    // The dataset rows of the malformed packets the codec's own tests refuse.
    QTest::newRow("empty input") << QByteArray() << false;
    QTest::newRow("dataset of 3 items") << hex("da56534b03 83 80 80 f6") << false;
    QTest::newRow("unknown field type") << hex(ds + "81 86 6161 1818 00 00 00 80  80") << false;
    QTest::newRow("row with more values") << hex(ds + campoA + "81 82 01 02") << false;
    QTest::newRow("row without values") << hex(ds + campoA + "81 80") << false;
    QTest::newRow("huge row count") << hex(ds + "80 9b 7fffffffffffffff 80") << false;
    QTest::newRow("huge field count") << hex(ds + "9b 00ffffffffffffff") << false;
    QTest::newRow("row count beyond the data") << hex(ds + "80 99 7fff 80") << false;
    QTest::newRow("value undefined") << umValor("f7") << false;
    QTest::newRow("value simple 20 in two bytes") << umValor("f8 14") << false;
    QTest::newRow("integer 2^63") << umValor("1b 8000000000000000") << false;
    QTest::newRow("integer below -2^63") << umValor("3b 8000000000000000") << false;
    QTest::newRow("decimal exponent -19") << umValor("c4 82 32 01") << false;
    QTest::newRow("decimal bignum mantissa") << umValor("c4 82 21 c2 41 01") << false;
    QTest::newRow("date year 10000") << umValor("d864 1a 002cc0a1") << false;
    QTest::newRow("time 24:00") << umValor("da56534b01 1a 05265c00") << false;
    QTest::newRow("invalid UTF-8") << umValor("62 c3 28") << false;
    QTest::newRow("surrogate in UTF-8") << umValor("63 eda080") << false;
    QTest::newRow("huge text length") << umValor("7b 7fffffffffffffff 41") << false;
    QTest::newRow("huge blob length") << umValor("5b 7fffffffffffffff 41") << false;
    QTest::newRow("bytes after the packet") << hex(ds + "80 80 00") << false;
}

void TestLeitorDireto::igualAoFluxo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, direto);
    bool lidoDireto = false;
    QVERIFY(mesmoResultado(bytes, &lidoDireto));
    QCOMPARE(lidoDireto, direto);
}

void TestLeitorDireto::bytesAlterados_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::newRow("every type") << encodeDataset(datasetDeTodosOsTipos());
    QTest::newRow("nested 3 levels") << encodeDataset(datasetAninhado(3));
}

// Every truncation, then bytes changed, dropped or added at random places (fixed seed).
void TestLeitorDireto::bytesAlterados()
{
    QFETCH(QByteArray, original);
    bool direto = false;
    for (qsizetype n = 0; n <= original.size(); ++n)
        QVERIFY2(mesmoResultado(original.left(n), &direto), qPrintable(QString::number(n)));
    QRandomGenerator aleatorio(20241213);
    int diretos = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes = original;
        const int lugar = aleatorio.bounded(int(bytes.size()));
        const char byte = char(aleatorio.bounded(256));
        if (i % 3 == 0)
            bytes[lugar] = byte;
        else if (i % 3 == 1)
            bytes.remove(lugar, 1 + aleatorio.bounded(2));
        else
            bytes.insert(lugar, byte);
        QVERIFY2(mesmoResultado(bytes, &direto), qPrintable(bytes.toHex()));
        diretos += direto;
    }
    // Some mutations still leave a packet both readers take, read straight from the bytes.
    QVERIFY(diretos > 0);
}

QTEST_GUILESS_MAIN(TestLeitorDireto)
#include "tst_directreader.moc"
