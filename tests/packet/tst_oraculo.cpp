/*
 * Checks the packet decoder against Qt's stream-reader oracle for datasets, deltas, params and
 * single values. Each input goes through both readers, which must accept or refuse it alike and,
 * when both accept, must re-encode to the same bytes. Dataset inputs also go through decodeTable
 * and a TableReader fed the whole packet. These must match the decoder's verdict and, when
 * everything accepts, the oracle's dataset. mesmoResultado holds every comparison. The data
 * functions supply hand-written hex packets, encoded sample sets from the amostras helpers, and
 * mutations of them drawn from a fixed seed so that a failure repeats.
 */
#include "packet/PacketCodec.h"
#include "packet/Table.h"
#include "tests/packet/Amostras.h"
#include "tests/packet/LeitorFluxo.h"

#include <QRandomGenerator>
#include <QTest>

using namespace vosk::packet;
using namespace amostras;

// The packet decoder reads straight from the bytes. Whatever the bytes, it must take and
// refuse what Qt's stream reader (the oracle, tests/packet/LeitorFluxo) takes and refuses,
// and read the same values, for every kind of packet; the row store must read the same
// dataset, whole or in slices.
class TestOraculo : public QObject
{
    Q_OBJECT

private slots:
    void igualAoOraculo_data();
    void igualAoOraculo();
    void bytesAlterados_data();
    void bytesAlterados();
    void valoresDeltasEParametros_data();
    void valoresDeltasEParametros();
};

// Selects which decoder and oracle pair mesmoResultado runs. The bytesAlterados and
// valoresDeltasEParametros rows carry it as an int and cast it back.
enum class Forma { Dataset, Delta, Params, Valor };

namespace {

// Which texts of the top-level rows are null QStrings: the encoding does not tell them from
// empty ones, and the decoder must not hand out a null text where Qt gives an empty one.
QList<bool> textosNulos(const Dataset &d)
{
    QList<bool> nulos;
    // Only the top-level rows are walked, so texts inside nested datasets are not part of this
    // list.
    for (const Row &linha : d.rows)
        for (const Value &v : linha)
            if (const auto *s = std::get_if<QString>(&v))
                nulos.append(s->isNull());
    return nulos;
}

// The table read in slices of `n` bytes cut anywhere would not do: slices end between rows.
// Here the whole packet is one slice after the head, then the reader finishes.
bool lidoEmFatias(const QByteArray &bytes, Table *t)
{
    TableReader leitor;
    QString erro;
    // read comes before finish, and a failure of either returns false with *t untouched;
    // mesmoResultado compares that verdict with the decoder's.
    if (!leitor.read(bytes, &erro) || !leitor.finish(&erro))
        return false;
    *t = leitor.take();
    return true;
}

// Both readers on the same bytes; false (with a failed check) when they differ. Datasets are
// compared by their encoding, exact to the bit (a NaN read from mutated bytes included).
bool mesmoResultado(Forma forma, const QByteArray &bytes)
{
    // The checks sit in a void lambda because QCOMPARE and QVERIFY2 return from the enclosing
    // function on failure; the outer function still reports the failure as false through
    // currentTestFailed.
    [&] {
        QString erro, erroOraculo;
        bool ok = false, okOraculo = false;
        QByteArray lido, esperado;
        switch (forma) {
        case Forma::Dataset: {
            Dataset d, o;
            Table t, fatias;
            ok = decodeDataset(bytes, &d, &erro);
            okOraculo = oraculo::decodificarDataset(bytes, &o, &erroOraculo);
            // decodeTable gets no error pointer and only its verdict is compared, against the
            // decoder's rather than the oracle's; the oracle's verdict is checked after the
            // switch.
            QCOMPARE(decodeTable(bytes, &t, nullptr), ok);
            QCOMPARE(lidoEmFatias(bytes, &fatias), ok);
            // Values are compared only when both sides accept; if just one accepts, the check
            // after the switch fails instead.
            if (ok && okOraculo) {
                lido = encodeDataset(d);
                esperado = encodeDataset(o);
                // The table and the sliced read are held to the oracle's encoding, so all of the
                // readers must agree on the same bytes.
                QCOMPARE(encodeDataset(t.toDataset()), esperado);
                QCOMPARE(encodeDataset(fatias.toDataset()), esperado);
                // Encoding does not keep the null/empty difference, so this comparison is what
                // catches a null QString where the oracle gives an empty one.
                QCOMPARE(textosNulos(d), textosNulos(o));
            }
            break;
        }
        case Forma::Delta: {
            Delta d, o;
            ok = decodeDelta(bytes, &d, &erro);
            okOraculo = oraculo::decodificarDelta(bytes, &o, &erroOraculo);
            // Deltas, params and values are re-encoded even after a refusal; those bytes are
            // compared only when ok is true.
            lido = encodeDelta(d);
            esperado = encodeDelta(o);
            break;
        }
        case Forma::Params: {
            Params p, o;
            ok = decodeParams(bytes, &p, &erro);
            okOraculo = oraculo::decodificarParams(bytes, &o, &erroOraculo);
            lido = encodeParams(p);
            esperado = encodeParams(o);
            break;
        }
        case Forma::Valor: {
            Value v, o;
            ok = decodeValue(bytes, &v, &erro);
            okOraculo = oraculo::decodificarValor(bytes, &o, &erroOraculo);
            lido = encodeValue(v);
            esperado = encodeValue(o);
            break;
        }
        }
        QVERIFY2(ok == okOraculo,
            qPrintable(bytes.toHex() + " decodificador: " + erro + " oráculo: " + erroOraculo));
        // When both accept, the re-encodings must be byte-equal; when both refuse, only the
        // decoder's message prefix is checked, not its wording against the oracle's.
        if (ok)
            QCOMPARE(lido, esperado);
        else
            QVERIFY2(erro.startsWith("Pacote de dados inválido: "), qPrintable(erro));
    }();
    // currentTestFailed covers the whole test function, so after one failure every later call in
    // the same row also returns false.
    return !QTest::currentTestFailed();
}

// The nested datasets of one field: the same field list, then others (a field of another
// type, one field more, none), then the first again.
Dataset irmaosVariados()
{
    Dataset filho = datasetAninhado(1);
    Dataset outroTipo = filho;
    // Same names and count as the first list, differing only in the type of field 1.
    outroTipo.fields[1].type = FieldType::Memo;
    Dataset maisUm = filho;
    // One more numeric field at scale 2, and every row gets a value for it, Decimal {125, 2}, that
    // is 1.25, so row width still matches the field count.
    maisUm.fields.append(campo("preco", FieldType::Numeric, 0, 2));
    const Value preco = vosk::Decimal {125, 2};
    for (Row &r : maisUm.rows)
        r.push_back(preco);
    Dataset semCampos;
    semCampos.rows.emplace_back(); // one row of no values
    Dataset d;
    d.fields = {campo("codigo", FieldType::Integer), campo("filhos", FieldType::Dataset)};
    // The outer field's own list is the first child's, so the children of other shapes differ from
    // the declared list as well as from their siblings.
    d.fields[1].fields = filho.fields;
    qint64 codigo = 0;
    // filho comes twice in a row, then after three other shapes it comes again last, so the same
    // list is seen both repeated and following a different one; codigo runs from 1 to 6.
    for (const Dataset *f : {&filho, &filho, &outroTipo, &maisUm, &semCampos, &filho})
        d.rows.push_back({++codigo, std::make_shared<Dataset>(*f)});
    return d;
}

} // namespace

