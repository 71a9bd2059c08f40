/*
 * Integration tests that write values through Firebird parameters, read them back and check the
 * result. They cover numeric scaling and rounding, null versus empty text, WIN1252 and UTF8
 * connections, blobs, dates, parameter binding, result metadata, stored procedures, stopping
 * iteration early and server error codes. One temporary database is created from the script below
 * in initTestCase. Every test then opens its own attachments and transactions on it. Most cases go
 * through gravarELer, which inserts one row under a fresh id and selects the same column back over
 * a second attachment, so each value crosses the client in both directions.
 */
#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "tests/firebird/BancoTemporario.h"

#include <QTest>

#include <limits>

using namespace vosk;
using packet::Value;

// Registering these types lets QTest data columns and QFETCH carry them.
Q_DECLARE_METATYPE(vosk::packet::Value)
Q_DECLARE_METATYPE(vosk::packet::FieldType)

namespace {

// Schema shared by all tests: one column per supported type, plus two procedures. One procedure
// yields rows with SUSPEND and the other returns a single row. SET TERM switches the statement
// terminator to ^ so the semicolons inside the procedure bodies do not end the statements early.
const QString ddl = QStringLiteral(R"(
CREATE TABLE t (
    id INTEGER NOT NULL PRIMARY KEY,
    nome VARCHAR(10),
    sigla CHAR(3),
    v2 NUMERIC(18,2),
    v4 NUMERIC(18,4),
    pequeno NUMERIC(4,2),
    real_ DOUBLE PRECISION,
    dia DATE,
    hora TIME,
    momento TIMESTAMP,
    ativo BOOLEAN,
    memo BLOB SUB_TYPE TEXT,
    dados BLOB SUB_TYPE BINARY
);
SET TERM ^ ;
CREATE PROCEDURE sp_lista (n INTEGER) RETURNS (i INTEGER, dobro NUMERIC(18,2)) AS
BEGIN
  i = 1;
  WHILE (i <= :n) DO BEGIN
    dobro = i * 2.5;
    SUSPEND;
    i = i + 1;
  END
END^
CREATE PROCEDURE sp_soma (a INTEGER, b VARCHAR(10)) RETURNS (total INTEGER, eco VARCHAR(12)) AS
BEGIN
  total = a + 1;
  eco = '<' || b || '>';
END^
SET TERM ; ^
)");

// Extremes of the 64-bit integer that Decimal keeps its units in; maximo at scale 2 reads
// 92233720368547758.07, which has 19 digits.
const qint64 maximo = std::numeric_limits<qint64>::max();
const qint64 minimo = std::numeric_limits<qint64>::min();
const qint64 dezoito = 999'999'999'999'999'999; // the most a NUMERIC(18,s) holds

} // namespace

// Each private slot is one test; a slot with a _data companion runs once per data row.
class TstValores : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void numerico_data();
    void numerico();
    void numericoRecusado_data();
    void numericoRecusado();
    void numericoGuardadoAntesLido();
    void nuloDiferenteDeVazio();
    void texto_data();
    void texto();
    void apelidoAcentuado_data();
    void apelidoAcentuado();
    void textoForaDoWin1252();
    void textoLongo_data();
    void textoLongo();
    void blobs_data();
    void blobs();
    void datasEHoras_data();
    void datasEHoras();
    void parametroRepetido();
    void parametroSemValor();
    void metadados_data();
    void metadados();
    void procedimentoSelecionavel();
    void procedimentoExecutavel();
    void percorrerParaNoMeio();
    void erroDoBancoTemCodigos();

private:
    // Writes `valor` into `coluna` of a new row through a connection in `conjunto`, and reads it
    // back through a connection in `conjuntoLeitura`.
    Value gravarELer(const QString &coluna, const Value &valor,
        const QString &conjunto = QStringLiteral("WIN1252"),
        const QString &conjuntoLeitura = QStringLiteral("WIN1252"));

    // The temporary database every test connects to; it is filled once from ddl.
    BancoTemporario m_banco;
    // Next primary key for rows written through gravarELer, so each call inserts a new row and its
    // SELECT finds only that one; tests that choose ids themselves use 900 and up.
    int m_proximoId = 1;
};

