#include "packet/DatasetWriter.h"
#include "packet/PacketCodec.h"
#include "packet/Table.h"
#include "tests/packet/Amostras.h"

#include <QTest>

using namespace vosk::packet;
using namespace amostras;

// The row store (Table), the writer of packets value by value (DatasetWriter) and the reader
// of packets in slices (TableReader).
class TestTabela : public QObject
{
    Q_OBJECT

private slots:
    void guardaCadaValorComoVeio_data();
    void guardaCadaValorComoVeio();
    void substituiValores();
    void trocaCelulaQuaseIgual_data();
    void trocaCelulaQuaseIgual();
    void textosRepetidosDividemOsBytes();
    void blocosGuardamCadaValor_data();
    void blocosGuardamCadaValor();
    void aninhadosRetirados();
    void escritorDaOsBytesDoCodificador();
    void escritorEmPartes_data();
    void escritorEmPartes();
    void leitorEmFatiasRecusaOIncompleto();
    void aninhadoEmPartes_data();
    void aninhadoEmPartes();
    void aninhadoCortadoEmCadaLinha();
    void aninhadoCortadoForaDasLinhas();
};

namespace {

// The same value, of the same C++ type (and, for a date-time, of the same time spec).
bool identico(const Value &a, const Value &b)
{
    if (a.index() != b.index() || !(a == b))
        return false;
    if (const auto *s = std::get_if<QString>(&a))
        return s->isNull() == std::get<QString>(b).isNull() || s->isEmpty();
    if (const auto *t = std::get_if<QDateTime>(&a))
        return t->timeSpec() == std::get<QDateTime>(b).timeSpec();
    return true;
}

Dataset muitasLinhas(int n, bool textosRepetidos)
{
    Dataset d;
    d.fields = {campo("codigo", FieldType::Integer), campo("unidade", FieldType::String, 6),
        campo("preco", FieldType::Numeric, 0, 2)};
    for (int i = 0; i < n; ++i)
        d.rows.push_back({qint64(i),
            textosRepetidos ? QStringLiteral("m2 de alvenaria %1").arg(i % 3)
                            : QStringLiteral("descrição única %1").arg(i),
            vosk::Decimal {i * 7, 2}});
    return d;
}

// Every row of the dataset written value by value, as the database layer writes.
void escreverLinhas(DatasetWriter &w, const Dataset &d)
{
    for (const Row &linha : d.rows) {
        w.beginRow();
        for (size_t i = 0; i < linha.size(); ++i) {
            const auto *aninhado = std::get_if<DatasetPtr>(&linha[i]);
            if (aninhado && *aninhado) {
                w.beginDataset(d.fields.at(int(i)).fields);
                escreverLinhas(w, **aninhado);
                w.endDataset();
            } else {
                w.value(linha[i]);
            }
        }
        w.endRow();
    }
}

// A packet in parts as the writer cuts it, a part after every `tamanhoParte` bytes.
QList<QByteArray> emPartes(const Dataset &d, qsizetype tamanhoParte)
{
    QList<QByteArray> partes;
    QByteArray buffer;
    DatasetWriter w(buffer);
    w.setParts(tamanhoParte, [&](QByteArray &out, qsizetype inicio) {
        partes.append(out.sliced(inicio));
        out.clear();
        return qsizetype(0);
    });
    w.begin(d.fields);
    escreverLinhas(w, d);
    w.end();
    partes.append(buffer.sliced(w.partStart()));
    return partes;
}

// The packet whole, with every rows' list indefinite, and where the writer may cut it: after
// each row, of the dataset or of a nested one.
QByteArray cortavel(const Dataset &d, QList<qsizetype> *cortes)
{
    QByteArray bytes;
    DatasetWriter w(bytes);
    w.setParts(1, [&](QByteArray &out, qsizetype) {
        cortes->append(out.size());
        return out.size();
    });
    w.begin(d.fields);
    escreverLinhas(w, d);
    w.end();
    return bytes;
}

// The slices read one after the other; false with the message when the reader refuses them.
bool lerFatias(const QList<QByteArrayView> &fatias, Dataset *d, QString *erro)
{
    TableReader leitor;
    for (QByteArrayView fatia : fatias) {
        if (!leitor.read(fatia, erro))
            return false;
    }
    if (!leitor.finish(erro))
        return false;
    *d = leitor.take().toDataset();
    return true;
}

// Nested datasets three deep, with an empty one and a null one among them.
Dataset aninhadoComVazios()
{
    Dataset d = datasetAninhado(4);
    const FieldDef filho = d.fields.at(2);
    d.rows.push_back({qint64(3), QStringLiteral("sem obras"),
        std::make_shared<Dataset>(Dataset {filho.fields, {}})});
    d.rows.push_back({qint64(4), QStringLiteral("nulo"), Value()});
    return d;
}

} // namespace

