/*
 * Tests the packet codec on its own. Values, datasets, deltas and params are encoded and decoded
 * back to equal values, a few encodings are pinned byte for byte, and packets written inside a
 * larger CBOR stream are read back through the oracle's stream-level readers. The remaining tests
 * feed the decoders broken input: every truncation, a trailing byte, random bytes, random
 * overwrites, hand-written malformed packets and deep nesting. Each refusal's text must start with
 * "Pacote de dados inválido: " and, for hand-written cases, name the reason. decodificar maps a
 * Forma to its decode function so these tests share one row layout.
 */
#include "packet/PacketCodec.h"
#include "tests/packet/Amostras.h"
#include "tests/packet/LeitorFluxo.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QRandomGenerator>
#include <QTest>

#include <limits>

using namespace vosk::packet;
using namespace amostras;

// Lets Delta be used as a QTest data column.
Q_DECLARE_METATYPE(vosk::packet::Delta)

class TestPacketCodec : public QObject
{
    Q_OBJECT

private slots:
    void valorIdaEVolta_data();
    void valorIdaEVolta();
    void nuloDiferenteDeTextoVazio();
    void formaDosBytes_data();
    void formaDosBytes();
    void datasetIdaEVolta_data();
    void datasetIdaEVolta();
    void deltaIdaEVolta_data();
    void deltaIdaEVolta();
    void paramsIdaEVolta();
    void variosItensNoMesmoFluxo();
    void truncadoEmCadaPosicao_data();
    void truncadoEmCadaPosicao();
    void bytesAleatorios();
    void bytesAlterados();
    void malformado_data();
    void malformado();
    void aninhamentoProfundo_data();
    void aninhamentoProfundo();
};

void TestPacketCodec::valorIdaEVolta_data()
{
    QTest::addColumn<Value>("valor");
    QTest::newRow("null") << Value();
    QTest::newRow("true") << Value(true);
    QTest::newRow("false") << Value(false);
    QTest::newRow("int64 min") << Value(std::numeric_limits<qint64>::min());
    QTest::newRow("int64 max") << Value(std::numeric_limits<qint64>::max());
    QTest::newRow("int zero") << Value(qint64(0));
    QTest::newRow("int -1") << Value(qint64(-1));
    QTest::newRow("double") << Value(0.1);
    QTest::newRow("double max") << Value(std::numeric_limits<double>::max());
    QTest::newRow("double denormal") << Value(std::numeric_limits<double>::denorm_min());
    // Decimal {mantissa, scale} is written as tag 4 [-scale, mantissa] (see formaDosBytes), so
    // these mantissas reach the 64-bit bounds that the integer rows of malformado enforce.
    QTest::newRow("numeric(18,2) max")
        << Value(vosk::Decimal {std::numeric_limits<qint64>::max(), 2});
    QTest::newRow("numeric(18,2) min")
        << Value(vosk::Decimal {std::numeric_limits<qint64>::min(), 2});
    QTest::newRow("numeric(18,4) -0.0001") << Value(vosk::Decimal {-1, 4});
    QTest::newRow("numeric scale 0") << Value(vosk::Decimal {42, 0});
    // 1.50 as {150, 2}: the trailing zero is part of the value and must come back as scale 2, not
    // 1.
    QTest::newRow("numeric 1.50 keeps its scale") << Value(vosk::Decimal {150, 2});
    QTest::newRow("empty text") << Value(QString(""));
    QTest::newRow("WIN1252 text") << Value(QString("ção€Œ"));
    QTest::newRow("text beyond WIN1252") << Value(QString("日本 𝄞"));
    // A leading NUL must not cut the text short.
    QTest::newRow("text with NUL") << Value(QString(QChar(0)) + "x");
    QTest::newRow("blob of all bytes") << Value(todosOsBytes());
    // QByteArray("") is empty but not null, as an empty blob value.
    QTest::newRow("empty blob") << Value(QByteArray(""));
    QTest::newRow("date 0001-01-01") << Value(QDate(1, 1, 1));
    // The ends of the date range; malformado refuses year 10000.
    QTest::newRow("date 9999-12-31") << Value(QDate(9999, 12, 31));
    // A negative day count, since dates travel as days since 1970.
    QTest::newRow("date before epoch") << Value(QDate(1969, 12, 31));
    QTest::newRow("time midnight") << Value(QTime(0, 0));
    // Last millisecond of the day; malformado refuses 24:00.
    QTest::newRow("time last ms") << Value(QTime(23, 59, 59, 999));
    QTest::newRow("datetime with ms")
        << Value(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 1, 123)));
    QTest::newRow("dataset") << Value(std::make_shared<Dataset>(datasetDeTodosOsTipos()));
}

