/*
 * Turns the free-text conditions of a MaxValue request into a statement with parameters.
 * montarMaxValue checks the table and field names with identificadorValido, then pulls conditions
 * one at a time from LeitorCondicoes. For each condition it appends a WHERE or AND line with a
 * named placeholder and stores the literal under that name. The reader walks the caller's text
 * with one position and refuses anything outside `coluna = literal`. Literals never enter the SQL
 * text; only names do.
 */
#include "server/SqlSeguro.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace vosk::server {

namespace {

// Longest name accepted, both by identificadorValido and for a condition's column.
const int MaxIdentificador = 31;

// Reads FieldsWhere: conditions `<coluna> = <literal>`, one per line or joined by AND on one
// line, in one pass. A literal is a number, a quoted text ('' inside it is a quote) or a date in
// ISO form between quotes, which the database layer reads into a date column.
class LeitorCondicoes
{
public:
    // Holds a reference to the text, not a copy, so the text must outlive the reader;
    // montarMaxValue's parameter does.
    explicit LeitorCondicoes(const QString &texto)
        : m_t(texto)
    { }

    struct Condicao
    {
        QString coluna;
        packet::Value valor;
    };

    // The next condition; false at the end, or with `*recusa` set to the text refused.
    bool proxima(Condicao *c, QString *recusa)
    {
        // Leading blanks and blank lines are skipped, so an empty or all-blank text yields no
        // condition and no refusal.
        pularBrancos(true);
        if (m_i >= m_t.size())
            return false;
        const qsizetype inicio = m_i;
        if (!ler(c)) {
            *recusa = trechoDesde(inicio);
            return false;
        }
        // What follows: the end, a line break or AND with blanks around it.
        const qsizetype antes = m_i;
        pularBrancos(false);
        const bool fimDeLinha = m_i < m_t.size() && (m_t.at(m_i) == u'\n' || m_t.at(m_i) == u'\r');
        // After a condition only the end, a line break or AND may follow; 'a = 1 b = 2' is refused
        // here.
        if (!fimDeLinha && m_i < m_t.size()) {
            // AND needs a blank before it (m_i > antes) and a blank after it, so "'x'AND b = 1" is
            // refused. An AND with nothing after it is refused too.
            if (m_i > antes
                && m_t.mid(m_i, 3).compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0
                && m_i + 3 < m_t.size() && m_t.at(m_i + 3).isSpace()) {
                m_i += 3;
                pularBrancos(true);
                if (m_i >= m_t.size()) {
                    *recusa = trechoDesde(inicio);
                    return false;
                }
            } else {
                *recusa = trechoDesde(inicio);
                return false;
            }
        }
        return true;
    }

private:
    void pularBrancos(bool linhas)
    {
        while (m_i < m_t.size() && m_t.at(m_i).isSpace()
            && (linhas || (m_t.at(m_i) != u'\n' && m_t.at(m_i) != u'\r')))
            ++m_i;
    }

    // From `inicio` to the end of its line, for the message.
    QString trechoDesde(qsizetype inicio) const
    {
        qsizetype fim = inicio;
        while (fim < m_t.size() && m_t.at(fim) != u'\n' && m_t.at(fim) != u'\r')
            ++fim;
        return m_t.mid(inicio, fim - inicio).trimmed();
    }

    bool ler(Condicao *c)
    {
        const qsizetype inicio = m_i;
        // A name starts with an ASCII letter, then takes letters, digits, '_' and '$'.
        if (m_i >= m_t.size() || !isLetraAscii(m_t.at(m_i)))
            return false;
        while (m_i < m_t.size()
            && (isLetraAscii(m_t.at(m_i)) || m_t.at(m_i).isDigit() || m_t.at(m_i) == u'_'
                || m_t.at(m_i) == u'$'))
            ++m_i;
        c->coluna = m_t.mid(inicio, m_i - inicio);
        if (c->coluna.size() > MaxIdentificador)
            return false;
        pularBrancos(false);
        // '=' is the only operator, and the blanks around it may not include a line break.
        if (m_i >= m_t.size() || m_t.at(m_i) != u'=')
            return false;
        ++m_i;
        pularBrancos(false);
        // A quote opens a text literal; anything else must read as a number.
        return m_i < m_t.size() && (m_t.at(m_i) == u'\'' ? lerTexto(c) : lerNumero(c));
    }

    static bool isLetraAscii(QChar c) { return c.isLetter() && c.unicode() < 128; }

    bool lerTexto(Condicao *c)
    {
        QString valor;
        ++m_i;
        while (m_i < m_t.size()) {
            if (m_t.at(m_i) == u'\'') {
                // A doubled quote stands for one quote inside the text: 'd''agua' reads as d'agua.
                if (m_i + 1 < m_t.size() && m_t.at(m_i + 1) == u'\'') {
                    valor += u'\'';
                    m_i += 2;
                    continue;
                }
                ++m_i;
                // Text shaped like a date must be a real date, so a month 13 that fits the pattern
                // is refused. Text not shaped like a date is kept as it is.
                if (pareceData(valor) && !dataValida(valor))
                    return false;
                c->valor = valor;
                return true;
            }
            valor += m_t.at(m_i++);
        }
        return false; // the quote was never closed
    }

