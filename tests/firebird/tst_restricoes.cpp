// The rules of the database a statement breaks, read from the engine's own refusals on a
// scratch database: the kind, the table and the columns; the text the user is told names none.

#include "server/firebird/ErroFb.h"
#include "server/firebird/RecusaRestricao.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "tests/firebird/BancoTemporario.h"

#include <QRegularExpression>
#include <QTest>

using namespace vosk;
using Tipo = fb::RecusaRestricao::Tipo;

// Registering Tipo lets it serve as a test data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Tipo)

namespace {

// Each constraint kind the tests break appears here: a single and a two-column primary key, a
// foreign key, a NOT NULL, a UNIQUE and a CHECK.
const QString ddl = QStringLiteral(R"(
CREATE TABLE tb_mae (mae_nr_codigo INTEGER NOT NULL PRIMARY KEY);
CREATE TABLE tb_par (par_nr_ano SMALLINT NOT NULL, par_nr_mes SMALLINT NOT NULL,
    CONSTRAINT pk_par PRIMARY KEY (par_nr_ano, par_nr_mes));
CREATE TABLE tb_filha (
    fil_nr_codigo INTEGER NOT NULL PRIMARY KEY,
    mae_nr_codigo INTEGER REFERENCES tb_mae (mae_nr_codigo),
    fil_tx_nome VARCHAR(20) NOT NULL,
    fil_sg_sigla VARCHAR(5) UNIQUE,
    fil_qn_quantidade NUMERIC(18,4) CHECK (fil_qn_quantidade >= 0)
);
)");

} // namespace

class TstRestricoes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recusa_data();
    void recusa();

private:
    BancoTemporario m_banco;
};

// The seed rows are committed so that every later statement, run on its own connection, finds key
// 1, the pair (2024, 1) and the code 'AB' already taken and mother 1 referenced.
void TstRestricoes::initTestCase()
{
    m_banco.criar(ddl);
    fb::Attachment anexo = m_banco.conectar();
    fb::Transaction t(anexo);
    fb::executar(t, "INSERT INTO tb_mae VALUES (1)");
    fb::executar(t, "INSERT INTO tb_par VALUES (2024, 1)");
    fb::executar(t,
        "INSERT INTO tb_filha (fil_nr_codigo, mae_nr_codigo, fil_tx_nome, "
        "fil_sg_sigla) VALUES (1, 1, 'a', 'AB')");
    t.commit();
}

void TstRestricoes::recusa_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("restricao");
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QStringList>("campos");
    QTest::newRow("a primary key taken") << "INSERT INTO tb_mae VALUES (1)" << true << Tipo::Chave
                                         << "TB_MAE" << QStringList {"MAE_NR_CODIGO"};
    QTest::newRow("a key of two columns taken")
        << "INSERT INTO tb_par VALUES (2024, 1)" << true << Tipo::Chave << "TB_PAR"
        << QStringList {"PAR_NR_ANO", "PAR_NR_MES"};
    // A taken UNIQUE value is reported with the same kind, Chave, as a duplicated primary key.
    QTest::newRow("a unique value taken")
        << "INSERT INTO tb_filha (fil_nr_codigo, fil_tx_nome, fil_sg_sigla) VALUES (2, 'b', 'AB')"
        << true << Tipo::Chave << "TB_FILHA" << QStringList {"FIL_SG_SIGLA"};
    QTest::newRow("a reference to a record that is not there")
        << "INSERT INTO tb_filha (fil_nr_codigo, mae_nr_codigo, fil_tx_nome) VALUES (3, 9, 'c')"
        << true << Tipo::Referencia << "TB_FILHA" << QStringList {"MAE_NR_CODIGO"};
    // Deleting a referenced master is reported against the detail table and its referencing
    // column, not against tb_mae.
    QTest::newRow("a record others depend on")
        << "DELETE FROM tb_mae WHERE mae_nr_codigo = 1" << true << Tipo::Referenciado << "TB_FILHA"
        << QStringList {"MAE_NR_CODIGO"};
    QTest::newRow("a required value left empty")
        << "INSERT INTO tb_filha (fil_nr_codigo, fil_tx_nome) VALUES (4, NULL)" << true
        << Tipo::Obrigatorio << "TB_FILHA" << QStringList {"FIL_TX_NOME"};
    // A broken CHECK is reported with no columns.
    QTest::newRow("a CHECK broken")
        << "INSERT INTO tb_filha (fil_nr_codigo, fil_tx_nome, fil_qn_quantidade) VALUES (5, 'e', "
           "-1)"
        << true << Tipo::Verificacao << "TB_FILHA" << QStringList {};
    // This error breaks no rule, so recusaDeRestricao must return nothing; tipo, tabela and campos
    // only fill out the row.
    QTest::newRow("no rule: a table that does not exist")
        << "INSERT INTO tb_nada VALUES (1)" << false << Tipo::Chave << "" << QStringList {};
}

void TstRestricoes::recusa()
{
    QFETCH(QString, sql);
    QFETCH(bool, restricao);
    QFETCH(Tipo, tipo);
    QFETCH(QString, tabela);
    QFETCH(QStringList, campos);
    fb::Attachment anexo = m_banco.conectar();
    // Nothing is committed here, so the seed rows stay as they are for the next data row.
    fb::Transaction t(anexo);
    try {
        fb::executar(t, sql);
        QFAIL("the statement was accepted");
    } catch (const fb::Erro &e) {
        const std::optional<fb::RecusaRestricao> r = fb::recusaDeRestricao(e);
        QCOMPARE(r.has_value(), restricao);
        if (!r)
            return;
        QCOMPARE(r->tipo, tipo);
        QCOMPARE(r->tabela, tabela);
        QCOMPARE(r->campos, campos);
        // Portuguese, and nothing of the schema in it.
        static const QRegularExpression nomeDoBanco(QStringLiteral(R"(\b[A-Za-z]+_[A-Za-z_]+\b)"));
        QVERIFY2(!nomeDoBanco.match(r->mensagem()).hasMatch(), qPrintable(r->mensagem()));
        QVERIFY(!r->mensagem().contains(QLatin1String("violation")));
    }
}

QTEST_GUILESS_MAIN(TstRestricoes)
#include "tst_restricoes.moc"
