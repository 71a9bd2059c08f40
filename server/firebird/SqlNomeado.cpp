/*
 * Rewrites SQL so each ":nome" parameter becomes '?' and records the names in order; stretches
 * found by trechoEm (literals, quoted identifiers, comments) are copied untouched.
 */
#include "server/firebird/SqlNomeado.h"

#include "server/firebird/LexicoSql.h"

namespace vosk::fb {

namespace {

bool inicioDeNome(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

} // namespace

SqlTraduzido traduzirParametros(const QString &sql)
{
    SqlTraduzido r;
    r.sql.reserve(sql.size());
    const QStringView texto(sql);
    qsizetype i = 0;
    while (i < texto.size()) {
        const Trecho t = trechoEm(texto, i);
        if (t.fim > i) {
            r.sql += texto.mid(i, t.fim - i);
            i = t.fim;
            continue;
        }
        const QChar c = texto[i];
        // "::" is copied whole so neither colon starts a name: "x::int" stays as it is.
        if (c == QLatin1Char(':') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char(':')) {
            r.sql += QLatin1String("::");
            i += 2;
            continue;
        }
        // "WHERE ID = :id AND N = ?" becomes "WHERE ID = ? AND N = ?" with parametros {"id", ""}.
        if (c == QLatin1Char(':') && i + 1 < texto.size() && inicioDeNome(texto[i + 1])) {
            qsizetype fim = i + 1;
            while (fim < texto.size() && caractereDeNome(texto[fim]))
                ++fim;
            r.parametros.append(texto.mid(i + 1, fim - i - 1).toString());
            r.sql += QLatin1Char('?');
            i = fim;
            continue;
        }
        // A '?' already in the text gets an empty entry, so positions stay aligned with the
        // placeholders.
        if (c == QLatin1Char('?'))
            r.parametros.append(QString());
        r.sql += c;
        ++i;
    }
    return r;
}

} // namespace vosk::fb