void TestPacketCodec::valorIdaEVolta()
{
    QFETCH(Value, valor);
    // lido starts as a non-null date, so a decode that left its output untouched could not pass
    // for any row.
    Value lido = QDate(2000, 1, 1);
    QString erro;
    QVERIFY2(decodeValue(encodeValue(valor), &lido, &erro), qPrintable(erro));
    QCOMPARE(lido, valor);
    // The escala member is compared on its own, so a decimal read back with a different scale
    // fails even where Value equality would not show it.
    if (const auto *d = std::get_if<vosk::Decimal>(&valor))
        QCOMPARE(std::get<vosk::Decimal>(lido).escala, d->escala);
}

void TestPacketCodec::nuloDiferenteDeTextoVazio()
{
    Value lido;
    // Only that the value is text is kept: a null QString comes back as a text alternative, not as
    // the null value.
    QVERIFY(decodeValue(encodeValue(QString()), &lido, nullptr));
    QVERIFY(std::holds_alternative<QString>(lido));
    QVERIFY(decodeValue(encodeValue(Value()), &lido, nullptr));
    QVERIFY(isNull(lido));
    // The empty text and the null Value compare unequal, so a reader may not decode one as the
    // other.
    QVERIFY(Value(QString("")) != Value());
}

// The layout documented in docs/packets.md, byte for byte.
void TestPacketCodec::formaDosBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("esperado");
    QTest::newRow("null") << encodeValue(Value()) << QByteArray("f6");
    QTest::newRow("-0.0001 as tag 4 [-4, -1]")
        << encodeValue(vosk::Decimal {-1, 4}) << QByteArray("c4822320");
    // 1970-01-02 is one day after the epoch, so the payload is the integer 1, the final 01.
    QTest::newRow("date as days since 1970")
        << encodeValue(QDate(1970, 1, 2)) << QByteArray("d86401");
    // One second is 1000 ms, written after the tag as a two-byte integer head, 1903e8.
    QTest::newRow("time as ms since midnight")
        << encodeValue(QTime(0, 0, 1)) << QByteArray("da56534b011903e8");
    // Midnight of the epoch is [0, 0].
    QTest::newRow("datetime as [days, ms]")
        << encodeValue(QDateTime(QDate(1970, 1, 1), QTime(0, 0))) << QByteArray("da56534b02820000");
    // An empty dataset is its tag followed by [[], []].
    QTest::newRow("empty dataset") << encodeDataset(Dataset()) << QByteArray("da56534b03828080");
    // A numeric field at scale 2 holding 5 at scale 2, 0.05; the value is written as tag 4 [-2,
    // 5], the final c4822105.
    QTest::newRow("one field, one row")
        << encodeDataset(Dataset {{campo("a", FieldType::Numeric, 0, 2)}, {{vosk::Decimal {5, 2}}}})
        << QByteArray("da56534b038281866161050002008081"
                      "81c4822105");
    // Params are their tag and then a list of [name, value] pairs, here one pair.
    QTest::newRow("params") << encodeParams({{"p", qint64(1)}})
                            << QByteArray("da56534b0581826170"
                                          "01");
}

