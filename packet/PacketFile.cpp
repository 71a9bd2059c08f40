/*
 * Builds and parses the file form of a dataset: a signature, an optional digest wrapper, then the
 * dataset item. encodeFile lays these out in order. contentOf checks the signature and, when the
 * wrapper tag follows, verifies the stored digest against the rest of the bytes; otherwise the
 * rest is taken as the dataset in the older form. Both decodeFile overloads feed that content to
 * the dataset or row-store decoder. saveFile refuses special destinations and writes through
 * GravacaoArquivo, and loadFile reads the whole file and decodes it.
 */
#include "packet/PacketFile.h"

#include "packet/PacketCodec.h"
#include "packet/Table.h"

#include "core/ArquivoComum.h"
#include "core/GravacaoArquivo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace vosk::packet {

namespace {

// The self-describe tag that starts every packet file; subtracting one from sizeof drops the
// literal's terminating NUL, leaving the three bytes that are compared.
const char signature[] = "\xD9\xD9\xF7";
constexpr qsizetype signatureSize = sizeof(signature) - 1;

// The content with its digest: tag 0x56534B06, an array of two items, a byte string of 32
// bytes (the BLAKE2b-256 digest, RFC 7693, of the dataset item), then the dataset item.
const char digestHead[] = "\xDA\x56\x53\x4B\x06\x82\x58\x20";
constexpr qsizetype digestHeadSize = sizeof(digestHead) - 1;
constexpr qsizetype digestSize = 32;
// The first five bytes of digestHead, enough to tell the digest form from the older form before
// the full head is checked.
const char digestTag[] = "\xDA\x56\x53\x4B\x06";

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Hashes exactly the bytes given; encodeFile and contentOf both pass the bare dataset item, so the
// two digests cover the same bytes.
QByteArray digest(QByteArrayView data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Blake2b_256);
}

} // namespace

QByteArray encodeFile(const Dataset &dataset)
{
    const QByteArray packet = encodeDataset(dataset);
    QByteArray bytes;
    // Reserved to the final size in one step: 3 signature bytes, 8 head bytes and 32 digest bytes
    // ahead of the item.
    bytes.reserve(signatureSize + digestHeadSize + digestSize + packet.size());
    bytes.append(signature, signatureSize);
    bytes.append(digestHead, digestHeadSize);
    bytes.append(digest(packet));
    bytes.append(packet);
    return bytes;
}

bool looksLikePacketFile(const QByteArray &bytes)
{
    // Only the signature is checked; a true result does not mean the rest will decode.
    return bytes.startsWith(signature);
}

bool carriesDigest(const QByteArray &bytes)
{
    // The slice is in range because looksLikePacketFile already guaranteed at least signatureSize
    // bytes.
    return looksLikePacketFile(bytes)
        && QByteArrayView(bytes).sliced(signatureSize).startsWith(digestTag);
}

namespace {

// The dataset item of a packet file, its digest checked; false (with the message) otherwise.
bool contentOf(const QByteArray &bytes, QByteArrayView *content, QString *error)
{
    if (!looksLikePacketFile(bytes)) {
        setError(error, QStringLiteral("O arquivo não é um pacote de dados."));
        return false;
    }
    qsizetype start = signatureSize;
    // Files written before the digest hold the dataset right after the signature.
    if (QByteArrayView(bytes).sliced(start).startsWith(digestTag)) {
        const QByteArrayView head = QByteArrayView(bytes).sliced(start);
        // Bytes that carry the tag but not the whole head, or too few bytes to hold the digest,
        // are refused rather than read in the older form.
        if (!head.startsWith(digestHead) || head.size() < digestHeadSize + digestSize) {
            setError(error,
                QStringLiteral("Pacote de dados inválido: o resumo do conteúdo está "
                               "incompleto ou malformado."));
            return false;
        }
        const QByteArrayView stored = head.sliced(digestHeadSize, digestSize);
        start += digestHeadSize + digestSize;
        // The digest covers everything after it up to the end of the file, trailing bytes
        // included, so any change there fails here. With the sizes above, the content starts at
        // offset 43.
        if (digest(QByteArrayView(bytes).sliced(start)) != stored.toByteArray()) {
            setError(error,
                QStringLiteral("O arquivo está corrompido ou foi alterado depois de "
                               "gravado: seu conteúdo não confere com o resumo gravado nele."));
            return false;
        }
    }
    *content = QByteArrayView(bytes).sliced(start);
    return true;
}

} // namespace

bool decodeFile(const QByteArray &bytes, Dataset *dataset, QString *error)
{
    QByteArrayView content;
    // The digest is checked before any CBOR is parsed, so altered bytes never reach the dataset
    // decoder.
    return contentOf(bytes, &content, error) && decodeDataset(content, dataset, error);
}

bool decodeFile(const QByteArray &bytes, Table *table, QString *error)
{
    QByteArrayView content;
    return contentOf(bytes, &content, error) && decodeTable(content, table, error);
}

bool saveFile(const QString &path, const Dataset &dataset, QString *error)
{
    // Checked before opening, so a special path is never created or written.
    if (!EhDestinoComum(path)) {
        setError(error, MensagemDestinoEspecial(path));
        return false;
    }
    GravacaoArquivo file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error,
            QStringLiteral("Não foi possível criar o arquivo %1: %2")
                .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    // Encoded only once the file is open, so a failed open costs no encoding work.
    const QByteArray bytes = encodeFile(dataset);
    // A short write and a failed commit both report the file's errorString.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        setError(error,
            QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

bool loadFile(const QString &path, Dataset *dataset, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error,
            QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    // The whole file is read into memory, then decoded as bytes.
    return decodeFile(file.readAll(), dataset, error);
}

} // namespace vosk::packet