    bool lerNumero(Condicao *c)
    {
        const qsizetype inicio = m_i;
        if (m_t.at(m_i) == u'-')
            ++m_i;
        const qsizetype digitos = m_i;
        // Only ASCII digits are taken here, since QChar::isDigit alone also accepts other scripts'
        // digits.
        while (m_i < m_t.size() && m_t.at(m_i).isDigit() && m_t.at(m_i).unicode() < 128)
            ++m_i;
        if (m_i == digitos)
            return false;
        // A dot needs at least one digit after it, so '1.' is refused.
        if (m_i < m_t.size() && m_t.at(m_i) == u'.') {
            const qsizetype fracao = ++m_i;
            while (m_i < m_t.size() && m_t.at(m_i).isDigit() && m_t.at(m_i).unicode() < 128)
                ++m_i;
            if (m_i == fracao)
                return false;
        }
        // The number must end at a blank or at the end of the text, so '12abc' is refused.
        if (m_i < m_t.size() && !m_t.at(m_i).isSpace())
            return false;
        c->valor = numero(m_t.mid(inicio, m_i - inicio));
        return !packet::isNull(c->valor);
    }

    // "aaaa-mm-dd", optionally followed by " hh:mm" or " hh:mm:ss".
    static bool pareceData(const QString &t)
    {
        static const QRegularExpression re(
            QStringLiteral(R"(^[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}(:[0-9]{2})?)?$)"));
        return re.match(t).hasMatch();
    }

    static bool dataValida(const QString &t)
    {
        if (t.size() == 10)
            return QDate::fromString(t, Qt::ISODate).isValid();
        return QDateTime::fromString(t, Qt::ISODate).isValid();
    }

    static packet::Value numero(const QString &texto)
    {
        // '-42' becomes the qint64 -42. '3.25' has scale 2 (size 4 − dot at 1 − 1) and is read as
        // a Decimal. An integer too long for qint64 is tried as a Decimal of scale 0.
        const int ponto = texto.indexOf(u'.');
        if (ponto < 0) {
            bool ok = false;
            const qint64 inteiro = texto.toLongLong(&ok);
            if (ok)
                return inteiro;
        }
        const int escala = ponto < 0 ? 0 : int(texto.size() - ponto - 1);
        Decimal d;
        if (Decimal::fromString(texto, escala, &d))
            return d;
        // The empty monostate is what lerNumero tests with packet::isNull to refuse the number.
        return std::monostate {};
    }

    const QString &m_t;
    qsizetype m_i = 0;
};

} // namespace

bool identificadorValido(const QString &nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    // Length is checked apart because the pattern itself sets no bound.
    return nome.size() <= MaxIdentificador && re.match(nome).hasMatch();
}

bool montarMaxValue(const QString &tabela, const QString &campo, const QString &condicoes,
    ConsultaMaxima *consulta, QString *erro)
{
    if (!identificadorValido(tabela)) {
        *erro = QStringLiteral("Nome de tabela inválido: \"%1\".").arg(tabela);
        return false;
    }
    if (!identificadorValido(campo)) {
        *erro = QStringLiteral("Nome de campo inválido: \"%1\".").arg(campo);
        return false;
    }
    // Names are spliced into the text only after both passed identificadorValido.
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2 ").arg(campo, tabela);
    packet::Params parametros;
    LeitorCondicoes leitor(condicoes);
    LeitorCondicoes::Condicao c;
    QString recusa;
    while (leitor.proxima(&c, &recusa)) {
        // Placeholders are numbered from 1 in the order of the conditions. "a = 1 AND b = 'x'"
        // gives WHERE a = :p1 and AND b = :p2, with p1 = 1 and p2 = "x".
        const QString nome = QStringLiteral("p%1").arg(parametros.size() + 1);
        sql += (parametros.empty() ? QStringLiteral("\n WHERE ") : QStringLiteral("\n   AND "))
            + QStringLiteral("%1 = :%2 ").arg(c.coluna, nome);
        parametros.emplace_back(nome, c.valor);
    }
    // proxima returns false both at the end and on a refusal. A non-empty recusa tells them apart,
    // because a refused piece is never blank.
    if (!recusa.isEmpty()) {
        *erro = QStringLiteral("Condição inválida: \"%1\". Use a forma coluna = número, "
                               "coluna = 'texto' ou coluna = 'aaaa-mm-dd', unidas por AND ou "
                               "uma por linha.")
                    .arg(recusa);
        return false;
    }
    // The outputs are written only on success.
    consulta->sql = sql;
    consulta->parametros = std::move(parametros);
    return true;
}

} // namespace vosk::server
