/*
 * Reads SQL text through the engine's lexer (fb::tokensSql), so words inside literals and comments
 * are never taken as keywords. palavras turns tokens into words with their parenthesis depth, and
 * the table finders and the client-text check walk those words. lerSqlCliente decides whether a
 * client's text may be prepared, checking in order: the character set, q'...' delimiters,
 * dynamic-SQL keyword pairs, the leading keyword, and then any later EXECUTE. entreAspas and
 * nomesUnicos shape names for generated SQL and for packets.
 */
#include "server/providers/TextoSql.h"

#include "server/firebird/Conjunto.h"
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

// Literals and numbers are dropped, so the words on either side become neighbours. A ')' gets the
// depth outside it and a '(' the depth before it, so both brackets of a pair share one depth.
// Example: in SELECT (SELECT 1 FROM b) FROM a, the inner FROM has depth 1 and the outer FROM 0.
std::vector<Palavra> palavras(const QString &sql)
{
    std::vector<Palavra> r;
    int profundidade = 0;
    for (const fb::TokenSql &t : fb::tokensSql(sql).tokens) {
        const QStringView texto = QStringView(sql).mid(t.inicio, t.fim - t.inicio);
        switch (t.tipo) {
        case fb::TokenSql::Tipo::Nome:
            r.push_back({texto.toString().toUpper(), true, profundidade});
            break;
        case fb::TokenSql::Tipo::NomeCitado:
            // A quoted name is unwrapped and its doubled quotes undone, keeping its case; one
            // without a closing quote is dropped.
            if (texto.size() >= 2 && texto.endsWith(u'"')) {
                QString dentro = texto.mid(1, texto.size() - 2).toString();
                r.push_back({dentro.replace(QStringLiteral("\"\""), QStringLiteral("\"")), true,
                    profundidade, true});
            }
            break;
        case fb::TokenSql::Tipo::Simbolo:
            if (texto == u")")
                --profundidade;
            r.push_back({texto.toString(), false, profundidade});
            if (texto == u"(")
                ++profundidade;
            break;
        case fb::TokenSql::Tipo::Literal:
        case fb::TokenSql::Tipo::Numero:
            break;
        }
    }
    return r;
}

// The name right after the word at `i`, or empty.
QString nomeApos(const std::vector<Palavra> &p, size_t i)
{
    // Only a name counts: a symbol, such as the '(' of a derived table, gives empty.
    return i + 1 < p.size() && p[i + 1].nome ? p[i + 1].texto : QString();
}

bool eh(const std::vector<Palavra> &p, size_t i, const char *palavra)
{
    // Quoted names match too, when written in upper case; chave excludes them.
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
    // The first pass takes only a FROM at depth 0, the statement's own; the second accepts any
    // depth, for a statement whose only FROM sits inside parentheses. Example: SELECT (SELECT 1
    // FROM b) FROM a gives A.
    for (int rodada = 0; rodada < 2; ++rodada) {
        for (size_t i = 0; i < p.size(); ++i) {
            if (eh(p, i, "FROM") && (rodada == 1 || p[i].profundidade == 0))
                return nomeApos(p, i);
        }
    }
    return {};
}

QString textoSqlDinamico()
{
    return QStringLiteral("O comando usa SQL dinâmico ou um bloco (EXECUTE STATEMENT, EXECUTE "
                          "BLOCK, ON EXTERNAL ou AS USER), que o servidor não aceita de um "
                          "cliente; nada foi executado.");
}

QString textoSqlNaoAceito()
{
    return QStringLiteral(
        "O servidor aceita de um cliente somente consultas (SELECT ou WITH), INSERT, UPDATE, "
        "DELETE, MERGE e EXECUTE PROCEDURE de um procedimento do banco; o comando foi recusado e "
        "nada foi executado.");
}

namespace {

// Two keywords in a row, with nothing but blanks and comments between them.
bool par(const std::vector<fb::TokenSql> &t, const QString &sql, size_t i, QLatin1StringView a,
    QLatin1StringView b)
{
    // Compares raw token text on consecutive tokens, case ignored. Literals stay in this token
    // list, so a literal between the two words breaks the pair.
    auto palavra = [&](size_t k, QLatin1StringView p) {
        return k < t.size() && t[k].tipo == fb::TokenSql::Tipo::Nome
            && QStringView(sql)
                   .mid(t[k].inicio, t[k].fim - t[k].inicio)
                   .compare(p, Qt::CaseInsensitive)
            == 0;
    };
    return palavra(i, a) && palavra(i + 1, b);
}

} // namespace