void TestPacketCodec::formaDosBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, esperado);
    // Compared as hex text, so a failure prints both layouts readably.
    QCOMPARE(bytes.toHex(), esperado);
}

void TestPacketCodec::datasetIdaEVolta_data()
{
    QTest::addColumn<Dataset>("dataset");
    QTest::newRow("every type, limits and nulls") << datasetDeTodosOsTipos();
    QTest::newRow("fields and no rows") << Dataset {camposDeTodosOsTipos(), {}};
    QTest::newRow("no fields") << Dataset();
    QTest::newRow("nested 3 levels") << datasetAninhado(3);
    Dataset nuloAninhado = datasetAninhado(2);
    // Row 1, column 2 of the nested sample is set to null, beside rows that hold nested datasets
    // in the same column.
    nuloAninhado.rows[1][2] = Value();
    QTest::newRow("nested null beside nested rows") << nuloAninhado;
}

void TestPacketCodec::datasetIdaEVolta()
{
    QFETCH(Dataset, dataset);
    Dataset lido;
    // lido starts with three rows, so decoding that appended to its output instead of replacing it
    // would fail the comparison.
    lido.rows.resize(3);
    QString erro;
    QVERIFY2(decodeDataset(encodeDataset(dataset), &lido, &erro), qPrintable(erro));
    QCOMPARE(lido, dataset);
}

void TestPacketCodec::deltaIdaEVolta_data()
{
    QTest::addColumn<Delta>("delta");
    QTest::newRow("nested changes") << deltaComDetalhes();
    QTest::newRow("repeated cells") << deltaDeRepeticoes();
}

void TestPacketCodec::deltaIdaEVolta()
{
    QFETCH(Delta, delta);
    Delta lido;
    QString erro;
    QVERIFY2(decodeDelta(encodeDelta(delta), &lido, &erro), qPrintable(erro));
    QCOMPARE(lido, delta);
    // The re-encoding must match as well, which catches differences that Delta's equality alone
    // might not show.
    QCOMPARE(encodeDelta(lido), encodeDelta(delta));
}

void TestPacketCodec::paramsIdaEVolta()
{
    // The name PERI_NR_ANO repeats with values of different types, plus a null: params keep order
    // and repeats, unlike a map.
    const Params params {{"FONT_SG_FONTE", QString("VOSK")}, {"PERI_NR_ANO", qint64(2024)},
        {"vazio", Value()}, {"PERI_NR_ANO", vosk::Decimal {1, 2}}};
    // Starting with an entry checks that decoding replaces the output instead of adding to it.
    Params lido {{"x", true}};
    QString erro;
    QVERIFY2(decodeParams(encodeParams(params), &lido, &erro), qPrintable(erro));
    QCOMPARE(lido, params);
}

// A message carries packets among its own items (read back through the stream reader).
void TestPacketCodec::variosItensNoMesmoFluxo()
{
    QByteArray bytes;
    {
        QCborStreamWriter w(&bytes);
        w.startMap(2);
        w.append(QLatin1String("dados"));
        // writeDataset and writeParams each emit one item into the definite map of two entries, so
        // a packet can be a map value.
        writeDataset(w, datasetAninhado(2));
        w.append(QLatin1String("params"));
        writeParams(w, {{"a", qint64(1)}});
        w.endMap();
    }
    QCborStreamReader r(bytes);
    QVERIFY(r.isMap() && r.enterContainer());
    // readString returns the key's text with Ok, then EndOfString on the next call, which also
    // moves past the key.
    QVERIFY(r.readString().status == QCborStreamReader::Ok);
    QVERIFY(r.readString().status == QCborStreamReader::EndOfString);
    Dataset d;
    QString erro;
    // The oracle's stream reader starts at the current item and stops right after it, leaving the
    // reader on the next key.
    QVERIFY2(oraculo::lerDataset(r, &d, &erro), qPrintable(erro));
    QCOMPARE(d, datasetAninhado(2));
    QVERIFY(r.readString().status == QCborStreamReader::Ok);
    QVERIFY(r.readString().status == QCborStreamReader::EndOfString);
    Params p;
    QVERIFY2(oraculo::lerParams(r, &p, &erro), qPrintable(erro));
    QCOMPARE(p, (Params {{"a", qint64(1)}}));
    // No entries remain, and leaving the map must succeed.
    QVERIFY(!r.hasNext());
    QVERIFY(r.leaveContainer());
}

