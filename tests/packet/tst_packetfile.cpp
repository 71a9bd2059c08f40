/*
 * Tests the binary packet file format and the bridges between Value and QVariant. Files written by
 * saveFile, or built in memory by encodeFile, are checked byte by byte: an 11-byte head, a 32-byte
 * BLAKE2b-256 digest of the encoded dataset, then the encoded dataset itself. Files that carry
 * only the three signature bytes before the dataset must still decode. Damaged or foreign content
 * must be refused with a message containing the fragment each data row names, and
 * looksLikePacketFile is checked against a few prefixes. toVariant and fromVariant are tested as a
 * pair, fromVariant under a target field type and scale.
 */
#include "packet/PacketCodec.h"
#include "packet/PacketFile.h"
#include "packet/PacketVariant.h"
#include "tests/packet/Amostras.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vosk::packet;
using namespace amostras;

class TestPacketFile : public QObject
{
    Q_OBJECT

private slots:
    void arquivoIdaEVolta();
    void arquivoSemResumoAindaLido();
    void arquivoRecusado_data();
    void arquivoRecusado();
    void pareceArquivo_data();
    void pareceArquivo();
    void paraVariant_data();
    void paraVariant();
    void deVariant_data();
    void deVariant();
};

void TestPacketFile::arquivoIdaEVolta()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString caminho = dir.filePath("EMP00001.VSK");
    // A dataset unlike the one saved first, so the checks below pass only if the second save left
    // nothing of the first file.
    const Dataset d = datasetAninhado(3);
    QString erro;
    QVERIFY2(saveFile(caminho, datasetDeTodosOsTipos(), &erro), qPrintable(erro));
    // Saving again replaces the file whole.
    QVERIFY2(saveFile(caminho, d, &erro), qPrintable(erro));
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The signature, the digest's tag and array head, the dataset's digest, the dataset.
    const QByteArray pacote = encodeDataset(d);
    // The first 11 bytes are the same whatever the dataset; bytes 11 to 42 hold the digest and the
    // rest is exactly encodeDataset's output, so the file is 43 bytes longer than the bare packet.
    QCOMPARE(bytes.left(11).toHex(), QByteArray("d9d9f7da56534b06825820"));
    QCOMPARE(bytes.mid(11, 32), QCryptographicHash::hash(pacote, QCryptographicHash::Blake2b_256));
    QCOMPARE(bytes.mid(43), pacote);
    Dataset lido;
    QVERIFY2(loadFile(caminho, &lido, &erro), qPrintable(erro));
    QCOMPARE(lido, d);
}

// Files written before the digest: the dataset right after the signature.
void TestPacketFile::arquivoSemResumoAindaLido()
{
    const Dataset d = datasetAninhado(2);
    Dataset lido;
    QString erro;
    // Three signature bytes and no digest; decodeFile works on bytes in memory, with no file
    // involved.
    QVERIFY2(
        decodeFile(QByteArray("\xD9\xD9\xF7") + encodeDataset(d), &lido, &erro), qPrintable(erro));
    QCOMPARE(lido, d);
}

