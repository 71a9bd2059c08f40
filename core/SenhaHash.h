#pragma once

#include <QByteArray>
#include <QString>

namespace vosk {

// Stored user passwords: PBKDF2-HMAC-SHA256 with a random 16-byte salt and 600000 iterations,
// kept as the text "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
QString HashSenha(const QString &senha);

// The iterations of new hashes; a stored hash with fewer is made again at the next login.
inline constexpr int IteracoesSenha = 600000;

// True for a hash that HashSenha would write differently today (fewer iterations).
bool HashPrecisaRenovar(const QString &hash);

// True when the password matches a text written by HashSenha; false for any other text.
// The hashes are compared in constant time.
bool ConfereSenha(const QString &senha, const QString &hash);

// PBKDF2-HMAC-SHA256 (RFC 8018) of the given length in bytes, computed by OpenSSL.
QByteArray Pbkdf2Sha256(const QByteArray &senha, const QByteArray &sal, int iteracoes, int tamanho);

} // namespace vosk
