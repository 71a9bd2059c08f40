/*
 * Checks that the direct CBOR writer and the encode* functions give the same bytes as Qt's
 * QCborStreamWriter driven by writeValue, writeDataset and writeDelta. The cases sit on CBOR
 * head-size boundaries, on texts with multi-byte and lone UTF-16 units, and on deltas whose flags
 * disagree with their values. Further tests write delta rows through DeltaWriter, from a Table of
 * originals or encoded apart and appended after the head, close a list whose count is known only
 * afterwards, and append into byte arrays in different sharing and ownership states. Each test
 * builds the expected bytes with Qt's writer and compares them, mostly as spaced hex so a mismatch
 * shows the differing byte.
 */
#include "packet/CborWriter.h"
#include "packet/DeltaWriter.h"
#include "packet/PacketCodec.h"
#include "packet/Table.h"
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
    void deltaDaTabelaIgualAoGeral_data();
    void deltaDaTabelaIgualAoGeral();
    void linhasEscritasAntesIgualAoGeral_data();
    void linhasEscritasAntesIgualAoGeral();
    void listaFechadaDepois_data();
    void listaFechadaDepois();
    void escreveNoFimSemTocarCopias_data();
    void escreveNoFimSemTocarCopias();
};

namespace {

// The reference bytes for a dataset, written by Qt's stream writer.
QByteArray peloQt(const Dataset &d)
{
    QByteArray bytes;
    QCborStreamWriter w(&bytes);
    writeDataset(w, d);
    return bytes;
}

// The reference bytes for a delta, written by Qt's stream writer.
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
    // Two identical rows, both flagged unchanged, so a test can shorten one row's parts and leave
    // the other whole.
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

// Each pair's rows as a change flagged where they differ, then a delete of the first pair's
// original and an insert of the last pair's current row.
Delta mudancas(const QList<FieldDef> &campos, const std::vector<std::pair<Row, Row>> &pares)
{
    // Flags are set where operator== finds the values different. pares must not be empty, since
    // its front and back rows are read, and each pair's rows must be equally long.
    Delta d;
    d.fields = campos;
    for (const auto &[antes, depois] : pares) {
        DeltaRow r;
        r.change = Change::Modify;
        r.original = antes;
        r.current = depois;
        for (size_t i = 0; i < antes.size(); ++i)
            r.changed.push_back(!(antes[i] == depois[i]));
        d.rows.push_back(r);
    }
    DeltaRow excluida;
    excluida.change = Change::Delete;
    excluida.original = pares.front().first;
    // A deleted row's flags are all false; an inserted row's flags are true for each non-null
    // value.
    excluida.changed.assign(excluida.original.size(), false);
    DeltaRow incluida;
    incluida.change = Change::Insert;
    incluida.current = pares.back().second;
    for (const Value &v : incluida.current)
        incluida.changed.push_back(!isNull(v));
    d.rows.push_back(excluida);
    d.rows.push_back(incluida);
    return d;
}

// ç takes two bytes in UTF-8, so n characters encode as 2n bytes: 70000 gives 140000, above 65535,
// which needs a four-byte length head.
QString textoLongo(qsizetype n)
{
    return QString(n, QChar(u'ç'));
}

} // namespace