void TestPacketFile::arquivoRecusado_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("motivo");
    const QByteArray pacote = encodeDataset(datasetAninhado(2));
    // Without the signature, even a valid packet is not taken as a file; empty content gets the
    // same message.
    QTest::newRow("packet without the tag") << pacote << "não é um pacote de dados";
    QTest::newRow("empty file") << QByteArray() << "não é um pacote de dados";
    // The signature alone, or followed by a packet one byte short, reaches the packet decoder and
    // fails there.
    QTest::newRow("tag only") << QByteArray("\xD9\xD9\xF7") << "Pacote de dados inválido";
    QTest::newRow("truncated") << QByteArray("\xD9\xD9\xF7") + pacote.chopped(1)
                               << "Pacote de dados inválido";
    // A complete packet followed by anything, here a second copy, is refused for the trailing
    // bytes.
    QTest::newRow("two packets") << QByteArray("\xD9\xD9\xF7") + pacote + pacote
                                 << "dados após o fim do pacote";
    // A well-formed packet of another kind, a delta, is refused because a dataset was expected.
    QTest::newRow("a delta") << QByteArray("\xD9\xD9\xF7") + encodeDelta(deltaComDetalhes())
                             << "esperava um dataset";
    const QByteArray arquivo = encodeFile(datasetAninhado(2));
    QByteArray alterado = arquivo;
    alterado[alterado.size() / 2 + 20] = char(alterado[alterado.size() / 2 + 20] ^ 0x01);
    QTest::newRow("one bit flipped in the middle") << alterado << "está corrompido";
    QByteArray resumoAlterado = arquivo;
    // Index 20 lies inside the digest (bytes 11 to 42), so the stored digest, not the dataset, no
    // longer matches.
    resumoAlterado[20] = char(resumoAlterado[20] ^ 0x40);
    QTest::newRow("digest altered") << resumoAlterado << "está corrompido";
    // With a digest present, a dataset one byte short is reported as corruption, while the bare
    // truncated packet above gets the decoder's message.
    QTest::newRow("dataset cut off") << arquivo.chopped(1) << "está corrompido";
    // Thirty bytes end inside the digest itself, and the message names the digest.
    QTest::newRow("digest cut off") << arquivo.left(30) << "resumo do conteúdo";
    QByteArray outraForma = arquivo;
    outraForma[8] = char(0x83); // an array of three items after the digest's tag
    QTest::newRow("digest in another shape") << outraForma << "resumo do conteúdo";
}

void TestPacketFile::arquivoRecusado()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, motivo);
    QTemporaryDir dir;
    const QString caminho = dir.filePath("x.VSK");
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    f.close();
    Dataset d;
    QString erro;
    // The load must fail and its message must contain the row's fragment; the messages checked are
    // in Portuguese.
    QVERIFY(!loadFile(caminho, &d, &erro));
    QVERIFY2(erro.contains(motivo), qPrintable(erro));
}

void TestPacketFile::pareceArquivo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("parece");
    // Only the complete file form counts: a bare packet, a zip head, two of the three signature
    // bytes and empty input do not.
    QTest::newRow("file form") << encodeFile(Dataset()) << true;
    QTest::newRow("bare packet") << encodeDataset(Dataset()) << false;
    QTest::newRow("zip") << QByteArray("PK\x03\x04") << false;
    QTest::newRow("two bytes of the tag") << QByteArray("\xD9\xD9") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestPacketFile::pareceArquivo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, parece);
    QCOMPARE(looksLikePacketFile(bytes), parece);
}

void TestPacketFile::paraVariant_data()
{
    QTest::addColumn<Value>("valor");
    QTest::addColumn<QVariant>("esperado");
    QTest::newRow("null") << Value() << QVariant();
    QTest::newRow("int64") << Value(qint64(-7)) << QVariant(qlonglong(-7));
    QTest::newRow("decimal") << Value(vosk::Decimal {150, 2})
                             << QVariant::fromValue(vosk::Decimal {150, 2});
    QTest::newRow("text") << Value(QString("ção")) << QVariant(QString("ção"));
    QTest::newRow("date") << Value(QDate(2024, 1, 31)) << QVariant(QDate(2024, 1, 31));
}

void TestPacketFile::paraVariant()
{
    QFETCH(Value, valor);
    QFETCH(QVariant, esperado);
    QCOMPARE(toVariant(valor), esperado);
    const DatasetPtr d = std::make_shared<Dataset>();
    // shared_ptr equality compares addresses, so the round trip must hand back the same dataset
    // object, not a copy.
    QCOMPARE(toVariant(d).value<DatasetPtr>(), d);
}

