// The database itself holds every NUMERIC column to 18 digits, decimals included, whatever
// computes the value: here SQL literals written straight to a scratch database, with no check of
// the server's own in the way.

#include "core/Decimal.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/LimiteDigitos.h"
#include "server/firebird/RecusaRestricao.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "tests/firebird/BancoTemporario.h"

#include <QTest>

#include <limits>

using namespace vosk;
using packet::Value;

namespace {

// A row already past the digits (id 1) is stored before the database holds them.
const QString ddl = QStringLiteral(R"(
CREATE DOMAIN dm_dinheiro AS NUMERIC(18,2) DEFAULT 0;
CREATE TABLE t (
    id       INTEGER NOT NULL PRIMARY KEY,
    v2       NUMERIC(18,2),
    v4       NUMERIC(18,4) DEFAULT 1 NOT NULL,
    v0       NUMERIC(18,0),
    d3       DECIMAL(15,3),
    dinheiro dm_dinheiro,
    inteiro  BIGINT,
    real_    DOUBLE PRECISION,
    pequeno  NUMERIC(4,2)
);
CREATE VIEW vw_t AS SELECT id, v2, v4 FROM t;
INSERT INTO t (id, v2, inteiro) VALUES (1, 92233720368547758.07, 9223372036854775807);
)");

// The column's largest value of `digitos` digits at `escala`, and the 64-bit storage's largest,
// written as SQL literals.
QString noves(int digitos, int escala)
{
    const QString inteira(digitos - escala, u'9');
    return escala ? inteira + u'.' + QString(escala, u'9') : inteira;
}

QString potencia(int digitos, int escala)
{
    const QString inteira = u'1' + QString(digitos - escala, u'0');
    return escala ? inteira + u'.' + QString(escala, u'0') : inteira;
}

QString colunaDe(const fb::Erro &e)
{
    const auto r = fb::recusaDeRestricao(e);
    return r && r->tipo == fb::RecusaRestricao::Tipo::Verificacao ? r->campos.join(u',')
                                                                  : e.mensagem();
}

} // namespace

class TstDigitos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void soAsColunasSoltas();
    void limites_data();
    void limites();
    void linhaAntigaRecusadaNaProximaEscrita();

private:
    BancoTemporario m_banco;
    fb::Attachment m_anexo;
    QStringList m_limitadas;
    int m_proximoId = 10;
};

void TstDigitos::initTestCase()
{
    m_banco.criar(ddl);
    m_anexo = m_banco.conectar();
    QVERIFY(!numericosSemLimite(m_anexo).isEmpty());
    m_limitadas = fb::limitarDigitos(m_anexo);
}

// Every fixed-point column of a table, its own type or a named domain, and nothing else: not the
// BIGINT, the double, a view's column. A second run finds nothing to do; a column added later is
// held by the next.
void TstDigitos::soAsColunasSoltas()
{
    QCOMPARE(m_limitadas, QStringList({"T.V2", "T.V4", "T.V0", "T.D3", "T.DINHEIRO"}));
    int vistas = 0;
    QCOMPARE(numericosSemLimite(m_anexo, &vistas), QStringList());
    QCOMPARE(vistas, 5); // NUMERIC(4,2) is a SMALLINT
    QCOMPARE(fb::limitarDigitos(m_anexo), QStringList());
    {
        fb::Transaction t(m_anexo);
        fb::executar(t, "ALTER TABLE t ADD nova NUMERIC(18,2)");
        t.commit();
    }
    QCOMPARE(numericosSemLimite(m_anexo), QStringList({"T.NOVA"}));
    QCOMPARE(fb::limitarDigitos(m_anexo), QStringList({"T.NOVA"}));
    QCOMPARE(numericosSemLimite(m_anexo), QStringList());
    // The column keeps what it was besides: required, its default, its type.
    fb::Transaction t(m_anexo);
    fb::executar(t, "INSERT INTO t (id) VALUES (2)");
    const packet::Dataset d = fb::consultar(t, "SELECT v4, dinheiro FROM t WHERE id = 2");
    QCOMPARE(d.rows.at(0).at(0), Value(Decimal {10000, 4}));
    QCOMPARE(d.rows.at(0).at(1), Value(Decimal {0, 2}));
    QCOMPARE(d.fields.at(0).scale, 4);
    QVERIFY_THROWS_EXCEPTION(fb::Erro, fb::executar(t, "UPDATE t SET v4 = NULL WHERE id = 2"));
}

