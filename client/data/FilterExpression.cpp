/*
 * Parses a filter text once into a tree of No nodes and then evaluates that tree against each row.
 * separar cuts the text into tokens, closed by a Fim token. Analisador builds the tree by
 * recursive descent: OR binds loosest, then AND, then NOT and parentheses, then single
 * comparisons. It resolves each field name through the Resolvedor at parse time and records the
 * index in the expression's campos list. Evaluation walks the tree and reads field values through
 * the Leitor by those indexes, with case sensitivity fixed at construction.
 */
#include "client/data/FilterExpression.h"

#include "client/data/Valores.h"
#include "core/Erro.h"

#include <QRegularExpression>

namespace vosk::data {

using packet::Value;

namespace {

// Fim ends every token list; the parser throws whenever it consumes Fim where more input is
// needed, so its position never runs past the list.
enum class Tk { Fim, Nome, Texto, Numero, Op, AbreP, FechaP };

struct Token
{
    Tk tipo = Tk::Fim;
    QString texto;
};

[[noreturn]] void falhar(const QString &motivo)
{
    // Every parse error carries the same prefix, so callers see one kind of message for syntax
    // errors and unknown fields.
    throw Erro(QStringLiteral("Filtro inválido: %1").arg(motivo));
}

std::vector<Token> separar(const QString &s)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'')) {
            QString t;
            ++i;
            // Two quotes in a row inside a text stand for one quote: 'd''agua' gives the text
            // d'agua.
            for (;;) {
                if (i >= n)
                    falhar(QStringLiteral("texto sem aspa de fechamento."));
                if (s.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && s.at(i + 1) == QLatin1Char('\'')) {
                        t += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t += s.at(i++);
            }
            tokens.push_back({Tk::Texto, t});
        } else if (c == QLatin1Char('[')) {
            // Everything up to the first ']' is the name, spaces included; a ']' cannot appear
            // inside a bracketed name.
            const qsizetype fim = s.indexOf(QLatin1Char(']'), i);
            if (fim < 0)
                falhar(QStringLiteral("nome de campo sem ']'."));
            tokens.push_back({Tk::Nome, s.mid(i + 1, fim - i - 1)});
            i = fim + 1;
        } else if (c.isDigit()
            || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < n
                && s.at(i + 1).isDigit())) {
            qsizetype j = i + 1;
            while (j < n
                && (s.at(j).isDigit() || s.at(j) == QLatin1Char('.')
                    || s.at(j) == QLatin1Char(',')))
                ++j;
            tokens.push_back({Tk::Numero, s.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i + 1;
            // Names may hold '$' and '.', so "tab.campo" is a single name; the keywords AND, OR,
            // NOT, IS, NULL and LIKE also arrive as names.
            while (j < n
                && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_')
                    || s.at(j) == QLatin1Char('$') || s.at(j) == QLatin1Char('.')))
                ++j;
            tokens.push_back({Tk::Nome, s.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            tokens.push_back({c == QLatin1Char('(') ? Tk::AbreP : Tk::FechaP, QString(c)});
            ++i;
        } else {
            // The two-character operators come first, so "<=" is not split into "<" and "=".
            static const char *ops[] = {"<>", "<=", ">=", "!=", "=", "<", ">"};
            bool achou = false;
            for (const char *op : ops) {
                const QLatin1String o(op);
                if (s.mid(i, o.size()) == o) {
                    tokens.push_back(
                        {Tk::Op, o == QLatin1String("!=") ? QStringLiteral("<>") : QString(o)});
                    i += o.size();
                    achou = true;
                    break;
                }
            }
            if (!achou)
                falhar(QStringLiteral("caractere inesperado '%1'.").arg(c));
        }
    }
    tokens.push_back({Tk::Fim, {}});
    return tokens;
}

} // namespace

// A node of the filter tree. E and Ou use a and b, Nao uses only a. Comparar reads both operand
// pairs; Nulo and Como read only the first. op holds "NOT" for IS NOT NULL, or the operator of a
// comparison. prefixo marks a comparison by prefix, and padrao holds the compiled LIKE pattern.
struct FilterExpression::No
{
    enum Tipo { E, Ou, Nao, Comparar, Nulo, Como, Constante } tipo = Constante;
    std::unique_ptr<No> a, b;
    // Operands: a field (indice >= 0) or a literal.
    int campoA = -1, campoB = -1;
    Value literalA, literalB;
    QString op;
    bool prefixo = false;
    QRegularExpression padrao;

