#pragma once

#include <QStringView>

namespace vosk::fb {

// The parts of SQL text where ';', ':' and '?' are not syntax: string literals ('...' with ''
// doubled, and q'{...}' forms), quoted identifiers ("..."), line comments (--) and block
// comments (/* */).
struct Trecho
{
    qsizetype fim = 0; // index just past the part (the text's size when unterminated)
    bool fechado = true; // false when the text ends inside it
    bool comentario = false; // a comment rather than a literal or identifier
};

// The part that starts at `i`, or nothing (fim == i) when no such part starts there.
Trecho trechoEm(QStringView sql, qsizetype i);

inline bool caractereDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace vosk::fb
