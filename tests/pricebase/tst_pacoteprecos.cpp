// The price-base package as plain code: its layouts, names, reading with every check it makes,
// the merge and the synchronisation of one table, the text forms of the export and update.xml.

#include "client/pricebase/AtualizacaoBaseDados.h"
#include "client/pricebase/FormatosExportacao.h"
#include "client/pricebase/ListaPublicacoes.h"
#include "client/pricebase/MesclagemTabela.h"
#include "client/pricebase/PacotePrecos.h"
#include "core/Compressao.h"
#include "core/Erro.h"
#include "packet/PacketCodec.h"
#include "packet/PacketFile.h"
#include "tests/pricebase/PacoteTeste.h"

#include <QFile>
#include <QTest>

using namespace vosk;
using namespace vosk::pricebase;
using namespace teste_pacote;
using packet::Dataset;
using packet::FieldDef;
using packet::FieldType;
using packet::Value;

namespace {

// The two sources most packages here carry; regraSinapi_data uses it for the cases whose package
// includes SINAPI.
const QStringList VoskSinapi = {QStringLiteral("VOSK"), QStringLiteral("SINAPI")};

// A package of 16 records with one input of each source and its price.
PacotePrecos PacoteComInsumos()
{
    // The 16-record export layout. Each source then gets one input row and one price row dated
    // 2024/2 order 1. pacoteRecusado_data builds its "prices of another period" case by changing
    // one of these months to 1, so these rows must match the package's own period.
    PacotePrecos p = PacoteMinimo(16, VoskSinapi);
    // Registro hands back a reference, so the rows pushed below land inside p. Nothing is added to
    // p.registros while these references are held.
    Dataset &insumos = Registro(p, QStringLiteral("dspReorgInsumo")).dados;
    Dataset &precos = Registro(p, QStringLiteral("dspReorgInsumoPreco")).dados;
    for (const QString &fonte : VoskSinapi) {
        insumos.rows.push_back(
            Linha(insumos, {{"font_sg_fonte", fonte}, {"insu_nr_codigo", qint64(1)}}));
        precos.rows.push_back(Linha(precos,
            {{"font_sg_fonte", fonte}, {"insu_nr_codigo", qint64(1)}, {"peri_nr_ano", qint64(2024)},
                {"peri_nr_mes", qint64(2)}, {"peri_nr_ordem", qint64(1)}}));
    }
    return p;
}

// Writes an edited records dataset straight back to file bytes, so pacoteRecusado_data can make
// packages that break one rule each.
QByteArray Arquivo(const Dataset &registros)
{
    return packet::encodeFile(registros);
}

// Callers cast the result to size_t to index a row, so the field must exist.
int Campo(const Dataset &d, const char *nome)
{
    return d.indexOf(QLatin1String(nome));
}

// The delta's rows as "I k a b", "M k a:old>new", "D k".
QStringList Texto(const packet::Delta &d)
{
    QStringList linhas;
    for (const packet::DeltaRow &r : d.rows) {
        QString t;
        switch (r.change) {
        case packet::Change::Insert: {
            t = QStringLiteral("I");
            // Every current value is listed in field order, with a null written as "null": "I 3 c
            // 3.50".
            for (const Value &v : r.current)
                t += u' ' + (packet::isNull(v) ? QStringLiteral("null") : packet::toText(v));
            break;
        }
        case packet::Change::Modify:
            // Modified and deleted rows are named by original[0], the first field; in Tabela that
            // is the key K.
            t = QStringLiteral("M ") + packet::toText(r.original[0]);
            for (size_t i = 0; i < r.changed.size(); ++i) {
                // Only the flagged fields are listed, each with its old and new value: "M 2
                // V:2.00>null" is V cleared in the row with key 2.
                if (r.changed[i])
                    t += QStringLiteral(" %1:%2>%3")
                             .arg(d.fields[int(i)].name, packet::toText(r.original[i]),
                                 packet::isNull(r.current[i]) ? QStringLiteral("null")
                                                              : packet::toText(r.current[i]));
            }
            break;
        case packet::Change::Delete:
            t = QStringLiteral("D ") + packet::toText(r.original[0]);
            break;
        }
        linhas.append(t);
    }
    return linhas;
}

// Size is used for text fields and scale for numerics; both default to 0.
FieldDef Def(const char *nome, FieldType tipo, int tamanho = 0, int escala = 0)
{
    FieldDef f;
    f.name = QLatin1String(nome);
    f.type = tipo;
    f.size = tamanho;
    f.scale = escala;
    return f;
}

// K (key), A (text), V (NUMERIC(18,2)): rows "k,a,v" with "-" for null.
Dataset Tabela(const QStringList &linhas)
{
    Dataset d;
    d.fields = {Def("K", FieldType::Integer), Def("A", FieldType::String, 10),
        Def("V", FieldType::Numeric, 0, 2)};
    for (const QString &l : linhas) {
        const QStringList c = l.split(u',');
        // Each line needs exactly three comma-separated parts. "-" makes a null; V becomes a
        // two-place decimal, so "3.50" gives 3.50 and Texto prints it back as "3.50".
        d.rows.push_back({qint64(c[0].toInt()), c[1] == u'-' ? Value {} : Value {c[1]},
            c[2] == u'-' ? Value {} : Value {Decimal::fromDouble(c[2].toDouble(), 2)}});
    }
    return d;
}

// The process's peak resident size since the last reset (Linux), in bytes; -1 where unknown.
qint64 PicoMemoria()
{
    // Where /proc is absent the open fails and the caller skips its memory check.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : status.readAll().split('\n')) {
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').at(0).toLongLong() * 1024;
    }
    return -1;
}

