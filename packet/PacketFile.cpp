#include "packet/PacketFile.h"

#include "packet/PacketCbor.h"
#include "packet/PacketCodec.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace vosk::packet {

namespace {

const char assinatura[] = "\xD9\xD9\xF7";

void definirErro(QString *erro, const QString &texto)
{
    if (erro)
        *erro = texto;
}

} // namespace

QByteArray encodeFile(const Dataset &dataset)
{
    QByteArray bytes;
    QCborStreamWriter w(&bytes);
    w.append(QCborKnownTags::Signature);
    writeDataset(w, dataset);
    return bytes;
}

bool pareceArquivoDePacote(const QByteArray &bytes)
{
    return bytes.startsWith(assinatura);
}

bool decodeFile(const QByteArray &bytes, Dataset *dataset, QString *erro)
{
    if (!pareceArquivoDePacote(bytes)) {
        definirErro(erro, QStringLiteral("O arquivo não é um pacote de dados."));
        return false;
    }
    const qsizetype inicio = sizeof(assinatura) - 1;
    return decodeDataset(
        QByteArray::fromRawData(bytes.constData() + inicio, bytes.size() - inicio), dataset, erro);
}

bool salvarArquivo(const QString &path, const Dataset &dataset, QString *erro)
{
    QSaveFile arquivo(path);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        definirErro(erro,
            QStringLiteral("Não foi possível criar o arquivo %1: %2")
                .arg(QDir::toNativeSeparators(path), arquivo.errorString()));
        return false;
    }
    const QByteArray bytes = encodeFile(dataset);
    if (arquivo.write(bytes) != bytes.size() || !arquivo.commit()) {
        definirErro(erro,
            QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                .arg(QDir::toNativeSeparators(path), arquivo.errorString()));
        return false;
    }
    return true;
}

bool carregarArquivo(const QString &path, Dataset *dataset, QString *erro)
{
    QFile arquivo(path);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        definirErro(erro,
            QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                .arg(QDir::toNativeSeparators(path), arquivo.errorString()));
        return false;
    }
    return decodeFile(arquivo.readAll(), dataset, erro);
}

} // namespace vosk::packet
