#include "server/MensagemBanco.h"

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

} // namespace vosk::server