void TstValores::initTestCase()
{
    // Runs before any test; every later test relies on the table and procedures existing.
    m_banco.criar(ddl);
}

Value TstValores::gravarELer(const QString &coluna, const Value &valor, const QString &conjunto,
    const QString &conjuntoLeitura)
{
    // The id is reserved before anything can throw, so even a refused value moves the counter
    // forward.
    const qint64 id = m_proximoId++;
    {
        fb::Attachment anexo = m_banco.conectar(conjunto);
        fb::Transaction t(anexo);
        fb::executar(t, QStringLiteral("INSERT INTO t (id, %1) VALUES (:id, :valor)").arg(coluna),
            {{"id", id}, {"valor", valor}});
        t.commit();
    }
    fb::Attachment leitura = m_banco.conectar(conjuntoLeitura);
    // The bind name is ID while the query says :id, which relies on parameter names being matched
    // without regard to case, as parametroRepetido also checks.
    return valorUnico(
        leitura, QStringLiteral("SELECT %1 FROM t WHERE id = :id").arg(coluna), {{"ID", id}});
}

void TstValores::numerico_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<Value>("entrada");
    QTest::addColumn<Value>("esperado");

    // Decimal holds integer units and a scale, so {dezoito, 2} is 9999999999999999.99, the widest
    // value an 18-digit column takes.
    QTest::newRow("numeric(18,2) 18 digits")
        << "v2" << Value(Decimal {dezoito, 2}) << Value(Decimal {dezoito, 2});
    QTest::newRow("numeric(18,4) 18 digits, negative")
        << "v4" << Value(Decimal {-dezoito, 4}) << Value(Decimal {-dezoito, 4});
    QTest::newRow("numeric(18,4) -0.0001")
        << "v4" << Value(Decimal {-1, 4}) << Value(Decimal {-1, 4});
    QTest::newRow("numeric(18,4) 12345678901234.5678")
        << "v4" << Value(Decimal {123456789012345678, 4}) << Value(Decimal {123456789012345678, 4});
    // Going from scale 3 to 2 drops the last digit of 12345; that digit is 5, a half, so the
    // result rounds away from zero to 1235 units, 12.35, and the negative row gives -1235.
    QTest::newRow("12.345 rounds half away from zero to 12.35")
        << "v2" << Value(Decimal {12345, 3}) << Value(Decimal {1235, 2});
    QTest::newRow("-12.345 rounds half away from zero to -12.35")
        << "v2" << Value(Decimal {-12345, 3}) << Value(Decimal {-1235, 2});
    // 0.1 + 0.2 as a double is slightly above 0.3; at two decimals it becomes 30 units.
    QTest::newRow("double 0.1 + 0.2 stored as 0.30")
        << "v2" << Value(0.1 + 0.2) << Value(Decimal {30, 2});
    // An integer is scaled up to the column: 7 at scale 4 is 70000 units.
    QTest::newRow("whole number into numeric(18,4)")
        << "v4" << Value(qint64(7)) << Value(Decimal {70000, 4});
    // Text is parsed as a number with a comma as decimal separator: 1234,56 gives 123456 units at
    // scale 2.
    QTest::newRow("text with decimal comma")
        << "v2" << Value(QStringLiteral("1234,56")) << Value(Decimal {123456, 2});
    // 32767 is the largest 16-bit integer and the row's stated limit for NUMERIC(4,2); 32768 units
    // is refused in numericoRecusado.
    QTest::newRow("numeric(4,2) largest value 327.67")
        << "pequeno" << Value(Decimal {32767, 2}) << Value(Decimal {32767, 2});
    // A DOUBLE PRECISION column applies no scale, so the exact double sum returns unchanged.
    QTest::newRow("double precision keeps its bits")
        << "real_" << Value(0.1 + 0.2) << Value(0.1 + 0.2);
    QTest::newRow("boolean") << "ativo" << Value(true) << Value(true);
}