void TestTabela::guardaCadaValorComoVeio_data()
{
    QTest::addColumn<int>("coluna");
    QTest::addColumn<Value>("valor");
    const QList<FieldDef> campos = camposDeTodosOsTipos();
    for (bool limites : {false, true}) {
        const Row linha = linhaDeTodosOsTipos(limites);
        for (int i = 0; i < int(linha.size()); ++i)
            QTest::addRow("%s%s", qPrintable(campos.at(i).name), limites ? " at its limit" : "")
                << i << linha[size_t(i)];
    }
    // Values that do not fit their column are kept aside, exactly.
    QTest::newRow("numeric of another scale") << 5 << Value(vosk::Decimal {1, 3});
    QTest::newRow("integer in a float column") << 4 << Value(qint64(3));
    QTest::newRow("text in an integer column") << 2 << Value(QString("12"));
    QTest::newRow("date-time in UTC")
        << 9 << Value(QDateTime(QDate(2024, 2, 29), QTime(1, 2), Qt::UTC));
    QTest::newRow("date-time before 1970")
        << 9 << Value(QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 1), Qt::UTC));
    QTest::newRow("invalid date") << 7 << Value(QDate());
    QTest::newRow("null text") << 0 << Value(QString());
    QTest::newRow("empty dataset pointer") << 12 << Value(DatasetPtr());
    QTest::newRow("null") << 0 << Value();
}

void TestTabela::guardaCadaValorComoVeio()
{
    QFETCH(int, coluna);
    QFETCH(Value, valor);
    Table t(camposDeTodosOsTipos());
    t.appendRow();
    const qsizetype r = t.appendRow();
    t.setValue(r, coluna, valor);
    QVERIFY2(identico(t.value(r, coluna), valor), qPrintable(toText(t.value(r, coluna))));
    QVERIFY(isNull(t.value(0, coluna)));
    QCOMPARE(t.isNull(r, coluna), isNull(valor));
    // A copy of the table holds the same.
    const Table copia = t;
    QVERIFY(identico(copia.value(r, coluna), valor));
}

void TestTabela::substituiValores()
{
    Table t = Table::fromDataset(datasetDeTodosOsTipos());
    QVERIFY(t.toDataset() == datasetDeTodosOsTipos());
    // Row 0 takes row 1's values and back; aside values and texts replaced on the way.
    const Row zero = t.row(0);
    t.setRow(0, t.row(1));
    t.setValue(0, 5, vosk::Decimal {7, 3});
    t.setValue(0, 5, vosk::Decimal {7, 2});
    QCOMPARE(t.value(0, 5), Value(vosk::Decimal {7, 2}));
    t.setRow(0, zero);
    QVERIFY(t.toDataset() == datasetDeTodosOsTipos());
    qint64 n = 0;
    QVERIFY(t.integerAt(0, 2, &n));
    QCOMPARE(n, 1001);
    QVERIFY(t.integerAt(0, 5, &n));
    QCOMPARE(n, 123456); // the units at the field's scale
    QVERIFY(!t.integerAt(2, 2, &n)); // null
    QByteArrayView utf8;
    QVERIFY(t.utf8At(0, 0, &utf8));
    QCOMPARE(utf8, QByteArrayView("Alvenaria de tijolo"));
}

// A cell given a value that differs from what it holds only in form takes the new value; one
// given the very value it holds stays as it is, its text not stored again.
void TestTabela::trocaCelulaQuaseIgual_data()
{
    QTest::addColumn<int>("coluna");
    QTest::addColumn<Value>("antes");
    QTest::addColumn<Value>("depois");
    QTest::newRow("the same text") << 0 << Value(QString("Aço")) << Value(QString("Aço"));
    QTest::newRow("another text of the same bytes' length")
        << 0 << Value(QString("Aço")) << Value(QString("Aco!"));
    QTest::newRow("empty text for a text") << 0 << Value(QString("a")) << Value(QString(""));
    QTest::newRow("text for an empty text") << 0 << Value(QString("")) << Value(QString("a"));
    QTest::newRow("null for an empty text") << 0 << Value(QString("")) << Value();
    QTest::newRow("another scale")
        << 5 << Value(vosk::Decimal {150, 2}) << Value(vosk::Decimal {1500, 3});
    QTest::newRow("-0.0 for 0.0") << 4 << Value(0.0) << Value(-0.0);
    QTest::newRow("a float for an integer") << 2 << Value(qint64(3)) << Value(3.0);
    QTest::newRow("false for true") << 10 << Value(true) << Value(false);
    QTest::newRow("the same moment")
        << 9 << Value(QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC))
        << Value(QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC));
}