void TestOraculo::igualAoOraculo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    auto hex = [](const QByteArray &h) { return QByteArray::fromHex(h); };
    const QByteArray ds = "da56534b03 82 "; // dataset tag, [fields, rows]
    const QByteArray campoA = "81 8661610000000080 "; // [["a", String, 0, 0, 0, []]]
    // One row of one field holding `valor`.
    auto umValor = [&](const QByteArray &valor) { return hex(ds + campoA + "81 81 " + valor); };
    Dataset nulos {camposDeTodosOsTipos(), {}};
    // One row as wide as the field list, filled with default-constructed Values, which encode as
    // null.
    nulos.rows.emplace_back(nulos.fields.size());
    Dataset trocados {camposDeTodosOsTipos(), {}};
    // Every value in the next field's column: none fits its column's type.
    const Row todos = linhaDeTodosOsTipos(false);
    // The sample row rotated left by one: each column holds the next type's value and the last
    // column holds the first's.
    trocados.rows.emplace_back(todos.begin() + 1, todos.end());
    trocados.rows.back().push_back(todos.front());
    QTest::newRow("every type") << encodeDataset(datasetDeTodosOsTipos());
    QTest::newRow("every type, all null") << encodeDataset(nulos);
    QTest::newRow("every value in another type's column") << encodeDataset(trocados);
    QTest::newRow("nested 3 levels") << encodeDataset(datasetAninhado(3));
    QTest::newRow("sibling nested datasets of one field, their field lists varying")
        << encodeDataset(irmaosVariados());
    QTest::newRow("no fields") << encodeDataset(Dataset());
    // No fields, yet two empty rows: with zero fields an empty row has the right width, unlike
    // "row without values" below, where there is one field.
    QTest::newRow("no fields, empty rows") << hex(ds + "80 82 80 80");
    // Every head uses a wider length form than its value needs; re-encoding writes the short form,
    // which is why both sides are compared by re-encoding rather than by input bytes.
    QTest::newRow("longer heads than needed")
        << hex("da56534b03 9802 98 01 9b0000000000000006 7a00000001 61 00 00 00 00 80"
               "98 01 98 01 d9 0004 82 38 01 1b0000000000000005");
    // f9 and fa heads are half and single precision floats in CBOR; both readers must widen them
    // to the same double.
    QTest::newRow("float16 and float32") << hex(ds + campoA + "82 81 f9 3c00 81 fa 3fc00000");
    // Equal texts repeat in one column, interrupted once by a different one, so each cell must
    // still read its own value.
    QTest::newRow("a column repeating its text")
        << hex(ds + campoA + "85 81 6141 81 6141 81 6142 81 6141 81 6141");
    QTest::newRow("a column repeating the empty text") << hex(ds + campoA + "82 81 60 81 60");
    QTest::newRow("text with a byte-order mark") << umValor("64 efbbbf 41");
    QTest::newRow("text with noncharacters") << umValor("66 efbfbe efb790");
    QTest::newRow("text with U+FFFD") << umValor("63 efbfbd");
    QTest::newRow("text of four-byte characters") << umValor("68 f09f9880 f48fbfbf");
    QTest::newRow("indefinite rows") << hex(ds + campoA + "9f 81 01 ff");
    QTest::newRow("indefinite row") << hex(ds + campoA + "81 9f 01 ff");
    QTest::newRow("indefinite dataset and fields") << hex("da56534b03 9f 9f ff 80 ff");
    QTest::newRow("indefinite text") << umValor("7f 61 41 60 62 c3a9 ff");
    QTest::newRow("indefinite blob") << umValor("5f 41 01 42 0203 ff");
    // datasetAninhado(1) wrapped 33 times, each wrapper having one dataset field whose list copies
    // the inner fields and one row holding the inner dataset. The codec's tests put the depth
    // limit between 32 and 33 nested datasets, so this packet is past it.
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
    }();
    // The dataset rows of the malformed packets the codec's own tests refuse.
    QTest::newRow("empty input") << QByteArray();
    QTest::newRow("dataset of 3 items") << hex("da56534b03 83 80 80 f6");
    QTest::newRow("unknown field type") << hex(ds + "81 86 6161 1818 00 00 00 80  80");
    QTest::newRow("row with more values") << hex(ds + campoA + "81 82 01 02");
    QTest::newRow("indefinite row with more values") << hex(ds + campoA + "81 9f 01 02 ff");
    QTest::newRow("row without values") << hex(ds + campoA + "81 80");
    // Counts far larger than the remaining bytes could hold; the codec tests expect "tamanho
    // declarado" for the first two and "terminam antes" for the third.
    QTest::newRow("huge row count") << hex(ds + "80 9b 7fffffffffffffff 80");
    QTest::newRow("huge field count") << hex(ds + "9b 00ffffffffffffff");
    QTest::newRow("row count beyond the data") << hex(ds + "80 99 7fff 80");
    // The indefinite row list is cut off before its ff break byte.
    QTest::newRow("indefinite rows without their break") << hex(ds + campoA + "9f 81 01");
    QTest::newRow("value undefined") << umValor("f7");
    QTest::newRow("value simple 20 in two bytes") << umValor("f8 14");
    QTest::newRow("integer 2^63") << umValor("1b 8000000000000000");
    QTest::newRow("integer below -2^63") << umValor("3b 8000000000000000");
    // These rows sit beside the exponents the codec tests refuse, -19 and positive ones, probing
    // each side of those bounds; the two-byte head writes an exponent in a longer form than
    // needed.
    QTest::newRow("decimal exponent -19") << umValor("c4 82 32 01");
    QTest::newRow("decimal exponent -18") << umValor("c4 82 31 01");
    QTest::newRow("decimal exponent 0") << umValor("c4 82 00 20");
    QTest::newRow("decimal exponent 1") << umValor("c4 82 01 01");
    QTest::newRow("decimal exponent in two bytes") << umValor("c4 82 38 01 01");
    QTest::newRow("decimal without its units") << umValor("c4 82 21");
    QTest::newRow("decimal of three items") << umValor("c4 83 21 01 01");
    QTest::newRow("decimal bignum mantissa") << umValor("c4 82 21 c2 41 01");
    QTest::newRow("date year 10000") << umValor("d864 1a 002cc0a1");
    QTest::newRow("time 24:00") << umValor("da56534b01 1a 05265c00");
    QTest::newRow("invalid UTF-8") << umValor("62 c3 28");
    // Overlong forms, surrogates and code points above U+10FFFF all fall outside valid UTF-8.
    QTest::newRow("overlong UTF-8") << umValor("62 c0 80");
    QTest::newRow("surrogate in UTF-8") << umValor("63 eda080");
    QTest::newRow("beyond U+10FFFF") << umValor("64 f4908080");
    // CBOR allows only text-string chunks inside an indefinite text string.
    QTest::newRow("indefinite text with a blob chunk") << umValor("7f 41 41 ff");
    QTest::newRow("huge text length") << umValor("7b 7fffffffffffffff 41");
    QTest::newRow("huge blob length") << umValor("5b 7fffffffffffffff 41");
    // A head using an additional-information value that CBOR reserves.
    QTest::newRow("reserved head") << umValor("1c");
    // One byte after a complete packet; the codec tests expect "dados após o fim do pacote" for
    // this.
    QTest::newRow("bytes after the packet") << hex(ds + "80 80 00");
}

