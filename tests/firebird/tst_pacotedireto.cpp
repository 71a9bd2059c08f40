/*
 * Compares the bytes that fb::Statement::escrever writes through a packet::DatasetWriter with
 * packet::encodeDataset applied to the rows fb::consultar returns for the same query. The
 * comparison runs under both connection character sets, over a scratch table with a column of each
 * type and over queries that return no rows, many rows or computed columns.
 */
#include "packet/DatasetWriter.h"
#include "packet/PacketCodec.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "tests/firebird/BancoTemporario.h"

#include <QTest>

using namespace vosk;

namespace {

// Row 1 fills every column with limit or multi-byte values, row 2 gives empty strings to the text
// columns, and row 3 sets only id, leaving every other column null.
const QString ddl = QStringLiteral(R"(
CREATE TABLE t (
    id INTEGER NOT NULL PRIMARY KEY,
    nome VARCHAR(20),
    sigla CHAR(3),
    largo CHAR(4) CHARACTER SET UTF8,
    octetos CHAR(4) CHARACTER SET OCTETS,
    pequeno NUMERIC(4,2),
    v2 NUMERIC(18,2),
    v4 NUMERIC(9,4),
    grande BIGINT,
    curto SMALLINT,
    real_ DOUBLE PRECISION,
    real32 FLOAT,
    dia DATE,
    hora TIME,
    momento TIMESTAMP,
    ativo BOOLEAN,
    memo BLOB SUB_TYPE TEXT,
    dados BLOB SUB_TYPE BINARY
);
INSERT INTO t VALUES (1, 'Engª ção € Œ ™', 'ab', 'çé', x'00FF10', -12.34,
    123456789012.34, -0.0001, -9223372036854775808, -32768, 0.1, 1.5,
    '0001-01-01', '23:59:59.9999', '9999-12-31 23:59:59.9999', TRUE, 'memo ç', x'DEADBEEF');
INSERT INTO t (id, nome, sigla, dia, momento, ativo) VALUES (2, '', '', '1858-11-17',
    '1970-01-01 00:00:00', FALSE);
INSERT INTO t (id) VALUES (3);
)");

QByteArray escrito(fb::Transaction &t, const QString &sql)
{
    QByteArray bytes;
    packet::DatasetWriter w(bytes);
    fb::Statement s(t, sql);
    s.escrever(w);
    return bytes;
}

} // namespace

// A Select answer is written straight from the fetched messages; it must be, byte for byte,
// the packet of the rows the layer reads.
class TstPacoteDireto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_banco.criar(ddl); }
    void mesmosBytesQueOPacoteDasLinhas_data();
    void mesmosBytesQueOPacoteDasLinhas();

private:
    BancoTemporario m_banco;
};

void TstPacoteDireto::mesmosBytesQueOPacoteDasLinhas_data()
{
    QTest::addColumn<QString>("conjunto");
    QTest::addColumn<QString>("sql");
    const QString todas = QStringLiteral("SELECT * FROM t ORDER BY id");
    for (const QString &conjunto : {QStringLiteral("WIN1252"), QStringLiteral("UTF8")}) {
        QTest::addRow("%s: every type, nulls, limits", qPrintable(conjunto)) << conjunto << todas;
        QTest::addRow("%s: no rows", qPrintable(conjunto))
            << conjunto << QStringLiteral("SELECT * FROM t WHERE id < 0");
        // Cross-joining six copies of the three-row table gives 3 to the sixth power, 729 rows.
        QTest::addRow("%s: 729 rows", qPrintable(conjunto))
            << conjunto
            << QStringLiteral("SELECT a.id, a.nome, b.v2 FROM t a, t b, t c, t d, t e, t f");
        QTest::addRow("%s: expressions", qPrintable(conjunto))
            << conjunto
            << QStringLiteral("SELECT NULL AS n, CAST('x' AS VARCHAR(5)) AS x, 1.5 AS y, "
                              "CURRENT_TIME AS h FROM rdb$database");
    }
}

void TstPacoteDireto::mesmosBytesQueOPacoteDasLinhas()
{
    QFETCH(QString, conjunto);
    QFETCH(QString, sql);
    // Each data row opens its own connection in that row's character set.
    fb::Attachment anexo = m_banco.conectar(conjunto);
    fb::Transaction t(anexo);
    const QByteArray esperado = packet::encodeDataset(fb::consultar(t, sql));
    // Comparing hex with spaces makes a failure print both byte sequences readably; both come from
    // the same transaction.
    QCOMPARE(escrito(t, sql).toHex(' '), esperado.toHex(' '));
}

QTEST_GUILESS_MAIN(TstPacoteDireto)
#include "tst_pacotedireto.moc"