// Unlike tst_oraculo, which passes its enum as an int, this enum is declared as a metatype so it
// can be a data column itself.
enum class Forma { Dataset, Delta, Params, Valor };
Q_DECLARE_METATYPE(Forma)

bool decodificar(Forma forma, const QByteArray &bytes, QString *erro)
{
    switch (forma) {
    case Forma::Dataset: {
        Dataset d;
        return decodeDataset(bytes, &d, erro);
    }
    case Forma::Delta: {
        Delta d;
        return decodeDelta(bytes, &d, erro);
    }
    case Forma::Params: {
        Params p;
        return decodeParams(bytes, &p, erro);
    }
    // Valor falls out of the switch to the value decoder below, so every path returns.
    case Forma::Valor:
        break;
    }
    Value v;
    return decodeValue(bytes, &v, erro);
}

void TestPacketCodec::truncadoEmCadaPosicao_data()
{
    QTest::addColumn<Forma>("forma");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("dataset of every type")
        << Forma::Dataset << encodeDataset(datasetDeTodosOsTipos());
    QTest::newRow("nested dataset") << Forma::Dataset << encodeDataset(datasetAninhado(3));
    QTest::newRow("delta") << Forma::Delta << encodeDelta(deltaComDetalhes());
    QTest::newRow("params") << Forma::Params
                            << encodeParams({{"a", QDateTime(QDate(2020, 1, 1), QTime(1, 2))}});
}

void TestPacketCodec::truncadoEmCadaPosicao()
{
    QFETCH(Forma, forma);
    QFETCH(QByteArray, bytes);
    // The whole packet must decode first, so the refusals below come from the cut and not from a
    // bad sample.
    QVERIFY(decodificar(forma, bytes, nullptr));
    // n < size: every proper prefix, the empty one included, must be refused.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        QString erro;
        QVERIFY2(!decodificar(forma, bytes.left(n), &erro), qPrintable(QString::number(n)));
        QVERIFY2(erro.startsWith("Pacote de dados inválido: "), qPrintable(erro));
        // The names in the text are written as they are spelled ("parâmetros", not read as
        // Latin-1).
        QVERIFY2(!erro.contains(QChar(0xC3)), qPrintable(erro));
    }
    QString erro;
    // One trailing NUL byte must give the exact message for extra data.
    QVERIFY(!decodificar(forma, bytes + '\0', &erro));
    QCOMPARE(erro, QString("Pacote de dados inválido: dados após o fim do pacote."));
}

void TestPacketCodec::bytesAleatorios()
{
    // Fixed seed, so the same 20000 inputs are tried on every run.
    QRandomGenerator aleatorio(20240131);
    for (int i = 0; i < 20000; ++i) {
        // Length 1 to 63, since bounded(1, 64) excludes 64.
        QByteArray bytes(aleatorio.bounded(1, 64), '\0');
        for (char &c : bytes)
            c = char(aleatorio.bounded(256));
        // Mostly start like a dataset, so the reader goes past the first byte.
        if (i % 2)
            bytes.prepend(QByteArray::fromHex("da56534b0382"));
        QString erro;
        // Forma(i % 4) cycles Dataset, Delta, Params, Valor. Random bytes may also decode, so only
        // a refusal's prefix is checked.
        if (!decodificar(Forma(i % 4), bytes, &erro))
            QVERIFY2(erro.startsWith("Pacote de dados inválido: "), qPrintable(erro));
        // The names in the text are written as they are spelled ("parâmetros", not read as
        // Latin-1).
        QVERIFY2(!erro.contains(QChar(0xC3)), qPrintable(erro));
    }
}

