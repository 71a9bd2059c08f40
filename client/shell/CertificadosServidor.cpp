/*
 * Pins each server's certificate fingerprint in the client's ini file on first use. The key joins
 * the trimmed, lower-cased host and the port, so "Servidor " and "servidor" on 5000 share one
 * line. A stored fingerprint equal to the received one returns at once; a different stored one
 * throws remote::ErroConexao; none asks the user, throws on Cancelar and otherwise stores the
 * received fingerprint.
 */
#include "client/shell/CertificadosServidor.h"

#include "client/shell/Mensagem.h"
#include "core/IniFile.h"
#include "remote/Erros.h"

#include <QFileInfo>

namespace vosk::shell {

void ConferirCertificado(
    const QString &arquivoIni, const QString &host, quint16 porta, const QString &impressao)
{
    const QString secao = QString::fromLatin1(SecaoCertificados);
    const QString servidor
        = QStringLiteral("%1:%2").arg(host.trimmed().toLower(), QString::number(porta));
    IniFile ini(arquivoIni);
    const QString conhecida = ini.lerTexto(secao, servidor).trimmed();
    // The comparison ignores case, so a fingerprint recorded in other hex letter case still
    // matches.
    if (conhecida.compare(impressao, Qt::CaseInsensitive) == 0)
        return;
    const QString nomeIni = QFileInfo(arquivoIni).fileName();
    // Reached only with a stored value that differs from the received one; the message names both
    // and the line to delete.
    if (!conhecida.isEmpty())
        throw remote::ErroConexao(
            QStringLiteral("O certificado do servidor %1 mudou e a conexão foi recusada: outro "
                           "computador pode estar se passando pelo servidor.\n"
                           "Impressão digital (SHA-256) registrada: %2\n"
                           "Impressão digital recebida agora: %3\n"
                           "Se o administrador do servidor gerou um novo certificado, apague a "
                           "linha \"%1\" da seção [%4] de %5 e conecte de novo.")
                .arg(servidor, conhecida, impressao, secao, nomeIni));
    // First use: the user checks the fingerprint before it is kept; Cancelar refuses the
    // connection and keeps nothing.
    const int resposta = Mensagem(
        QStringLiteral("Primeira conexão segura com o servidor %1. A impressão digital (SHA-256) "
                       "do certificado dele é:\n%2\nConfira-a com o administrador do servidor. "
                       "OK a registra em %3 (se o certificado do servidor mudar, o VOSK recusará "
                       "a conexão); Cancelar recusa esta conexão.")
            .arg(servidor, impressao, nomeIni),
        TipoMensagem::Confirmacao, BotaoOk | BotaoCancelar);
    // Any answer but OK, including closing the box, refuses the connection before anything is
    // written.
    if (resposta != BotaoOk)
        throw remote::ErroConexao(
            QStringLiteral("A conexão com o servidor %1 foi cancelada: a impressão digital do "
                           "certificado dele não foi confirmada.")
                .arg(servidor));
    // A failed save only warns: the connection goes on, and since nothing was stored the next
    // connection asks again.
    ini.gravarTexto(secao, servidor, impressao);
    QString erro;
    if (!ini.salvar(&erro))
        Mensagem(QStringLiteral("Não foi possível registrar a impressão digital do servidor %1 "
                                "em %2 (%3); ela será perguntada de novo na próxima conexão.")
                     .arg(servidor, nomeIni, erro),
            TipoMensagem::Aviso, BotaoOk);
}

} // namespace vosk::shell