void TstDigitos::limites_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<bool>("guardado");
    struct Coluna
    {
        const char *nome;
        int escala;
    };
    for (const Coluna &c : {Coluna {"v2", 2}, Coluna {"v4", 4}, Coluna {"v0", 0}, Coluna {"d3", 3},
             Coluna {"dinheiro", 2}}) {
        const QString maior = Decimal {std::numeric_limits<qint64>::max(), c.escala}.toString();
        const QString menor = Decimal {std::numeric_limits<qint64>::min(), c.escala}.toString();
        const std::pair<QString, bool> casos[] = {{noves(18, c.escala), true},
            {u'-' + noves(18, c.escala), true}, {potencia(18, c.escala), false},
            {u'-' + potencia(18, c.escala), false}, {maior, false}, {menor, false}};
        for (const auto &[literal, guardado] : casos)
            QTest::addRow("%s = %s", c.nome, qPrintable(literal)) << c.nome << literal << guardado;
    }
}

// The largest value of 18 digits is stored as written, and the next one is refused, on both
// sides; so are the values of 19 digits the 64-bit storage would take. A refusal names the
// table, the column and the value.
void TstDigitos::limites()
{
    QFETCH(QString, coluna);
    QFETCH(QString, literal);
    QFETCH(bool, guardado);
    const qint64 id = m_proximoId++;
    fb::Transaction t(m_anexo);
    try {
        fb::executar(t,
            QStringLiteral("INSERT INTO t (id, %1) VALUES (:id, %2)").arg(coluna, literal),
            {{"id", id}});
        QVERIFY2(guardado, "a value past 18 digits was stored");
        const Value lido = fb::consultar(
            t, QStringLiteral("SELECT %1 FROM t WHERE id = :id").arg(coluna), {{"id", id}})
                               .rows.at(0)
                               .at(0);
        QCOMPARE(packet::toText(lido), literal);
    } catch (const fb::Erro &e) {
        QVERIFY2(!guardado, qPrintable(e.mensagem()));
        const auto r = fb::recusaDeRestricao(e);
        QVERIFY2(r, qPrintable(e.mensagem()));
        QCOMPARE(r->nomeTipo(), QStringLiteral("verificacao"));
        QCOMPARE(r->tabela, QStringLiteral("T"));
        QCOMPARE(r->campos, QStringList {coluna.toUpper()});
        QCOMPARE(r->valor, literal);
        QVERIFY(r->passaDosDigitos());
        QCOMPARE(r->mensagem(),
            QStringLiteral("O valor %1 tem mais de 18 dígitos, decimais incluídos, e o campo não "
                           "o comporta.")
                .arg(literal));
        QCOMPARE(fb::consultar(t, "SELECT COUNT(*) FROM t WHERE id = :id", {{"id", id}})
                     .rows.at(0)
                     .at(0),
            Value(qint64(0)));
    }
}

// A row stored past the digits before the database held them is read as it was; its next write
// is refused, naming the column, until the value is put right.
void TstDigitos::linhaAntigaRecusadaNaProximaEscrita()
{
    fb::Transaction t(m_anexo);
    QCOMPARE(fb::consultar(t, "SELECT v2 FROM t WHERE id = 1").rows.at(0).at(0),
        Value(Decimal {std::numeric_limits<qint64>::max(), 2}));
    try {
        fb::executar(t, "UPDATE t SET v4 = 2 WHERE id = 1");
        QFAIL("a row past the digits was written again");
    } catch (const fb::Erro &e) {
        QCOMPARE(colunaDe(e), QStringLiteral("V2"));
    }
    fb::executar(t, "UPDATE t SET v2 = 1234.56, v4 = 2 WHERE id = 1");
    QCOMPARE(fb::consultar(t, "SELECT v2 FROM t WHERE id = 1").rows.at(0).at(0),
        Value(Decimal {123456, 2}));
    t.commit();
}

QTEST_GUILESS_MAIN(TstDigitos)
#include "tst_digitos.moc"