// Writing "5" to clear_refs resets the kernel's peak resident size to the current one. The result
// is true only when the file opens and the single byte is written.
bool ZerarPicoMemoria()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// A table of `linhas` rows of nulls: a byte a cell and one a row, a few kilobytes compacted.
QByteArray LinhasMinusculas(const Dataset &campos, qint64 linhas)
{
    Dataset vazio;
    vazio.fields = campos.fields;
    QByteArray cbor = packet::encodeDataset(vazio);
    // The dataset's encoding must end with the one-byte CBOR header of an empty array, 0x80.
    // Dropping it leaves room for a row array of any length.
    cbor.chop(1); // the empty list of rows
    const char cabecalho[5]
        = {char(0x9A), char(linhas >> 24), char(linhas >> 16), char(linhas >> 8), char(linhas)};
    cbor.append(cabecalho, 5);
    const int n = int(campos.fields.size()); // fewer than 24
    // Each row is an array header holding its count in one byte, which only works below 24 fields.
    // It is followed by n CBOR nulls (0xF6). With three fields a row is 4 bytes, so 6,000,000 rows
    // make 24,000,000 bytes.
    QByteArray linha(1, char(0x80 + n));
    linha.append(n, char(0xF6));
    cbor.append(linha.repeated(linhas));
    return cbor;
}

} // namespace

// Each private slot is a test. A slot ending in _data fills the rows that QFETCH reads in the slot
// of the same name without the suffix.
class TestPacotePrecos : public QObject
{
    Q_OBJECT

private slots:
    void leiautes_data();
    void leiautes();
    void chaveDoNomeArquivo_data();
    void chaveDoNomeArquivo();
    void idaEVolta();
    void pacoteRecusado_data();
    void pacoteRecusado();
    void milhoesDeLinhasMinusculas();
    void mesclagem_data();
    void mesclagem();
    void sincronizacao();
    void emPartes();
    void regraSinapi_data();
    void regraSinapi();
    void larguraFixa_data();
    void larguraFixa();
    void pontoEVirgula_data();
    void pontoEVirgula();
    void listaPublicacoes();
    void listaPublicacoesRecusada_data();
    void listaPublicacoesRecusada();
};

void TestPacotePrecos::leiautes_data()
{
    QTest::addColumn<int>("registros");
    QTest::addColumn<QList<int>>("tabelas");
    QTest::addColumn<QList<int>>("sincronizadas");
    // The catalogue tables go at the end of every synchronisation list, in descending order.
    const QList<int> catalogo = {21, 20, 19, 18, 17, 16, 15, 14};
    // The export of 16 records lacks tables 4 to 8. Only 2 and 3 of the package's own tables are
    // synchronised.
    QTest::newRow("export: 16 records")
        << 16 << QList<int> {1, 2, 3, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}
        << QList<int> {2, 3} + catalogo;
    QTest::newRow("17 records: both social charges")
        << 17 << QList<int> {1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}
        << QList<int> {2, 3, 4} + catalogo;
    // Twenty records add 4 to 7 but not 8. The publication of 21 adds 8, and its synchronisation
    // list runs 2 to 8.
    QTest::newRow("20 records: the models, no freight")
        << 20 << QList<int> {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}
        << QList<int> {2, 3, 4, 5, 6, 7} + catalogo;
    QList<int> todas;
    for (int i = 1; i <= 21; ++i)
        todas.append(i);
    QTest::newRow("publication: 21 records")
        << 21 << todas << QList<int> {2, 3, 4, 5, 6, 7, 8} + catalogo;
    // A record count with no known layout gives empty lists, and the package does not follow a
    // layout.
    QTest::newRow("a subset of the export: no layout") << 5 << QList<int> {} << QList<int> {};
}

