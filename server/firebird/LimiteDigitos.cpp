/*
 * Finds the user tables' fixed-point columns stored in 64 bits whose domain has no check, and
 * bounds them to DigitosNumeric digits with a CHECK. colunasSoltas reads the candidates from the
 * system tables. In a first committed transaction, limitarDigitos adds the check to each named
 * domain or creates a DM_ domain for each implicit one. In a second transaction it moves every
 * implicit-domain column onto its new domain, with one ALTER TABLE per table. A failure is
 * rethrown naming the table last worked on; success returns each candidate as table.column.
 */
#include "server/firebird/LimiteDigitos.h"

#include "core/DigitosNumeric.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace vosk::fb {

namespace {

// A column of the kind, not yet held: its domain is the column's own (RDB$...) or a named one
// without a check.
struct ColunaSolta
{
    QString tabela;
    QString coluna;
    QString dominio;
    bool decimal = false;
    int precisao = 0;
    int escala = 0;

    // The engine names a column's implicit domain with an RDB$ prefix; those columns get a new
    // shared domain, while named domains are altered in place.
    bool dominioProprio() const { return dominio.startsWith(QLatin1String("RDB$")); }
    QString dominioNovo() const { return dominioDeDigitos(decimal, precisao, escala); }
};

// Falls back to seNulo when the cell is null or not an integer.
int inteiro(const packet::Value &v, int seNulo)
{
    const qint64 *n = std::get_if<qint64>(&v);
    return n ? int(*n) : seNulo;
}

QString nomeSql(const QString &nome)
{
    // Embedded quotes are doubled, so a"b becomes "a""b".
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QLatin1String("\"\""))
        + QLatin1Char('"');
}

// Field type 16 is the BIGINT storage; a scale or the NUMERIC (1) and DECIMAL (2) sub-types
// make it a fixed-point number. Views follow their tables; computed columns store nothing.
std::vector<ColunaSolta> colunasSoltas(Attachment &dono)
{
    Transaction t(dono);
    const packet::Dataset d = consultar(t,
        QStringLiteral(
            "SELECT TRIM(rf.rdb$relation_name), TRIM(rf.rdb$field_name), TRIM(f.rdb$field_name), "
            "f.rdb$field_sub_type, f.rdb$field_precision, -f.rdb$field_scale "
            "FROM rdb$relation_fields rf "
            "JOIN rdb$relations r ON r.rdb$relation_name = rf.rdb$relation_name "
            "JOIN rdb$fields f ON f.rdb$field_name = rf.rdb$field_source "
            "WHERE f.rdb$field_type = 16 "
            "AND (f.rdb$field_sub_type IN (1, 2) OR f.rdb$field_scale < 0) "
            "AND f.rdb$validation_blr IS NULL AND f.rdb$computed_blr IS NULL "
            "AND COALESCE(r.rdb$system_flag, 0) = 0 AND r.rdb$view_blr IS NULL "
            "AND COALESCE(r.rdb$relation_type, 0) IN (0, 4, 5) "
            "ORDER BY 1, rf.rdb$field_position"));
    // The lookup transaction ends before any change starts; the changes run in transactions of
    // their own.
    t.commit();
    std::vector<ColunaSolta> colunas;
    for (const packet::Row &r : d.rows) {
        ColunaSolta c;
        c.tabela = packet::toText(r.at(0));
        c.coluna = packet::toText(r.at(1));
        c.dominio = packet::toText(r.at(2));
        // Sub-type 2 is DECIMAL; null or any other value counts as NUMERIC.
        c.decimal = inteiro(r.at(3), 1) == 2;
        // A null precision takes the full DigitosNumeric.
        c.precisao = inteiro(r.at(4), DigitosNumeric);
        // The query negated the stored scale, so this is the positive number of decimal places.
        c.escala = inteiro(r.at(5), 0);
        colunas.push_back(c);
    }
    return colunas;
}

} // namespace

QString dominioDeDigitos(bool decimal, int precisao, int escala)
{
    // NUMERIC with precision 15 and scale 2 gives DM_NUMERIC_15_2, so columns sharing type,
    // precision and scale share one domain.
    return QStringLiteral("DM_%1_%2_%3")
        .arg(decimal ? QLatin1String("DECIMAL") : QLatin1String("NUMERIC"))
        .arg(precisao)
        .arg(escala);
}

