#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "server/providers/Catalogo.h"
#include "server/providers/LeituraProvedor.h"
#include "server/providers/Provedores.h"
#include "tests/providers/BaseProvedores.h"

#include <QTest>

#include <set>

using namespace vosk;
using namespace vosk::providers;

Q_DECLARE_METATYPE(const vosk::providers::Consulta *)

// Every provider of the catalogue against the real schema: its query and nested queries
// prepare, its key fields are fields of its query, and the keys of nested queries (the
// client's changes to them are applied by key) are the primary keys of their tables.
class TstCatalogo : public QObject
{
    Q_OBJECT

private slots:
    void nomesSemDiferencaDeCaixa();
    void consultasPreparam_data();
    void consultasPreparam();
    void chavesDosDetalhes_data();
    void chavesDosDetalhes();
    void somenteLeituraRecusaAplicacao_data();
    void somenteLeituraRecusaAplicacao();

private:
    BaseProvedores m_base;
};

void TstCatalogo::nomesSemDiferencaDeCaixa()
{
    QVERIFY(acharProvedor(QStringLiteral("DSPINSUMO")));
    QCOMPARE(acharProvedor(QStringLiteral("dspinsumo"))->nome, QStringLiteral("dspInsumo"));
    QVERIFY(!acharProvedor(QStringLiteral("dspNaoExiste")));
    QVERIFY(!acharProvedor(QStringLiteral("dspMaxObra"))); // the other edition's only
}

void TstCatalogo::consultasPreparam_data()
{
    QTest::addColumn<QString>("provedor");
    for (const Provedor &p : catalogo()) {
        if (!p.consulta.sql.isEmpty())
            QTest::newRow(qPrintable(p.nome)) << p.nome;
    }
}

namespace {

QStringList nomesDe(const QList<packet::FieldDef> &campos)
{
    QStringList nomes;
    for (const packet::FieldDef &f : campos)
        nomes.append(f.name);
    return nomes;
}

// The key fields of `c` and of its nested queries that their queries do not return.
QStringList chavesAusentes(const Consulta &c, const QList<packet::FieldDef> &campos)
{
    QStringList ausentes;
    const QStringList nomes = nomesDe(campos);
    for (const QString &k : c.chaves) {
        if (!nomes.contains(k, Qt::CaseInsensitive))
            ausentes.append(c.nome + QLatin1Char('.') + k);
    }
    for (const Consulta &d : c.detalhes) {
        const int i = nomes.indexOf(d.nome);
        if (i < 0)
            ausentes.append(d.nome);
        else
            ausentes += chavesAusentes(d, campos.at(i).fields);
    }
    return ausentes;
}

void coletarDetalhes(const Consulta &c, const QString &caminho)
{
    for (const Consulta &d : c.detalhes) {
        QTest::newRow(qPrintable(caminho + QLatin1Char('/') + d.nome)) << &d;
        coletarDetalhes(d, caminho + QLatin1Char('/') + d.nome);
    }
}

} // namespace

void TstCatalogo::consultasPreparam()
{
    QFETCH(QString, provedor);
    const Provedor *p = acharProvedor(provedor);
    QVERIFY(p);
    fb::Transaction t(m_base.anexo());
    QList<packet::FieldDef> campos;
    try {
        campos = camposDaConsulta(t, p->consulta, p->consulta.sql);
    } catch (const fb::Erro &e) {
        QFAIL(qPrintable(e.mensagem()));
    }
    QVERIFY(!campos.isEmpty() || p->consulta.sql.startsWith(QLatin1String("EXECUTE PROCEDURE"))
        || p->consulta.sql.startsWith(QLatin1String("DELETE")));
    QCOMPARE(chavesAusentes(p->consulta, campos), QStringList());
}

void TstCatalogo::chavesDosDetalhes_data()
{
    QTest::addColumn<const Consulta *>("consulta");
    for (const Provedor &p : catalogo())
        coletarDetalhes(p.consulta, p.nome);
}

void TstCatalogo::chavesDosDetalhes()
{
    QFETCH(const Consulta *, consulta);
    fb::Transaction t(m_base.anexo());
    const packet::Dataset pk = fb::consultar(t,
        "SELECT TRIM(s.rdb$field_name) FROM rdb$relation_constraints c "
        "JOIN rdb$index_segments s ON s.rdb$index_name = c.rdb$index_name "
        "WHERE c.rdb$relation_name = :t AND c.rdb$constraint_type = 'PRIMARY KEY'",
        {{"t", consulta->tabela.toUpper()}});
    std::set<QString> esperadas;
    for (const packet::Row &r : pk.rows)
        esperadas.insert(std::get<QString>(r.at(0)));
    std::set<QString> chaves;
    for (const QString &k : consulta->chaves)
        chaves.insert(k.toUpper());
    QVERIFY(!esperadas.empty());
    QCOMPARE(
        QStringList(chaves.begin(), chaves.end()), QStringList(esperadas.begin(), esperadas.end()));
}

// Every read-only provider of the catalogue refuses an apply before anything is written, even
// one that would only insert.
void TstCatalogo::somenteLeituraRecusaAplicacao_data()
{
    QTest::addColumn<QString>("provedor");
    for (const Provedor &p : catalogo()) {
        if (p.somenteLeitura)
            QTest::newRow(qPrintable(p.nome)) << p.nome;
    }
}

void TstCatalogo::somenteLeituraRecusaAplicacao()
{
    QFETCH(QString, provedor);
    packet::Delta d;
    packet::FieldDef campo;
    campo.name = QStringLiteral("X");
    campo.type = packet::FieldType::Integer;
    d.fields = {campo};
    packet::DeltaRow r;
    r.current = {qint64(1)};
    r.changed = {true};
    d.rows.push_back(r);
    fb::Transaction t(m_base.anexo());
    Provedores provedores(QStringLiteral("ro_admin"));
    try {
        provedores.ApplyUpdates(t, provedor, d, -1);
        QFAIL("the apply was accepted");
    } catch (const Recusa &e) {
        QVERIFY2(
            e.mensagem().contains(QStringLiteral("somente leitura")), qPrintable(e.mensagem()));
    }
    t.rollback();
}

QTEST_GUILESS_MAIN(TstCatalogo)
#include "tst_catalogo.moc"