void TestPacotePrecos::leiautes()
{
    QFETCH(int, registros);
    QFETCH(QList<int>, tabelas);
    QFETCH(QList<int>, sincronizadas);
    QCOMPARE(LeiautePacote(registros), tabelas);
    QCOMPARE(ListaSincronizacao(registros), sincronizadas);
    PacotePrecos p = PacoteMinimo(registros, {"VOSK"});
    QCOMPARE(SegueLeiaute(p), !tabelas.isEmpty());
    if (!tabelas.isEmpty()) {
        // Swapping two records keeps the same set of tables but breaks their order. SegueLeiaute
        // must check that order, not just membership.
        std::swap(p.registros[1], p.registros[2]);
        QVERIFY(!SegueLeiaute(p));
    }
}

void TestPacotePrecos::chaveDoNomeArquivo_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("chave"); // "" when refused
    // The key reads "year month order annex": "20240201-00" is 2024, month 2, order 1, annex 0.
    QTest::newRow("monthly package") << "20240201-00.VOSK"
                                     << "2024 2 1 0";
    // A leading folder and a lower-case extension are accepted.
    QTest::newRow("annex in a folder, lower case") << "/tmp/x/20231203-02.vosk"
                                                   << "2023 12 3 2";
    QTest::newRow("letters where the month goes") << "2024AB01-00.VOSK"
                                                  << "";
    QTest::newRow("name too short") << "202402.VOSK"
                                    << "";
}

void TestPacotePrecos::chaveDoNomeArquivo()
{
    QFETCH(QString, nome);
    QFETCH(QString, chave);
    try {
        const ChavePacote c = ChaveDoNomeArquivo(nome);
        QCOMPARE(
            QStringLiteral("%1 %2 %3 %4").arg(c.ano).arg(c.mes).arg(c.ordem).arg(c.anexo), chave);
        // The name NomeArquivo writes must read back as the same key.
        QCOMPARE(ChaveDoNomeArquivo(c.NomeArquivo()), c);
    } catch (const Erro &e) {
        QVERIFY2(chave.isEmpty(), qPrintable(e.mensagem()));
        // Every refusal names the expected name pattern.
        QVERIFY(e.mensagem().contains(QStringLiteral("AAAAMMOO-NN.VOSK")));
    }
}

void TestPacotePrecos::idaEVolta()
{
    PacotePrecos p = PacoteComInsumos();
    // A list longer than the 40 characters a record once held is kept whole.
    p.fontes = QStringList {"VOSK", "SINAPI", "DUVAK", "NUVA", "ORSE", "SICRO", "EMOP", "SEINFRA"};
    Dataset &insumos = Registro(p, QStringLiteral("dspReorgInsumo")).dados;
    // A row of the last source makes the table's bytes differ from the unedited package.
    insumos.rows.push_back(Linha(
        insumos, {{"font_sg_fonte", QStringLiteral("SEINFRA")}, {"insu_nr_codigo", qint64(9)}}));
    const QByteArray bytes = BytesPacote(p);
    const PacotePrecos lido = LerPacote(bytes);
    QCOMPARE(lido.fontes, p.fontes);
    QCOMPARE(lido.periodo, p.periodo);
    QCOMPARE(lido.registros.size(), p.registros.size());
    for (size_t i = 0; i < p.registros.size(); ++i) {
        QCOMPARE(lido.registros[i].provedor, p.registros[i].provedor);
        QCOMPARE(lido.registros[i].dados, p.registros[i].dados);
    }
    // Each record says its table and carries it compacted.
    Dataset registros;
    QString erro;
    // The raw file decodes into one row per record, 16 for this layout.
    QVERIFY(packet::decodeFile(bytes, &registros, &erro));
    QCOMPARE(registros.rows.size(), size_t(16));
    // Row 8 carries table 14 of the export layout. Its ID is its position counted from 1, here 9.
    const packet::Row &catorze = registros.rows[8];
    QCOMPARE(catorze[size_t(Campo(registros, "ID"))], Value(qint64(9)));
    QCOMPARE(catorze[size_t(Campo(registros, "Tabela"))], Value(QStringLiteral("dspReorgInsumo")));
    QCOMPARE(catorze[size_t(Campo(registros, "Fontes"))],
        Value(QStringLiteral("'VOSK', 'SINAPI', 'DUVAK', 'NUVA', 'ORSE', 'SICRO', 'EMOP', "
                             "'SEINFRA'")));
    // The File cell is the compacted encoding of the table, so decompressing it must give back the
    // insumos dataset's bytes exactly.
    QCOMPARE(Descompactar(std::get<QByteArray>(catorze[size_t(Campo(registros, "File"))])),
        packet::encodeDataset(insumos));
}

