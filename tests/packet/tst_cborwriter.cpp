#include "packet/CborWriter.h"
#include "packet/PacketCodec.h"
#include "tests/packet/Amostras.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QTest>

#include <limits>

using namespace vosk::packet;
using namespace amostras;

// The direct writer must give the very bytes QCborStreamWriter gives: packets written either
// way are read the same, and byte comparisons of packets stay meaningful.
class TestCborWriter : public QObject
{
    Q_OBJECT

private slots:
    void valorIgualAoDoQt_data();
    void valorIgualAoDoQt();
    void datasetIgualAoDoQt_data();
    void datasetIgualAoDoQt();
    void deltaIgualAoDoQt_data();
    void deltaIgualAoDoQt();
    void listaFechadaDepois_data();
    void listaFechadaDepois();
};

namespace {

QByteArray peloQt(const Dataset &d)
{
    QByteArray bytes;
    QCborStreamWriter w(&bytes);
    writeDataset(w, d);
    return bytes;
}

QByteArray peloQt(const Delta &d)
{
    QByteArray bytes;
    QCborStreamWriter w(&bytes);
    writeDelta(w, d);
    return bytes;
}

// A modified row whose cell is marked unchanged though its current value differs from the
// original in value or only in form: the current value is written as it is.
Delta marcadaSemMudar(const Value &original, const Value &atual)
{
    Delta d;
    d.fields = {campo("codigo", FieldType::Integer), campo("valor", FieldType::String)};
    DeltaRow r;
    r.change = Change::Modify;
    r.original = {qint64(1), original};
    r.current = {qint64(1), atual};
    r.changed = {false, false};
    d.rows = {r, r};
    return d;
}

QString textoLongo(qsizetype n)
{
    return QString(n, QChar(u'ç'));
}

} // namespace

void TestCborWriter::valorIgualAoDoQt_data()
{
    QTest::addColumn<Value>("valor");
    QTest::newRow("null") << Value();
    QTest::newRow("true") << Value(true);
    QTest::newRow("int 23 (one-byte head)") << Value(qint64(23));
    QTest::newRow("int 24 (two-byte head)") << Value(qint64(24));
    QTest::newRow("int 65536") << Value(qint64(65536));
    QTest::newRow("int 2^32") << Value(qint64(1) << 32);
    QTest::newRow("int64 min") << Value(std::numeric_limits<qint64>::min());
    QTest::newRow("int -25") << Value(qint64(-25));
    QTest::newRow("double 0.5 stays 64-bit") << Value(0.5);
    QTest::newRow("double -0") << Value(-0.0);
    QTest::newRow("double nan") << Value(std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("ascii text") << Value(QString("abc"));
    QTest::newRow("two- and three-byte UTF-8") << Value(QString::fromUtf16(u"ção€Œ\u0800\uFFFF"));
    QTest::newRow("surrogate pair") << Value(QString::fromUtf8("\xF0\x9F\x98\x80 ok"));
    QTest::newRow("lone high surrogate") << Value(QString(QChar(0xD800)) + QLatin1String("x"));
    QTest::newRow("lone low surrogate at end") << Value(QString("x") + QChar(0xDC00));
    QTest::newRow("text of 70000 two-byte chars") << Value(textoLongo(70000));
    QTest::newRow("bytes") << Value(todosOsBytes());
    QTest::newRow("empty bytes") << Value(QByteArray());
    QTest::newRow("decimal") << Value(vosk::Decimal {-12345, 4});
}

void TestCborWriter::valorIgualAoDoQt()
{
    QFETCH(Value, valor);
    QByteArray esperado;
    {
        QCborStreamWriter w(&esperado);
        writeValue(w, valor);
    }
    QCOMPARE(encodeValue(valor).toHex(' '), esperado.toHex(' '));
}

void TestCborWriter::datasetIgualAoDoQt_data()
{
    QTest::addColumn<Dataset>("dataset");
    QTest::newRow("every type") << datasetDeTodosOsTipos();
    QTest::newRow("nested three levels") << datasetAninhado(3);
    Dataset muitas = datasetDeTodosOsTipos();
    muitas.rows.resize(300, linhaDeTodosOsTipos(false));
    QTest::newRow("300 rows (two-byte list head)") << muitas;
}

void TestCborWriter::datasetIgualAoDoQt()
{
    QFETCH(Dataset, dataset);
    QCOMPARE(encodeDataset(dataset), peloQt(dataset));
}

void TestCborWriter::deltaIgualAoDoQt_data()
{
    QTest::addColumn<Delta>("delta");
    QTest::newRow("nested changes") << deltaComDetalhes();
    QTest::newRow("modified rows repeating their originals") << deltaDeRepeticoes();
    QTest::newRow("unchanged but another text") << marcadaSemMudar(QString("a"), QString("b"));
    QTest::newRow("unchanged but 0.0 and -0.0") << marcadaSemMudar(0.0, -0.0);
    QTest::newRow("unchanged but another scale")
        << marcadaSemMudar(vosk::Decimal {150, 2}, vosk::Decimal {1500, 3});
    QTest::newRow("unchanged but another kind") << marcadaSemMudar(qint64(1), 1.0);
    QTest::newRow("unchanged and equal nested sets")
        << marcadaSemMudar(std::make_shared<Dataset>(datasetAninhado(1)),
               std::make_shared<Dataset>(datasetAninhado(1)));
    Delta curta = marcadaSemMudar(QString("a"), QString("a"));
    curta.rows[0].original.pop_back();
    curta.rows[1].changed.pop_back();
    QTest::newRow("original or flags shorter than the row") << curta;
}

void TestCborWriter::deltaIgualAoDoQt()
{
    QFETCH(Delta, delta);
    QCOMPARE(encodeDelta(delta).toHex(' '), peloQt(delta).toHex(' '));
}

void TestCborWriter::listaFechadaDepois_data()
{
    QTest::addColumn<int>("itens");
    QTest::newRow("empty") << 0;
    QTest::newRow("23") << 23;
    QTest::newRow("24") << 24;
    QTest::newRow("256") << 256;
    QTest::newRow("65536") << 65536;
}

void TestCborWriter::listaFechadaDepois()
{
    QFETCH(int, itens);
    QByteArray esperado;
    {
        QCborStreamWriter w(&esperado);
        w.append(QCborTag(7));
        w.startArray(quint64(itens));
        for (int i = 0; i < itens; ++i)
            w.append(qint64(i));
        w.endArray();
        w.append(true);
    }
    QByteArray bytes;
    CborWriter w(bytes);
    w.append(QCborTag(7));
    const qsizetype marca = w.openList();
    for (int i = 0; i < itens; ++i)
        w.append(qint64(i));
    w.closeList(marca, quint64(itens));
    w.append(true);
    QCOMPARE(bytes, esperado);
}

QTEST_GUILESS_MAIN(TestCborWriter)
#include "tst_cborwriter.moc"