void TestPacketCodec::bytesAlterados()
{
    QRandomGenerator aleatorio(7);
    // The concatenation is not one packet: as a delta it has trailing bytes, and as a dataset it
    // starts with a delta. The unmutated input is therefore refused either way, and the refusal's
    // text is what gets checked.
    const QByteArray original
        = encodeDelta(deltaComDetalhes()) + encodeDataset(datasetDeTodosOsTipos());
    for (int i = 0; i < 20000; ++i) {
        QByteArray bytes = original;
        // Three overwrites per input, whose positions may repeat.
        for (int k = 0; k < 3; ++k)
            bytes[aleatorio.bounded(int(bytes.size()))] = char(aleatorio.bounded(256));
        QString erro;
        if (!decodificar(i % 2 ? Forma::Delta : Forma::Dataset, bytes, &erro))
            QVERIFY2(erro.startsWith("Pacote de dados inválido: "), qPrintable(erro));
        // The names in the text are written as they are spelled ("parâmetros", not read as
        // Latin-1).
        QVERIFY2(!erro.contains(QChar(0xC3)), qPrintable(erro));
    }
}

void TestPacketCodec::malformado_data()
{
    QTest::addColumn<Forma>("forma");
    QTest::addColumn<QByteArray>("hex"); // spaces are only for the reader
    // motivo is a fragment that must appear in the message; an empty motivo checks only the
    // prefix, since every text contains "".
    QTest::addColumn<QString>("motivo");
    const QByteArray ds = "da56534b03 82 "; // dataset tag, [fields, rows]
    const QByteArray dl = "da56534b04 82 81 8661610000000080 "; // delta with one text field "a"
    const QByteArray campoA = "81 8661610000000080 "; // [["a", String, 0, 0, 0, []]]
    // An empty delta, used both as a dataset that is not one and as a nested detail.
    const QByteArray vazio = "da56534b04 82 80 80";
    QTest::newRow("empty input") << Forma::Dataset << QByteArray() << "terminam antes";
    QTest::newRow("not a dataset") << Forma::Dataset << QByteArray("01") << "esperava um dataset";
    QTest::newRow("delta read as dataset") << Forma::Dataset << vazio << "esperava um dataset";
    QTest::newRow("dataset of 3 items")
        << Forma::Dataset << QByteArray("da56534b03 83 80 80 f6") << "elementos a mais";
    QTest::newRow("fields not a list") << Forma::Dataset << ds + "a0 80"
                                       << "esperava uma lista";
    QTest::newRow("field name is a number") << Forma::Dataset << ds + "81 86 01 00 00 00 00 80  80"
                                            << "esperava um texto";
    // Field entries are [name, type, size, scale, flags, subfields], as the rows changing each
    // position show: 20 as size is negative, 13 is scale 19 on a numeric field, and 08 an unknown
    // flag value.
    QTest::newRow("unknown field type") << Forma::Dataset << ds + "81 86 6161 1818 00 00 00 80  80"
                                        << "fora do limite";
    QTest::newRow("negative size") << Forma::Dataset << ds + "81 86 6161 00 20 00 00 80  80"
                                   << "fora do limite";
    QTest::newRow("scale 19") << Forma::Dataset << ds + "81 86 6161 05 00 13 00 80  80"
                              << "fora do limite";
    QTest::newRow("unknown flag") << Forma::Dataset << ds + "81 86 6161 00 00 00 08 80  80"
                                  << "fora do limite";
    QTest::newRow("row with more values") << Forma::Dataset << ds + campoA + "81 82 01 02"
                                          << "mais valores que campos";
    QTest::newRow("row without values") << Forma::Dataset << ds + campoA + "81 80"
                                        << "sem valores";
    // Two fields, but the row holds one value.
    QTest::newRow("row with fewer values")
        << Forma::Dataset << ds + "82 8661610000000080 8661620000000080  81 81 01"
        << "menos valores que campos";
    QTest::newRow("row is not a list") << Forma::Dataset << ds + campoA + "81 01"
                                       << "esperava uma lista";
    // Maps, arrays and undefined are not value kinds the decoder takes.
    QTest::newRow("value is a map") << Forma::Valor << QByteArray("a0") << "não aceito";
    QTest::newRow("value is an array") << Forma::Valor << QByteArray("81 01") << "não aceito";
    QTest::newRow("value undefined") << Forma::Valor << QByteArray("f7") << "não aceito";
    QTest::newRow("unknown tag") << Forma::Valor << QByteArray("c1 01")
                                 << "marca CBOR desconhecida";
    QTest::newRow("integer 2^63") << Forma::Valor << QByteArray("1b 8000000000000000")
                                  << "inteiro fora do limite";
    QTest::newRow("integer below -2^63")
        << Forma::Valor << QByteArray("3b 8000000000000000") << "inteiro fora do limite";
    QTest::newRow("decimal exponent -19")
        << Forma::Valor << QByteArray("c4 82 32 01") << "fora do limite";
    // A positive exponent is refused, so a decimal can only scale down.
    QTest::newRow("decimal positive exponent")
        << Forma::Valor << QByteArray("c4 82 01 01") << "fora do limite";
    // The mantissa must be a plain integer; a bignum tag there is refused.
    QTest::newRow("decimal bignum mantissa")
        << Forma::Valor << QByteArray("c4 82 21 c2 41 01") << "esperava um número inteiro";
    QTest::newRow("decimal of 3 items")
        << Forma::Valor << QByteArray("c4 83 21 01 01") << "elementos a mais";
    QTest::newRow("date as text") << Forma::Valor << QByteArray("d864 61 31")
                                  << "esperava um número inteiro";
    // An integer day count that is refused by its range, not its type.
    QTest::newRow("date year 10000")
        << Forma::Valor << QByteArray("d864 1a 002cc0a1") << "fora do limite";
    QTest::newRow("time 24:00") << Forma::Valor << QByteArray("da56534b01 1a 05265c00")
                                << "fora do limite";
    QTest::newRow("negative time")
        << Forma::Valor << QByteArray("da56534b01 20") << "fora do limite";
    QTest::newRow("invalid UTF-8") << Forma::Valor << QByteArray("62 c3 28") << "UTF-8";
    // Lengths near 2^63 with one byte of data: only the prefix is checked, the reason text being
    // left open.
    QTest::newRow("huge text length") << Forma::Valor << QByteArray("7b 7fffffffffffffff 41") << "";
    QTest::newRow("huge blob length") << Forma::Valor << QByteArray("5b 7fffffffffffffff 41") << "";
    QTest::newRow("huge row count") << Forma::Dataset << ds + "80 9b 7fffffffffffffff 80"
                                    << "tamanho declarado";
    QTest::newRow("huge field count") << Forma::Dataset << ds + "9b 00ffffffffffffff"
                                      << "tamanho declarado";
    // A smaller count is reported as the data ending early rather than as a declared size.
    QTest::newRow("row count beyond the data") << Forma::Dataset << ds + "80 99 7fff 80"
                                               << "terminam antes";
    QTest::newRow("text chunk of the wrong kind")
        << Forma::Valor << QByteArray("7f 41 61 ff") << "";
    QTest::newRow("unexpected break") << Forma::Valor << QByteArray("ff") << "";
    // A delta row has five items; the first, the change kind, is refused at 3.
    QTest::newRow("change kind 3")
        << Forma::Delta << QByteArray("da56534b04 82 80 81 85 03 80 80 80 80") << "fora do limite";
    // The changed-flag list holds one boolean per field: a number, a null or a second flag for the
    // single field is refused.
    QTest::newRow("changed flag is a number") << Forma::Delta << dl + "81 85 00 81f6 81f6 81 01 80"
                                              << "verdadeiro ou falso";
    QTest::newRow("changed flag is null") << Forma::Delta << dl + "81 85 00 81f6 81f6 81 f6 80"
                                          << "verdadeiro ou falso";
    QTest::newRow("a changed flag too many")
        << Forma::Delta << dl + "81 85 00 81f6 81f6 82 f5 f4 80"
        << "marcas de alteração a mais";
    // Details are [field index, delta] pairs: index 1 is past the single field, and index 0 names
    // the text field a, which cannot hold a nested delta.
    QTest::newRow("detail beyond the fields")
        << Forma::Delta << dl + "81 85 00 80 80 80 81 82 01 " + vazio << "fora do limite";
    QTest::newRow("detail on a text field")
        << Forma::Delta << dl + "81 85 00 80 80 80 81 82 00 " + vazio << "não é um dataset";
    QTest::newRow("param name is a number")
        << Forma::Params << QByteArray("da56534b05 81 82 01 f6") << "esperava um texto";
}