    bool avaliar(const FilterExpression::Leitor &ler, bool semCaixa) const
    {
        // AND and OR short-circuit, so the right side's fields are not read when the left side
        // decides.
        switch (tipo) {
        case E:
            return a->avaliar(ler, semCaixa) && b->avaliar(ler, semCaixa);
        case Ou:
            return a->avaliar(ler, semCaixa) || b->avaliar(ler, semCaixa);
        case Nao:
            return !a->avaliar(ler, semCaixa);
        case Nulo:
            // IS NULL is true for a null value; "NOT" in op inverts that, giving IS NOT NULL.
            return packet::isNull(campoA >= 0 ? ler(campoA) : literalA)
                != (op == QLatin1String("NOT"));
        case Como: {
            const Value v = campoA >= 0 ? ler(campoA) : literalA;
            // A null value never matches LIKE; under NOT LIKE, which wraps this node in Nao, a
            // null therefore passes.
            return !packet::isNull(v) && padrao.match(packet::toText(v)).hasMatch();
        }
        case Comparar:
            return comparar(ler, semCaixa);
        case Constante:
            return paraLogico(literalA);
        }
        return false;
    }

    bool comparar(const FilterExpression::Leitor &ler, bool semCaixa) const
    {
        const Value x = campoA >= 0 ? ler(campoA) : literalA;
        const Value y = campoB >= 0 ? ler(campoB) : literalB;
        // This holds for <> too: a null is neither equal nor unequal to anything.
        if (packet::isNull(x) || packet::isNull(y))
            return false; // as in SQL: a comparison with null is not true
        if (prefixo) {
            // Both sides are compared as text: campo = 'Ab*' keeps "Abc" and "Ab", and <> keeps
            // the rest.
            const bool comeca = comecaCom(packet::toText(x), packet::toText(y), semCaixa);
            return op == QLatin1String("<>") ? !comeca : comeca;
        }
        const int c = compararValores(x, y, semCaixa);
        if (op == QLatin1String("="))
            return c == 0;
        if (op == QLatin1String("<>"))
            return c != 0;
        if (op == QLatin1String("<"))
            return c < 0;
        if (op == QLatin1String(">"))
            return c > 0;
        if (op == QLatin1String("<="))
            return c <= 0;
        // The tokenizer yields only these six operators once "!=" is normalized, so the remaining
        // case is ">=".
        return c >= 0;
    }
};

namespace {

// m_p indexes the next token. m_campos belongs to the FilterExpression being built and collects
// every field index the parser resolves.
class Analisador
{
public:
    Analisador(std::vector<Token> tokens, const FilterExpression::Resolvedor &resolver,
        bool semCaixa, bool semParcial, std::vector<int> &campos)
        : m_t(std::move(tokens))
        , m_resolver(resolver)
        , m_semCaixa(semCaixa)
        , m_semParcial(semParcial)
        , m_campos(campos)
    { }

    std::unique_ptr<FilterExpression::No> expressao()
    {
        auto no = termoE();
        // Left-associative: "a OR b OR c" becomes Ou(Ou(a, b), c).
        while (palavra("OR")) {
            auto ou = std::make_unique<FilterExpression::No>();
            ou->tipo = FilterExpression::No::Ou;
            ou->a = std::move(no);
            ou->b = termoE();
            no = std::move(ou);
        }
        return no;
    }

    void fim()
    {
        // Called after the top-level expression, so leftover input such as a stray ')' or a second
        // comparison is an error instead of being ignored.
        if (m_t.at(m_p).tipo != Tk::Fim)
            falhar(QStringLiteral("'%1' inesperado.").arg(m_t.at(m_p).texto));
    }

private:
    using No = FilterExpression::No;