void TstValores::numerico()
{
    QFETCH(QString, coluna);
    QFETCH(Value, entrada);
    QFETCH(Value, esperado);
    // Value is a std::variant, so equality also requires the same alternative: a double read back
    // where a Decimal is expected fails.
    QCOMPARE(gravarELer(coluna, entrada), esperado);
}

void TstValores::numericoRecusado_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<Value>("entrada");
    QTest::addColumn<QString>("nomeado"); // what the message names

    const QString parametro = QStringLiteral(":valor");
    // maximo at scale 2 would need 100 times more units to reach scale 4, which does not fit in 64
    // bits; for these first rows only the parameter name must appear in the message.
    QTest::newRow("18,2 maximum does not fit 4 decimals")
        << "v4" << Value(Decimal {maximo, 2}) << parametro;
    QTest::newRow("numeric(4,2) 327.68") << "pequeno" << Value(Decimal {32768, 2}) << parametro;
    QTest::newRow("text that is no number") << "v2" << Value(QStringLiteral("doze")) << parametro;
    QTest::newRow("date into a number") << "v2" << Value(QDate(2024, 1, 1)) << parametro;
    QTest::newRow("infinite double")
        << "v2" << Value(std::numeric_limits<double>::infinity()) << parametro;
    // These rows also fix the wording: the value is printed at its own scale, and the 18-digit
    // limit is named.
    QTest::newRow("numeric(18,2) largest units, 19 digits")
        << "v2" << Value(Decimal {maximo, 2})
        << "O valor 92233720368547758.07 do parâmetro :valor tem mais de 18 dígitos";
    QTest::newRow("numeric(18,4) smallest units, 19 digits")
        << "v4" << Value(Decimal {minimo, 4})
        << "O valor -922337203685477.5808 do parâmetro :valor tem mais de 18 dígitos";
    // dezoito + 1 is 10^18 units, one digit more than the column holds.
    QTest::newRow("numeric(18,2) 10^18 units")
        << "v2" << Value(Decimal {dezoito + 1, 2})
        << "O valor 10000000000000000.00 do parâmetro :valor tem mais de 18 dígitos";
    // -1e16 at two decimals is -1000000000000000000 units, 19 digits, so a double is checked for
    // width after scaling.
    QTest::newRow("double of 19 digits at two decimals")
        << "v2" << Value(-1e16) << "O valor -10000000000000000.00 do parâmetro :valor";
}

void TstValores::numericoRecusado()
{
    QFETCH(QString, coluna);
    QFETCH(Value, entrada);
    QFETCH(QString, nomeado);
    // Any fb::Erro counts as refusal if its message contains the expected text; any other
    // exception type escapes and fails the test.
    try {
        gravarELer(coluna, entrada);
        QFAIL("the value was accepted");
    } catch (const fb::Erro &e) {
        QVERIFY2(e.mensagem().contains(nomeado), qPrintable(e.mensagem()));
    }
}

// A value past 18 digits that an older server let into a NUMERIC(18,2) column is read as it is
// stored.
void TstValores::numericoGuardadoAntesLido()
{
    {
        fb::Attachment anexo = m_banco.conectar(QStringLiteral("WIN1252"));
        fb::Transaction t(anexo);
        // The 19-digit value is a literal in the SQL, not a parameter, so no parameter check
        // applies to it.
        fb::executar(t, QStringLiteral("INSERT INTO t (id, v2) VALUES (:id, 92233720368547758.07)"),
            {{"id", qint64(m_proximoId)}});
        t.commit();
    }
    fb::Attachment leitura = m_banco.conectar(QStringLiteral("WIN1252"));
    // m_proximoId advances only here, after the insert used the same value, so both statements
    // address one row.
    QCOMPARE(valorUnico(leitura, QStringLiteral("SELECT v2 FROM t WHERE id = :id"),
                 {{"ID", qint64(m_proximoId++)}}),
        Value(Decimal {maximo, 2}));
}