QString verificacaoDeDigitos(int escala)
{
    // 10^(digits - scale) as a whole number: compared exactly, at the column's scale, in 64 bits
    // (10^18 fits them). A literal with an exponent would be a double.
    const QString limite = QLatin1Char('1') + QString(std::max(DigitosNumeric - escala, 0), u'0');
    return QStringLiteral("CHECK (VALUE IS NULL OR (VALUE > -%1 AND VALUE < %1))").arg(limite);
}

QStringList limitarDigitos(Attachment &dono)
{
    const std::vector<ColunaSolta> soltas = colunasSoltas(dono);
    // With no candidates nothing is changed and an empty list is returned.
    if (soltas.empty())
        return {};
    QString tabela; // the one a failure names
    try {
        {
            // The domains first: a column takes only a domain already committed.
            Transaction t(dono);
            // Domains already handled, so a named domain used by many columns, or a DM_ name
            // reached twice, is processed once.
            std::set<QString> feitos;
            for (const ColunaSolta &c : soltas) {
                const QString dominio = c.dominioProprio() ? c.dominioNovo() : c.dominio;
                if (!feitos.insert(dominio).second)
                    continue;
                // Set before each statement so a failure names the table whose column led to it,
                // which for a shared domain is the first one met.
                tabela = c.tabela;
                if (!c.dominioProprio()) {
                    executar(t,
                        QStringLiteral("ALTER DOMAIN %1 ADD %2")
                            .arg(nomeSql(dominio), verificacaoDeDigitos(c.escala)));
                    continue;
                }
                // The DM_ domain may already exist in the database; it is then reused and not
                // created again.
                const bool existe
                    = packet::toText(consultar(t,
                          QStringLiteral(
                              "SELECT COUNT(*) FROM rdb$fields WHERE rdb$field_name = :n"),
                          {{QStringLiteral("n"), dominio}})
                                         .rows.at(0)
                                         .at(0))
                    != QLatin1String("0");
                if (!existe)
                    executar(t,
                        QStringLiteral("CREATE DOMAIN %1 AS %2(%3,%4) %5")
                            .arg(nomeSql(dominio),
                                c.decimal ? QLatin1String("DECIMAL") : QLatin1String("NUMERIC"))
                            .arg(c.precisao)
                            .arg(c.escala)
                            .arg(verificacaoDeDigitos(c.escala)));
            }
            // Committed before the ALTER TABLEs, since a column takes only a committed domain.
            t.commit();
        }
        // Each table's columns in one statement; all of them in one transaction.
        std::map<QString, QStringList> porTabela;
        for (const ColunaSolta &c : soltas) {
            // Named-domain columns need no ALTER: the check added to their domain already covers
            // them.
            if (c.dominioProprio())
                porTabela[c.tabela].append(
                    QStringLiteral("ALTER %1 TYPE %2").arg(nomeSql(c.coluna), c.dominioNovo()));
        }
        Transaction t(dono);
        // std::map visits the tables in name order.
        for (const auto &[nome, alteracoes] : porTabela) {
            tabela = nome;
            executar(t,
                QStringLiteral("ALTER TABLE %1 %2")
                    .arg(nomeSql(nome), alteracoes.join(QLatin1String(", "))));
        }
        // A failure before this point leaves none of the type changes committed, while the domains
        // above are already committed.
        t.commit();
    } catch (const Erro &e) {
        // Keeps the engine's SQLCODE and GDS code while adding the table to the message.
        throw Erro(QStringLiteral("Não foi possível limitar a %1 dígitos as colunas numéricas de "
                                  "%2: %3")
                       .arg(QString::number(DigitosNumeric), tabela, e.mensagem()),
            e.sqlcode(), e.codigoGds());
    }
    QStringList feitas;
    // Every candidate is listed, named-domain columns included, though those changed only through
    // their domain.
    for (const ColunaSolta &c : soltas)
        feitas.append(c.tabela + QLatin1Char('.') + c.coluna);
    return feitas;
}

} // namespace vosk::fb