    bool palavra(const char *p)
    {
        const Token &t = m_t.at(m_p);
        // A keyword matches only a name token, regardless of case, and is consumed only when it
        // matches; otherwise the position stays where it was.
        if (t.tipo == Tk::Nome && t.texto.compare(QLatin1String(p), Qt::CaseInsensitive) == 0) {
            ++m_p;
            return true;
        }
        return false;
    }

    std::unique_ptr<No> termoE()
    {
        auto no = fator();
        // AND is parsed below OR, so "a OR b AND c" becomes Ou(a, E(b, c)).
        while (palavra("AND")) {
            auto e = std::make_unique<No>();
            e->tipo = No::E;
            e->a = std::move(no);
            e->b = fator();
            no = std::move(e);
        }
        return no;
    }

    std::unique_ptr<No> fator()
    {
        // NOT takes only the next factor: "NOT a AND b" becomes E(Nao(a), b).
        if (palavra("NOT")) {
            auto nao = std::make_unique<No>();
            nao->tipo = No::Nao;
            nao->a = fator();
            return nao;
        }
        // A parenthesis starts again at the loosest level, so any expression can be grouped inside
        // it.
        if (m_t.at(m_p).tipo == Tk::AbreP) {
            ++m_p;
            auto no = expressao();
            if (m_t.at(m_p).tipo != Tk::FechaP)
                falhar(QStringLiteral("falta ')'."));
            ++m_p;
            return no;
        }
        return comparacao();
    }

    // An operand: the field's description, or a literal.
    FilterExpression::CampoFiltro operando(Value *literal)
    {
        const Token t = m_t.at(m_p++);
        switch (t.tipo) {
        case Tk::Texto:
            *literal = t.texto;
            return {};
        case Tk::Numero: {
            QString n = t.texto;
            // ',' is read as the decimal separator: "2,5" gives the double 2.5. A text without '.'
            // is tried as qint64 first, so "3" gives the integer 3, and a number too large for
            // qint64 falls back to double. "1.234,5" becomes "1.234.5" and is rejected.
            n.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            if (!n.contains(QLatin1Char('.'))) {
                const qint64 i = n.toLongLong(&ok);
                if (ok) {
                    *literal = i;
                    return {};
                }
            }
            const double d = n.toDouble(&ok);
            if (!ok)
                falhar(QStringLiteral("número inválido '%1'.").arg(t.texto));
            *literal = d;
            return {};
        }
        case Tk::Nome: {
            // TRUE and FALSE are checked before the resolver, so they always become boolean
            // literals.
            if (t.texto.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0
                || t.texto.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
                *literal = t.texto.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
                return {};
            }
            const FilterExpression::CampoFiltro c = m_resolver(t.texto);
            if (c.indice < 0)
                falhar(QStringLiteral("campo '%1' não encontrado.").arg(t.texto));
            // Each use of a field is recorded, so the same index can appear more than once in
            // campos.
            m_campos.push_back(c.indice);
            return c;
        }
        default:
            // Reached by a parenthesis or an operator where an operand should be.
            falhar(t.tipo == Tk::Fim ? QStringLiteral("expressão incompleta.")
                                     : QStringLiteral("'%1' inesperado.").arg(t.texto));
        }
    }

    // A text literal beside a field of another kind is read as that kind.
    static void ajustar(const FilterExpression::CampoFiltro &campo, Value *literal)
    {
        using packet::FieldType;
        // Conversion happens only when the other side is a field of a non-text type and this side
        // is a text literal. For example, a date field compared with '01/02/2024' gets a date
        // literal, so the comparison is by date, not by text.
        if (campo.indice < 0 || !std::holds_alternative<QString>(*literal)
            || campo.tipo == FieldType::String || campo.tipo == FieldType::Memo)
            return;
        *literal = textoParaValor(
            campo.tipo, campo.escala, std::get<QString>(*literal), QStringLiteral("filtro"));
    }

