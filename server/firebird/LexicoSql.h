#pragma once

#include <QStringView>

#include <vector>

namespace vosk::fb {

// SQL text read as the engine's lexer reads it. The engine reads bytes; for text that the
// connection's character set holds one byte per character (WIN1252), and for the ASCII
// characters that carry the syntax in UTF-8, a character here is a byte there.

// The parts of SQL text where ';', ':' and '?' are not syntax: string literals ('...' with ''
// doubled, and the q'x...x' forms), quoted identifiers ("..."), line comments (-- up to a line
// break, CR or LF) and block comments (/* */).
struct Trecho
{
    qsizetype fim = 0; // index just past the part (the text's size when unterminated)
    bool fechado = true; // false when the text ends inside it
    bool comentario = false; // a comment rather than a literal or identifier
};

// The part that starts at `i`, or nothing (fim == i) when no such part starts there.
Trecho trechoEm(QStringView sql, qsizetype i);

// A character of a parameter's name (":código") after its first.
inline bool caractereDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// One token, as the engine splits the text; blanks and comments are not tokens.
struct TokenSql
{
    enum class Tipo {
        Nome, // an unquoted name or keyword
        NomeCitado, // "..."
        Literal, // '...', q'x...x', x'...', a character set introducer (_win1252)
        Numero,
        Simbolo, // any other character, one at a time
    };
    Tipo tipo = Tipo::Simbolo;
    qsizetype inicio = 0;
    qsizetype fim = 0;
    // For a q'x...x' literal: its opening delimiter.
    QChar delimitador;
};

struct TokensSql
{
    std::vector<TokenSql> tokens;
    // False when the text ends inside a literal, a quoted name or a block comment: the engine
    // refuses such a text.
    bool completo = true;
};

// The tokens of `sql`: a q-string takes any delimiter character (a blank or a line break
// too), ( [ { < closed by their pair and any other by itself, and exists only when its closing
// delimiter and quote come; a line comment ends at CR or LF.
TokensSql tokensSql(QStringView sql);

} // namespace vosk::fb