SqlCliente lerSqlCliente(const QString &sql)
{
    SqlCliente r;
    // Each check returns at its first refusal, so a text carries one reason at most.
    r.recusa = fb::recusaForaDoWin1252(sql);
    if (!r.recusa.isEmpty())
        return r;
    const fb::TokensSql lido = fb::tokensSql(sql);
    const std::vector<fb::TokenSql> &t = lido.tokens;
    for (size_t i = 0; i < t.size(); ++i) {
        // Checked on the raw tokens, because palavras drops literals along with their delimiters.
        if (t[i].tipo == fb::TokenSql::Tipo::Literal && !t[i].delimitador.isNull()
            && t[i].delimitador.unicode() >= 0x80) {
            r.recusa = QStringLiteral("O comando usa um literal q'...' delimitado pelo caractere "
                                      "\"%1\"; use um delimitador ASCII. Nada foi executado.")
                           .arg(t[i].delimitador);
            return r;
        }
        using L = QLatin1StringView;
        // Checked at every position, inside parentheses too.
        if (par(t, sql, i, L("EXECUTE"), L("BLOCK")) || par(t, sql, i, L("EXECUTE"), L("STATEMENT"))
            || par(t, sql, i, L("ON"), L("EXTERNAL")) || par(t, sql, i, L("AS"), L("USER"))) {
            r.recusa = textoSqlDinamico();
            return r;
        }
    }
    const std::vector<Palavra> p = palavras(sql);
    // Only the first word decides the form; a quoted first word is a name, not a keyword, so it
    // falls to the refusal.
    if (chave(p, 0, "SELECT") || chave(p, 0, "WITH"))
        r.forma = FormaSqlCliente::Consulta;
    else if (chave(p, 0, "INSERT") || chave(p, 0, "UPDATE") || chave(p, 0, "DELETE")
        || chave(p, 0, "MERGE"))
        r.forma = FormaSqlCliente::Alteracao;
    else if (chave(p, 0, "EXECUTE") && chave(p, 1, "PROCEDURE") && p.size() > 2 && p[2].nome
        && !(p.size() > 3 && p[3].texto == QLatin1String("."))) {
        r.forma = FormaSqlCliente::Procedimento;
        r.procedimento = p[2].texto;
    } else {
        r.recusa = textoSqlNaoAceito();
        return r;
    }
    // EXECUTE is a statement of its own, or the start of a block or of dynamic SQL: nowhere
    // else in a statement the client may send.
    for (size_t i = r.forma == FormaSqlCliente::Procedimento ? 1 : 0; i < p.size(); ++i) {
        if (chave(p, i, "EXECUTE")) {
            r.recusa = textoSqlDinamico();
            return r;
        }
    }
    return r;
}

QString tabelaAlterada(const QString &sql)
{
    const std::vector<Palavra> p = palavras(sql);
    // Unlike lerSqlCliente, eh accepts quoted words here.
    if (eh(p, 0, "INSERT") && eh(p, 1, "INTO"))
        return nomeApos(p, 1);
    if (eh(p, 0, "DELETE") && eh(p, 1, "FROM"))
        return nomeApos(p, 1);
    if (eh(p, 0, "MERGE") && eh(p, 1, "INTO"))
        return nomeApos(p, 1);
    // Tested before plain UPDATE, which would otherwise return OR as the table.
    if (eh(p, 0, "UPDATE") && eh(p, 1, "OR") && eh(p, 2, "INSERT") && eh(p, 3, "INTO"))
        return nomeApos(p, 3);
    if (eh(p, 0, "UPDATE"))
        return nomeApos(p, 0);
    return {};
}

QString entreAspas(const QString &nome)
{
    QString n = nome;
    // Example: a"b becomes "a""b".
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

QStringList nomesUnicos(const QStringList &nomes)
{
    QStringList r;
    for (const QString &nome : nomes) {
        QString unico = nome;
        // The suffix grows until no name already placed matches, case ignored. Example: ID, id,
        // ID_1 gives ID, id_1, ID_1_1.
        for (int n = 1; r.contains(unico, Qt::CaseInsensitive); ++n)
            unico = nome + QLatin1Char('_') + QString::number(n);
        r.append(unico);
    }
    return r;
}

} // namespace vosk::providers