void TestPacotePrecos::pacoteRecusado_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("motivo");

    const PacotePrecos valido = PacoteComInsumos();
    const QByteArray bytes = BytesPacote(valido);
    QByteArray alterado = bytes;
    // Flipping one bit 40 bytes from the end must be caught as tampering, like the cut-off file
    // below.
    alterado[alterado.size() - 40] = char(alterado[alterado.size() - 40] ^ 0x01);
    QTest::newRow("a byte changed after it was written") << alterado << "foi alterado";
    QTest::newRow("truncated file") << bytes.left(bytes.size() / 2) << "foi alterado";
    QTest::newRow("not a package") << QByteArray("<html>404</html>") << "não é um pacote";

    // Decodes the valid package into its record rows, applies one change and re-encodes it. Each
    // row below then breaks exactly one rule that LerPacote checks.
    auto comRegistros = [&](const std::function<void(Dataset &)> &mudar) {
        Dataset d = DatasetPacote(valido);
        mudar(d);
        return Arquivo(d);
    };
    auto campo = [](Dataset &d, const char *nome) { return size_t(Campo(d, nome)); };
    // The list ends inside an unclosed quote.
    QTest::newRow("source list cut inside an acronym") << comRegistros([&](Dataset &d) {
        for (packet::Row &r : d.rows)
            r[campo(d, "Fontes")] = QStringLiteral("'VOSK', 'SINA");
    }) << "lista de fontes";
    // The list itself reads fine, but the tables still hold SINAPI rows, which the message must
    // name.
    QTest::newRow("source list cut after an item, rows of the lost source") << comRegistros(
        [&](Dataset &d) {
            for (packet::Row &r : d.rows)
                r[campo(d, "Fontes")] = QStringLiteral("'VOSK'");
        }) << "SINAPI, que não está na lista";
    // Five records have no layout, as leiautes_data shows.
    QTest::newRow("a subset export of five tables")
        << comRegistros([&](Dataset &d) { d.rows.resize(5); }) << "leiaute";
    QTest::newRow("a table the reader does not know") << comRegistros([&](Dataset &d) {
        d.rows[3][campo(d, "Tabela")] = QStringLiteral("dspUsuario");
    }) << "leiaute";
    // Table names and contents are swapped together, so each record is self-consistent and only
    // the order is wrong.
    QTest::newRow("two tables swapped") << comRegistros([&](Dataset &d) {
        std::swap(d.rows[8][campo(d, "Tabela")], d.rows[9][campo(d, "Tabela")]);
        std::swap(d.rows[8][campo(d, "File")], d.rows[9][campo(d, "File")]);
    }) << "leiaute";
    QTest::newRow("no table names") << comRegistros([&](Dataset &d) {
        // Tabela is field 1 of each row, so that cell is erased too, keeping each row as wide as
        // the field list.
        d.fields.removeAt(Campo(d, "Tabela"));
        for (packet::Row &r : d.rows)
            r.erase(r.begin() + 1);
    }) << "falta o campo Tabela";
    // IDs follow positions from 1, so row 3 already has ID 4 and this makes a duplicate.
    QTest::newRow("a record number twice")
        << comRegistros([&](Dataset &d) { d.rows[4][campo(d, "ID")] = qint64(4); }) << "numerados";
    // Only the last record names month 3, so the records disagree on the period.
    QTest::newRow("records of two periods")
        << comRegistros([&](Dataset &d) { d.rows[15][campo(d, "Mes")] = qint64(3); })
        << "mesmo período";
    QTest::newRow("a decompression bomb") << comRegistros([&](Dataset &d) {
        // A compacted blob that inflates to one byte more than the per-table limit.
        d.rows[14][campo(d, "File")] = BombaZlib(LimitesPacote().tabela + 1);
    }) << "excedem o limite";

    QTest::newRow("an acronym the sources window refuses") << comRegistros([&](Dataset &d) {
        for (packet::Row &r : d.rows)
            r[campo(d, "Fontes")] = QStringLiteral("'VOSK', '../x'");
    }) << "não pode ser \".\" nem conter \"..\"";

    PacotePrecos outroPeriodo = PacoteComInsumos();
    Dataset &precos = Registro(outroPeriodo, QStringLiteral("dspReorgInsumoPreco")).dados;
    // Package and records stay consistent; only one price row names month 1 instead of 2.
    precos.rows[0][size_t(precos.indexOf(QStringLiteral("peri_nr_mes")))] = qint64(1);
    QTest::newRow("prices of another period") << BytesPacote(outroPeriodo) << "outro período";

    PacotePrecos semChave = PacoteComInsumos();
    Dataset &composicao = Registro(semChave, QStringLiteral("dspReorgComposicao")).dados;
    // The message must name the missing key field.
    composicao.fields.removeAt(composicao.indexOf(QStringLiteral("comp_nr_codigo")));
    QTest::newRow("a table without a key field") << BytesPacote(semChave) << "comp_nr_codigo";
}

