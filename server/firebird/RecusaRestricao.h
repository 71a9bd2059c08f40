#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vosk::fb {

class Erro;

// A row the database refused by one of its rules: a primary or unique key, a foreign key (the
// record referred to is missing, or records still refer to this one), a required value or a
// CHECK. Read from the engine's own text, which names the table and the columns; what the user
// is told names none of them (the client names the fields as the window calls them).
struct RecusaRestricao
{
    enum class Tipo { Chave, Referencia, Referenciado, Obrigatorio, Verificacao };

    Tipo tipo = Tipo::Chave;
    QString tabela; // as the engine names it ("TB_FONTE"); empty when it does not say
    QStringList campos; // the columns concerned, as the engine names them
    QString valor; // a checked column's refused value, as the engine writes it; empty for null

    // A checked column's value of more digits than a NUMERIC holds (DigitosNumeric): what the
    // domains of limitarDigitos refuse.
    bool passaDosDigitos() const;

    // The word that travels with an apply's refused row: "chave", "referencia",
    // "referenciado", "obrigatorio", "verificacao".
    QString nomeTipo() const;
    // The refusal in Portuguese, naming no table nor column.
    QString mensagem() const;
};

// A value of more digits than its NUMERIC column holds, the column named as the user wrote it
// (lower case): one text whether the server refused the parameter or the database the value.
QString mensagemDeDigitos(const QString &valor, const QString &coluna);

// The rule a database error broke, when it is one of those; nothing for any other error.
std::optional<RecusaRestricao> recusaDeRestricao(long codigoGds, const QString &mensagem);
std::optional<RecusaRestricao> recusaDeRestricao(const Erro &erro);

} // namespace vosk::fb