void TestTabela::trocaCelulaQuaseIgual()
{
    QFETCH(int, coluna);
    QFETCH(Value, antes);
    QFETCH(Value, depois);
    Table t(camposDeTodosOsTipos());
    t.appendRow();
    t.setValue(0, coluna, antes);
    t.setValue(0, coluna, depois);
    QCOMPARE(encodeValue(t.value(0, coluna)).toHex(), encodeValue(depois).toHex());
    QVERIFY(identico(t.value(0, coluna), depois));
    // Rows of distinct texts written over with their own values: nothing more held.
    Table todos = Table::fromDataset(muitasLinhas(50, false));
    const qsizetype bytes = todos.bytesUsed();
    for (qsizetype r = 0; r < todos.rowCount(); ++r)
        todos.setRow(r, todos.row(r));
    QCOMPARE(todos.bytesUsed(), bytes);
    QVERIFY(todos.toDataset() == muitasLinhas(50, false));
}

void TestTabela::textosRepetidosDividemOsBytes()
{
    Table repetidos, unicos;
    QVERIFY(decodeTable(encodeDataset(muitasLinhas(3000, true)), &repetidos, nullptr));
    QVERIFY(decodeTable(encodeDataset(muitasLinhas(3000, false)), &unicos, nullptr));
    QVERIFY(repetidos.toDataset() == muitasLinhas(3000, true));
    QByteArrayView a, b;
    QVERIFY(repetidos.utf8At(0, 1, &a) && repetidos.utf8At(2997, 1, &b));
    QVERIFY(a.data() == b.data()); // one copy of the bytes (QCOMPARE would compare C strings)
    QVERIFY(repetidos.bytesUsed() + 3000 * 15 < unicos.bytesUsed());
    // Equal texts read as one QString.
    const Value x = repetidos.value(3, 1);
    const Value y = repetidos.value(6, 1);
    QVERIFY(std::get<QString>(x).constData() == std::get<QString>(y).constData());
}

void TestTabela::blocosGuardamCadaValor_data()
{
    QTest::addColumn<int>("linhas");
    QTest::addColumn<int>("tamanhoTexto");
    QTest::newRow("one row") << 1 << 3;
    QTest::newRow("a block of cells to its last one") << 1024 << 5;
    QTest::newRow("one cell past a block") << 1025 << 5;
    QTest::newRow("texts that leave a byte block unfilled") << 40 << 40000;
    QTest::newRow("texts longer than a byte block") << 5 << 70000;
    QTest::newRow("many blocks of both") << 20000 << 30;
}

// The row store keeps its cells and bytes in blocks, and the bits of nulls and of values kept
// aside by row: every value reads back, through the decoder and through a copy that outlives
// the table it came from.
void TestTabela::blocosGuardamCadaValor()
{
    QFETCH(int, linhas);
    QFETCH(int, tamanhoTexto);
    Dataset d;
    d.fields = {campo("codigo", FieldType::Integer), campo("texto", FieldType::Memo),
        campo("bytes", FieldType::Blob)};
    for (int i = 0; i < linhas; ++i)
        d.rows.push_back({i % 11 == 3 ? Value(QString::number(i)) : Value(qint64(i) * 1000003),
            QString(tamanhoTexto, QChar(u'a' + i % 26)) + QString::number(i),
            i % 5 == 4 ? Value() : Value(QByteArray(i % 7, char(i)))});
    Table t;
    QString erro;
    QVERIFY2(decodeTable(encodeDataset(d), &t, &erro), qPrintable(erro));
    QVERIFY(t.toDataset() == d);
    QVERIFY(Table::fromDataset(d).toDataset() == d);
    Table copia(t);
    t = Table();
    QVERIFY(copia.toDataset() == d);
    copia.appendRow(d.rows.front());
    QCOMPARE(copia.rowCount(), qsizetype(linhas + 1));
    QVERIFY(copia.row(linhas) == d.rows.front());
    copia.setValue(linhas, 2, Value());
    copia.setValue(linhas, 0, QString("fora"));
    QVERIFY(copia.isNull(linhas, 2));
    QCOMPARE(copia.value(linhas, 0), Value(QString("fora")));
    QVERIFY(copia.row(linhas - 1) == d.rows.back());
}