void TstValores::nuloDiferenteDeVazio()
{
    // Value() is the null state; an empty QString must stay a string on the way back, for both a
    // VARCHAR and a text blob.
    QCOMPARE(gravarELer("nome", Value()), Value());
    const Value vazio = gravarELer("nome", QString(""));
    QVERIFY(std::holds_alternative<QString>(vazio));
    QCOMPARE(vazio, Value(QString()));
    QCOMPARE(gravarELer("memo", QString("")), Value(QString()));
    QCOMPARE(gravarELer("memo", Value()), Value());
}

void TstValores::texto_data()
{
    QTest::addColumn<QString>("escrita");
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("bytes"); // as the database keeps them

    // The same mixed text must reach the column as the same bytes, whether it was written over
    // UTF8 or over WIN1252.
    const QString misto = QStringLiteral("Ação € Œ");
    const QByteArray mistoWin = QByteArray("A\xe7\xe3o \x80 \x8c");
    QTest::newRow("WIN1252 ção") << "WIN1252"
                                 << "WIN1252"
                                 << "ção" << QByteArray("\xe7\xe3o");
    QTest::newRow("WIN1252 euro") << "WIN1252"
                                  << "WIN1252"
                                  << "€" << QByteArray("\x80");
    QTest::newRow("WIN1252 OE ligature") << "WIN1252"
                                         << "WIN1252"
                                         << "Œ" << QByteArray("\x8c");
    // In the crossed rows the connection set only changes the transport: the stored bytes and the
    // text read back are identical either way.
    QTest::newRow("written in UTF8, read in WIN1252") << "UTF8"
                                                      << "WIN1252" << misto << mistoWin;
    QTest::newRow("written in WIN1252, read in UTF8") << "WIN1252"
                                                      << "UTF8" << misto << mistoWin;
    // A literal question mark survives, so a '?' in stored text is not taken for a failed
    // conversion.
    QTest::newRow("a real question mark stays") << "WIN1252"
                                                << "WIN1252"
                                                << "a?b" << QByteArray("a?b");
}

void TstValores::texto()
{
    QFETCH(QString, escrita);
    QFETCH(QString, leitura);
    QFETCH(QString, texto);
    QFETCH(QByteArray, bytes);
    const QString esperado = texto;
    // Captured before gravarELer advances the counter, so it is the id of the row just written.
    const int id = m_proximoId;
    QCOMPARE(gravarELer("nome", texto, escrita, leitura), Value(esperado));
    fb::Attachment anexo = m_banco.conectar();
    // Casting to CHARACTER SET OCTETS returns the raw stored bytes as binary, independent of the
    // connection's character set.
    QCOMPARE(valorUnico(anexo,
                 "SELECT CAST(nome AS VARCHAR(10) CHARACTER SET OCTETS) FROM t "
                 "WHERE id = :id",
                 {{"id", qint64(id)}}),
        Value(bytes));
}

// A column's alias with accents ("Município", as the searches name their columns) comes back as
// written, through either connection character set.
void TstValores::apelidoAcentuado_data()
{
    QTest::addColumn<QString>("conjunto");
    QTest::newRow("WIN1252") << "WIN1252";
    QTest::newRow("UTF8") << "UTF8";
}

void TstValores::apelidoAcentuado()
{
    QFETCH(QString, conjunto);
    fb::Attachment anexo = m_banco.conectar(conjunto);
    fb::Transaction t(anexo);
    const packet::Dataset d = fb::consultar(
        t, QStringLiteral("SELECT 1 AS \"Município\", 2 AS \"Endereço\" FROM rdb$database"));
    t.commit();
    QCOMPARE(d.fields.at(0).name, QStringLiteral("Município"));
    QCOMPARE(d.fields.at(1).name, QStringLiteral("Endereço"));
}

