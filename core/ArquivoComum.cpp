#include "core/ArquivoComum.h"

#include "core/Erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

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

QByteArray LerArquivoComum(const QString &caminho, qint64 limite, qint64 &tamanho)
{
    if (!EhArquivoComum(caminho)) {
        if (!caminho.isEmpty() && !QFileInfo::exists(caminho)) // nothing, or a broken link
            throw Erro(QStringLiteral("Não foi possível abrir o arquivo %1: ele não existe.")
                           .arg(QDir::toNativeSeparators(caminho)));
        throw Erro(MensagemArquivoEspecial(caminho));
    }
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Erro(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                       .arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
    tamanho = arquivo.size();
    if (tamanho > limite)
        return {};
    // Read in blocks up to the bound and one byte more: a file that grew since its size was
    // taken is still read no further.
    constexpr qint64 Bloco = qint64(1) << 20;
    QByteArray bytes;
    bytes.reserve(qsizetype(tamanho + 1));
    while (bytes.size() <= limite) {
        const qsizetype antes = bytes.size();
        const qint64 pedidos = std::min(limite + 1 - antes, Bloco);
        bytes.resize(antes + qsizetype(pedidos));
        const qint64 lidos = arquivo.read(bytes.data() + antes, pedidos);
        if (lidos < 0)
            throw Erro(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                           .arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
        bytes.resize(antes + qsizetype(lidos));
        if (lidos == 0)
            break;
    }
    tamanho = std::max(tamanho, qint64(bytes.size()));
    return bytes;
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

void ExigirDestinoComum(const QString &caminho)
{
    if (!EhDestinoComum(caminho))
        throw Erro(MensagemDestinoEspecial(caminho));
}

} // namespace vosk
