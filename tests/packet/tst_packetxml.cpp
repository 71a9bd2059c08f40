/*
 * Tests the XML datapacket reader and writer. Datasets written by datasetToXml must read back
 * equal through datasetFromXml. A hand-written sample fixes how each fieldtype and attribute maps
 * onto FieldDef and Value, and the writer's exact output is pinned for one dataset. Malformed or
 * hostile input must fail with a message that starts with a shared prefix and names the cause, and
 * datasets that the XML form cannot carry must be refused on writing. saveXml and loadXml are
 * checked as a file round trip, including the message for a missing file.
 */
#include "packet/PacketXml.h"
#include "tests/packet/Amostras.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vosk::packet;
using namespace amostras;

class TestPacketXml : public QObject
{
    Q_OBJECT

private slots:
    void idaEVolta_data();
    void idaEVolta();
    void amostraEscritaAMao();
    void arquivoWin1252SemDeclaracao();
    void formaEscrita();
    void invalido_data();
    void invalido();
    void naoEscreve_data();
    void naoEscreve();
    void arquivo();
};

void TestPacketXml::idaEVolta_data()
{
    QTest::addColumn<Dataset>("dataset");
    QTest::newRow("every type, limits and nulls") << datasetDeTodosOsTipos();
    QTest::newRow("fields and no rows") << Dataset {camposDeTodosOsTipos(), {}};
    Dataset aninhado = datasetAninhado(3); // key fields at every level
    // Row 1's third cell, the nested dataset, is set to null, so a null nested value must survive
    // the round trip.
    aninhado.rows[1][2] = Value();
    QTest::newRow("nested 3 levels, one null") << aninhado;
    // These texts go beyond WIN1252, and the row's name expects the writer to switch to a wide
    // encoding for them; the empty string must come back empty.
    Dataset memo {
        {campo("texto", FieldType::Memo)}, {{QString("ção€Œ")}, {QString("日本")}, {QString("")}}};
    QTest::newRow("memo beyond WIN1252 goes wide") << memo;
    // Tab, newline, carriage return, markup characters, quotes and leading or trailing blanks must
    // all come back unchanged from inside attribute values.
    Dataset controle {{campo("t", FieldType::String, 10)},
        {{QString("a\tb\nc\rd <&>\"'")}, {QString(" lead and trail ")}}};
    QTest::newRow("text with blanks and markup") << controle;
}

void TestPacketXml::idaEVolta()
{
    QFETCH(Dataset, dataset);
    QByteArray xml;
    QString erro;
    QVERIFY2(datasetToXml(dataset, &xml, &erro), qPrintable(erro));
    Dataset lido;
    // The XML produced is added to the failure message, to show what the reader refused.
    QVERIFY2(datasetFromXml(xml, &lido, &erro), qPrintable(erro + "\n" + xml));
    QCOMPARE(lido, dataset);
}