void TestCborWriter::valorIgualAoDoQt_data()
{
    // The integers sit on CBOR head limits: 23 fits the initial byte, 24 needs one more byte,
    // 65536 four and 2^32 eight; -25 is stored as 24 and takes one extra byte.
    QTest::addColumn<Value>("valor");
    QTest::newRow("null") << Value();
    QTest::newRow("true") << Value(true);
    QTest::newRow("int 23 (one-byte head)") << Value(qint64(23));
    QTest::newRow("int 24 (two-byte head)") << Value(qint64(24));
    QTest::newRow("int 65536") << Value(qint64(65536));
    QTest::newRow("int 2^32") << Value(qint64(1) << 32);
    QTest::newRow("int64 min") << Value(std::numeric_limits<qint64>::min());
    QTest::newRow("int -25") << Value(qint64(-25));
    // 0.5 would fit a smaller float; the row checks it is still written as a double, as Qt writes
    // it.
    QTest::newRow("double 0.5 stays 64-bit") << Value(0.5);
    QTest::newRow("double -0") << Value(-0.0);
    QTest::newRow("double nan") << Value(std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("ascii text") << Value(QString("abc"));
    QTest::newRow("two- and three-byte UTF-8") << Value(QString::fromUtf16(u"ção€Œ\u0800\uFFFF"));
    QTest::newRow("surrogate pair") << Value(QString::fromUtf8("\xF0\x9F\x98\x80 ok"));
    // Lone surrogates have no valid UTF-8 form; the rows check that both writers replace them
    // alike.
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
        // The writer lives in its own block, so the expected bytes are complete before the
        // comparison.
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
    // 300 rows exceed 255, so the rows list needs a two-byte count.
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
    // Each case flags the cell unchanged while the current value differs from the original in
    // value, sign of zero, scale or kind; both writers must write the current value as given.
    QTest::newRow("unchanged but another text") << marcadaSemMudar(QString("a"), QString("b"));
    QTest::newRow("unchanged but 0.0 and -0.0") << marcadaSemMudar(0.0, -0.0);
    QTest::newRow("unchanged but another scale")
        << marcadaSemMudar(vosk::Decimal {150, 2}, vosk::Decimal {1500, 3});
    QTest::newRow("unchanged but another kind") << marcadaSemMudar(qint64(1), 1.0);
    QTest::newRow("unchanged and equal nested sets")
        << marcadaSemMudar(std::make_shared<Dataset>(datasetAninhado(1)),
               std::make_shared<Dataset>(datasetAninhado(1)));
    // Row 0 loses its original's last value and row 1 its last flag, so parts shorter than the
    // field list must be written alike.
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

// A delta written from a table holding its originals, as a client writes its change log, is
// the delta of the values the table reads back.
void TestCborWriter::deltaDaTabelaIgualAoGeral_data()
{
    QTest::addColumn<Delta>("delta");
    const QList<FieldDef> todos = camposDeTodosOsTipos();
    const Row nulos(size_t(todos.size()));
    QTest::newRow("every type") << mudancas(todos,
        {{linhaDeTodosOsTipos(false), linhaDeTodosOsTipos(true)},
            {linhaDeTodosOsTipos(true), linhaDeTodosOsTipos(false)},
            {nulos, linhaDeTodosOsTipos(false)},
            {linhaDeTodosOsTipos(false), linhaDeTodosOsTipos(false)},
            {linhaDeTodosOsTipos(true), linhaDeTodosOsTipos(true)}});
    const auto dois = [](FieldType tipo, int escala = 0) {
        return QList<FieldDef> {
            campo("codigo", FieldType::Integer), campo("valor", tipo, 0, escala)};
    };
    QTest::newRow("0.0 and -0.0") << mudancas(dois(FieldType::Float),
        {{{qint64(1), 0.0}, {qint64(1), -0.0}}, {{qint64(2), -0.0}, {qint64(2), -0.0}}});
    QTest::newRow("another scale") << mudancas(dois(FieldType::Numeric, 2),
        {{{qint64(1), vosk::Decimal {150, 2}}, {qint64(1), vosk::Decimal {1500, 3}}},
            {{qint64(2), vosk::Decimal {1500, 3}}, {qint64(2), vosk::Decimal {150, 2}}}});
    QTest::newRow("values of another kind kept aside") << mudancas(dois(FieldType::String),
        {{{qint64(1), qint64(7)}, {qint64(1), qint64(7)}},
            {{qint64(2), qint64(7)}, {qint64(2), QString("7")}}});
    const auto texto = [](const QString &antes, const QString &depois) {
        return std::pair<Row, Row> {{qint64(1), antes}, {qint64(1), depois}};
    };
    QTest::newRow("texts") << mudancas(dois(FieldType::String),
        {texto("Água", "Água"), texto("", ""),
            texto(QChar(0xFEFF) + QString("marca"), QChar(0xFEFF) + QString("marca")),
            texto("abc", "abd"), texto("abc", "abç"), texto("ab", "abc"), texto("abc", "ab"),
            texto("ç", "cc"), texto("cc", "ç"), texto("ação", "acão"), texto("ç€x", "ç€x"),
            texto("ç€x", "ç€y"), texto(QString(QChar(0xD800)), QString(QChar(0xD800))),
            texto(textoLongo(300), textoLongo(300))});
    QTest::newRow("dates and times out of range")
        << mudancas({campo("dia", FieldType::Date), campo("hora", FieldType::Time)},
               {{{QDate(1, 1, 1), QTime(0, 0)}, {QDate(9999, 12, 31), QTime(23, 59, 59, 999)}},
                   {{QDate(-5, 1, 1), QTime()}, {QDate(-5, 1, 1), QTime()}}});
}

// Each non-insert original goes into a Table and DeltaWriter gets its row index, while inserts get
// -1; the expected delta takes the originals the table reads back and recomputes the Modify flags
// from them, so conversions made by the table are part of the comparison.
void TestCborWriter::deltaDaTabelaIgualAoGeral()
{
    QFETCH(Delta, delta);
    Table originais(delta.fields);
    QByteArray bytes;
    CborWriter w(bytes);
    DeltaWriter escritor(w);
    // The head takes the field list and the row count before any row is written.
    escritor.begin(delta.fields, qsizetype(delta.rows.size()));
    Delta esperado = delta; // the originals as the table reads them back
    for (DeltaRow &r : esperado.rows) {
        const DeltaWriter::Originals o {
            &originais, r.change == Change::Insert ? -1 : originais.appendRow(r.original), nullptr};
        if (r.change != Change::Insert)
            r.original = originais.row(o.row);
        // Flags are recomputed only for Modify rows; inserts and deletes keep those set by
        // mudancas().
        for (size_t i = 0; r.change == Change::Modify && i < r.current.size(); ++i)
            r.changed[i] = !(r.original[i] == r.current[i]);
        if (r.change == Change::Delete)
            escritor.deleteRow(o, {}, 0);
        else if (r.change == Change::Insert)
            escritor.insertRow(r.current, {}, 0);
        else
            escritor.modifyRow(o, r.current, {}, 0);
    }
    QCOMPARE(bytes.toHex(' '), encodeDelta(esperado).toHex(' '));
}

void TestCborWriter::linhasEscritasAntesIgualAoGeral_data()
{
    // Reuses every delta from deltaIgualAoDoQt.
    deltaIgualAoDoQt_data();
}

// A delta's rows encoded one by one as they come, into bytes of their own (a batch keeps them so
// until it sends them), then copied after the delta's head: the bytes of the whole delta.
void TestCborWriter::linhasEscritasAntesIgualAoGeral()
{
    QFETCH(Delta, delta);
    QByteArray linhas;
    for (const DeltaRow &r : delta.rows) {
        // A fresh writer per row over the same array, so the rows accumulate one after another
        // without any head.
        CborWriter w(linhas);
        DeltaWriter(w).row(r);
    }
    QByteArray bytes;
    CborWriter w(bytes);
    DeltaWriter(w).begin(delta.fields, qsizetype(delta.rows.size()));
    // The pre-encoded rows are copied after the head as they are, with no re-encoding.
    w.appendEncoded(linhas);
    QCOMPARE(bytes.toHex(' '), encodeDelta(delta).toHex(' '));
}

void TestCborWriter::listaFechadaDepois_data()
{
    // Counts at list-head limits: 0 and 23 fit the initial byte, 24 needs one more byte, 256 two
    // and 65536 four.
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
    // The list is opened before its count is known; closeList() must then leave the same
    // definite-length head Qt writes up front, while the tag before and the true after stay
    // intact.
    const qsizetype marca = w.openList();
    for (int i = 0; i < itens; ++i)
        w.append(qint64(i));
    w.closeList(marca, quint64(itens));
    w.append(true);
    QCOMPARE(bytes, esperado);
}

// The writer appends in place within the array's room: whatever the array was (empty, with
// bytes, with room reserved, shared with a copy, over bytes it does not own), it ends with its
// bytes and then the items', and a copy of it keeps what it held.
void TestCborWriter::escreveNoFimSemTocarCopias_data()
{
    QTest::addColumn<QByteArray>("inicio");
    QTest::addColumn<bool>("compartilhado");
    QTest::addColumn<qsizetype>("reserva");
    // Static storage, so the raw bytes outlive every use of the QByteArray built over them.
    static const char alheios[] = "alheio";
    QTest::newRow("empty") << QByteArray() << false << qsizetype(0);
    QTest::newRow("with bytes") << QByteArray("abc") << false << qsizetype(0);
    QTest::newRow("room reserved") << QByteArray("abc") << false << qsizetype(4096);
    QTest::newRow("shared with a copy") << QByteArray("abc") << true << qsizetype(4096);
    QTest::newRow("bytes it does not own")
        << QByteArray::fromRawData(alheios, 6) << false << qsizetype(0);
}

void TestCborWriter::escreveNoFimSemTocarCopias()
{
    QFETCH(QByteArray, inicio);
    QFETCH(bool, compartilhado);
    QFETCH(qsizetype, reserva);
    // A copy of the row's array; the reservation below then gives it spare room beyond its size.
    QByteArray bytes = inicio;
    if (reserva > 0)
        bytes.reserve(reserva);
    // When compartilhado is set the copy shares the array's data; otherwise it is a deep copy.
    const QByteArray copia = compartilhado ? bytes : QByteArray(bytes.constData(), bytes.size());
    // A deep copy of the starting bytes, used as the reference for both the result and the copy.
    const QByteArray antes(copia.constData(), copia.size());
    QByteArray itens;
    {
        QCborStreamWriter w(&itens);
        w.startArray(3);
        w.append(qint64(-25));
        w.append(QStringLiteral("texto"));
        w.append(true);
        w.endArray();
    }
    {
        // The writer lives in its own block so it is done before the checks; startArray(3) with
        // three items matches Qt's definite array of three.
        CborWriter w(bytes);
        w.startArray(3);
        w.append(qint64(-25));
        w.appendUtf8("texto");
        w.append(true);
    }
    QCOMPARE(bytes.toHex(' '), (antes + itens).toHex(' '));
    // The array must still end with a NUL just past its data, as constData() promises.
    QCOMPARE(bytes.constData()[bytes.size()], '\0');
    // Appending must not have reached the copy, shared or not.
    QCOMPARE(copia, antes);
}

QTEST_GUILESS_MAIN(TestCborWriter)
#include "tst_cborwriter.moc"