void TstValores::textoForaDoWin1252()
{
    // Through a UTF8 connection the database itself refuses what WIN1252 cannot hold.
    try {
        gravarELer("nome", QStringLiteral("日"), "UTF8");
        QFAIL("the text was accepted");
    } catch (const fb::Erro &e) {
        QVERIFY2(e.mensagem().contains(QLatin1String("transliterate")), qPrintable(e.mensagem()));
    }
    // Through a WIN1252 one it is refused before it is sent, naming the field, never stored
    // with '?' in place of the character.
    try {
        gravarELer("nome", QStringLiteral("a日b"), "WIN1252");
        QFAIL("the text was accepted");
    } catch (const fb::Erro &e) {
        QVERIFY2(
            e.mensagem().contains(QStringLiteral("caractere \"日\"")), qPrintable(e.mensagem()));
        QVERIFY2(e.mensagem().contains(QStringLiteral(":valor")), qPrintable(e.mensagem()));
    }
}

void TstValores::textoLongo_data()
{
    QTest::addColumn<QString>("conjunto");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("lido"); // empty: refused

    // Ten characters, each one byte in WIN1252 but two or three bytes in UTF8, so VARCHAR(10) is
    // checked as a count of characters, not bytes.
    const QString dez = QStringLiteral("çãõáéíóú€Œ");
    QTest::newRow("10 accented characters fit varchar(10)") << "WIN1252"
                                                            << "nome" << dez << dez;
    QTest::newRow("10 accented characters fit varchar(10) in UTF8") << "UTF8"
                                                                    << "nome" << dez << dez;
    QTest::newRow("11 characters refused") << "WIN1252"
                                           << "nome" << dez + "x" << QString();
    QTest::newRow("11 characters refused in UTF8") << "UTF8"
                                                   << "nome" << dez + "x" << QString();
    // CHAR(3) comes back padded with spaces to its full length.
    QTest::newRow("char(3) padded") << "WIN1252"
                                    << "sigla"
                                    << "AB"
                                    << "AB ";
    QTest::newRow("char(3) padded in UTF8") << "UTF8"
                                            << "sigla"
                                            << "Aç"
                                            << "Aç ";
    // Text too long for CHAR(3) is refused the same way as text too long for VARCHAR.
    QTest::newRow("4 characters refused by char(3)") << "UTF8"
                                                     << "sigla"
                                                     << "ABCD" << QString();
}

void TstValores::textoLongo()
{
    QFETCH(QString, conjunto);
    QFETCH(QString, coluna);
    QFETCH(QString, texto);
    QFETCH(QString, lido);
    try {
        const Value v = gravarELer(coluna, texto, conjunto, conjunto);
        // Reaching here with an empty lido means text that should have been refused was stored.
        QVERIFY2(!lido.isEmpty(), "a text longer than its column was accepted");
        QCOMPARE(v, Value(lido));
    } catch (const fb::Erro &e) {
        // An exception is expected only for rows with an empty lido, and its message must be the
        // length refusal.
        QVERIFY2(lido.isEmpty(), qPrintable(e.mensagem()));
        QVERIFY2(e.mensagem().contains(QStringLiteral("no máximo")), qPrintable(e.mensagem()));
    }
}

void TstValores::blobs_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("escrita");
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<Value>("valor");

    // 256 bytes, each value from 0 to 255 once, so any byte altered or dropped in a binary blob
    // shows up.
    QByteArray todos;
    for (int i = 0; i < 256; ++i)
        todos.append(char(i));
    const QString longo = QStringLiteral("Ação € Œ; ").repeated(8000); // several segments
    QTest::newRow("binary, every byte value") << "dados"
                                              << "WIN1252"
                                              << "WIN1252" << Value(todos);
    // 300 copies make 76800 bytes; the text row below is 10 characters times 8000, 80000
    // characters.
    QTest::newRow("binary, larger than a segment") << "dados"
                                                   << "UTF8"
                                                   << "UTF8" << Value(todos.repeated(300));
    QTest::newRow("text in WIN1252") << "memo"
                                     << "WIN1252"
                                     << "WIN1252" << Value(longo);
    QTest::newRow("text written in UTF8, read in WIN1252") << "memo"
                                                           << "UTF8"
                                                           << "WIN1252" << Value(longo);
    QTest::newRow("text written in WIN1252, read in UTF8") << "memo"
                                                           << "WIN1252"
                                                           << "UTF8" << Value(longo);
}

