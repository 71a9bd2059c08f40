#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vosk::budget {

class TCodeGenerator;

// Formula compiler: numbers, variables (names bound to the address of a double owned by the
// caller), + - * / and parentheses; "*" and "/" bind tighter, operators of one level associate
// to the left, there is no unary minus. Upper and lower case are the same.
class TParser
{
public:
    // Token kinds, in the order of their names in the messages.
    enum class TToken { Mais, Menos, Vezes, Dividir, Numero, Nenhum, Erro, Id, Abre, Fecha, Fim };

    TParser();
    ~TParser();
    TParser(const TParser &) = delete;
    TParser &operator=(const TParser &) = delete;

    void AddVariable(const QString &nome, double *endereco);
    // The address bound to the name, or nullptr when it is not in the table.
    double *FindVariable(const QString &nome) const;

    // True when no error was reported. Parsing goes on after an error, so one formula can give
    // more than one message; text after a complete expression is not examined.
    bool Compile(const QString &texto);

    // Messages of the last compilation ("Unrecognized token at 3", "Expecting )").
    const QStringList &Erros() const { return m_erros; }

    // The compiled formula; valid while the parser lives.
    std::function<double()> EntryPoint() const;

    static QString NomeToken(TToken token);

private:
    void NextToken();
    void LerNumero(int inicio);
    void LerNome(int inicio);
    void ParseExpression();
    void ParseTerm();
    void ParseFactor();
    void Match(TToken esperado);
    void ParseError(const QString &mensagem);

    QHash<QString, double *> m_variaveis;
    QString m_texto;
    int m_posicao = 1; // 1-based position of the next character to read
    int m_profundidade = 0;
    bool m_abandonado = false;
    TToken m_token = TToken::Fim;
    double m_valor = 0.0;
    double *m_endereco = nullptr;
    bool m_erro = false;
    QStringList m_erros;
    std::unique_ptr<TCodeGenerator> m_codigo;
};

} // namespace vosk::budget
