#include "server/providers/TextoSql.h"

#include "server/firebird/LexicoSql.h"

#include <vector>

namespace vosk::providers {

namespace {

struct Palavra
{
    QString texto; // a name in upper case, a quoted name as written, or one symbol
    bool nome = false;
    int profundidade = 0; // parentheses open before it
    bool citado = false; // a name between double quotes
};

std::vector<Palavra> palavras(const QString &sql)
{
    std::vector<Palavra> r;
    int profundidade = 0;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        const fb::Trecho t = fb::trechoEm(sql, i);
        if (t.fim > i) {
            if (c == QLatin1Char('"') && t.fechado) {
                QString dentro = sql.mid(i + 1, t.fim - i - 2);
                r.push_back({dentro.replace(QStringLiteral("\"\""), QStringLiteral("\"")), true,
                    profundidade, true});
            }
            i = t.fim;
        } else if (fb::caractereDeNome(c)) {
            qsizetype f = i;
            while (f < sql.size() && fb::caractereDeNome(sql.at(f)))
                ++f;
            r.push_back({sql.mid(i, f - i).toUpper(), true, profundidade});
            i = f;
        } else {
            if (!c.isSpace()) {
                if (c == QLatin1Char(')'))
                    --profundidade;
                r.push_back({QString(c), false, profundidade});
                if (c == QLatin1Char('('))
                    ++profundidade;
            }
            ++i;
        }
    }
    return r;
}

// The name right after the word at `i`, or empty.
QString nomeApos(const std::vector<Palavra> &p, size_t i)
{
    return i + 1 < p.size() && p[i + 1].nome ? p[i + 1].texto : QString();
}

bool eh(const std::vector<Palavra> &p, size_t i, const char *palavra)
{
    return i < p.size() && p[i].nome && p[i].texto == QLatin1String(palavra);
}

// A keyword: a bare word, not a quoted name.
bool chave(const std::vector<Palavra> &p, size_t i, const char *palavra)
{
    return eh(p, i, palavra) && !p[i].citado;
}

} // namespace

QString primeiraTabelaDepoisDeFrom(const QString &sql)
{
    const std::vector<Palavra> p = palavras(sql);
    for (int rodada = 0; rodada < 2; ++rodada) {
        for (size_t i = 0; i < p.size(); ++i) {
            if (eh(p, i, "FROM") && (rodada == 1 || p[i].profundidade == 0))
                return nomeApos(p, i);
        }
    }
    return {};
}

bool comecaComoConsulta(const QString &sql)
{
    const std::vector<Palavra> p = palavras(sql);
    return chave(p, 0, "SELECT") || chave(p, 0, "WITH");
}

bool usaSqlDinamico(const QString &sql)
{
    const std::vector<Palavra> p = palavras(sql);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        if ((chave(p, i, "EXECUTE") && chave(p, i + 1, "STATEMENT"))
            || (chave(p, i, "ON") && chave(p, i + 1, "EXTERNAL")))
            return true;
    }
    return false;
}

QString tabelaAlterada(const QString &sql)
{
    const std::vector<Palavra> p = palavras(sql);
    if (eh(p, 0, "INSERT") && eh(p, 1, "INTO"))
        return nomeApos(p, 1);
    if (eh(p, 0, "DELETE") && eh(p, 1, "FROM"))
        return nomeApos(p, 1);
    if (eh(p, 0, "MERGE") && eh(p, 1, "INTO"))
        return nomeApos(p, 1);
    if (eh(p, 0, "UPDATE") && eh(p, 1, "OR") && eh(p, 2, "INSERT") && eh(p, 3, "INTO"))
        return nomeApos(p, 3);
    if (eh(p, 0, "UPDATE"))
        return nomeApos(p, 0);
    return {};
}

QString entreAspas(const QString &nome)
{
    QString n = nome;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

QStringList nomesUnicos(const QStringList &nomes)
{
    QStringList r;
    for (const QString &nome : nomes) {
        QString unico = nome;
        for (int n = 1; r.contains(unico, Qt::CaseInsensitive); ++n)
            unico = nome + QLatin1Char('_') + QString::number(n);
        r.append(unico);
    }
    return r;
}

} // namespace vosk::providers
