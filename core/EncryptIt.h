#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>

namespace vosk {

// The scrambler's constants. Values already stored (settings, the images file) can only be
// read back with the constants that wrote them: never change them.
namespace cifra {
inline constexpr quint16 K1 = 40503;
inline constexpr quint16 K2 = 18839;
// Three start keys for the support account's password ("Serial" of section "VOSK").
inline constexpr std::array<quint16, 3> ChavesSenha = {21617, 9349, 50131};
// Three start keys for the proxy password ("ProxyPassword" of section "UPDATE").
inline constexpr std::array<quint16, 3> ChavesProxy = {33797, 12653, 61441};
// Start key of the images file beside the client.
inline constexpr quint16 ChaveImagens = 27011;
} // namespace cifra

// Byte-wise autokey XOR with a 16-bit running key; the result has the length of the input and
// Decrypt with the same start key restores it.
QByteArray Encrypt(const QByteArray &texto, quint16 chaveInicial);
QByteArray Decrypt(const QByteArray &texto, quint16 chaveInicial);

// The whole source file enciphered or deciphered into the target (created or replaced, and
// left untouched on failure). Throws vosk::Erro when a file can't be read or written.
void EncryptFile(const QString &origem, const QString &destino, quint16 chaveInicial);
void DecryptFile(const QString &origem, const QString &destino, quint16 chaveInicial);

// Three passes over the WIN1252 bytes of a settings value.
QByteArray CifrarSenha(const QString &senha);
QString DecifrarSenha(const QByteArray &cifrada);
QByteArray CifrarSenhaProxy(const QString &senha);
QString DecifrarSenhaProxy(const QByteArray &cifrada);

} // namespace vosk