void TestPacketFile::deVariant_data()
{
    QTest::addColumn<QVariant>("variant");
    QTest::addColumn<FieldType>("tipo");
    QTest::addColumn<int>("escala");
    QTest::addColumn<bool>("converte");
    QTest::addColumn<Value>("esperado");
    // An invalid QVariant becomes a null Value and counts as a successful conversion.
    QTest::newRow("invalid to null") << QVariant() << FieldType::Integer << 0 << true << Value();
    QTest::newRow("int to integer")
        << QVariant(42) << FieldType::Integer << 0 << true << Value(qint64(42));
    // Text is parsed for integer types; a SmallInt field still yields a qint64.
    QTest::newRow("text to integer")
        << QVariant("12") << FieldType::SmallInt << 0 << true << Value(qint64(12));
    QTest::newRow("bad text to integer")
        << QVariant("12a") << FieldType::Integer << 0 << false << Value();
    // A fraction is refused for an integer field, not truncated.
    QTest::newRow("fraction to integer")
        << QVariant(1.5) << FieldType::Integer << 0 << false << Value();
    // 1e300 lies far outside the qint64 range.
    QTest::newRow("double 1e300 to bigint")
        << QVariant(1e300) << FieldType::BigInt << 0 << false << Value();
    // -2.675 at scale 2 gives -268 units, that is -2.68: the half goes away from zero.
    QTest::newRow("double to numeric(18,2) rounds half away")
        << QVariant(-2.675) << FieldType::Numeric << 2 << true << Value(vosk::Decimal {-268, 2});
    // A comma is taken as the decimal separator: 1.5 at scale 4 is 15000 units.
    QTest::newRow("text with comma to numeric")
        << QVariant("1,5") << FieldType::Numeric << 4 << true << Value(vosk::Decimal {15000, 4});
    // 1.2345 reduced to scale 2 gives 123 units, that is 1.23.
    QTest::newRow("decimal to a smaller scale")
        << QVariant::fromValue(vosk::Decimal {12345, 4}) << FieldType::Numeric << 2 << true
        << Value(vosk::Decimal {123, 2});
    // Scale 2 would need one hundred times the largest qint64 in units, so the conversion fails.
    QTest::newRow("int64 max to numeric(18,2) overflows")
        << QVariant(qlonglong(std::numeric_limits<qint64>::max())) << FieldType::Numeric << 2
        << false << Value();
    // An empty string stays an empty text, not a null.
    QTest::newRow("empty text stays text")
        << QVariant(QString("")) << FieldType::String << 0 << true << Value(QString(""));
    QTest::newRow("ISO text to date")
        << QVariant("2024-02-29") << FieldType::Date << 0 << true << Value(QDate(2024, 2, 29));
    // 2023 is not a leap year, so its February 29 does not exist.
    QTest::newRow("bad date") << QVariant("2023-02-29") << FieldType::Date << 0 << false << Value();
    QTest::newRow("text true to boolean")
        << QVariant("TRUE") << FieldType::Boolean << 0 << true << Value(true);
    // "TRUE" converts to a boolean but "sim" does not.
    QTest::newRow("text sim to boolean")
        << QVariant("sim") << FieldType::Boolean << 0 << false << Value();
    // 125 units at scale 2 give the float 1.25.
    QTest::newRow("decimal to float") << QVariant::fromValue(vosk::Decimal {125, 2})
                                      << FieldType::Float << 0 << true << Value(1.25);
    QTest::newRow("bytes to blob") << QVariant(QByteArray("\x00\xff", 2)) << FieldType::Blob << 0
                                   << true << Value(QByteArray("\x00\xff", 2));
    QTest::newRow("text to dataset")
        << QVariant("x") << FieldType::Dataset << 0 << false << Value();
}

void TestPacketFile::deVariant()
{
    QFETCH(QVariant, variant);
    QFETCH(FieldType, tipo);
    QFETCH(int, escala);
    QFETCH(bool, converte);
    QFETCH(Value, esperado);
    const std::optional<Value> v = fromVariant(variant, tipo, escala);
    QCOMPARE(v.has_value(), converte);
    if (converte) {
        QCOMPARE(*v, esperado);
        // Every successful conversion must also satisfy fitsType for the target type.
        QVERIFY(fitsType(*v, tipo));
    }
}

QTEST_GUILESS_MAIN(TestPacketFile)
#include "tst_packetfile.moc"
