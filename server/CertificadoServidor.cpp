/*
 * Creates a self-signed TLS identity for the server: a fresh P-256 key, an X.509 v3 certificate
 * signed by that key, and both written as PEM files. `gerarCertificado` first refuses if either
 * file exists, then builds the certificate in `montarCertificado`, encodes both to memory, and
 * writes each through `gravarNovo`, key first. Any failure in the OpenSSL steps goes through
 * `exigir`/`falhar` as a thrown `Erro`, and the `Ptr` owners free what was built so far.
 */
#include "server/CertificadoServidor.h"

#include "core/Erro.h"
#include "remote/Tls.h"

#include <QFile>
#include <QSslCertificate>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace vosk::server {

namespace {

// Ten years of 366 days, so leap days cannot make it fall short of ten calendar years.
constexpr long Validade = 10L * 366 * 24 * 3600;
constexpr long Recuo = 24 * 3600; // a client whose clock runs a little behind still accepts it

// unique_ptr whose stateless lambda deleter calls the given OpenSSL free function, so every early
// throw below releases the object.
template<typename T, void (*Liberar)(T *)>
using Ptr = std::unique_ptr<T, decltype([](T *p) { Liberar(p); })>;

void falhar(const QString &oque)
{
    throw Erro(QStringLiteral("Não foi possível gerar o certificado: %1.").arg(oque));
}

void exigir(bool ok, const char *oque)
{
    if (!ok)
        falhar(QString::fromLatin1(oque));
}

// Copies the memory BIO's bytes into a QByteArray; the pointer returned by `BIO_get_mem_data`
// points into the BIO's own buffer, so the BIO must outlive this call.
QByteArray conteudo(BIO *bio)
{
    char *dados = nullptr;
    const long tamanho = BIO_get_mem_data(bio, &dados);
    return QByteArray(dados, int(tamanho));
}

// Created new (never over an existing file) with the given permissions, whatever the umask.
void gravarNovo(const QString &arquivo, const QByteArray &bytes, mode_t modo)
{
    const QByteArray nome = QFile::encodeName(arquivo);
    // O_EXCL makes the call fail if the path already exists, even one created after the caller's
    // existence check.
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
    if (fd < 0)
        falhar(QStringLiteral("o arquivo \"%1\" não pôde ser criado (%2)")
                   .arg(arquivo, QString::fromLocal8Bit(strerror(errno))));
    // open's mode is reduced by the umask, so fchmod sets the exact permissions afterwards.
    bool ok = ::fchmod(fd, modo) == 0;
    // write may store fewer bytes than asked, so this loops until everything is written; a return
    // of 0 or -1 stops the loop as a failure.
    for (qsizetype feito = 0; ok && feito < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + feito, size_t(bytes.size() - feito));
        ok = n > 0;
        feito += n > 0 ? n : 0;
    }
    // fsync and close sit before `&& ok`, so both always run and the descriptor is closed even
    // after a write error.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // The file was created by this call, so removing it leaves nothing half-written behind.
    if (!ok) {
        ::unlink(nome.constData());
        falhar(QStringLiteral("o arquivo \"%1\" não pôde ser gravado").arg(arquivo));
    }
}

Ptr<X509, X509_free> montarCertificado(EVP_PKEY *chave, const QString &nome)
{
    Ptr<X509, X509_free> x509(X509_new());
    exigir(x509 && X509_set_version(x509.get(), 2) == 1, "certificado");
    Ptr<BIGNUM, BN_free> serie(BN_new());
    // 127 random bits give a non-negative serial below 2^127, which fits the 20-octet limit for
    // X.509 serial numbers.
    exigir(serie && BN_rand(serie.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1
            && BN_to_ASN1_INTEGER(serie.get(), X509_get_serialNumber(x509.get())),
        "número de série");
    // notBefore is set a day in the past (`Recuo`), notAfter `Validade` seconds ahead of now.
    exigir(X509_gmtime_adj(X509_getm_notBefore(x509.get()), -Recuo)
            && X509_gmtime_adj(X509_getm_notAfter(x509.get()), Validade),
        "validade");
    exigir(X509_set_pubkey(x509.get(), chave) == 1, "chave pública");
    X509_NAME *sujeito = X509_get_subject_name(x509.get());
    // 64 characters is the X.509 upper bound for a common name.
    const QByteArray cn = nome.left(64).toUtf8();
    exigir(X509_NAME_add_entry_by_txt(sujeito, "O", MBSTRING_UTF8,
               reinterpret_cast<const unsigned char *>("VOSK"), -1, -1, 0)
                == 1
            && X509_NAME_add_entry_by_txt(sujeito, "CN", MBSTRING_UTF8,
                   reinterpret_cast<const unsigned char *>(cn.constData()), -1, -1, 0)
                == 1
            && X509_set_issuer_name(x509.get(), sujeito) == 1,
        "nome");
    exigir(X509_sign(x509.get(), chave, EVP_sha256()) > 0, "assinatura");
    return x509;
}

} // namespace

QString gerarCertificado(
    const QString &arquivoCertificado, const QString &arquivoChave, const QString &nome)
{
    for (const QString &arquivo : {arquivoCertificado, arquivoChave}) {
        if (QFile::exists(arquivo))
            falhar(QStringLiteral("o arquivo \"%1\" já existe (apague-o antes de gerar outro: os "
                                  "clientes que conheciam o certificado antigo passarão a recusar "
                                  "o servidor até que o esqueçam)")
                       .arg(arquivo));
    }
    // The key is generated only after both paths are known to be free.
    Ptr<EVP_PKEY, EVP_PKEY_free> chave(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    exigir(chave != nullptr, "chave");
    const Ptr<X509, X509_free> x509 = montarCertificado(chave.get(), nome);

    Ptr<BIO, BIO_free_all> pemCertificado(BIO_new(BIO_s_mem()));
    Ptr<BIO, BIO_free_all> pemChave(BIO_new(BIO_s_mem()));
    exigir(pemCertificado && pemChave && PEM_write_bio_X509(pemCertificado.get(), x509.get()) == 1
            && PEM_write_bio_PrivateKey(
                   pemChave.get(), chave.get(), nullptr, nullptr, 0, nullptr, nullptr)
                == 1,
        "PEM");
    const QByteArray certificado = conteudo(pemCertificado.get());
    QByteArray privada = conteudo(pemChave.get());
    // Overwrites the plaintext private key in memory once it is on disk, on success or on failure.
    const auto apagarPrivada = [&] { OPENSSL_cleanse(privada.data(), size_t(privada.size())); };
    try {
        gravarNovo(arquivoChave, privada, S_IRUSR | S_IWUSR);
    } catch (...) {
        apagarPrivada();
        throw;
    }
    apagarPrivada();
    try {
        gravarNovo(arquivoCertificado, certificado, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    } catch (...) {
        // Removes the key already written, so a failed certificate write leaves neither file.
        QFile::remove(arquivoChave);
        throw;
    }
    return remote::impressaoDigital(QSslCertificate(certificado, QSsl::Pem));
}

} // namespace vosk::server
