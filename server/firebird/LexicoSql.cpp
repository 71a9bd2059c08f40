#include "server/firebird/LexicoSql.h"

namespace vosk::fb {

namespace {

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

// q'xtextx' with x any character, or a bracket closed by its pair.
bool inicioAlternativo(QStringView sql, qsizetype i)
{
    const QChar c = sql[i];
    return (c == QLatin1Char('q') || c == QLatin1Char('Q')) && i + 2 < sql.size()
        && sql[i + 1] == QLatin1Char('\'') && (i == 0 || !caractereDeNome(sql[i - 1]))
        && !sql[i + 2].isSpace();
}

} // namespace

Trecho trechoEm(QStringView sql, qsizetype i)
{
    if (i >= sql.size())
        return {i, true, false};
    const QChar c = sql[i];
    const QChar seguinte = i + 1 < sql.size() ? sql[i + 1] : QChar();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
        return citado(sql, i);
    if (c == QLatin1Char('-') && seguinte == QLatin1Char('-')) {
        const Trecho linha = ate(sql, i + 2, u"\n", true);
        return {linha.fim, true, true}; // the end of the text also ends a line comment
    }
    if (c == QLatin1Char('/') && seguinte == QLatin1Char('*'))
        return ate(sql, i + 2, u"*/", true);
    if (inicioAlternativo(sql, i)) {
        const QChar fecho[2] = {fechoDe(sql[i + 2]), QLatin1Char('\'')};
        return ate(sql, i + 3, QStringView(fecho, 2), false);
    }
    return {i, true, false};
}

} // namespace vosk::fb
