#pragma once

#include <QString>

namespace vosk::server {

// Makes the server's self-signed certificate (ECDSA P-256 key, SHA-256 signature, valid for ten
// years, named after `nome`) and its private key, both in PEM. The key's file is created
// readable and writable by its owner only. Neither file may exist yet: a new certificate makes
// every client that knew the old one refuse the server until its administrator forgets it.
// Returns the certificate's SHA-256 fingerprint; throws vosk::Erro with the reason, leaving no
// file behind.
QString gerarCertificado(
    const QString &arquivoCertificado, const QString &arquivoChave, const QString &nome);

} // namespace vosk::server