void TestPacketXml::amostraEscritaAMao()
{
    // The sample has attributes that are not fields (RowState, LCID, DEFAULT_ORDER), flags on
    // fields, a nested field with its own FIELDS and PARAMS, and a second row that spells the
    // first attribute in upper case.
    const QByteArray xml = R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="peri_nr_ano" fieldtype="i2" required="true"/>
<FIELD attrname="pubi_dt_publicacao" fieldtype="dateTime"/>
<FIELD attrname="valor" fieldtype="fixed" DECIMALS="4" WIDTH="18" readonly="true"/>
<FIELD attrname="nome" fieldtype="string" WIDTH="30" hidden="true"/>
<FIELD attrname="nota" fieldtype="bin.hex" SUBTYPE="Text" WIDTH="1"/>
<FIELD attrname="dia" fieldtype="date"/>
<FIELD attrname="itens" fieldtype="nested"><FIELDS>
<FIELD attrname="n" fieldtype="i4"/></FIELDS><PARAMS/></FIELD>
</FIELDS><PARAMS DEFAULT_ORDER="1" LCID="1046"/></METADATA>
<ROWDATA>
<ROW RowState="4" peri_nr_ano="2024" pubi_dt_publicacao="20240131T14:30:05007" valor="-0.0001"
 nome="" nota="5+NvwA==" dia="20240229"><itens><ROWitens n="1"/><ROWitens n="2"/></itens></ROW>
<ROW PERI_NR_ANO="1999"/>
</ROWDATA></DATAPACKET>)";
    Dataset d;
    QString erro;
    QVERIFY2(datasetFromXml(xml, &d, &erro), qPrintable(erro));
    // RowState gives no field: seven FIELD elements make seven fields, the nested one at index 6
    // with a single field of its own.
    QCOMPARE(d.fields.size(), 7);
    QCOMPARE(d.fields[0].type, FieldType::SmallInt);
    QVERIFY(d.fields[0].required);
    QCOMPARE(d.fields[2].scale, 4);
    QVERIFY(d.fields[2].readOnly);
    QCOMPARE(d.fields[3].size, 30);
    // bin.hex with SUBTYPE Text maps to Memo, and its base64 content is read as text (checked
    // below).
    QCOMPARE(d.fields[4].type, FieldType::Memo);
    QCOMPARE(d.fields[6].fields.size(), 1);
    QCOMPARE(d.rows.size(), size_t(2));
    const Row &r = d.rows[0];
    QCOMPARE(r[0], Value(qint64(2024)));
    // In "20240131T14:30:05007" the last three digits are milliseconds: 007 gives 7 ms.
    QCOMPARE(r[1], Value(QDateTime(QDate(2024, 1, 31), QTime(14, 30, 5, 7))));
    // -0.0001 with DECIMALS 4 is -1 unit at scale 4.
    QCOMPARE(r[2], Value(vosk::Decimal {-1, 4}));
    QCOMPARE(r[3], Value(QString("")));
    QCOMPARE(r[4], Value(QString("çãoÀ")));
    QCOMPARE(r[5], Value(QDate(2024, 2, 29)));
    QCOMPARE(r[6],
        Value(std::make_shared<Dataset>(
            Dataset {{campo("n", FieldType::Integer)}, {{qint64(1)}, {qint64(2)}}})));
    // PERI_NR_ANO fills peri_nr_ano, so attribute names are matched without regard to case.
    QCOMPARE(d.rows[1][0], Value(qint64(1999)));
    // Every field the ROW does not mention reads as null, the nested one included.
    for (int i = 1; i < 7; ++i)
        QVERIFY2(isNull(d.rows[1][i]), qPrintable(QString::number(i)));
}

void TestPacketXml::arquivoWin1252SemDeclaracao()
{
    // The declaration names no encoding, and the row holds bytes above 0x7F that are not UTF-8;
    // the test name expects them read as Windows-1252, with the resulting text checked below.
    const QByteArray xml
        = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">"
          "<METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"string\" WIDTH=\"9\"/>"
          "</FIELDS></METADATA><ROWDATA><ROW a=\"a\xE7\xE3o\x80\"/></ROWDATA>"
          "</DATAPACKET>";
    Dataset d;
    QString erro;
    QVERIFY2(datasetFromXml(xml, &d, &erro), qPrintable(erro));
    QCOMPARE(d.rows.at(0).at(0), Value(QString("ação€")));
}

