#include "core/ArquivoComum.h"

#include <QDir>
#include <QFileInfo>

namespace vosk {

bool EmPastaDoSistema(const QString &caminhoAbsoluto)
{
    for (const QLatin1String pasta :
        {QLatin1String("/proc"), QLatin1String("/sys"), QLatin1String("/dev")}) {
        if (caminhoAbsoluto == pasta
            || (caminhoAbsoluto.startsWith(pasta) && caminhoAbsoluto.at(pasta.size()) == u'/'))
            return true;
    }
    return false;
}

bool EhArquivoComum(const QString &caminho)
{
    if (caminho.isEmpty())
        return false;
    const QFileInfo arquivo(caminho);
    // isFile() is true for a regular file only (a link is followed): not for a FIFO, a socket
    // or a device.
    if (!arquivo.isFile())
        return false;
    const QString canonico = arquivo.canonicalFilePath();
    return !canonico.isEmpty() && !EmPastaDoSistema(canonico)
        && !EmPastaDoSistema(QDir::cleanPath(arquivo.absoluteFilePath()));
}

QString MensagemArquivoEspecial(const QString &caminho)
{
    return QStringLiteral("\"%1\" não é um arquivo comum (é uma pasta, um dispositivo, um FIFO "
                          "ou um arquivo do sistema em /proc, /sys ou /dev) e não foi aberto.")
        .arg(QDir::toNativeSeparators(caminho));
}

bool EhDestinoComum(const QString &caminho)
{
    if (caminho.isEmpty())
        return false;
    const QFileInfo arquivo(caminho);
    if (arquivo.exists() || arquivo.isSymLink())
        return EhArquivoComum(caminho);
    const QString pasta = arquivo.absolutePath();
    const QString canonica = QFileInfo(pasta).canonicalFilePath();
    return !EmPastaDoSistema(QDir::cleanPath(pasta))
        && (canonica.isEmpty() || !EmPastaDoSistema(canonica));
}

QString MensagemDestinoEspecial(const QString &caminho)
{
    return QStringLiteral("\"%1\" não é um arquivo comum (é uma pasta, um dispositivo, um FIFO "
                          "ou um arquivo do sistema em /proc, /sys ou /dev) e nada foi gravado "
                          "nele.")
        .arg(QDir::toNativeSeparators(caminho));
}

} // namespace vosk