void TestTabela::aninhadosRetirados()
{
    Table t = Table::fromDataset(datasetAninhado(3));
    const int campo = t.indexOf("dsNivel2");
    QVERIFY(campo >= 0);
    const Table *aninhado = t.nestedAt(1, campo);
    QVERIFY(aninhado);
    QCOMPARE(aninhado->rowCount(), 2);
    std::unique_ptr<Table> retirado = t.takeNested(1, campo);
    QVERIFY(retirado && retirado->toDataset() == datasetAninhado(2));
    QVERIFY(t.isNull(1, campo));
    QVERIFY(t.nestedAt(0, campo));
}

void TestTabela::escritorDaOsBytesDoCodificador()
{
    for (const Dataset &d : {datasetDeTodosOsTipos(), datasetAninhado(3), Dataset()}) {
        QByteArray bytes;
        DatasetWriter w(bytes);
        w.begin(d.fields);
        escreverLinhas(w, d);
        w.end();
        QCOMPARE(bytes, encodeDataset(d));
        QCOMPARE(w.rowCount(), qint64(d.rows.size()));
    }
    // The typed values give the bytes of the values they stand for.
    Dataset d;
    d.fields = camposDeTodosOsTipos();
    d.rows = {{QString("ção€"), qint64(-3), qint64(7), Value(), 0.5, vosk::Decimal {-123, 2},
        vosk::Decimal {5, 4}, QDate(1969, 12, 30), QTime(0, 0, 1),
        QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC), true, QString(""), QByteArray("ab")}};
    QByteArray bytes;
    DatasetWriter w(bytes);
    w.begin(d.fields);
    w.beginRow();
    const QByteArray win1252("\xE7\xE3o\x80", 4);
    w.textWin1252(win1252.constData(), win1252.size());
    w.integer(-3);
    w.integer(7);
    w.null();
    w.real(0.5);
    w.decimal(-123, 2);
    w.decimal(5, 4);
    w.date(-2);
    w.time(1000);
    w.moment(QDate(2024, 1, 1).toJulianDay() - QDate(1970, 1, 1).toJulianDay(), 12 * 3600000);
    w.boolean(true);
    w.text(u"");
    w.bytes("ab");
    w.endRow();
    w.end();
    QCOMPARE(bytes, encodeDataset(d));
}

void TestTabela::escritorEmPartes_data()
{
    QTest::addColumn<int>("linhas");
    QTest::addColumn<int>("tamanhoParte");
    QTest::addColumn<bool>("emPartes");
    QTest::newRow("all in one part: the whole packet") << 10 << 100000 << false;
    QTest::newRow("a part per row") << 50 << 1 << true;
    QTest::newRow("parts of 1 KiB") << 2000 << 1024 << true;
    QTest::newRow("no rows") << 0 << 1 << false;
}

void TestTabela::escritorEmPartes()
{
    QFETCH(int, linhas);
    QFETCH(int, tamanhoParte);
    QFETCH(bool, emPartes);
    const Dataset d = muitasLinhas(linhas, true);
    QList<QByteArray> partes;
    QByteArray buffer("cabeça"); // what the owner keeps in front of the parts
    DatasetWriter w(buffer);
    w.setParts(tamanhoParte, [&](QByteArray &out, qsizetype inicio) {
        partes.append(out.sliced(inicio));
        out = QByteArray("cabeça");
        return out.size();
    });
    w.begin(d.fields);
    escreverLinhas(w, d);
    w.end();
    partes.append(buffer.sliced(w.partStart()));
    QCOMPARE(w.inParts(), emPartes);
    const QByteArray inteiro = partes.join();
    Dataset lido;
    QString erro;
    QVERIFY2(decodeDataset(inteiro, &lido, &erro), qPrintable(erro));
    QVERIFY(lido == d);
    if (!w.inParts())
        QCOMPARE(inteiro, encodeDataset(d));
    // Read in the slices the writer made, as a client reads a streamed answer.
    TableReader leitor;
    for (const QByteArray &parte : partes)
        QVERIFY2(leitor.read(parte, &erro), qPrintable(erro));
    QVERIFY2(leitor.finish(&erro), qPrintable(erro));
    QCOMPARE(leitor.rowCount(), qsizetype(linhas));
    QVERIFY(leitor.take().toDataset() == d);
}