void TstValores::blobs()
{
    QFETCH(QString, coluna);
    QFETCH(QString, escrita);
    QFETCH(QString, leitura);
    QFETCH(Value, valor);
    // The value written is also the value expected, so any loss in segmenting or character
    // conversion shows as a mismatch.
    QCOMPARE(gravarELer(coluna, valor, escrita, leitura), valor);
}

void TstValores::datasEHoras_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<Value>("entrada");
    QTest::addColumn<Value>("esperado");

    // 1858-11-17 is the date Firebird counts days from, the edge of its date encoding.
    QTest::newRow("day zero of Firebird")
        << "dia" << Value(QDate(1858, 11, 17)) << Value(QDate(1858, 11, 17));
    QTest::newRow("leap day") << "dia" << Value(QDate(2024, 2, 29)) << Value(QDate(2024, 2, 29));
    QTest::newRow("time with milliseconds")
        << "hora" << Value(QTime(23, 59, 59, 999)) << Value(QTime(23, 59, 59, 999));
    // A local midnight that some time zones skip; it must come back unchanged.
    const QDateTime meiaNoite(QDate(2018, 11, 4), QTime(0, 0));
    QTest::newRow("midnight some clocks skipped")
        << "momento" << Value(meiaNoite) << Value(meiaNoite);
    // A QDate written to a TIMESTAMP column is taken as that day at 00:00.
    QTest::newRow("date into timestamp is midnight")
        << "momento" << Value(QDate(2020, 5, 1))
        << Value(QDateTime(QDate(2020, 5, 1), QTime(0, 0)));
    QTest::newRow("ISO text into timestamp")
        << "momento" << Value(QStringLiteral("2021-03-04T05:06:07"))
        << Value(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)));
}

void TstValores::datasEHoras()
{
    QFETCH(QString, coluna);
    QFETCH(Value, entrada);
    QFETCH(Value, esperado);
    const Value lido = gravarELer(coluna, entrada);
    QCOMPARE(lido, esperado);
    // QDateTime equality compares instants, so a value shifted in both wall time and offset could
    // still compare equal; date and time are checked separately to catch that.
    if (const QDateTime *m = std::get_if<QDateTime>(&lido)) {
        QCOMPARE(m->date(), std::get<QDateTime>(esperado).date());
        QCOMPARE(m->time(), std::get<QDateTime>(esperado).time());
    }
}

void TstValores::parametroRepetido()
{
    fb::Attachment anexo = m_banco.conectar();
    fb::Transaction t(anexo);
    // :n appears twice and :N once; all three take the n value, so names match without regard to
    // case and a repeated name shares one value. The extra sobra entry is ignored rather than
    // rejected.
    fb::executar(t, "INSERT INTO t (id, v2, v4, nome) VALUES (:n, :n, :N, :texto)",
        {{"n", qint64(900)}, {"texto", QStringLiteral("x")}, {"sobra", qint64(1)}});
    const packet::Dataset ds = fb::consultar(
        t, "SELECT id, v2, v4 FROM t WHERE id = :n AND v2 = :n", {{"N", qint64(900)}});
    QCOMPARE(ds.rows.size(), size_t(1));
    // 900 at scale 2 is 90000 units, and at scale 4 it is 9000000.
    QCOMPARE(ds.rows[0][1], Value(Decimal {90000, 2}));
    QCOMPARE(ds.rows[0][2], Value(Decimal {9000000, 4}));
}

void TstValores::parametroSemValor()
{
    fb::Attachment anexo = m_banco.conectar();
    fb::Transaction t(anexo);
    try {
        // Only id has a value; :nome must raise an error instead of being bound as null.
        fb::consultar(t, "SELECT id FROM t WHERE id = :id OR nome = :nome", {{"id", qint64(1)}});
        QFAIL("a parameter without value ran as null");
    } catch (const fb::Erro &e) {
        QCOMPARE(e.mensagem(), QStringLiteral("O parâmetro :nome não recebeu valor."));
    }
}

