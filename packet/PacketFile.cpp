#include "packet/PacketFile.h"

#include "packet/PacketCodec.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace vosk::packet {

namespace {

const char assinatura[] = "\xD9\xD9\xF7";
constexpr qsizetype tamanhoAssinatura = sizeof(assinatura) - 1;

// The content with its digest: tag 0x56534B06, an array of two items, a byte string of 32
// bytes (the BLAKE2b-256 digest, RFC 7693, of the dataset item), then the dataset item.
const char cabecalhoResumo[] = "\xDA\x56\x53\x4B\x06\x82\x58\x20";
constexpr qsizetype tamanhoCabecalho = sizeof(cabecalhoResumo) - 1;
constexpr qsizetype tamanhoResumo = 32;
const char tagResumo[] = "\xDA\x56\x53\x4B\x06";

void definirErro(QString *erro, const QString &texto)
{
    if (erro)
        *erro = texto;
}

QByteArray resumo(QByteArrayView dados)
{
    return QCryptographicHash::hash(dados, QCryptographicHash::Blake2b_256);
}

} // namespace

QByteArray encodeFile(const Dataset &dataset)
{
    const QByteArray pacote = encodeDataset(dataset);
    QByteArray bytes;
    bytes.reserve(tamanhoAssinatura + tamanhoCabecalho + tamanhoResumo + pacote.size());
    bytes.append(assinatura, tamanhoAssinatura);
    bytes.append(cabecalhoResumo, tamanhoCabecalho);
    bytes.append(resumo(pacote));
    bytes.append(pacote);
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
    qsizetype inicio = tamanhoAssinatura;
    // Files written before the digest hold the dataset right after the signature.
    if (QByteArrayView(bytes).sliced(inicio).startsWith(tagResumo)) {
        const QByteArrayView cabecalho = QByteArrayView(bytes).sliced(inicio);
        if (!cabecalho.startsWith(cabecalhoResumo)
            || cabecalho.size() < tamanhoCabecalho + tamanhoResumo) {
            definirErro(erro,
                QStringLiteral("Pacote de dados inválido: o resumo do conteúdo está "
                               "incompleto ou malformado."));
            return false;
        }
        const QByteArrayView gravado = cabecalho.sliced(tamanhoCabecalho, tamanhoResumo);
        inicio += tamanhoCabecalho + tamanhoResumo;
        if (resumo(QByteArrayView(bytes).sliced(inicio)) != gravado.toByteArray()) {
            definirErro(erro,
                QStringLiteral("O arquivo está corrompido ou foi alterado depois de "
                               "gravado: seu conteúdo não confere com o resumo gravado nele."));
            return false;
        }
    }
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
