#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

class QHostAddress;

namespace vosk::remote {

// The server's identity for TLS: its certificate and private key.
struct IdentidadeTls
{
    QSslCertificate certificado;
    QSslKey chave;

    bool valida() const { return !certificado.isNull() && !chave.isNull(); }
};

// Reads the PEM files of a certificate and its private key. Throws ErroConexao with the reason
// (the files' names, never their content) when either can't be read or they don't match.
IdentidadeTls carregarIdentidade(const QString &arquivoCertificado, const QString &arquivoChave);

// The certificate's SHA-256 fingerprint: its DER bytes' digest as upper-case hex pairs joined
// by ':' ("3F:A0:...", 95 characters).
QString impressaoDigital(const QSslCertificate &certificado);

// An address of this machine's loopback (127.0.0.0/8, ::1, and their IPv4-mapped forms).
bool enderecoLocal(const QHostAddress &endereco);

// Whether this build of Qt can speak TLS; when not, the reason for the user.
bool tlsDisponivel(QString *motivo = nullptr);

} // namespace vosk::remote