void TstValores::metadados_data()
{
    QTest::addColumn<int>("posicao");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<packet::FieldType>("tipo");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<int>("escala");
    QTest::addColumn<bool>("obrigatorio");

    using packet::FieldType;
    // Unquoted names come back upper-cased, while the quoted alias keeps its case. Size is set
    // only for text, in characters, and scale only for NUMERIC.
    QTest::newRow("integer key") << 0 << "ID" << FieldType::Integer << 0 << 0 << true;
    QTest::newRow("alias of a varchar") << 1 << "apelido" << FieldType::String << 10 << 0 << false;
    QTest::newRow("char") << 2 << "SIGLA" << FieldType::String << 3 << 0 << false;
    QTest::newRow("numeric(18,2)") << 3 << "V2" << FieldType::Numeric << 0 << 2 << false;
    QTest::newRow("numeric(18,4)") << 4 << "V4" << FieldType::Numeric << 0 << 4 << false;
    QTest::newRow("numeric(4,2)") << 5 << "PEQUENO" << FieldType::Numeric << 0 << 2 << false;
    QTest::newRow("double") << 6 << "REAL_" << FieldType::Float << 0 << 0 << false;
    QTest::newRow("date") << 7 << "DIA" << FieldType::Date << 0 << 0 << false;
    QTest::newRow("time") << 8 << "HORA" << FieldType::Time << 0 << 0 << false;
    QTest::newRow("timestamp") << 9 << "MOMENTO" << FieldType::DateTime << 0 << 0 << false;
    QTest::newRow("boolean") << 10 << "ATIVO" << FieldType::Boolean << 0 << 0 << false;
    QTest::newRow("text blob") << 11 << "MEMO" << FieldType::Memo << 0 << 0 << false;
    QTest::newRow("binary blob") << 12 << "DADOS" << FieldType::Blob << 0 << 0 << false;
    // COUNT(*) yields a BIGINT; the row expects it as not required because a scalar subquery can
    // return no row.
    QTest::newRow("scalar subquery may be null")
        << 13 << "CONTAGEM" << FieldType::BigInt << 0 << 0 << false;
}

void TstValores::metadados()
{
    QFETCH(int, posicao);
    QFETCH(QString, nome);
    QFETCH(packet::FieldType, tipo);
    QFETCH(int, tamanho);
    QFETCH(int, escala);
    QFETCH(bool, obrigatorio);
    // Each row is checked over both connection sets, so metadata must not depend on them; for
    // example VARCHAR(10) is size 10 over UTF8 too.
    for (const QString &conjunto : {QStringLiteral("WIN1252"), QStringLiteral("UTF8")}) {
        fb::Attachment anexo = m_banco.conectar(conjunto);
        fb::Transaction t(anexo);
        fb::Statement s(t,
            "SELECT id, nome AS \"apelido\", sigla, v2, v4, pequeno, real_, dia, "
            "hora, momento, ativo, memo, dados, "
            "(SELECT COUNT(*) FROM rdb$database) AS contagem FROM t");
        // No rows are fetched here; campos() is read straight after the statement is built.
        const QList<packet::FieldDef> campos = s.campos();
        QCOMPARE(campos.size(), 14);
        const packet::FieldDef &f = campos.at(posicao);
        QCOMPARE(f.name, nome);
        QCOMPARE(f.type, tipo);
        QCOMPARE(f.size, tamanho);
        QCOMPARE(f.scale, escala);
        QCOMPARE(f.required, obrigatorio);
    }
}

