/*
 * Shared helpers of the Firebird layer: decoding engine text, reaching the master and util
 * interfaces, and turning a failed status into an Erro. erroDe formats the status into a fixed
 * buffer and decodes it with textoDoMotor. It takes the SQLCODE and the leading GDS code from the
 * error vector and passes the message through semPermissao, which rewrites privilege refusals in
 * Portuguese. Status owns a status object of the master interface and disposes of it on
 * destruction.
 */
#include "server/firebird/FbInterno.h"

#include "core/Win1252.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace vosk::fb::interno {

QString textoDoMotor(const QByteArray &bytes)
{
    // Stateless, so no partial sequence carries between calls; hasError then tells whether any
    // bytes were not valid UTF-8, and such text is read as WIN1252 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    return DeWin1252(bytes);
}

Firebird::IMaster *master()
{
    return Firebird::fb_get_master_interface();
}

Firebird::IUtil *util()
{
    return master()->getUtilInterface();
}

namespace {

// The engine's refusals of a privilege, told in Portuguese with the right that is missing.
QString semPermissao(const QString &mensagem)
{
    // Captures the right, the object kind and the object name, which may follow an opening quote
    // and stops at the first quote or blank.
    static const QRegularExpression falta(QStringLiteral(
        R"(no permission for (\w+) access to (TABLE|VIEW|PROCEDURE|EXCEPTION|GENERATOR|SEQUENCE|DATABASE)\s*"?([^"\s]*))"));
    const QRegularExpressionMatch m = falta.match(mensagem);
    if (m.hasMatch()) {
        // The action with its preposition, the object with its article (they contract).
        struct Acao
        {
            const char *verbo;
            const char *preposicao;
        };
        static const QHash<QString, Acao> acoes {{QStringLiteral("SELECT"), {"ler", ""}},
            {QStringLiteral("INSERT"), {"incluir registros", "em"}},
            {QStringLiteral("UPDATE"), {"alterar registros", "de"}},
            {QStringLiteral("DELETE"), {"excluir registros", "de"}},
            {QStringLiteral("EXECUTE"), {"executar", ""}}, {QStringLiteral("USAGE"), {"usar", ""}},
            {QStringLiteral("ALTER"), {"alterar", ""}}};
        static const QHash<QString, std::pair<const char *, const char *>> objetos {
            {QStringLiteral("TABLE"), {"a", "tabela"}}, {QStringLiteral("VIEW"), {"a", "vista"}},
            {QStringLiteral("PROCEDURE"), {"o", "procedimento"}},
            {QStringLiteral("EXCEPTION"), {"a", "exceção"}},
            {QStringLiteral("GENERATOR"), {"o", "gerador"}},
            {QStringLiteral("SEQUENCE"), {"o", "gerador"}},
            {QStringLiteral("DATABASE"), {"o", "banco de dados"}}};
        const QString direito = m.captured(1);
        // A right absent from the table is told as usar with no preposition; an unknown kind as o
        // objeto.
        const Acao acao = acoes.value(direito, Acao {"usar", ""});
        const auto [artigo, nome] = objetos.value(m.captured(2), {"o", "objeto"});
        const QString preposicao = QString::fromLatin1(acao.preposicao);
        // INSERT on a TABLE gives preposition em and article a, so na; UPDATE gives da; SELECT
        // gives just a, producing "de ler a tabela clientes (SELECT)" for a name CLIENTES.
        const QString contraido = preposicao.isEmpty() ? QString::fromLatin1(artigo)
            : preposicao == QLatin1String("em")        ? QStringLiteral("n") + QLatin1String(artigo)
                                                : QStringLiteral("d") + QLatin1String(artigo);
        return QStringLiteral("O perfil deste usuário não tem o direito de %1 %2 %3 %4 (%5); nada "
                              "foi feito.")
            .arg(QString::fromLatin1(acao.verbo), contraido, QString::fromUtf8(nome),
                m.captured(3).toLower(), direito)
            .replace(QStringLiteral("  "), QStringLiteral(" "))
            .replace(QStringLiteral(" ("), QStringLiteral(" ("));
    }
    if (mensagem.contains(QLatin1String("There is no privilege for this operation"))
        || mensagem.contains(QLatin1String("no grant admin option")))
        return QStringLiteral("O perfil deste usuário não tem o direito de alterar a estrutura "
                              "ou os direitos do banco de dados; nada foi feito.");
    return mensagem;
}

} // namespace

Erro erroDe(Firebird::IStatus *status)
{
    char buffer[4096];
    // The length is clamped to the buffer below so the byte array never reads past it.
    const unsigned tamanho = util()->formatStatus(buffer, sizeof buffer, status);
    const QString mensagem
        = textoDoMotor(QByteArray(buffer, int(qMin<unsigned>(tamanho, sizeof buffer))));
    const ISC_STATUS *vetor = status->getErrors();
    // A GDS code only when the vector opens with an isc_arg_gds pair; 0 otherwise, and when there
    // is no vector.
    const long gds = (vetor && vetor[0] == isc_arg_gds) ? long(vetor[1]) : 0;
    const int sqlcode = vetor ? int(isc_sqlcode(vetor)) : 0;
    // Trimmed first so trailing line breaks do not reach the user, and so an untranslated message
    // comes back without them.
    return Erro(semPermissao(mensagem.trimmed()), sqlcode, gds);
}

Status::Status()
    : m_wrapper(master()->getStatus())
{ }

Status::~Status()
{
    m_wrapper.dispose();
}

} // namespace vosk::fb::interno
