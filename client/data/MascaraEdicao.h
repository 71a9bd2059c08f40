#pragma once

#include <QList>
#include <QString>

namespace vosk::data {

// Edit masks of text fields, written "mask;keep;blank": "00\.000\.000/0000-00;0;_" (CNPJ),
// "000\.000\.000-00;0;_" (CPF), "00000\-000;0;_" (CEP), "(00) 0000-0000;0;_" (phone).
// In the mask: 0 a digit, 9 an optional digit, # a digit or sign, L a letter (l optional),
// A a letter or digit (a optional), C any character (c optional); > turns what follows to upper
// case, < to lower case, <> leaves it as typed; \ makes the next character a literal; '_' is a
// blank; every other character is a literal. `keep` 0 stores only the typed characters ("0" is
// the default), 1 the literals too; `blank` is the character shown in an empty position.
struct MascaraEdicao
{
    enum class Tipo : quint8 {
        Literal,
        Digito,
        DigitoOpcional,
        DigitoOuSinal,
        Letra,
        LetraOpcional,
        Alfanumerico,
        AlfanumericoOpcional,
        Qualquer,
        QualquerOpcional
    };
    enum class Caixa : quint8 { Livre, Alta, Baixa };
    struct Posicao
    {
        Tipo tipo = Tipo::Literal;
        QChar literal; // for Tipo::Literal
        Caixa caixa = Caixa::Livre;
    };
    QList<Posicao> posicoes;
    bool guardaLiterais = false;
    QChar branco = QLatin1Char('_');

    static MascaraEdicao ler(const QString &mascara);
    bool vazia() const { return posicoes.isEmpty(); }
};

// The stored value shown through the mask: "12345678000190" as "12.345.678/0001-90". An empty
// value shows empty; a value shorter than the mask stops where it ends.
QString aplicarMascara(const QString &valor, const QString &mascara);

// The value to store from the text of a masked control (literals in place, blanks or spaces
// in the positions not typed): the typed characters, with the literals when the mask keeps
// them; trailing blanks dropped, so an untouched control gives an empty text.
QString valorDaMascara(const QString &texto, const QString &mascara);

} // namespace vosk::data