void TestPacketCodec::malformado()
{
    QFETCH(Forma, forma);
    QFETCH(QByteArray, hex);
    QFETCH(QString, motivo);
    QString erro;
    // fromHex skips characters that are not hex digits, so the spaces in the table are ignored
    // here.
    QVERIFY(!decodificar(forma, QByteArray::fromHex(hex), &erro));
    QVERIFY2(erro.startsWith("Pacote de dados inválido: "), qPrintable(erro));
    QVERIFY2(erro.contains(motivo), qPrintable(erro));
}

void TestPacketCodec::aninhamentoProfundo_data()
{
    QTest::addColumn<Forma>("forma");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("aceito");
    // A dataset in a row of a dataset ... n levels, built as bytes so any depth is cheap.
    auto datasets = [](int n) {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b += QByteArray::fromHex("da56534b0382818661640c000000"
                                     "80"
                                     "8181");
        b += QByteArray::fromHex("da56534b03828080");
        return b;
    };
    // Each field's sixth item is the next level's field list; of the final 8080, the first ends
    // the deepest list and the second is the empty rows.
    auto campos = [](int n) {
        QByteArray b = QByteArray::fromHex("da56534b0382");
        for (int i = 0; i < n; ++i)
            b += QByteArray::fromHex("818661640c000000");
        return b + QByteArray::fromHex("8080");
        return b;
    };
    // 32 wrappers are accepted and 33 refused, which puts the decoder's nesting limit between
    // them.
    QTest::newRow("datasets 32 deep") << Forma::Valor << datasets(32) << true;
    QTest::newRow("datasets 33 deep") << Forma::Valor << datasets(33) << false;
    // A depth far past the limit, about 2.8 MB of input, must still end in an ordinary refusal.
    QTest::newRow("datasets 100000 deep") << Forma::Valor << datasets(100000) << false;
    // Nesting through field lists rather than values must be refused as well.
    QTest::newRow("field lists 100000 deep") << Forma::Dataset << campos(100000) << false;
    Delta delta;
    delta.fields = {campo("d", FieldType::Dataset)};
    // Each pass wraps the previous delta as the detail of field 0 in a single row, giving 40
    // levels, past the dataset limit above.
    for (int i = 0; i < 40; ++i) {
        DeltaRow linha;
        linha.details.emplace_back(0, std::make_shared<Delta>(delta));
        delta.rows = {linha};
    }
    QTest::newRow("deltas 40 deep") << Forma::Delta << encodeDelta(delta) << false;
}

void TestPacketCodec::aninhamentoProfundo()
{
    QFETCH(Forma, forma);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, aceito);
    QString erro;
    // The verdict must match exactly, so refusing the 32-deep case fails the test just as
    // accepting a deeper one does.
    QCOMPARE(decodificar(forma, bytes, &erro), aceito);
    if (!aceito)
        QVERIFY2(erro.startsWith("Pacote de dados inválido: "), qPrintable(erro));
}

QTEST_GUILESS_MAIN(TestPacketCodec)
#include "tst_packetcodec.moc"