void TestOraculo::igualAoOraculo()
{
    QFETCH(QByteArray, bytes);
    // Every row here is read as a dataset, including the value cases, which umValor wraps in a
    // one-field, one-row dataset.
    QVERIFY(mesmoResultado(Forma::Dataset, bytes));
}

void TestOraculo::bytesAlterados_data()
{
    QTest::addColumn<int>("forma");
    QTest::addColumn<QByteArray>("original");
    QTest::newRow("every type") << int(Forma::Dataset) << encodeDataset(datasetDeTodosOsTipos());
    QTest::newRow("nested 3 levels") << int(Forma::Dataset) << encodeDataset(datasetAninhado(3));
    QTest::newRow("sibling nested datasets, their field lists varying")
        << int(Forma::Dataset) << encodeDataset(irmaosVariados());
    // Delta and params rows make the truncation and mutation loops cover those decoders as well.
    QTest::newRow("delta") << int(Forma::Delta) << encodeDelta(deltaComDetalhes());
    QTest::newRow("delta of repeated cells")
        << int(Forma::Delta) << encodeDelta(deltaDeRepeticoes());
    QTest::newRow("params") << int(Forma::Params)
                            << encodeParams({{"a", linhaDeTodosOsTipos(true).at(5)},
                                   {"b", QString("texto")}, {"c", QDate(2024, 2, 29)}});
}