void TestPacotePrecos::pacoteRecusado()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, motivo);
    try {
        LerPacote(bytes);
        QFAIL("the package was read");
    } catch (const Erro &e) {
        // Every package refusal shares this opening, whatever its reason.
        QVERIFY2(e.mensagem().startsWith(QStringLiteral("O pacote de preços não pode ser")),
            qPrintable(e.mensagem()));
        QVERIFY2(e.mensagem().contains(motivo), qPrintable(e.mensagem()));
    }
}

// Millions of rows of three nulls, a few kilobytes compacted: refused by the cells a table may
// hold, its rows never made into a dataset. The peak memory is this process's own.
void TestPacotePrecos::milhoesDeLinhasMinusculas()
{
    PacotePrecos valido = PacoteComInsumos();
    const Dataset periodos = Registro(valido, QStringLiteral("dspPeriodo")).dados;
    // Six million rows of three nulls are about 24,000,000 bytes decompressed.
    const qint64 linhas = 6'000'000;
    QByteArray tabela = LinhasMinusculas(periodos, linhas);
    const qint64 descompactada = tabela.size();
    Dataset registros = DatasetPacote(valido);
    // Record 0's table is replaced by the tiny rows, built on dspPeriodo's fields so the header
    // matches that table.
    registros.rows[0][size_t(Campo(registros, "File"))] = Compactar(tabela);
    // The big buffers are freed before the baseline, so the measured peak counts only the reading.
    tabela = QByteArray();
    const QByteArray arquivo = Arquivo(registros);
    registros = Dataset();
    QVERIFY(arquivo.size() < 200 * 1024);
    // The peak is reset first, so the baseline is today's resident size and not an earlier test's
    // high mark.
    const bool medido = ZerarPicoMemoria();
    const qint64 antes = PicoMemoria();
    try {
        LerPacote(arquivo);
        QFAIL("the package was read");
    } catch (const Erro &e) {
        // The refusal reports the row count and the field count it found.
        QVERIFY2(e.mensagem().contains(
                     QStringLiteral("6000000 linhas de %1 campos").arg(periodos.fields.size())),
            qPrintable(e.mensagem()));
    }
    if (!medido || antes < 0)
        QSKIP("the system does not tell this process's peak memory");
    const qint64 pico = PicoMemoria() - antes;
    qInfo("peak %lld MiB over %lld MiB decompressed", pico >> 20, descompactada >> 20);
    // The growth may be at most three times the decompressed size: under 72,000,000 bytes for
    // 24,000,000.
    QVERIFY2(pico <= 3 * descompactada, qPrintable(QString::number(pico)));
}

void TestPacotePrecos::mesclagem_data()
{
    QTest::addColumn<QStringList>("banco");
    QTest::addColumn<QStringList>("pacote");
    QTest::addColumn<bool>("inteira");
    QTest::addColumn<QStringList>("delta");
    QTest::addColumn<bool>("proprio"); // A the installation's own field, "S" in a new row
    // Rows are matched by key, not by position, so a different row order yields no change.
    QTest::newRow("equal rows give nothing")
        << QStringList {"1,a,1.00", "2,b,-"} << QStringList {"2,b,-", "1,a,1.00"} << false
        << QStringList {} << false;
    QTest::newRow("a changed value, a cleared one, a new row")
        << QStringList {"1,a,1.00", "2,b,2.00"} << QStringList {"1,x,1.00", "2,b,-", "3,c,3.50"}
        << false << QStringList {"M 1 A:a>x", "M 2 V:2.00>null", "I 3 c 3.50"} << false;
    // Without a whole replacement, database rows that the package lacks are left alone.
    QTest::newRow("rows the package lacks stay")
        << QStringList {"1,a,1.00", "2,b,2.00"} << QStringList {"2,b,2.00"} << false
        << QStringList {} << false;
    // With inteira, the rows missing from the package are deleted first, in database order, before
    // the changes and inserts.
    QTest::newRow("a model replaced whole loses them first")
        << QStringList {"1,a,1.00", "2,b,2.00", "4,d,-"} << QStringList {"2,b,2.50", "5,e,-"}
        << true << QStringList {"D 1", "D 4", "M 2 V:2.00>2.50", "I 5 e null"} << false;
    // A (as the source's mark) the installation's own: never the package's.
    QTest::newRow("the installation's own field: kept, and a new row's is the given one")
        << QStringList {"1,a,1.00", "2,b,2.00"} << QStringList {"1,x,1.50", "2,y,2.00", "3,c,3.50"}
        << false << QStringList {"M 1 V:1.00>1.50", "I 3 S 3.50"} << true;
}