    std::unique_ptr<No> comparacao()
    {
        auto no = std::make_unique<No>();
        const FilterExpression::CampoFiltro a = operando(&no->literalA);
        no->campoA = a.indice;
        // After the first operand comes IS [NOT] NULL, [NOT] LIKE, or an operator and a second
        // operand.
        if (palavra("IS")) {
            no->tipo = No::Nulo;
            if (palavra("NOT"))
                no->op = QStringLiteral("NOT");
            if (!palavra("NULL"))
                falhar(QStringLiteral("esperado NULL depois de IS."));
            return no;
        }
        const bool negado = palavra("NOT");
        if (palavra("LIKE")) {
            no->tipo = No::Como;
            Value padrao;
            const FilterExpression::CampoFiltro b = operando(&padrao);
            // The pattern must be a quoted text; a field or a number is rejected.
            if (b.indice >= 0 || !std::holds_alternative<QString>(padrao))
                falhar(QStringLiteral("LIKE pede um texto entre aspas."));
            no->padrao = padraoLike(std::get<QString>(padrao));
            if (!negado)
                return no;
            auto nao = std::make_unique<No>();
            nao->tipo = No::Nao;
            nao->a = std::move(no);
            return nao;
        }
        if (negado)
            falhar(QStringLiteral("esperado LIKE depois de NOT."));
        const Token op = m_t.at(m_p++);
        if (op.tipo != Tk::Op)
            falhar(op.tipo == Tk::Fim
                    ? QStringLiteral("expressão incompleta.")
                    : QStringLiteral("esperado um operador antes de '%1'.").arg(op.texto));
        no->tipo = No::Comparar;
        no->op = op.texto;
        const FilterExpression::CampoFiltro b = operando(&no->literalB);
        no->campoB = b.indice;
        // A prefix match needs all four conditions: the right side is a text literal, it ends in
        // '*', the operator is = or <>, and semParcial is off. The '*' is dropped, and ajustar is
        // skipped so that the prefix stays text. A '*' on the left operand has no special meaning.
        if (auto *s = std::get_if<QString>(&no->literalB); s && !m_semParcial
            && s->endsWith(QLatin1Char('*'))
            && (op.texto == QLatin1String("=") || op.texto == QLatin1String("<>"))) {
            s->chop(1);
            no->prefixo = true;
            return no;
        }
        // Both directions apply: a field on the left converts the right literal, and a field on
        // the right converts the left one.
        ajustar(a, &no->literalB);
        ajustar(b, &no->literalA);
        return no;
    }

    QRegularExpression padraoLike(const QString &like) const
    {
        // '%' becomes ".*", '_' becomes '.', and every other character is escaped. The pattern is
        // anchored at both ends, so 'pre%' becomes "^pre.*$" and must match the whole text.
        QString re = QStringLiteral("^");
        for (const QChar c : like) {
            if (c == QLatin1Char('%'))
                re += QStringLiteral(".*");
            else if (c == QLatin1Char('_'))
                re += QLatin1Char('.');
            else
                re += QRegularExpression::escape(QString(c));
        }
        re += QLatin1Char('$');
        // Lets '%' and '_' match line breaks as well, as in multi-line text values.
        QRegularExpression::PatternOptions opcoes = QRegularExpression::DotMatchesEverythingOption;
        if (m_semCaixa)
            opcoes |= QRegularExpression::CaseInsensitiveOption;
        return QRegularExpression(re, opcoes);
    }

    std::vector<Token> m_t;
    size_t m_p = 0;
    const FilterExpression::Resolvedor &m_resolver;
    bool m_semCaixa;
    bool m_semParcial;
    std::vector<int> &m_campos;
};

} // namespace

FilterExpression::FilterExpression(
    const QString &texto, const Resolvedor &resolver, bool semCaixa, bool semParcial)
{
    // The parser fills m_campos through its reference. Any error throws out of the constructor, so
    // no half-parsed expression exists.
    Analisador a(separar(texto), resolver, semCaixa, semParcial, m_campos);
    m_raiz = a.expressao();
    a.fim();
    m_semCaixa = semCaixa;
}

FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression &&) noexcept = default;
FilterExpression &FilterExpression::operator=(FilterExpression &&) noexcept = default;

bool FilterExpression::avaliar(const Leitor &ler) const
{
    // Every successful construction sets m_raiz; a moved-from expression has none and must not be
    // evaluated.
    return m_raiz->avaliar(ler, m_semCaixa);
}

} // namespace vosk::data
