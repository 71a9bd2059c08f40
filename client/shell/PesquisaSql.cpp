#include "client/shell/PesquisaSql.h"

#include "client/shell/Rotinas.h"
#include "core/Erro.h"

#include <QDate>
#include <QRegularExpression>

namespace vosk::shell {

namespace {

const QStringList OperadoresComparacao = {"=", ">", ">=", "<", "<=", "<>"};

// A LIKE pattern around the typed text: its own '%', '_' and '\' match themselves.
struct Padrao
{
    QString literal;
    QString escape; // " ESCAPE '\'" when the text needed escaping
};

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
    static const QRegularExpression forma(QStringLiteral(R"(^-?[0-9]+(\.[0-9]+)?$)"));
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

const CampoPesquisa &campoDe(const QList<CampoPesquisa> &campos, const QString &nome)
{
    for (const CampoPesquisa &c : campos) {
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    }
    throw Erro(QStringLiteral("O campo \"%1\" não faz parte do resultado da pesquisa.").arg(nome));
}

// One condition of words: a line opening it, one line per word, a line closing it.
void palavras(QStringList &linhas, const QString &prefixo, const QString &e, const QString &arg,
    bool todas, bool firebird)
{
    const QStringList lista = arg.split(u' ', Qt::SkipEmptyParts);
    linhas << prefixo + QLatin1Char(' ');
    const QString juncao = todas ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    for (const QString &p : lista) {
        const QString cond = firebird ? e + QStringLiteral(" CONTAINING ") + QuotedStr(p)
                                      : like(e, QStringLiteral("%"), p, QStringLiteral("%"));
        linhas << QLatin1Char('(') + cond + QLatin1Char(')') + juncao;
    }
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
    const QString citado = QStringLiteral("'") + a + QStringLiteral("'");
    const QString op = c.operador;
    if (op == QLatin1String(Operador::EmBranco)) {
        if (campo.tipo == TipoCampoPesquisa::Texto || campo.tipo == TipoCampoPesquisa::Memo)
            linhas << prefixo + QStringLiteral("(%1 IS NULL) OR (%1 = ''))").arg(e);
        else
            linhas << prefixo + e + QStringLiteral(" IS NULL) ");
        return QStringLiteral("(%1 está em branco)").arg(rotulo);
    }
    if (campo.tipo == TipoCampoPesquisa::Data || campo.tipo == TipoCampoPesquisa::Numero) {
        if (!OperadoresComparacao.contains(op))
            throw Erro(QStringLiteral("Operador desconhecido: \"%1\".").arg(op));
        const QString valor
            = campo.tipo == TipoCampoPesquisa::Data ? data(c, campo, firebird) : numero(c, campo);
        linhas << prefixo + e + QLatin1Char(' ') + op + QLatin1Char(' ') + valor
                + QStringLiteral(") ");
        return QStringLiteral("(%1 %2 %3)").arg(rotulo, op, citado);
    }
    if (op == QLatin1String(Operador::Comecando)) {
        linhas << prefixo
                + (firebird ? e + QStringLiteral(" STARTING WITH ") + QuotedStr(a)
                            : like(e, QString(), a, QStringLiteral("%")))
                + QStringLiteral(") ");
        return QStringLiteral("(%1 Começa com %2)").arg(rotulo, citado);
    }
    if (op == QLatin1String(Operador::Contem)) {
        linhas << prefixo
                + (firebird ? e + QStringLiteral(" CONTAINING ") + QuotedStr(a)
                            : like(e, QStringLiteral("%"), a, QStringLiteral("%")))
                + QStringLiteral(") ");
        return QStringLiteral("(%1 Contém %2)").arg(rotulo, citado);
    }
    if (op == QLatin1String(Operador::Terminando)) {
        linhas << prefixo + like(e, QStringLiteral("%"), a, QString()) + QStringLiteral(") ");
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
        linhas << prefixo + e + QStringLiteral(" = ") + QuotedStr(a) + QStringLiteral(") ");
        return QStringLiteral("(%1 = %2)").arg(rotulo, citado);
    }
    throw Erro(QStringLiteral("Operador desconhecido: \"%1\".").arg(op));
}

bool semTermos(const CriterioPesquisa &c)
{
    return (c.operador == QLatin1String(Operador::TodasPalavras)
               || c.operador == QLatin1String(Operador::QualquerPalavra))
        && c.argumento.trimmed().isEmpty();
}

} // namespace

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
    const bool semCondicao = sqlFind.isEmpty()
        || sqlFind.last().toUpper().contains(QLatin1String("FROM "))
        || !sqlFind.join(QLatin1Char('\n')).toUpper().contains(QLatin1String("WHERE "));
    bool primeiro = true;
    QStringList descricoes;
    for (const CriterioPesquisa &c : criterios) {
        if (c.campo.trimmed().isEmpty() || semTermos(c))
            continue;
        const QString prefixo
            = primeiro && semCondicao ? QStringLiteral("WHERE (") : QStringLiteral("AND (");
        descricoes << condicao(r.linhas, prefixo, c, campoDe(campos, c.campo), firebird);
        primeiro = false;
    }
    r.descricao = descricoes.join(QStringLiteral(" e "));
    return r;
}

QStringList InstrucaoEstrutura(const QStringList &sqlFind, bool firebird)
{
    QStringList r = sqlFind;
    const QString nada = firebird ? QStringLiteral("0>0 ") : QStringLiteral("null=null ");
    if (!sqlFind.isEmpty() && sqlFind.last().toUpper().contains(QLatin1String("FROM")))
        r << QStringLiteral("WHERE ") + nada;
    else if (sqlFind.join(QLatin1Char('\n')).toUpper().contains(QLatin1String("WHERE")))
        r << QStringLiteral("  AND ") + nada;
    else
        r << QStringLiteral("WHERE ") + nada;
    return r;
}

QStringList ExpressoesDaLista(const QString &sqlFind, int quantidade)
{
    QString lista = sqlFind;
    const QString maiusculo = sqlFind.toUpper();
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
    const int ponto = expressao.indexOf(u'.');
    return ponto < 0 ? expressao : expressao.mid(ponto + 1);
}

} // namespace vosk::shell