void TestPacotePrecos::mesclagem()
{
    QFETCH(QStringList, banco);
    QFETCH(QStringList, pacote);
    QFETCH(bool, inteira);
    QFETCH(QStringList, delta);
    const Dataset b = Tabela(banco);
    const Dataset p = Tabela(pacote);
    qint64 ultimo = 0;
    QFETCH(bool, proprio);
    const CamposProprios proprios
        = proprio ? CamposProprios {{QStringLiteral("a"), QStringLiteral("S")}} : CamposProprios {};
    // The key is given as "k" for field K. These expectations rely on field names being matched
    // without regard to case.
    const packet::Delta d = MesclarTabela(
        VistaImportacao::Todas(p), b, {"k"}, inteira,
        [&](qint64 posicao, qint64 total) {
            // Each progress call reports the package's row count as the total.
            QCOMPARE(total, qint64(pacote.size()));
            ultimo = posicao;
        },
        proprios);
    QCOMPARE(Texto(d), delta);
    // The last position reported equals that count, so progress reaches the final row.
    QCOMPARE(ultimo, qint64(pacote.size()));
}

void TestPacotePrecos::sincronizacao()
{
    // Database keys 1 to 4; the package has 2, kept by source VOSK, and 9, new, from SINAPI.
    const Dataset banco = Tabela({"1,a,-", "2,b,-", "3,c,-", "4,d,-"});
    Dataset pacote = Tabela({"2,b,-", "9,z,-"});
    pacote.fields.append(Def("FONT_SG_FONTE", FieldType::String, 8));
    pacote.rows[0].push_back(QStringLiteral("VOSK"));
    pacote.rows[1].push_back(QStringLiteral("SINAPI"));
    // Two rows in a row that the package lacks are both deleted, and only those.
    QCOMPARE(Texto(SincronizarTabela(VistaImportacao::Todas(pacote), banco, {"K"})),
        QStringList({"D 1", "D 3", "D 4"}));
    // A source's round sees only that source's rows.
    const VistaImportacao sinapi
        = VistaImportacao::Filtrada(pacote, QStringLiteral("font_sg_fonte"), "SINAPI");
    // The filter keeps package row index 1, the SINAPI row with key 9. The field is named in lower
    // case while the column is FONT_SG_FONTE.
    QCOMPARE(sinapi.linhas, std::vector<qsizetype> {1});
    // The SINAPI round sees only key 9, so key 2 is deleted along with 1, 3 and 4.
    QCOMPARE(
        Texto(SincronizarTabela(sinapi, banco, {"K"})), QStringList({"D 1", "D 2", "D 3", "D 4"}));
}

void TestPacotePrecos::emPartes()
{
    packet::Delta d;
    d.fields = Tabela({}).fields;
    for (int i = 0; i < 7; ++i)
        d.rows.push_back({packet::Change::Delete, {qint64(i), {}, {}}, {}, {}, {}});
    // With at most 3 rows a part, 7 rows split 3, 3 and 1. The last part holds key 6, and every
    // part keeps the delta's fields.
    const std::vector<packet::Delta> partes = EmPartes(d, 3);
    QCOMPARE(partes.size(), size_t(3));
    QCOMPARE(partes[2].rows.size(), size_t(1));
    QCOMPARE(partes[2].rows[0].original[0], Value(qint64(6)));
    QCOMPARE(partes[1].fields, d.fields);
}

void TestPacotePrecos::regraSinapi_data()
{
    QTest::addColumn<QStringList>("fontes");
    QTest::addColumn<int>("mesPacote"); // of 2014
    QTest::addColumn<bool>("sinapiLocal");
    QTest::addColumn<int>("mesLocal"); // the installation's latest period, of 2014
    QTest::addColumn<bool>("permite");
    // A June 2014 package with SINAPI is refused on an installation with its own SINAPI, even
    // though its latest period is August.
    QTest::newRow("June 2014 package, own SINAPI") << VoskSinapi << 6 << true << 8 << false;
    // From July the package is allowed when the installation's latest period is not before the
    // package's month, and refused when it is.
    QTest::newRow("July 2014, own SINAPI, a period of July")
        << VoskSinapi << 7 << true << 7 << true;
    QTest::newRow("July 2014, own SINAPI, periods before July")
        << VoskSinapi << 7 << true << 6 << false;
    // Without its own SINAPI the installation accepts the package whatever its period. A package
    // without SINAPI is accepted as well.
    QTest::newRow("June 2014, no SINAPI of its own") << VoskSinapi << 6 << false << 1 << true;
    QTest::newRow("a package without SINAPI") << QStringList {"VOSK"} << 1 << true << 1 << true;
}

