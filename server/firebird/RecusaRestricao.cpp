/*
 * Turns a Firebird error code and its message text into a RecusaRestricao. The code picks the kind
 * of rule. Regular expressions then pull the table, the columns and, for a check on one column,
 * the refused value out of the engine's English text. The record gives the Portuguese text shown
 * to the user and the word sent with a refused row. For a CHECK refusal whose value has more
 * digits than a NUMERIC holds, mensagem gives the digit count, as mensagemDeDigitos does. Any
 * other code gives no record.
 */
#include "server/firebird/RecusaRestricao.h"

#include "core/DigitosNumeric.h"
#include "server/firebird/ErroFb.h"

#include <ibase.h>

#include <QRegularExpression>

namespace vosk::fb {

namespace {

// The columns of "Problematic key value is ("C1" = 1, "C2" = 'x')".
QStringList colunasDaChave(const QString &mensagem)
{
    // The greedy group runs to the last closing parenthesis of the message, so values that hold
    // parentheses stay inside: "Problematic key value is ("ID" = 1, "NOME" = 'a')" captures "ID" =
    // 1, "NOME" = 'a'.
    static const QRegularExpression valor(QStringLiteral(R"(Problematic key value is \((.*)\))"));
    // A column is a double-quoted name followed by "=", so single-quoted values are never taken as
    // names; the example above gives ID and NOME.
    static const QRegularExpression coluna(QStringLiteral(R"re("([^"]+)"\s*=)re"));
    QStringList colunas;
    const QRegularExpressionMatch m = valor.match(mensagem);
    // A message without the key clause gives an empty list, not an error.
    if (!m.hasMatch())
        return colunas;
    for (auto i = coluna.globalMatch(m.captured(1)); i.hasNext();)
        colunas.append(i.next().captured(1));
    return colunas;
}

// The group of the first match, or an empty string when the pattern does not occur, which leaves
// tabela empty as the record allows.
QString capturado(const QString &mensagem, const QRegularExpression &expressao, int grupo = 1)
{
    const QRegularExpressionMatch m = expressao.match(mensagem);
    return m.hasMatch() ? m.captured(grupo) : QString();
}

} // namespace

bool RecusaRestricao::passaDosDigitos() const
{
    // Only a CHECK refusal that carried a value can be judged; a null or any other kind gives
    // false.
    if (tipo != Tipo::Verificacao || valor.isEmpty())
        return false;
    const qsizetype ponto = valor.indexOf(QLatin1Char('.'));
    // The scale is the count of characters after the point: "12345.678" has the point at 5 and
    // size 9, so escala is 3; a value without a point has escala 0.
    const int escala = ponto < 0 ? 0 : int(valor.size() - ponto - 1);
    Decimal d;
    // A value that Decimal cannot read gives false, so mensagem falls back to the generic text.
    return Decimal::fromString(valor, escala, &d) && !CabeNosDigitosNumeric(d);
}

QString mensagemDeDigitos(const QString &valor, const QString &coluna)
{
    // The column goes in lower case, the way the user wrote it.
    return QStringLiteral("O valor %1 da coluna %2 tem mais de %3 dígitos, decimais incluídos, e "
                          "a coluna não o comporta.")
        .arg(valor, coluna.toLower(), QString::number(DigitosNumeric));
}

QString RecusaRestricao::nomeTipo() const
{
    switch (tipo) {
    case Tipo::Chave:
        return QStringLiteral("chave");
    case Tipo::Referencia:
        return QStringLiteral("referencia");
    case Tipo::Referenciado:
        return QStringLiteral("referenciado");
    case Tipo::Obrigatorio:
        return QStringLiteral("obrigatorio");
    case Tipo::Verificacao:
        return QStringLiteral("verificacao");
    }
    return QString();
}

QString RecusaRestricao::mensagem() const
{
    switch (tipo) {
    case Tipo::Chave:
        return QStringLiteral("Já existe um registro com os mesmos dados de identificação; "
                              "informe outros e salve de novo.");
    case Tipo::Referencia:
        return QStringLiteral("O registro se refere a um registro que não está cadastrado.");
    case Tipo::Referenciado:
        return QStringLiteral("Há outros registros que dependem deste; ele não pode ser excluído "
                              "nem ter seus dados de identificação alterados.");
    case Tipo::Obrigatorio:
        return QStringLiteral("Um campo obrigatório do registro ficou sem valor.");
    case Tipo::Verificacao:
        // The digit count is named only when the value really passes it; any other check refusal
        // gets the generic text below.
        if (passaDosDigitos())
            return QStringLiteral("O valor %1 tem mais de %2 dígitos, decimais incluídos, e o "
                                  "campo não o comporta.")
                .arg(valor, QString::number(DigitosNumeric));
        return QStringLiteral("O registro tem um valor que o banco de dados não aceita.");
    }
    return QString();
}

std::optional<RecusaRestricao> recusaDeRestricao(long codigoGds, const QString &mensagem)
{
    static const QRegularExpression naTabela(QStringLiteral(R"re(on table "([^"]+)")re"));
    // The name may come quoted or bare; it stops at the first character outside letters, digits,
    // '_' and '$'.
    static const QRegularExpression naVista(
        QStringLiteral(R"re(on view or table "?([A-Za-z0-9_$]+)"?)re"));
    // Group 1 is the table (optional, quoted and followed by a dot), 2 the column, 3 the value:
    // validation error for column "TB_X"."VALOR", value "123.45" gives TB_X, VALOR and 123.45.
    static const QRegularExpression daColuna(QStringLiteral(
        R"re(validation error for column (?:"([^"]+)"\.)?"?([A-Za-z0-9_$]+)"?(?:, value "(.*)")?)re"));
    RecusaRestricao r;
    switch (codigoGds) {
    case isc_unique_key_violation:
    case isc_no_dup:
        r.tipo = RecusaRestricao::Tipo::Chave;
        r.tabela = capturado(mensagem, naTabela);
        r.campos = colunasDaChave(mensagem);
        return r;
    case isc_foreign_key:
        // One code covers both directions; the text "references are present" marks a row that
        // others still refer to.
        r.tipo = mensagem.contains(QLatin1String("references are present"))
            ? RecusaRestricao::Tipo::Referenciado
            : RecusaRestricao::Tipo::Referencia;
        r.tabela = capturado(mensagem, naTabela);
        r.campos = colunasDaChave(mensagem);
        return r;
    case isc_not_valid: {
        const QRegularExpressionMatch m = daColuna.match(mensagem);
        // The engine writes a refused null as "*** null ***", so that text marks a required value;
        // any other value is a check.
        r.tipo = mensagem.contains(QLatin1String("*** null ***"))
            ? RecusaRestricao::Tipo::Obrigatorio
            : RecusaRestricao::Tipo::Verificacao;
        // When the text does not match, the kind is still returned, with tabela and campos empty.
        if (m.hasMatch()) {
            r.tabela = m.captured(1);
            r.campos = QStringList {m.captured(2)};
            // The value is kept only for a check, so a null never reaches passaDosDigitos.
            if (r.tipo == RecusaRestricao::Tipo::Verificacao)
                r.valor = m.captured(3);
        }
        return r;
    }
    case isc_check_constraint:
        r.tipo = RecusaRestricao::Tipo::Verificacao;
        // This message names the table but no column, so campos stays empty.
        r.tabela = capturado(mensagem, naVista);
        return r;
    default:
        return std::nullopt;
    }
}

std::optional<RecusaRestricao> recusaDeRestricao(const Erro &erro)
{
    // Reads the code and the text from the Erro and applies the same rules.
    return recusaDeRestricao(erro.codigoGds(), erro.mensagem());
}

} // namespace vosk::fb
