#include "server/SqlSeguro.h"

#include <QRegularExpression>
#include <QStringList>

namespace vosk::server {

namespace {

const int MaxIdentificador = 31;

// `<coluna> = <literal>`, blanks allowed around each part.
const QRegularExpression &formaCondicao()
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*([A-Za-z][A-Za-z0-9_$]*)\s*=\s*(-?[0-9]+(?:\.[0-9]+)?|'(?:[^']|'')*')\s*$)"));
    return re;
}

packet::Value literal(const QString &texto)
{
    if (texto.startsWith(u'\''))
        return texto.mid(1, texto.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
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
    return std::monostate {};
}

} // namespace

bool identificadorValido(const QString &nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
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
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2 ").arg(campo, tabela);
    packet::Params parametros;
    const QStringList linhas = condicoes.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &linha : linhas) {
        if (linha.trimmed().isEmpty())
            continue;
        const QRegularExpressionMatch m = formaCondicao().match(linha);
        const packet::Value valor = m.hasMatch() ? literal(m.captured(2)) : packet::Value {};
        if (!m.hasMatch() || packet::isNull(valor) || m.captured(1).size() > MaxIdentificador) {
            *erro = QStringLiteral("Condição inválida: \"%1\". Use a forma coluna = número "
                                   "ou coluna = 'texto'.")
                        .arg(linha.trimmed());
            return false;
        }
        const QString nome = QStringLiteral("p%1").arg(parametros.size() + 1);
        sql += (parametros.empty() ? QStringLiteral("\n WHERE ") : QStringLiteral("\n   AND "))
            + QStringLiteral("%1 = :%2 ").arg(m.captured(1), nome);
        parametros.emplace_back(nome, valor);
    }
    consulta->sql = sql;
    consulta->parametros = std::move(parametros);
    return true;
}

} // namespace vosk::server