void TestPacketXml::formaEscrita()
{
    Dataset d {{campo("peri_nr_ano", FieldType::SmallInt), campo("v", FieldType::Numeric, 0, 2),
                   campo("dt", FieldType::DateTime), campo("nome", FieldType::String, 20)},
        {{qint64(2024), vosk::Decimal {150, 2}, QDateTime(QDate(2024, 1, 31), QTime(9, 5, 0, 7)),
            Value()}}};
    d.fields[0].required = true;
    d.fields[0].key = true;
    QByteArray xml;
    // A null error pointer is accepted.
    QVERIFY(datasetToXml(d, &xml, nullptr));
    // The output has no whitespace between elements. Numeric is written as fixed with DECIMALS and
    // WIDTH 18, and 1.50 keeps both digits of the scale. The 7 ms are written as 007, the null
    // nome is left out of the ROW, and an empty PARAMS is written.
    QCOMPARE(xml,
        QByteArray(
            R"(<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA>)"
            R"(<FIELDS><FIELD attrname="peri_nr_ano" fieldtype="i2" required="true" key="true"/>)"
            R"(<FIELD attrname="v" fieldtype="fixed" DECIMALS="2" WIDTH="18"/>)"
            R"(<FIELD attrname="dt" fieldtype="dateTime"/>)"
            R"(<FIELD attrname="nome" fieldtype="string" WIDTH="20"/></FIELDS><PARAMS/>)"
            R"(</METADATA><ROWDATA><ROW peri_nr_ano="2024" v="1.50" )"
            R"(dt="20240131T09:05:00007"/></ROWDATA></DATAPACKET>)"));
}

void TestPacketXml::invalido_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("motivo");
    // The prefix stops inside fieldtype's value, so each row completes it with a type and whatever
    // follows.
    const QByteArray inicio = "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"";
    QTest::newRow("empty") << QByteArray() << "termina antes";
    QTest::newRow("not XML") << QByteArray("isto não é XML") << "XML malformado na linha 1";
    QTest::newRow("truncated") << QByteArray(
        "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"a\" fie")
                               << "termina antes";
    QTest::newRow("unclosed element")
        << QByteArray("<DATAPACKET><METADATA><FIELDS/></METADATA><ROWDATA>") << "termina antes";
    QTest::newRow("other root") << QByteArray("<html/>") << "não é um DATAPACKET";
    // ROWDATA must not come before the field definitions.
    QTest::newRow("no fields") << QByteArray("<DATAPACKET><ROWDATA/></DATAPACKET>")
                               << "ROWDATA antes";
    QTest::newRow("unknown type") << inicio + "money\"/></FIELDS></METADATA></DATAPACKET>"
                                  << "tipo \"money\" desconhecido";
    QTest::newRow("field without name") << QByteArray(
        "<DATAPACKET><METADATA><FIELDS><FIELD fieldtype=\"i4\"/></FIELDS></METADATA>"
        "</DATAPACKET>") << "campo sem nome";
    QTest::newRow("integer not a number")
        << inicio + "i4\"/></FIELDS></METADATA><ROWDATA><ROW a=\"12x\"/></ROWDATA></DATAPACKET>"
        << "valor \"12x\" inválido no campo a";
    QTest::newRow("date 20230229") << inicio
            + "date\"/></FIELDS></METADATA><ROWDATA><ROW a=\"20230229\"/></ROWDATA></DATAPACKET>"
                                   << "inválido no campo a";
    QTest::newRow("time 25:00") << inicio
            + "time\"/></FIELDS></METADATA><ROWDATA><ROW a=\"25:00:00000\"/></ROWDATA></DATAPACKET>"
                                << "inválido no campo a";
    // Twenty nines exceed the largest qint64 (about 9.22×10^18) even before scaling.
    QTest::newRow("fixed beyond int64") << inicio
            + "fixed\" DECIMALS=\"2\"/></FIELDS></METADATA><ROWDATA>"
              "<ROW a=\"99999999999999999999\"/></ROWDATA></DATAPACKET>"
                                        << "inválido no campo a";
    // After entity decoding the value is "*&", which is not base64.
    QTest::newRow("blob not base64") << inicio
            + "bin.hex\" SUBTYPE=\"Binary\"/></FIELDS></METADATA><ROWDATA><ROW a=\"*&amp;\"/>"
              "</ROWDATA></DATAPACKET>"
                                     << "inválido no campo a";
    QTest::newRow("boolean yes") << inicio
            + "boolean\"/></FIELDS></METADATA><ROWDATA><ROW a=\"yes\"/></ROWDATA></DATAPACKET>"
                                 << "inválido no campo a";
    // A second element after the closed root.
    QTest::newRow("text after the root")
        << QByteArray("<DATAPACKET><METADATA><FIELDS/></METADATA></DATAPACKET><x/>")
        << "XML malformado";
    QByteArray fundo = "<DATAPACKET><METADATA><FIELDS>";
    // Forty unclosed nested FIELD levels: the reader must stop at its depth limit of 32 and report
    // it, rather than the early end of input.
    for (int i = 0; i < 40; ++i)
        fundo += "<FIELD attrname=\"d\" fieldtype=\"nested\"><FIELDS>";
    QTest::newRow("nested 40 deep") << fundo << "aninhamento acima de 32";
    // Each entity repeats the previous one ten times, so &g; would stand for a million characters;
    // the row expects the input refused as malformed XML.
    QTest::newRow("entity bomb") << QByteArray(
        "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
        "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY e \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY f "
        "\"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>"
        "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"string\"/>"
        "</FIELDS></METADATA><ROWDATA><ROW a=\"&g;\"/></ROWDATA></DATAPACKET>")
                                 << "XML malformado";
}