// Every truncation, then bytes changed, dropped or added at random places (fixed seed).
void TestOraculo::bytesAlterados()
{
    QFETCH(int, forma);
    QFETCH(QByteArray, original);
    // n runs up to the full size, so n = 0 checks the empty input and the last pass the unaltered
    // packet.
    for (qsizetype n = 0; n <= original.size(); ++n)
        QVERIFY2(mesmoResultado(Forma(forma), original.left(n)), qPrintable(QString::number(n)));
    // Fixed seed so a failing mutation recurs on every run; the failure message is the mutated
    // packet in hex.
    QRandomGenerator aleatorio(20241213);
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes = original;
        // Position in [0, size): insert never appends at the very end, and remove takes one or two
        // bytes, which QByteArray clips at the end.
        const int lugar = aleatorio.bounded(int(bytes.size()));
        const char byte = char(aleatorio.bounded(256));
        // i cycles replace, remove, insert, so each mutation gets 1000 of the 3000 inputs.
        if (i % 3 == 0)
            bytes[lugar] = byte;
        else if (i % 3 == 1)
            bytes.remove(lugar, 1 + aleatorio.bounded(2));
        else
            bytes.insert(lugar, byte);
        QVERIFY2(mesmoResultado(Forma(forma), bytes), qPrintable(bytes.toHex()));
    }
}

void TestOraculo::valoresDeltasEParametros_data()
{
    QTest::addColumn<int>("forma");
    QTest::addColumn<QByteArray>("bytes");
    // Each value of the sample row becomes its own value packet, the test named from the first 20
    // characters of its text form.
    for (const Value &v : linhaDeTodosOsTipos(true))
        QTest::addRow("value %s", qPrintable(toText(v).left(20)))
            << int(Forma::Valor) << encodeValue(v);
    // A dataset as one value, read through decodeValue instead of decodeDataset.
    QTest::newRow("value: nested dataset")
        << int(Forma::Valor) << encodeValue(std::make_shared<Dataset>(datasetAninhado(2)));
    QTest::newRow("delta") << int(Forma::Delta) << encodeDelta(deltaComDetalhes());
    QTest::newRow("delta of repeated cells")
        << int(Forma::Delta) << encodeDelta(deltaDeRepeticoes());
    // A repeated name and a null value; the codec's round-trip test shows decoding keeps both
    // entries of a name, so both readers must return all three.
    QTest::newRow("params") << int(Forma::Params)
                            << encodeParams({{"a", qint64(1)}, {"a", Value()}, {"b", true}});
}

void TestOraculo::valoresDeltasEParametros()
{
    QFETCH(int, forma);
    QFETCH(QByteArray, bytes);
    QVERIFY(mesmoResultado(Forma(forma), bytes));
}

QTEST_GUILESS_MAIN(TestOraculo)
#include "tst_oraculo.moc"
