/*
 * Builds the SQL text of the search dialogs. MontarPesquisa appends one condition per criterion to
 * the caller's statement, and condicao picks the form of each condition from its operator and
 * field type: CONTAINING, STARTING WITH and an accent-blind collation on Firebird, LIKE patterns
 * otherwise. Each condition opens with the prefix's parenthesis and closes with ") ". Only the
 * first may start with WHERE, which TemWhere decides by scanning past literals, quoted names and
 * comments with fimDoTrecho. The remaining functions read select-list items, normalise typed
 * numbers and supply fixed statements for the input searches.
 */
#include "client/shell/PesquisaSql.h"

#include "client/shell/Rotinas.h"
#include "core/Erro.h"

#include <QDate>
#include <QRegularExpression>

namespace vosk::shell {

namespace {

// The only operators allowed on dates and numbers; condicao checks them before it formats the
// value.
const QStringList OperadoresComparacao = {"=", ">", ">=", "<", "<=", "<>"};

// A LIKE pattern around the typed text: its own '%', '_' and '\' match themselves.
struct Padrao
{
    QString literal;
    QString escape; // " ESCAPE '\'" when the text needed escaping
};

// antes and depois are added unescaped so they act as wildcards. With "%" on both sides and texto
// "50%", the quoted literal is %50\%% followed by the ESCAPE clause; text with no special
// character gets no ESCAPE clause.
Padrao padraoLike(const QString &antes, const QString &texto, const QString &depois)
{
    QString t;
    Padrao p;
    for (const QChar ch : texto) {
        if (ch == u'%' || ch == u'_' || ch == u'\\') {
            t += u'\\';
            p.escape = QStringLiteral(" ESCAPE '\\'");
        }
        t += ch;
    }
    p.literal = QuotedStr(antes + t + depois);
    return p;
}

QString like(
    const QString &expressao, const QString &antes, const QString &texto, const QString &depois)
{
    const Padrao p = padraoLike(antes, texto, depois);
    return expressao + QStringLiteral(" LIKE ") + p.literal + p.escape;
}

QString numero(const CriterioPesquisa &c, const CampoPesquisa &campo)
{
    // Accepts an optional minus, then digits, then an optional fraction after a point.
    static const QRegularExpression forma(QStringLiteral(R"(^-?[0-9]+(\.[0-9]+)?$)"));
    // "+1.234,5" normalises to "+1234.5" and then loses the plus; ",5" becomes ".5" and then
    // "0.5"; "-,5" becomes "-0.5". Text such as "1e3", or an empty argument, fails the pattern and
    // throws with the typed text and the field's caption.
    QString n = NormalizarNumero(c.argumento.trimmed());
    if (n.startsWith(u'+'))
        n.remove(0, 1);
    if (n.startsWith(u'.') || n.startsWith(QLatin1String("-.")))
        n.insert(n.indexOf(u'.'), u'0');
    if (!forma.match(n).hasMatch())
        throw Erro(QStringLiteral("\"%1\" não é um número válido para o campo %2.")
                       .arg(c.argumento, campo.rotulo));
    return n;
}

QString data(const CriterioPesquisa &c, const CampoPesquisa &campo, bool firebird)
{
    const QString texto = c.argumento.trimmed();
    // The two-digit form is tried first, then the form with a one-digit day and month; text that
    // fits neither throws.
    QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        throw Erro(QStringLiteral("\"%1\" não é uma data válida para o campo %2. Use a forma "
                                  "dd/mm/aaaa.")
                       .arg(c.argumento, campo.rotulo));
    // Firebird reads 'yyyy-mm-dd'; SQL Server reads 'yyyymmdd' whatever its language.
    return QuotedStr(
        d.toString(firebird ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyyMMdd")));
}

// Names match without regard to case and the first match wins; an unknown name throws.
const CampoPesquisa &campoDe(const QList<CampoPesquisa> &campos, const QString &nome)
{
    for (const CampoPesquisa &c : campos) {
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    }
    throw Erro(QStringLiteral("O campo \"%1\" não faz parte do resultado da pesquisa.").arg(nome));
}

// A text expression compared by the Brazilian collation of WIN1252, which ignores accents and
// case ("agua" finds "Água"); an expression other than a column's name goes in parentheses, so
// the collation takes the whole of it.
QString semAcentos(const QString &expressao)
{
    static const QRegularExpression nome(
        QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_$]*(\.[A-Za-z_][A-Za-z0-9_$]*)?$)"));
    // "a.insu_tx_descricao" passes unchanged, while "upper(x)" becomes "(upper(x))" before the
    // collation is added.
    const QString e = nome.match(expressao).hasMatch()
        ? expressao
        : QLatin1Char('(') + expressao + QLatin1Char(')');
    return e + QStringLiteral(" COLLATE WIN_PTBR");
}

// One condition of words: a line opening it, one line per word, a line closing it.
void palavras(QStringList &linhas, const QString &prefixo, const QString &e, const QString &arg,
    bool todas, bool firebird)
{
    // Expects at least one word, since MontarPesquisa skips word criteria with a blank argument.
    // With "agua fria" and todas on Firebird, the lines are the prefix, one CONTAINING condition
    // per word joined by AND, then ") ".
    const QStringList lista = arg.split(u' ', Qt::SkipEmptyParts);
    linhas << prefixo + QLatin1Char(' ');
    const QString juncao = todas ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    for (const QString &p : lista) {
        const QString cond = firebird
            ? semAcentos(e) + QStringLiteral(" CONTAINING ") + QuotedStr(p)
            : like(e, QStringLiteral("%"), p, QStringLiteral("%"));
        linhas << QLatin1Char('(') + cond + QLatin1Char(')') + juncao;
    }
    // Removes the last word's joiner: four characters take all of " OR ", and of " AND " they
    // leave the leading space.
    linhas.last().chop(4);
    linhas << QStringLiteral(") ");
}

// The condition lines of one criterion, and its words for the description.
QString condicao(QStringList &linhas, const QString &prefixo, const CriterioPesquisa &c,
    const CampoPesquisa &campo, bool firebird)
{
    const QString &e = campo.expressao;
    const QString &a = c.argumento;
    const QString rotulo = QLatin1Char('[') + campo.rotulo + QLatin1Char(']');
    // Used only in the readable description; the SQL gets the argument through QuotedStr.
    const QString citado = QStringLiteral("'") + a + QStringLiteral("'");
    const QString op = c.operador;
    // Blank means null for every type, and also the empty string for texts and memos. With the
    // prefix "WHERE (", the text form reads WHERE ((e IS NULL) OR (e = '')).
    if (op == QLatin1String(Operador::EmBranco)) {
        if (campo.tipo == TipoCampoPesquisa::Texto || campo.tipo == TipoCampoPesquisa::Memo)
            linhas << prefixo + QStringLiteral("(%1 IS NULL) OR (%1 = ''))").arg(e);
        else
            linhas << prefixo + e + QStringLiteral(" IS NULL) ");
        return QStringLiteral("(%1 está em branco)").arg(rotulo);
    }
    // The operator is checked before the value, so a bad operator throws even when the value is
    // valid.
    if (campo.tipo == TipoCampoPesquisa::Data || campo.tipo == TipoCampoPesquisa::Numero) {
        if (!OperadoresComparacao.contains(op))
            throw Erro(QStringLiteral("Operador desconhecido: \"%1\".").arg(op));
        const QString valor
            = campo.tipo == TipoCampoPesquisa::Data ? data(c, campo, firebird) : numero(c, campo);
        linhas << prefixo + e + QLatin1Char(' ') + op + QLatin1Char(' ') + valor
                + QStringLiteral(") ");
        return QStringLiteral("(%1 %2 %3)").arg(rotulo, op, citado);
    }
    // Text compares without regard to accents and case on Firebird.
    const QString t = firebird ? semAcentos(e) : e;
    if (op == QLatin1String(Operador::Comecando)) {
        linhas << prefixo
                + (firebird ? t + QStringLiteral(" STARTING WITH ") + QuotedStr(a)
                            : like(e, QString(), a, QStringLiteral("%")))
                + QStringLiteral(") ");
        return QStringLiteral("(%1 Começa com %2)").arg(rotulo, citado);
    }
    if (op == QLatin1String(Operador::Contem)) {
        linhas << prefixo
                + (firebird ? t + QStringLiteral(" CONTAINING ") + QuotedStr(a)
                            : like(e, QStringLiteral("%"), a, QStringLiteral("%")))
                + QStringLiteral(") ");
        return QStringLiteral("(%1 Contém %2)").arg(rotulo, citado);
    }
    // Ending-with uses LIKE on both databases, with the accent-blind collation on Firebird.
    if (op == QLatin1String(Operador::Terminando)) {
        linhas << prefixo + like(t, QStringLiteral("%"), a, QString()) + QStringLiteral(") ");
        return QStringLiteral("(%1 Termina com %2)").arg(rotulo, citado);
    }
    if (op == QLatin1String(Operador::TodasPalavras)
        || op == QLatin1String(Operador::QualquerPalavra)) {
        const bool todas = op == QLatin1String(Operador::TodasPalavras);
        palavras(linhas, prefixo, e, a, todas, firebird);
        return todas ? QStringLiteral("(%1 Contém todas as palavras %2)").arg(rotulo, citado)
                     : QStringLiteral("(%1 Contém qualquer das palavras %2)").arg(rotulo, citado);
    }
    if (op == QLatin1String("=")) {
        linhas << prefixo + t + QStringLiteral(" = ") + QuotedStr(a) + QStringLiteral(") ");
        return QStringLiteral("(%1 = %2)").arg(rotulo, citado);
    }
    // Any operator not matched above ends here, for example ">" on a text field.
    throw Erro(QStringLiteral("Operador desconhecido: \"%1\".").arg(op));
}

// Where a quoted literal, a quoted name or a comment that starts at `i` ends (i itself when
// none starts there).
qsizetype fimDoTrecho(const QString &sql, qsizetype i)
{
    // Inside quotes a doubled quote belongs to the text, so in 'it''s' the scan skips the pair and
    // ends after the last quote. An unclosed quote or block comment runs to the end of the text,
    // and a line comment ends after its newline.
    const QChar c = sql.at(i);
    if (c == u'\'' || c == u'"') {
        qsizetype j = i + 1;
        while (j < sql.size()) {
            if (sql.at(j) == c) {
                if (j + 1 < sql.size() && sql.at(j + 1) == c) {
                    j += 2; // doubled: part of the text
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return sql.size();
    }
    if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
        const qsizetype fim = sql.indexOf(u'\n', i);
        return fim < 0 ? sql.size() : fim + 1;
    }
    if (c == u'/' && i + 1 < sql.size() && sql.at(i + 1) == u'*') {
        const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
        return fim < 0 ? sql.size() : fim + 2;
    }
    return i;
}

bool letraDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// A word criterion with nothing typed adds no condition.
bool semTermos(const CriterioPesquisa &c)
{
    return (c.operador == QLatin1String(Operador::TodasPalavras)
               || c.operador == QLatin1String(Operador::QualquerPalavra))
        && c.argumento.trimmed().isEmpty();
}

} // namespace

// Every field type other than strings, memos, dates and date-times is searched as a number.
TipoCampoPesquisa TipoPesquisaDoCampo(packet::FieldType tipo)
{
    switch (tipo) {
    case packet::FieldType::String:
        return TipoCampoPesquisa::Texto;
    case packet::FieldType::Memo:
        return TipoCampoPesquisa::Memo;
    case packet::FieldType::Date:
    case packet::FieldType::DateTime:
        return TipoCampoPesquisa::Data;
    default:
        return TipoCampoPesquisa::Numero;
    }
}

InstrucaoPesquisa MontarPesquisa(const QStringList &sqlFind,
    const QList<CriterioPesquisa> &criterios, const QList<CampoPesquisa> &campos, bool firebird)
{
    InstrucaoPesquisa r;
    r.linhas = sqlFind;
    // The caller's statement decides how the first condition opens; the ones after it follow
    // with AND whatever the typed text holds.
    const bool semCondicao = !TemWhere(sqlFind.join(QLatin1Char('\n')));
    bool primeiro = true;
    QStringList descricoes;
    for (const CriterioPesquisa &c : criterios) {
        // Skipped criteria do not use up the WHERE, so the first condition actually written takes
        // it.
        if (c.campo.trimmed().isEmpty() || semTermos(c))
            continue;
        const QString prefixo
            = primeiro && semCondicao ? QStringLiteral("WHERE (") : QStringLiteral("AND (");
        // An Erro from campoDe or condicao leaves the loop, so no partial statement is returned.
        descricoes << condicao(r.linhas, prefixo, c, campoDe(campos, c.campo), firebird);
        primeiro = false;
    }
    r.descricao = descricoes.join(QStringLiteral(" e "));
    return r;
}

QStringList InstrucaoEstrutura(const QStringList &sqlFind, bool firebird)
{
    QStringList r = sqlFind;
    // Neither condition is ever true, because a comparison with null is unknown in SQL. The
    // statement therefore returns its columns with no rows.
    const QString nada = firebird ? QStringLiteral("0>0 ") : QStringLiteral("null=null ");
    r << (TemWhere(sqlFind.join(QLatin1Char('\n'))) ? QStringLiteral("  AND ")
                                                    : QStringLiteral("WHERE "))
            + nada;
    return r;
}

bool TemWhere(const QString &sql)
{
    int nivel = 0;
    // nivel counts open parentheses, so a WHERE inside a subquery does not count. A match must be
    // the whole word in any case, so WHERE_X and XWHERE do not count.
    for (qsizetype i = 0; i < sql.size();) {
        const qsizetype fim = fimDoTrecho(sql, i);
        if (fim > i) {
            i = fim;
            continue;
        }
        const QChar c = sql.at(i);
        if (c == u'(')
            ++nivel;
        else if (c == u')')
            --nivel;
        else if (nivel == 0 && (i == 0 || !letraDeNome(sql.at(i - 1)))
            && sql.mid(i, 5).compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0
            && (i + 5 == sql.size() || !letraDeNome(sql.at(i + 5))))
            return true;
        ++i;
    }
    return false;
}

QStringList ExpressoesDaLista(const QString &sqlFind, int quantidade)
{
    QString lista = sqlFind;
    const QString maiusculo = sqlFind.toUpper();
    // The list starts after DISTINCT when present, otherwise after the first SELECT, and ends at
    // the first FROM.
    const int distinct = maiusculo.indexOf(QLatin1String(" DISTINCT "));
    if (distinct >= 0) {
        lista = sqlFind.mid(sqlFind.indexOf(QLatin1String("DISTINCT ")) + 9);
    } else {
        const int select = sqlFind.indexOf(QLatin1String("SELECT "));
        lista = select >= 0 ? sqlFind.mid(select + 7) : sqlFind;
    }
    const int from = lista.toUpper().indexOf(QLatin1String("FROM "));
    if (from >= 0)
        lista.truncate(from);
    QStringList itens;
    int nivel = 0;
    QString atual;
    for (const QChar ch : lista) {
        if (ch == u'(')
            ++nivel;
        else if (ch == u')')
            --nivel;
        // Only commas outside parentheses split items. "SELECT a.x, sum(b,c) AS s FROM t" with
        // quantidade 3 gives "a.x", "sum(b,c)" and "".
        if (ch == u',' && nivel <= 0) {
            itens << atual;
            atual.clear();
        } else {
            atual += ch;
        }
    }
    itens << atual;
    QStringList r;
    for (int i = 0; i < quantidade; ++i) {
        QString item = i < itens.size() ? itens.at(i).trimmed() : QString();
        const int as = item.toUpper().indexOf(QLatin1String(" AS "));
        if (as >= 0)
            item.truncate(as);
        r << item.trimmed();
    }
    return r;
}

QString NormalizarNumero(const QString &texto)
{
    // The last point or comma is the decimal point and every other separator is dropped, so
    // "1.234,56" and "1,234.56" both give "1234.56". With no separator, ultimo is -1 and the text
    // is unchanged.
    const int ultimo = std::max(texto.lastIndexOf(u'.'), texto.lastIndexOf(u','));
    QString r;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar ch = texto.at(i);
        if (ch == u'.' || ch == u',') {
            if (i == ultimo)
                r += u'.';
        } else {
            r += ch;
        }
    }
    return r;
}

QString SemPrefixo(const QString &expressao)
{
    // Only the first dot splits, so "s.t.c" gives "t.c".
    const int ponto = expressao.indexOf(u'.');
    return ponto < 0 ? expressao : expressao.mid(ponto + 1);
}

QStringList SqlPesquisaInsumos()
{
    return {QStringLiteral("SELECT font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
                           "insu_sg_unidade, inpr_vl_adotado, insu_dt_ult_revisao, "
                           "insu_dt_cadastro "),
        QStringLiteral("  FROM vw_find_insumo_preco ")};
}

QString SqlInsumosDoGrupo()
{
    // The caller supplies the :grupo parameter; deactivated inputs are left out.
    return QStringLiteral("SELECT font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
                          "insu_sg_unidade, gpin_nr_codigo FROM tb_insumo WHERE gpin_nr_codigo = "
                          ":grupo AND insu_in_desativado = 'N'");
}

} // namespace vosk::shell