void TestPacketXml::invalido()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, motivo);
    Dataset d;
    QString erro;
    QVERIFY(!datasetFromXml(xml, &d, &erro));
    // Every reader error must begin with the same prefix, followed by the cause.
    QVERIFY2(erro.startsWith("Pacote de dados XML inválido: "), qPrintable(erro));
    QVERIFY2(erro.contains(motivo), qPrintable(erro));
}

void TestPacketXml::naoEscreve_data()
{
    QTest::addColumn<Dataset>("dataset");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("name with a blank")
        << Dataset {{campo("a b", FieldType::String)}, {}} << "não serve em XML";
    QTest::newRow("name starting with a digit")
        << Dataset {{campo("1a", FieldType::String)}, {}} << "não serve em XML";
    QTest::newRow("same name twice")
        << Dataset {{campo("a", FieldType::String), campo("a", FieldType::Integer)}, {}}
        << "aparece duas vezes";
    QTest::newRow("control character")
        << Dataset {{campo("a", FieldType::String)}, {{QString("x\x01y")}}} << "não admite";
    QTest::newRow("text in an integer field")
        << Dataset {{campo("a", FieldType::Integer)}, {{QString("1")}}} << "não é do tipo do campo";
    QTest::newRow("row shorter than the fields")
        << Dataset {{campo("a", FieldType::Integer), campo("b", FieldType::Integer)}, {{qint64(1)}}}
        << "um valor por campo";
}

void TestPacketXml::naoEscreve()
{
    QFETCH(Dataset, dataset);
    QFETCH(QString, motivo);
    QByteArray xml;
    QString erro;
    QVERIFY(!datasetToXml(dataset, &xml, &erro));
    QVERIFY2(erro.contains(motivo), qPrintable(erro));
}

void TestPacketXml::arquivo()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString caminho = dir.filePath("update.xml");
    const Dataset d = datasetDeTodosOsTipos();
    QString erro;
    QVERIFY2(saveXml(caminho, d, &erro), qPrintable(erro));
    Dataset lido;
    QVERIFY2(loadXml(caminho, &lido, &erro), qPrintable(erro));
    QCOMPARE(lido, d);
    // For a file that does not exist, loading fails and the message starts with the could-not-open
    // text.
    QVERIFY(!loadXml(dir.filePath("nao-existe.xml"), &lido, &erro));
    QVERIFY2(erro.startsWith("Não foi possível abrir o arquivo"), qPrintable(erro));
}

QTEST_GUILESS_MAIN(TestPacketXml)
#include "tst_packetxml.moc"