void TestPacotePrecos::regraSinapi()
{
    QFETCH(QStringList, fontes);
    QFETCH(int, mesPacote);
    QFETCH(bool, sinapiLocal);
    QFETCH(int, mesLocal);
    QFETCH(bool, permite);
    // Sixteen records, period 2014, mesPacote, order 1.
    const PacotePrecos p = PacoteMinimo(16, fontes, {2014, mesPacote, 1});
    // The installation's periods are December 2013 and 2014, mesLocal, order 1.
    QCOMPARE(RegraSinapiPermite(p, sinapiLocal, {{2013, 12, 1}, {2014, mesLocal, 1}}), permite);
}

void TestPacotePrecos::larguraFixa_data()
{
    QTest::addColumn<FieldDef>("campo");
    QTest::addColumn<Value>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("32-bit integer 42")
        << Def("n", FieldType::Integer) << Value(qint64(42)) << "        42";
    QTest::newRow("16-bit integer")
        << Def("n", FieldType::SmallInt) << Value(qint64(2024)) << " 2024";
    // Numerics take 18 characters, keep their scale and use a decimal comma: 11 blanks before
    // "1234,50".
    QTest::newRow("money") << Def("v", FieldType::Numeric, 0, 2)
                           << Value(Decimal::fromDouble(1234.5, 2)) << "           1234,50";
    QTest::newRow("text padded to its size")
        << Def("s", FieldType::String, 6) << Value(QStringLiteral("kg")) << "kg    ";
    QTest::newRow("text longer than its size is cut")
        << Def("s", FieldType::String, 4) << Value(QStringLiteral("cimento")) << "cime";
    // "\r\n" becomes a single blank, so "a;b c" is padded to 8 characters.
    QTest::newRow("line break made a blank")
        << Def("s", FieldType::String, 8) << Value(QStringLiteral("a;b\r\nc")) << "a;b c   ";
    QTest::newRow("date-time") << Def("d", FieldType::DateTime)
                               << Value(QDateTime(QDate(2024, 2, 28), QTime(8, 5), Qt::UTC))
                               << "28/02/2024 08:05:00";
    // A null takes its field's full width in blanks.
    QTest::newRow("null number") << Def("n", FieldType::Integer) << Value() << "          ";
}

void TestPacotePrecos::larguraFixa()
{
    QFETCH(FieldDef, campo);
    QFETCH(Value, valor);
    QFETCH(QString, texto);
    Dataset d;
    d.fields = {campo, Def("fim", FieldType::String, 1)};
    d.rows.push_back({valor, QStringLiteral("|")});
    // A one-character trailing field shows that cells are joined by one blank and the tested cell
    // has exactly its width.
    QCOMPARE(LinhaLarguraFixa(d, d.rows[0], LargurasCampos(d)), texto + QStringLiteral(" |"));
}

void TestPacotePrecos::pontoEVirgula_data()
{
    QTest::addColumn<Value>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("plain text") << Value(QStringLiteral("cimento")) << "cimento";
    // Text holding ';', a quote or a line break is wrapped in quotes, with inner quotes doubled.
    QTest::newRow("holding ';'") << Value(QStringLiteral("a;b")) << "\"a;b\"";
    QTest::newRow("holding a quote") << Value(QStringLiteral("3\" pol")) << "\"3\"\" pol\"";
    QTest::newRow("holding a line break") << Value(QStringLiteral("a\nb")) << "\"a\nb\"";
    // A decimal keeps its scale and uses a comma.
    QTest::newRow("decimal") << Value(Decimal::fromDouble(0.5, 4)) << "0,5000";
    QTest::newRow("null") << Value() << "";
    // A text a spreadsheet would evaluate stays text; numbers stay numbers.
    QTest::newRow("text beginning with '='")
        << Value(QStringLiteral("=HYPERLINK(\"x\")")) << "\"'=HYPERLINK(\"\"x\"\")\"";
    QTest::newRow("text beginning with '+'")
        << Value(QStringLiteral("+55 79 3216")) << "\"'+55 79 3216\"";
    QTest::newRow("text beginning with '-'") << Value(QStringLiteral("-2+3")) << "\"'-2+3\"";
    QTest::newRow("text beginning with '@'")
        << Value(QStringLiteral("@SUM(A1)")) << "\"'@SUM(A1)\"";
    QTest::newRow("text beginning with a tab") << Value(QStringLiteral("\t=1")) << "\"'\t=1\"";
    QTest::newRow("text with ';' beginning with '='")
        << Value(QStringLiteral("=1;2")) << "\"'=1;2\"";
    QTest::newRow("'=' inside a text") << Value(QStringLiteral("a=b")) << "a=b";
    QTest::newRow("negative decimal") << Value(Decimal::fromDouble(-12.5, 2)) << "-12,50";
    QTest::newRow("negative integer") << Value(qint64(-3)) << "-3";
    // Text that reads as a signed number is written as is, with no apostrophe.
    QTest::newRow("text that is a negative number") << Value(QStringLiteral("-12,50")) << "-12,50";
    QTest::newRow("text that is a signed number") << Value(QStringLiteral("+3")) << "+3";
}

