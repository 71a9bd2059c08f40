#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "server/providers/Catalogo.h"
#include "server/providers/LeituraProvedor.h"
#include "server/providers/Provedores.h"
#include "server/providers/TextoSql.h"
#include "tests/providers/BaseProvedores.h"

#include <QRegularExpression>
#include <QTest>

#include <optional>

#include <set>

using namespace vosk;
using namespace vosk::providers;

Q_DECLARE_METATYPE(const vosk::providers::Consulta *)
Q_DECLARE_METATYPE(vosk::packet::Params)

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
    void alteradaPorOutraSessao_data();
    void alteradaPorOutraSessao();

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

namespace {

QString tabelaDe(const Provedor &p)
{
    return p.consulta.tabela.isEmpty() ? primeiraTabelaDepoisDeFrom(p.consulta.sql)
                                       : p.consulta.tabela;
}

// The parameters of the provider's query taken from the first row of its table, each matched
// by name with a column; empty when the table has no rows or a parameter names no column.
std::optional<packet::Params> parametrosDaPrimeiraLinha(fb::Attachment &anexo, const Provedor &p)
{
    fb::Transaction t(anexo);
    const packet::Dataset primeira
        = fb::consultar(t, QStringLiteral("SELECT FIRST 1 * FROM ") + tabelaDe(p));
    if (primeira.rows.empty())
        return std::nullopt;
    packet::Params params;
    static const QRegularExpression nome(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    for (auto it = nome.globalMatch(p.consulta.sql); it.hasNext();) {
        const QString parametro = it.next().captured(1);
        const int i = primeira.indexOf(parametro);
        if (i < 0)
            return std::nullopt;
        params.push_back({parametro, primeira.rows.at(0).at(size_t(i))});
    }
    return params;
}

struct ColunaLivre
{
    QString nome;
    int tamanho;
};

// The text columns of the provider's table that take any text: no key, index (so no foreign
// or unique key), check or computation stands on them, and the provider's query reads them.
std::vector<ColunaLivre> colunasDeTextoLivre(
    fb::Attachment &anexo, const Provedor &p, const packet::Dataset &d)
{
    fb::Transaction t(anexo);
    const packet::Dataset livres = fb::consultar(t,
        QStringLiteral("SELECT TRIM(rf.rdb$field_name), f.rdb$character_length"
                       " FROM rdb$relation_fields rf"
                       " JOIN rdb$fields f ON f.rdb$field_name = rf.rdb$field_source"
                       " WHERE rf.rdb$relation_name = UPPER(:t) AND f.rdb$field_type = 37"
                       " AND f.rdb$character_length >= 2 AND f.rdb$computed_blr IS NULL"
                       " AND f.rdb$validation_blr IS NULL"
                       " AND NOT EXISTS (SELECT 1 FROM rdb$index_segments s"
                       "   JOIN rdb$indices i ON i.rdb$index_name = s.rdb$index_name"
                       "   WHERE i.rdb$relation_name = rf.rdb$relation_name"
                       "   AND s.rdb$field_name = rf.rdb$field_name)"
                       " AND NOT EXISTS (SELECT 1 FROM rdb$check_constraints cc"
                       "   JOIN rdb$relation_constraints rc"
                       "     ON rc.rdb$constraint_name = cc.rdb$constraint_name"
                       "   JOIN rdb$dependencies dp ON dp.rdb$dependent_name = cc.rdb$trigger_name"
                       "   WHERE rc.rdb$relation_name = rf.rdb$relation_name"
                       "   AND dp.rdb$field_name = rf.rdb$field_name)"
                       " ORDER BY f.rdb$character_length DESC, rf.rdb$field_position"),
        {{QStringLiteral("t"), tabelaDe(p)}});
    std::vector<ColunaLivre> colunas;
    for (const packet::Row &r : livres.rows) {
        const QString nome = packet::toText(r.at(0));
        const int i = d.indexOf(nome);
        // A password column is written as its hash: another test's business.
        if (i >= 0 && !d.fields.at(i).key && !d.fields.at(i).readOnly
            && !nome.contains(QStringLiteral("PASSWORD")))
            colunas.push_back({nome, int(std::get<qint64>(r.at(1)))});
    }
    return colunas;
}

const QString estaSessao = QStringLiteral("Esta sessão");

} // namespace

// Every writable provider whose fixture has a row, on a row another session changed in one
// column since it was read: the change to another column is applied by a key-only provider and
// refused by an all-fields one, whose other change stays.
void TstCatalogo::alteradaPorOutraSessao_data()
{
    QTest::addColumn<QString>("provedor");
    QTest::addColumn<packet::Params>("params");
    int chaveApenas = 0, todosCampos = 0;
    for (const Provedor &p : catalogo()) {
        if (p.somenteLeitura || p.textoLivre || p.consulta.chaves.isEmpty())
            continue;
        const std::optional<packet::Params> params = parametrosDaPrimeiraLinha(m_base.anexo(), p);
        if (!params)
            continue;
        fb::Transaction t(m_base.anexo());
        const packet::Dataset d
            = Provedores(QStringLiteral("ro_admin")).GetRecords(t, p.nome, *params);
        const auto colunas = colunasDeTextoLivre(m_base.anexo(), p, d);
        if (d.rows.empty() || colunas.size() < 2 || colunas.front().tamanho < estaSessao.size())
            continue;
        QTest::newRow(qPrintable(p.nome)) << p.nome << *params;
        ++(p.modo == ModoAtualizacao::SoChave ? chaveApenas : todosCampos);
    }
    // The fixture reaches providers of both modes.
    QVERIFY(chaveApenas > 0 && todosCampos > 0);
}

void TstCatalogo::alteradaPorOutraSessao()
{
    QFETCH(QString, provedor);
    QFETCH(packet::Params, params);
    const Provedor &p = *acharProvedor(provedor);
    Provedores provedores(QStringLiteral("ro_admin"));
    packet::Dataset lido;
    {
        fb::Transaction t(m_base.anexo());
        lido = provedores.GetRecords(t, provedor, params);
    }
    // This session writes the longest free column; the other session one of the others.
    const auto colunas = colunasDeTextoLivre(m_base.anexo(), p, lido);
    const ColunaLivre minha = colunas.front(), outra = colunas.back();
    const packet::Row original = lido.rows.at(0);
    packet::Params chave;
    QStringList onde;
    for (const QString &k : p.consulta.chaves) {
        chave.push_back({k, original.at(size_t(lido.indexOf(k)))});
        onde << k + QStringLiteral(" = :") + k;
    }
    const auto ler = [&](const QString &coluna) {
        fb::Transaction t(m_base.anexo());
        return packet::toText(fb::consultar(t,
            QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                .arg(coluna, tabelaDe(p), onde.join(QStringLiteral(" AND "))),
            chave)
                                  .rows.at(0)
                                  .at(0));
    };
    // A value the column does not hold yet: an earlier row of the table may have written one.
    QString daOutra = QStringLiteral("Outra sessão").left(outra.tamanho);
    if (ler(outra.nome) == daOutra)
        daOutra = QStringLiteral("Mais uma").left(outra.tamanho);
    packet::Params daOutraSessao = chave;
    daOutraSessao.push_back({QStringLiteral("outra"), daOutra});
    {
        fb::Transaction t(m_base.anexo());
        QCOMPARE(fb::executar(t,
                     QStringLiteral("UPDATE %1 SET %2 = :outra WHERE %3")
                         .arg(tabelaDe(p), outra.nome, onde.join(QStringLiteral(" AND "))),
                     daOutraSessao),
            qint64(1));
        t.commit();
    }

    const int i = lido.indexOf(minha.nome);
    packet::DeltaRow mudanca;
    mudanca.change = packet::Change::Modify;
    mudanca.original = original;
    mudanca.current = original;
    mudanca.current[size_t(i)] = estaSessao;
    for (size_t c = 0; c < original.size(); ++c)
        mudanca.changed.push_back(int(c) == i);
    packet::Delta delta;
    delta.fields = lido.fields;
    delta.rows.push_back(mudanca);
    fb::Transaction t(m_base.anexo());
    const ResultadoAplicacao r = provedores.ApplyUpdates(t, provedor, delta, -1);
    t.commit();

    const bool aplicada = p.modo == ModoAtualizacao::SoChave;
    QVERIFY2(r.erros == (aplicada ? 0 : 1),
        r.linhas.empty() ? "applied" : qPrintable(r.linhas.at(0).mensagem));
    QCOMPARE(ler(outra.nome), daOutra);
    QCOMPARE(ler(minha.nome), aplicada ? estaSessao : packet::toText(original.at(size_t(i))));
    if (!aplicada)
        QVERIFY2(r.linhas.at(0).mensagem.contains(QStringLiteral("outro usuário")),
            qPrintable(r.linhas.at(0).mensagem));
}

QTEST_GUILESS_MAIN(TstCatalogo)
#include "tst_catalogo.moc"
