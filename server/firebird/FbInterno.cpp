#include "server/firebird/FbInterno.h"

#include "core/Win1252.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace vosk::fb::interno {

namespace {

// Firebird's messages are plain ASCII, but the values they quote come in the connection's
// character set: UTF-8 when they decode cleanly, WIN1252 otherwise.
QString textoDaMensagem(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    return DeWin1252(bytes);
}

} // namespace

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
    static const QRegularExpression falta(QStringLiteral(
        R"(no permission for (\w+) access to (TABLE|VIEW|PROCEDURE|EXCEPTION|GENERATOR|SEQUENCE|DATABASE)\s*"?([^"\s]*))"));
    const QRegularExpressionMatch m = falta.match(mensagem);
    if (m.hasMatch()) {
        static const QHash<QString, QString> acoes {
            {QStringLiteral("SELECT"), QStringLiteral("ler")},
            {QStringLiteral("INSERT"), QStringLiteral("incluir registros em")},
            {QStringLiteral("UPDATE"), QStringLiteral("alterar registros de")},
            {QStringLiteral("DELETE"), QStringLiteral("excluir registros de")},
            {QStringLiteral("EXECUTE"), QStringLiteral("executar")},
            {QStringLiteral("USAGE"), QStringLiteral("usar")},
            {QStringLiteral("ALTER"), QStringLiteral("alterar")}};
        static const QHash<QString, QString> objetos {
            {QStringLiteral("TABLE"), QStringLiteral("a tabela")},
            {QStringLiteral("VIEW"), QStringLiteral("a vista")},
            {QStringLiteral("PROCEDURE"), QStringLiteral("o procedimento")},
            {QStringLiteral("EXCEPTION"), QStringLiteral("a exceção")},
            {QStringLiteral("GENERATOR"), QStringLiteral("o gerador")},
            {QStringLiteral("SEQUENCE"), QStringLiteral("o gerador")},
            {QStringLiteral("DATABASE"), QStringLiteral("o banco de dados")}};
        const QString direito = m.captured(1);
        return QStringLiteral("O perfil deste usuário não tem o direito de %1 (%2) %3 %4; nada "
                              "foi feito.")
            .arg(acoes.value(direito, direito.toLower()), direito, objetos.value(m.captured(2)),
                m.captured(3).toLower())
            .replace(QStringLiteral("  "), QStringLiteral(" "))
            .replace(QStringLiteral(" ;"), QStringLiteral(";"));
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
    const unsigned tamanho = util()->formatStatus(buffer, sizeof buffer, status);
    const QString mensagem
        = textoDaMensagem(QByteArray(buffer, int(qMin<unsigned>(tamanho, sizeof buffer))));
    const ISC_STATUS *vetor = status->getErrors();
    const long gds = (vetor && vetor[0] == isc_arg_gds) ? long(vetor[1]) : 0;
    const int sqlcode = vetor ? int(isc_sqlcode(vetor)) : 0;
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
