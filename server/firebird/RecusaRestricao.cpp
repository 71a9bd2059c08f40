#include "server/firebird/RecusaRestricao.h"

#include "server/firebird/ErroFb.h"

#include <ibase.h>

#include <QRegularExpression>

namespace vosk::fb {

namespace {

// The columns of "Problematic key value is ("C1" = 1, "C2" = 'x')".
QStringList colunasDaChave(const QString &mensagem)
{
    static const QRegularExpression valor(QStringLiteral(R"(Problematic key value is \((.*)\))"));
    static const QRegularExpression coluna(QStringLiteral(R"re("([^"]+)"\s*=)re"));
    QStringList colunas;
    const QRegularExpressionMatch m = valor.match(mensagem);
    if (!m.hasMatch())
        return colunas;
    for (auto i = coluna.globalMatch(m.captured(1)); i.hasNext();)
        colunas.append(i.next().captured(1));
    return colunas;
}

QString capturado(const QString &mensagem, const QRegularExpression &expressao, int grupo = 1)
{
    const QRegularExpressionMatch m = expressao.match(mensagem);
    return m.hasMatch() ? m.captured(grupo) : QString();
}

} // namespace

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
        return QStringLiteral("O registro tem um valor que o banco de dados não aceita.");
    }
    return QString();
}

std::optional<RecusaRestricao> recusaDeRestricao(long codigoGds, const QString &mensagem)
{
    static const QRegularExpression naTabela(QStringLiteral(R"re(on table "([^"]+)")re"));
    static const QRegularExpression naVista(
        QStringLiteral(R"re(on view or table "?([A-Za-z0-9_$]+)"?)re"));
    static const QRegularExpression daColuna(
        QStringLiteral(R"re(validation error for column (?:"([^"]+)"\.)?"?([A-Za-z0-9_$]+)"?)re"));
    RecusaRestricao r;
    switch (codigoGds) {
    case isc_unique_key_violation:
    case isc_no_dup:
        r.tipo = RecusaRestricao::Tipo::Chave;
        r.tabela = capturado(mensagem, naTabela);
        r.campos = colunasDaChave(mensagem);
        return r;
    case isc_foreign_key:
        r.tipo = mensagem.contains(QLatin1String("references are present"))
            ? RecusaRestricao::Tipo::Referenciado
            : RecusaRestricao::Tipo::Referencia;
        r.tabela = capturado(mensagem, naTabela);
        r.campos = colunasDaChave(mensagem);
        return r;
    case isc_not_valid: {
        const QRegularExpressionMatch m = daColuna.match(mensagem);
        r.tipo = mensagem.contains(QLatin1String("*** null ***"))
            ? RecusaRestricao::Tipo::Obrigatorio
            : RecusaRestricao::Tipo::Verificacao;
        if (m.hasMatch()) {
            r.tabela = m.captured(1);
            r.campos = QStringList {m.captured(2)};
        }
        return r;
    }
    case isc_check_constraint:
        r.tipo = RecusaRestricao::Tipo::Verificacao;
        r.tabela = capturado(mensagem, naVista);
        return r;
    default:
        return std::nullopt;
    }
}

std::optional<RecusaRestricao> recusaDeRestricao(const Erro &erro)
{
    return recusaDeRestricao(erro.codigoGds(), erro.mensagem());
}

} // namespace vosk::fb
