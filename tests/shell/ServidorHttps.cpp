/*
 * Makes a fresh self-signed certificate and key with the openssl command. For each incoming
 * connection it wraps the descriptor in a TLS socket before the base class's handler reads and
 * answers it. Any failure is kept in m_erro.
 */
#include "tests/shell/ServidorHttps.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>

ServidorHttps::ServidorHttps()
{
    esquema = QStringLiteral("https");
    // The folder and both PEM files are removed when the constructor returns, so their contents
    // are read into memory first.
    QTemporaryDir pasta;
    const QString certificadoPem = pasta.filePath(QStringLiteral("certificado.pem"));
    const QString chavePem = pasta.filePath(QStringLiteral("chave.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", chavePem, "-out", certificadoPem, "-days", "2", "-subj", "/CN=127.0.0.1",
            "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        m_erro = QStringLiteral("openssl: ")
            + QString::fromLocal8Bit(openssl.readAllStandardError()) + openssl.errorString();
        return;
    }
    QFile chave(chavePem);
    QFile cert(certificadoPem);
    if (!chave.open(QIODevice::ReadOnly) || !cert.open(QIODevice::ReadOnly)) {
        m_erro = QStringLiteral("the certificate files were not written");
        return;
    }
    m_chave = QSslKey(chave.readAll(), QSsl::Ec);
    certificado = QSslCertificate(cert.readAll());
    // A key that did not parse clears the certificate too, so pronto() reports false.
    if (m_chave.isNull())
        certificado = QSslCertificate();
    if (!QSslSocket::supportsSsl())
        m_erro = QStringLiteral("no TLS backend");
}

void ServidorHttps::incomingConnection(qintptr descritor)
{
    auto *s = new QSslSocket(this);
    if (!s->setSocketDescriptor(descritor)) {
        delete s;
        return;
    }
    s->setLocalCertificate(certificado);
    s->setPrivateKey(m_chave);
    // The socket is queued only after the server-side handshake has started, so
    // nextPendingConnection in atender hands out the encrypted socket.
    s->startServerEncryption();
    addPendingConnection(s);
}