void TstValores::procedimentoSelecionavel()
{
    fb::Attachment anexo = m_banco.conectar();
    fb::Transaction t(anexo);
    // A selectable procedure is queried like a table; with n = 3 it suspends three rows.
    const packet::Dataset ds = fb::consultar(t, "SELECT * FROM sp_lista(:n)", {{"n", qint64(3)}});
    QCOMPARE(ds.fields.size(), 2);
    QCOMPARE(ds.fields[1].name, QStringLiteral("DOBRO"));
    QCOMPARE(ds.rows.size(), size_t(3));
    QCOMPARE(ds.rows[2][0], Value(qint64(3)));
    // The third row has i = 3 and dobro = 3 * 2.5 = 7.50, which is 750 units at scale 2.
    QCOMPARE(ds.rows[2][1], Value(Decimal {750, 2}));
}

void TstValores::procedimentoExecutavel()
{
    fb::Attachment anexo = m_banco.conectar();
    fb::Transaction t(anexo);
    fb::Statement s(t, "EXECUTE PROCEDURE sp_soma(:a, :b)");
    // sp_soma adds 1 to a and wraps b in angle brackets, so 41 gives 42 and ção gives <ção>.
    s.definir({{"a", qint64(41)}, {"b", QStringLiteral("ção")}});
    // The executable procedure's output parameters come back through abrir as one row, the same
    // way a query's result does.
    const packet::Dataset ds = s.abrir();
    QCOMPARE(ds.fields.size(), 2);
    QCOMPARE(ds.rows.size(), size_t(1));
    QCOMPARE(ds.rows[0][0], Value(qint64(42)));
    QCOMPARE(ds.rows[0][1], Value(QStringLiteral("<ção>")));
}

void TstValores::percorrerParaNoMeio()
{
    fb::Attachment anexo = m_banco.conectar();
    fb::Transaction t(anexo);
    fb::Statement s(t, "SELECT i FROM sp_lista(:n)");
    s.definir({{"n", qint64(100000)}});
    qint64 soma = 0;
    int linhas = 0;
    // percorrer calls the callback once per fetched row and stops when it returns false; the
    // procedure could yield 100000 rows, but the tenth call returns false.
    s.percorrer([&](const packet::Row &r) {
        soma += std::get<qint64>(r[0]);
        return ++linhas < 10;
    });
    QCOMPARE(linhas, 10);
    // 1 + 2 + ... + 10 is 55, so exactly the first ten rows were seen, in order.
    QCOMPARE(soma, qint64(55));
    // The same transaction then runs further statements, so stopping an iteration midway must
    // leave it usable.
    fb::executar(t, "INSERT INTO t (id) VALUES (:a)", {{"a", qint64(901)}});
    fb::executar(t, "INSERT INTO t (id) VALUES (:a)", {{"a", qint64(902)}});
    fb::Statement outro(t, "UPDATE t SET real_ = 1 WHERE id BETWEEN :de AND :ate");
    outro.definir({{"de", qint64(901)}, {"ate", qint64(909)}});
    // executar on an UPDATE returns the affected row count: ids 901 and 902 fall in 901 to 909, so
    // 2.
    QCOMPARE(outro.executar(), qint64(2));
}

void TstValores::erroDoBancoTemCodigos()
{
    fb::Attachment anexo = m_banco.conectar();
    fb::Transaction t(anexo);
    // Both inserts share one uncommitted transaction, so the second conflicts with the first one's
    // own row.
    const packet::Params linha = {{"id", qint64(5000)}};
    fb::executar(t, "INSERT INTO t (id) VALUES (:id)", linha);
    try {
        fb::executar(t, "INSERT INTO t (id) VALUES (:id)", linha);
        QFAIL("a duplicate key was accepted");
    } catch (const fb::Erro &e) {
        QVERIFY2(e.mensagem().contains(QLatin1String("PRIMARY or UNIQUE KEY")),
            qPrintable(e.mensagem()));
        // SQLCODE -803 is the duplicate-value code.
        QCOMPARE(e.sqlcode(), -803);
        QCOMPARE(e.codigoGds(), 335544665L); // isc_unique_key_violation
    }
}

QTEST_GUILESS_MAIN(TstValores)
#include "tst_valores.moc"