void TestTabela::leitorEmFatiasRecusaOIncompleto()
{
    QByteArray bytes;
    DatasetWriter w(bytes);
    w.setParts(1, [](QByteArray &, qsizetype inicio) { return inicio; });
    const Dataset d = muitasLinhas(3, false);
    w.begin(d.fields);
    escreverLinhas(w, d);
    w.end(); // parts were taken by nobody: `bytes` holds the whole packet, rows indefinite
    QString erro;
    TableReader semFim;
    QVERIFY(semFim.read(bytes.chopped(1), &erro)); // up to the last row, break left out
    QVERIFY(!semFim.finish(&erro));
    QVERIFY2(erro.startsWith("Pacote de dados inválido: "), qPrintable(erro));
    TableReader comSobra;
    QVERIFY(!comSobra.read(bytes + '\0', &erro));
    QCOMPARE(erro, QString("Pacote de dados inválido: dados após o fim do pacote."));
    TableReader linhaCortada;
    QVERIFY(!linhaCortada.read(bytes.left(bytes.size() - 5), &erro));
}

void TestTabela::aninhadoEmPartes_data()
{
    QTest::addColumn<int>("niveis");
    QTest::addColumn<int>("tamanhoParte");
    QTest::newRow("a part per row, at every depth") << 4 << 1;
    QTest::newRow("parts of 100 bytes, cut inside the nested rows") << 4 << 100;
    QTest::newRow("one level, a part per row") << 1 << 1;
    QTest::newRow("all in one part") << 4 << 100000;
}

// One top-level row holding the rest, as an undertaking holds its works: the parts end
// between rows of the nested datasets, and read one by one they give the packet's table.
void TestTabela::aninhadoEmPartes()
{
    QFETCH(int, niveis);
    QFETCH(int, tamanhoParte);
    Dataset d = niveis > 1 ? aninhadoComVazios() : datasetAninhado(1);
    const QList<QByteArray> partes = emPartes(d, tamanhoParte);
    QCOMPARE(partes.size() > 1, tamanhoParte < 100000);
    QString erro;
    Dataset inteiro;
    QVERIFY2(decodeDataset(partes.join(), &inteiro, &erro), qPrintable(erro));
    QVERIFY(inteiro == d);
    Dataset lido;
    QVERIFY2(lerFatias({partes.begin(), partes.end()}, &lido, &erro), qPrintable(erro));
    QVERIFY(lido == d);
}

// Cut at each place the writer may cut, alone and all at once: the same table as the whole
// packet; and up to each of them with no more, refused as the whole packet cut there is.
void TestTabela::aninhadoCortadoEmCadaLinha()
{
    const Dataset d = aninhadoComVazios();
    QList<qsizetype> cortes;
    const QByteArray bytes = cortavel(d, &cortes);
    QVERIFY(cortes.size() > 30);
    QList<QByteArrayView> todas;
    qsizetype inicio = 0;
    QString erro;
    for (qsizetype corte : cortes) {
        Dataset lido;
        QVERIFY2(lerFatias({bytes.first(corte), bytes.sliced(corte)}, &lido, &erro),
            qPrintable(QStringLiteral("corte em %1: %2").arg(corte).arg(erro)));
        QVERIFY(lido == d);
        QString erroInteiro;
        Table t;
        QVERIFY(!decodeTable(bytes.first(corte), &t, &erroInteiro));
        QVERIFY(!lerFatias({bytes.first(corte)}, &lido, &erro));
        QCOMPARE(erro, erroInteiro);
        todas.append(QByteArrayView(bytes).sliced(inicio, corte - inicio));
        inicio = corte;
    }
    todas.append(QByteArrayView(bytes).sliced(inicio));
    Dataset lido;
    QVERIFY2(lerFatias(todas, &lido, &erro), qPrintable(erro));
    QVERIFY(lido == d);
}

// Cut anywhere else (inside a value, a row's head, a field list): refused with the message of
// the whole packet cut there, or, where the bytes so far are still a packet's beginning read
// to its end, the same table.
void TestTabela::aninhadoCortadoForaDasLinhas()
{
    const Dataset d = aninhadoComVazios();
    QList<qsizetype> cortes;
    const QByteArray bytes = cortavel(d, &cortes);
    int recusados = 0;
    for (qsizetype corte = 1; corte < bytes.size(); ++corte) {
        if (cortes.contains(corte))
            continue;
        QString erro, erroInteiro;
        Dataset lido;
        if (lerFatias({bytes.first(corte), bytes.sliced(corte)}, &lido, &erro)) {
            QVERIFY(lido == d);
            continue;
        }
        ++recusados;
        Table t;
        QVERIFY(!decodeTable(bytes.first(corte), &t, &erroInteiro));
        QCOMPARE(erro, erroInteiro);
    }
    QVERIFY(recusados > bytes.size() / 2);
}

QTEST_GUILESS_MAIN(TestTabela)
#include "tst_tabela.moc"
