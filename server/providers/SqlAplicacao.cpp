/*
 * Builds the parameterised INSERT, UPDATE and DELETE for one row of a delta level. Columns come
 * from ColunasAlvo by delta field index and values come from the rows. Each '?' matches valores
 * and colunas by position. Every table and column name goes through entreAspas.
 */
#include "server/providers/SqlAplicacao.h"

#include "server/providers/TextoSql.h"

namespace vosk::providers {

namespace {

// onde holds delta field indexes. A null original becomes IS NULL with no parameter, since = ?
// never matches null. Example: columns A, B, C, onde {0,2} and original (7, x, null) give WHERE
// "A" = ? AND "C" IS NULL with one value, 7.
void condicoes(ComandoGerado &c, const ColunasAlvo &alvo, const std::vector<int> &onde,
    const packet::Row &original)
{
    for (size_t i = 0; i < onde.size(); ++i) {
        const int campo = onde[i];
        c.sql += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "))
            + entreAspas(alvo.colunas.at(campo));
        if (packet::isNull(original.at(campo))) {
            c.sql += QStringLiteral(" IS NULL");
        } else {
            c.sql += QStringLiteral(" = ?");
            c.valores.push_back(original.at(campo));
            c.colunas.append(alvo.colunas.at(campo));
        }
    }
}

// A field is written only when mudou reaches it, it changed, and it maps to a table column; a
// shorter mudou leaves the rest unchanged.
bool escrito(const ColunasAlvo &alvo, const std::vector<bool> &mudou, int campo)
{
    return campo < int(mudou.size()) && mudou[campo] && !alvo.colunas.at(campo).isEmpty();
}

} // namespace

ComandoGerado gerarInsercao(
    const ColunasAlvo &alvo, const packet::Row &atual, const std::vector<bool> &mudou)
{
    ComandoGerado c;
    QStringList nomes;
    QStringList marcas;
    for (int i = 0; i < alvo.colunas.size(); ++i) {
        if (!escrito(alvo, mudou, i))
            continue;
        nomes.append(entreAspas(alvo.colunas.at(i)));
        marcas.append(QStringLiteral("?"));
        c.valores.push_back(atual.at(i));
        c.colunas.append(alvo.colunas.at(i));
    }
    c.sql = QStringLiteral("INSERT INTO ") + entreAspas(alvo.tabela);
    // With no changed column the row is still inserted, taking every default.
    if (nomes.isEmpty())
        c.sql += QStringLiteral(" DEFAULT VALUES");
    else
        c.sql += QStringLiteral(" (") + nomes.join(QStringLiteral(", "))
            + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
    return c;
}

ComandoGerado gerarAlteracao(const ColunasAlvo &alvo, const packet::Row &atual,
    const std::vector<bool> &mudou, const std::vector<int> &onde, const packet::Row &original)
{
    ComandoGerado c;
    QStringList atribuicoes;
    for (int i = 0; i < alvo.colunas.size(); ++i) {
        if (!escrito(alvo, mudou, i))
            continue;
        atribuicoes.append(entreAspas(alvo.colunas.at(i)) + QStringLiteral(" = ?"));
        c.valores.push_back(atual.at(i));
        c.colunas.append(alvo.colunas.at(i));
    }
    // No column of the table changed: the result is an empty ComandoGerado, and no WHERE is built.
    if (atribuicoes.isEmpty())
        return {};
    c.sql = QStringLiteral("UPDATE ") + entreAspas(alvo.tabela) + QStringLiteral(" SET ")
        + atribuicoes.join(QStringLiteral(", "));
    // SET values are pushed before WHERE values, matching the order of the '?' marks.
    condicoes(c, alvo, onde, original);
    return c;
}

ComandoGerado gerarExclusao(
    const ColunasAlvo &alvo, const std::vector<int> &onde, const packet::Row &original)
{
    ComandoGerado c;
    c.sql = QStringLiteral("DELETE FROM ") + entreAspas(alvo.tabela);
    // With an empty onde no WHERE is added, and the DELETE reaches every row of the table.
    condicoes(c, alvo, onde, original);
    return c;
}

} // namespace vosk::providers
