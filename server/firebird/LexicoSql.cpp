#include "server/firebird/LexicoSql.h"

namespace vosk::fb {

namespace {

bool digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool hexadecimal(QChar c)
{
    return digito(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool letra(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A character of an unquoted name after its first: the engine takes ASCII letters and digits,
// '_' and '$', and no other.
bool caractereDeNomeSql(QChar c)
{
    return letra(c) || digito(c) || c == u'_' || c == u'$';
}

// Every control character counts as a blank: more than the engine skips, never less, so two
// words the engine reads as adjacent are adjacent here too.
bool branco(QChar c)
{
    return c.unicode() <= 0x20;
}

bool fimDeLinha(QChar c)
{
    return c == u'\r' || c == u'\n';
}

Trecho ate(QStringView sql, qsizetype inicio, QStringView fecho, bool comentario)
{
    const qsizetype p = sql.indexOf(fecho, inicio);
    if (p < 0)
        return {sql.size(), false, comentario};
    return {p + fecho.size(), true, comentario};
}

// '...' or "..." where a doubled quote stands for itself.
Trecho citado(QStringView sql, qsizetype i)
{
    const QChar aspa = sql[i];
    for (qsizetype j = i + 1; j < sql.size(); ++j) {
        if (sql[j] != aspa)
            continue;
        if (j + 1 < sql.size() && sql[j + 1] == aspa) {
            ++j;
            continue;
        }
        return {j + 1, true, false};
    }
    return {sql.size(), false, false};
}

Trecho comentarioDeLinha(QStringView sql, qsizetype i)
{
    qsizetype j = i + 2;
    while (j < sql.size() && !fimDeLinha(sql[j]))
        ++j;
    return {j, true, true}; // the end of the text also ends a line comment
}

QChar fechoDe(QChar abre)
{
    switch (abre.unicode()) {
    case '(':
        return QLatin1Char(')');
    case '{':
        return QLatin1Char('}');
    case '[':
        return QLatin1Char(']');
    case '<':
        return QLatin1Char('>');
    default:
        return abre;
    }
}

// The end of q'x...x' starting at `i` (a token's start), or -1 when there is none there: the
// engine needs four characters after the q, and without the closing delimiter and quote it
// reads the q as a name and the quote as an ordinary literal.
qsizetype fimQ(QStringView sql, qsizetype i)
{
    const QChar c = sql[i];
    if ((c != u'q' && c != u'Q') || i + 4 >= sql.size() || sql[i + 1] != u'\'')
        return -1;
    const QChar fecho = fechoDe(sql[i + 2]);
    for (qsizetype j = i + 3; j + 1 < sql.size(); ++j) {
        if (sql[j] == fecho && sql[j + 1] == u'\'')
            return j + 2;
    }
    return -1;
}

// The end of x'hex' starting at `i`, or -1 when the digits are not an even number of hex
// digits closed by a quote (the engine then reads x as a name).
qsizetype fimHex(QStringView sql, qsizetype i)
{
    const QChar c = sql[i];
    if ((c != u'x' && c != u'X') || i + 1 >= sql.size() || sql[i + 1] != u'\'')
        return -1;
    qsizetype j = i + 2;
    while (j < sql.size() && hexadecimal(sql[j]))
        ++j;
    if (j >= sql.size() || sql[j] != u'\'' || (j - i - 2) % 2 != 0)
        return -1;
    return j + 1;
}

// A number: digits with one point, an exponent with its sign; 0x and hex digits.
qsizetype fimNumero(QStringView sql, qsizetype i)
{
    const qsizetype n = sql.size();
    if (sql[i] == u'0' && i + 2 < n && (sql[i + 1] == u'x' || sql[i + 1] == u'X')
        && hexadecimal(sql[i + 2])) {
        qsizetype j = i + 2;
        while (j < n && hexadecimal(sql[j]))
            ++j;
        return j;
    }
    qsizetype j = i;
    bool ponto = false;
    while (j < n && (digito(sql[j]) || (sql[j] == u'.' && !ponto))) {
        ponto = ponto || sql[j] == u'.';
        ++j;
    }
    if (j < n && (sql[j] == u'e' || sql[j] == u'E')) {
        qsizetype k = j + 1;
        if (k < n && (sql[k] == u'+' || sql[k] == u'-'))
            ++k;
        if (k < n && digito(sql[k])) {
            while (k < n && digito(sql[k]))
                ++k;
            return k;
        }
    }
    return j;
}

} // namespace

Trecho trechoEm(QStringView sql, qsizetype i)
{
    if (i >= sql.size())
        return {i, true, false};
    const QChar c = sql[i];
    const QChar seguinte = i + 1 < sql.size() ? sql[i + 1] : QChar();
    if (c == u'\'' || c == u'"')
        return citado(sql, i);
    if (c == u'-' && seguinte == u'-')
        return comentarioDeLinha(sql, i);
    if (c == u'/' && seguinte == u'*')
        return ate(sql, i + 2, u"*/", true);
    if (i == 0 || !caractereDeNome(sql[i - 1])) {
        const qsizetype q = fimQ(sql, i);
        if (q > 0)
            return {q, true, false};
    }
    return {i, true, false};
}

TokensSql tokensSql(QStringView sql)
{
    TokensSql r;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar seguinte = i + 1 < n ? sql[i + 1] : QChar();
        if (branco(c)) {
            ++i;
            continue;
        }
        if (c == u'-' && seguinte == u'-') {
            i = comentarioDeLinha(sql, i).fim;
            continue;
        }
        if (c == u'/' && seguinte == u'*') {
            const Trecho t = ate(sql, i + 2, u"*/", true);
            r.completo = r.completo && t.fechado;
            i = t.fim;
            continue;
        }
        TokenSql t;
        t.inicio = i;
        if (c == u'\'' || c == u'"') {
            const Trecho citacao = citado(sql, i);
            r.completo = r.completo && citacao.fechado;
            t.tipo = c == u'"' ? TokenSql::Tipo::NomeCitado : TokenSql::Tipo::Literal;
            t.fim = citacao.fim;
        } else if (c == u'_') { // a character set introducer: _win1252'...'
            qsizetype j = i + 1;
            while (j < n && caractereDeNomeSql(sql[j]))
                ++j;
            t.tipo = TokenSql::Tipo::Literal;
            t.fim = j;
        } else if (const qsizetype h = fimHex(sql, i); h > 0) {
            t.tipo = TokenSql::Tipo::Literal;
            t.fim = h;
        } else if (const qsizetype q = fimQ(sql, i); q > 0) {
            t.tipo = TokenSql::Tipo::Literal;
            t.fim = q;
            t.delimitador = sql[i + 2];
        } else if (digito(c) || (c == u'.' && digito(seguinte))) {
            t.tipo = TokenSql::Tipo::Numero;
            t.fim = fimNumero(sql, i);
        } else if (letra(c)) {
            qsizetype j = i + 1;
            while (j < n && caractereDeNomeSql(sql[j]))
                ++j;
            t.tipo = TokenSql::Tipo::Nome;
            t.fim = j;
        } else {
            t.tipo = TokenSql::Tipo::Simbolo;
            t.fim = i + 1;
        }
        r.tokens.push_back(t);
        i = t.fim;
    }
    return r;
}

} // namespace vosk::fb