void TestPacotePrecos::pontoEVirgula()
{
    QFETCH(Value, valor);
    QFETCH(QString, texto);
    // The cells are joined by ';', with the tested value between 7 and x.
    QCOMPARE(LinhaPontoEVirgula({qint64(7), valor, QStringLiteral("x")}),
        QStringLiteral("7;") + texto + QStringLiteral(";x"));
}

void TestPacotePrecos::listaPublicacoes()
{
    Dataset tabela;
    FieldDef resumo = Def("PUBI_TX_SHA256", FieldType::String, 64);
    tabela.fields = {Def("PERI_NR_ANO", FieldType::SmallInt),
        Def("PERI_NR_MES", FieldType::SmallInt), Def("PERI_NR_ORDEM", FieldType::SmallInt),
        Def("PUBI_NR_ANEXO", FieldType::SmallInt), Def("PUBI_DT_PUBLICACAO", FieldType::DateTime),
        Def("PUBI_DT_ATUALIZACAO", FieldType::DateTime), resumo};
    const QDateTime data(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
    // An upper-case digest, expected back in lower case.
    const QString sha(64, u'A');
    // Keys 2024/1/1/0, 2024/2/1/0 and 2024/2/1/1. The last has no digest and no update date.
    tabela.rows = {{qint64(2024), qint64(1), qint64(1), qint64(0), data, data, QString(64, u'b')},
        {qint64(2024), qint64(2), qint64(1), qint64(0), data, Value {}, sha},
        {qint64(2024), qint64(2), qint64(1), qint64(1), data, Value {}, Value {}}};
    // The table goes to XML and is read back, so this checks both the writing and the reading.
    const Dataset lista = LerListaPublicacoes(XmlListaPublicacoes(tabela));
    // Newest first; the digest of a package in lower case, none for a package without one.
    QCOMPARE(ChaveDaLinha(lista, lista.rows[0]), (ChavePacote {2024, 2, 1, 1}));
    QCOMPARE(ChaveDaLinha(lista, lista.rows[2]), (ChavePacote {2024, 1, 1, 0}));
    QCOMPARE(Sha256DaLista(lista, {2024, 2, 1, 0}), QByteArray(64, 'a'));
    // A listed package without a digest and a key not listed both give an empty digest.
    QCOMPARE(Sha256DaLista(lista, {2024, 2, 1, 1}), QByteArray());
    QCOMPARE(Sha256DaLista(lista, {2023, 2, 1, 0}), QByteArray());
}

void TestPacotePrecos::listaPublicacoesRecusada_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("not XML") << QByteArray("<html><body>erro</body") << "XML inválido";
    // Without pubi_nr_anexo the list is refused, and the message names that field.
    QTest::newRow("no annex field") << QByteArray(
        "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"peri_nr_ano\" fieldtype=\"i2\"/><FIELD "
        "attrname=\"peri_nr_mes\" fieldtype=\"i2\"/><FIELD attrname=\"peri_nr_ordem\" "
        "fieldtype=\"i2\"/></FIELDS></METADATA><ROWDATA/></DATAPACKET>")
                                    << "pubi_nr_anexo";
    QTest::newRow("above its size bound")
        << QByteArray(LimiteListaPublicacoes + 1, ' ') << "acima do limite";
}

void TestPacotePrecos::listaPublicacoesRecusada()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, motivo);
    try {
        LerListaPublicacoes(xml);
        QFAIL("the list was read");
    } catch (const Erro &e) {
        // Only the reason is checked; unlike packages, no shared opening is required.
        QVERIFY2(e.mensagem().contains(motivo), qPrintable(e.mensagem()));
    }
}

// Runs the tests without a GUI. The moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestPacotePrecos)
#include "tst_pacoteprecos.moc"
