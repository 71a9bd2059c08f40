#include "server/MensagemBanco.h"

#include "server/firebird/ErroFb.h"
#include "server/firebird/RecusaRestricao.h"

#include <QRegularExpression>
#include <QStringList>

namespace vosk::server {

QString mensagemAoUsuario(const QString &mensagemBanco)
{
    static const QRegularExpression excecao(QStringLiteral(R"(^exception \d+$)"));
    const QStringList linhas = mensagemBanco.split(u'\n');
    if (linhas.size() < 3 || !excecao.match(linhas.at(0).trimmed()).hasMatch())
        return mensagemBanco;
    QString texto = linhas.at(2).trimmed();
    if (texto.startsWith(u'-'))
        texto.remove(0, 1);
    return texto.isEmpty() ? mensagemBanco : texto;
}

QString mensagemAoUsuario(const fb::Erro &erro)
{
    if (const auto recusa = fb::recusaDeRestricao(erro)) {
        qWarning(
            "vosk_svr: o banco de dados recusou o pedido: %s", qUtf8Printable(erro.mensagem()));
        // A value of SQL text past a NUMERIC column's digits: the text named the column, and
        // so does the refusal, as the server's own check of a parameter does.
        if (recusa->passaDosDigitos() && recusa->campos.size() == 1)
            return fb::mensagemDeDigitos(recusa->valor, recusa->campos.front());
        return recusa->mensagem();
    }
    return mensagemAoUsuario(erro.mensagem());
}

} // namespace vosk::server
