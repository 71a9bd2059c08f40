/*
 * Loads the server's TLS identity from PEM files and offers small helpers around it: a certificate
 * fingerprint, a loopback test for addresses, and whether Qt can do TLS. carregarIdentidade checks
 * TLS support first, then reads the certificate, then the key (as EC, then RSA), then compares the
 * two. It throws ErroConexao with a reason for the user at the first step that fails.
 */
#include "remote/Tls.h"

#include "remote/Erros.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHostAddress>
#include <QSslSocket>

namespace vosk::remote {

namespace {

// oque names the file's role in the error text, for example the certificate or the private key.
QByteArray lerArquivo(const QString &arquivo, const QString &oque)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroConexao(QStringLiteral("Não foi possível ler %1 \"%2\": %3.")
                              .arg(oque, arquivo, f.errorString()));
    return f.readAll();
}

// The public key of a private key, to see that certificate and key belong together.
bool chaveDoCertificado(const QSslCertificate &certificado, const QSslKey &chave)
{
    const QSslKey publica = certificado.publicKey();
    // Compares only the algorithm and the key length of the certificate's public key with those of
    // the private key.
    return publica.algorithm() == chave.algorithm() && publica.length() == chave.length();
}

} // namespace

IdentidadeTls carregarIdentidade(const QString &arquivoCertificado, const QString &arquivoChave)
{
    QString motivo;
    if (!tlsDisponivel(&motivo))
        throw ErroConexao(motivo);
    IdentidadeTls id;
    id.certificado = QSslCertificate(
        lerArquivo(arquivoCertificado, QStringLiteral("o certificado")), QSsl::Pem);
    if (id.certificado.isNull())
        throw ErroConexao(QStringLiteral("O arquivo \"%1\" não traz um certificado no formato PEM.")
                              .arg(arquivoCertificado));
    QByteArray pem = lerArquivo(arquivoChave, QStringLiteral("a chave privada"));
    // EC is tried before RSA; the first parse that yields a non-null key is kept, and if both fail
    // the key stays null.
    for (const QSsl::KeyAlgorithm algoritmo : {QSsl::Ec, QSsl::Rsa}) {
        id.chave = QSslKey(pem, algoritmo, QSsl::Pem, QSsl::PrivateKey);
        if (!id.chave.isNull())
            break;
    }
    // The key's PEM text is overwritten in this buffer once parsed, whatever the outcome.
    pem.fill('\0');
    if (id.chave.isNull())
        throw ErroConexao(
            QStringLiteral("O arquivo \"%1\" não traz uma chave privada no formato PEM.")
                .arg(arquivoChave));
    if (!chaveDoCertificado(id.certificado, id.chave))
        throw ErroConexao(QStringLiteral("A chave privada \"%1\" não corresponde ao certificado "
                                         "\"%2\".")
                              .arg(arquivoChave, arquivoCertificado));
    return id;
}

QString impressaoDigital(const QSslCertificate &certificado)
{
    // Example: a 32-byte SHA-256 digest gives 32 hex pairs and 31 colons, 95 characters.
    return QString::fromLatin1(certificado.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

bool enderecoLocal(const QHostAddress &endereco)
{
    bool ipv4 = false;
    const quint32 v4 = endereco.toIPv4Address(&ipv4);
    return ipv4 ? QHostAddress(v4).isLoopback() : endereco.isLoopback();
}

bool tlsDisponivel(QString *motivo)
{
    if (QSslSocket::supportsSsl())
        return true;
    if (motivo)
        *motivo = QStringLiteral("O suporte a conexões seguras (TLS) não está disponível neste "
                                 "computador (biblioteca OpenSSL do Qt não encontrada).");
    return false;
}

} // namespace vosk::remote
