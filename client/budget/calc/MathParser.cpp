/*
 * Compiles a formula into code held by a TCodeGenerator using recursive descent. Compile resets
 * the state and reads the first token. ParseExpression, ParseTerm and ParseFactor then emit each
 * operand before its operator, so the generator receives the formula in postfix order. NextToken
 * scans one token from the 1-based position and leaves a number's value in m_valor or a name's
 * address in m_endereco. EntryPoint's callable holds the generator itself rather than a copy of
 * its code.
 */
#include "client/budget/calc/MathParser.h"

#include "client/budget/calc/CodeGenerator.h"
#include "client/budget/calc/Formulas.h"

namespace vosk::budget {

namespace {

// Deeper nesting than any formula of a sheet can hold is refused instead of exhausting the stack.
constexpr int profundidadeMaxima = 256;

bool ehDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool ehLetra(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

} // namespace

TParser::TParser()
    : m_codigo(std::make_unique<TCodeGenerator>())
{ }

TParser::~TParser() = default;

void TParser::AddVariable(const QString &nome, double *endereco)
{
    // The first address bound to a name is kept; adding the same name again, in any case, changes
    // nothing.
    const QString chave = nome.toUpper();
    if (!m_variaveis.contains(chave))
        m_variaveis.insert(chave, endereco);
}

double *TParser::FindVariable(const QString &nome) const
{
    return m_variaveis.value(nome.toUpper(), nullptr);
}

bool TParser::Compile(const QString &texto)
{
    m_erro = false;
    m_erros.clear();
    m_codigo->Limpar();
    m_texto = texto;
    m_posicao = 1;
    m_profundidade = 0;
    m_abandonado = false;
    NextToken();
    // An empty or blank text emits no code and compiles without error.
    if (m_token != TToken::Fim)
        ParseExpression();
    return !m_erro;
}

std::function<double()> TParser::EntryPoint() const
{
    const TCodeGenerator *codigo = m_codigo.get();
    return [codigo] { return codigo->Executar(); };
}

QString TParser::NomeToken(TToken token)
{
    static const QStringList nomes
        = {"+", "-", "*", "/", "Number", "None", "Error", "Id", "(", ")", "Done"};
    // Indexed by the enum's value, so the list must keep TToken's order; a value outside it gives
    // an empty name.
    return nomes.value(int(token));
}

void TParser::NextToken()
{
    for (;;) {
        if (m_posicao > m_texto.size()) {
            m_token = TToken::Fim;
            return;
        }
        const int inicio = m_posicao - 1;
        const QChar c = m_texto.at(inicio).toUpper();
        ++m_posicao;
        switch (c.unicode()) {
        case ' ':
        case '\t':
            continue;
        case '(':
            m_token = TToken::Abre;
            return;
        case ')':
            m_token = TToken::Fecha;
            return;
        case '*':
            m_token = TToken::Vezes;
            return;
        case '+':
            m_token = TToken::Mais;
            return;
        case '-':
            m_token = TToken::Menos;
            return;
        case '/':
            m_token = TToken::Dividir;
            return;
        default:
            break;
        }
        if (ehDigito(c))
            LerNumero(inicio);
        else if (ehLetra(c))
            LerNome(inicio);
        else
            m_token = TToken::Nenhum;
        return;
    }
}

// Digits and decimal separators; "," and "." both separate the decimals, whatever the locale.
void TParser::LerNumero(int inicio)
{
    while (m_posicao <= m_texto.size()) {
        const QChar c = m_texto.at(m_posicao - 1);
        if (!ehDigito(c) && c != QLatin1Char('.') && c != QLatin1Char(','))
            break;
        ++m_posicao;
    }
    // The loop leaves m_posicao one past the number's last character, so the length is m_posicao -
    // 1 - inicio; in "12,5)" the text read is "12,5".
    const bool convertido = LerNumeroFormula(m_texto.mid(inicio, m_posicao - 1 - inicio), &m_valor);
    m_token = convertido ? TToken::Numero : TToken::Erro;
}

void TParser::LerNome(int inicio)
{
    while (m_posicao <= m_texto.size()) {
        const QChar c = m_texto.at(m_posicao - 1).toUpper();
        if (!ehLetra(c) && !ehDigito(c))
            break;
        ++m_posicao;
    }
    m_endereco = FindVariable(m_texto.mid(inicio, m_posicao - 1 - inicio));
    // A name missing from the table becomes Erro and is reported by ParseFactor.
    m_token = m_endereco ? TToken::Id : TToken::Erro;
}

void TParser::ParseExpression()
{
    ParseTerm();
    while (m_token == TToken::Mais || m_token == TToken::Menos) {
        const TToken operador = m_token;
        NextToken();
        ParseTerm();
        // Both operands are emitted before the operator, so "a-b-c" emits a b - c -, which
        // associates to the left.
        m_codigo->EmitirOperacao(operador == TToken::Mais ? TCodeGenerator::Operacao::Somar
                                                          : TCodeGenerator::Operacao::Subtrair);
    }
}

void TParser::ParseTerm()
{
    ParseFactor();
    while (m_token == TToken::Vezes || m_token == TToken::Dividir) {
        const TToken operador = m_token;
        NextToken();
        ParseFactor();
        m_codigo->EmitirOperacao(operador == TToken::Vezes ? TCodeGenerator::Operacao::Multiplicar
                                                           : TCodeGenerator::Operacao::Dividir);
    }
}

void TParser::ParseFactor()
{
    switch (m_token) {
    case TToken::Abre:
        if (++m_profundidade > profundidadeMaxima) {
            ParseError(QStringLiteral("Unrecognized token at %1").arg(m_posicao));
            m_abandonado = true; // one message, not one per open parenthesis
            // Setting Fim ends every enclosing loop, and ParseError suppresses the "Expecting )"
            // of each outer parenthesis.
            m_token = TToken::Fim;
            return;
        }
        NextToken();
        ParseExpression();
        Match(TToken::Fecha);
        --m_profundidade;
        break;
    case TToken::Numero:
        m_codigo->EmitirConstante(m_valor);
        NextToken();
        break;
    case TToken::Id:
        m_codigo->EmitirVariavel(m_endereco);
        NextToken();
        break;
    default:
        // The bad token is not consumed and the position is the one after it: in "2+*3" this
        // reports "at 4", then "*" is taken as the operator and 3 is still compiled.
        ParseError(QStringLiteral("Unrecognized token at %1").arg(m_posicao));
        break;
    }
}

void TParser::Match(TToken esperado)
{
    if (m_token == esperado)
        NextToken();
    else
        ParseError(QStringLiteral("Expecting ") + NomeToken(esperado));
}

void TParser::ParseError(const QString &mensagem)
{
    m_erro = true;
    // Once parsing is abandoned, later messages are dropped, because the list already holds the
    // depth message.
    if (m_erros.isEmpty() || !m_abandonado)
        m_erros.append(mensagem);
}

} // namespace vosk::budget
