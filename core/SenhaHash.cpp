/*
 * Turns passwords into salted PBKDF2-SHA256 texts and checks passwords against them. HashSenha
 * draws a random salt, derives a 32-byte hash and joins the prefix, count, salt and hash with '$'.
 * ConfereSenha splits such a text, validates each part, recomputes the hash with the stored count
 * and salt, and compares. HashPrecisaRenovar inspects only the prefix and count. Pbkdf2Sha256 is
 * the one OpenSSL call they all use.
 */
#include "core/SenhaHash.h"

#include <QRandomGenerator>
#include <QStringList>

#include <openssl/evp.h>

namespace vosk {

namespace {

constexpr int tamanhoSal = 16;
constexpr int tamanhoHash = 32;
// A stored text asking for more work than this is refused rather than computed.
constexpr int iteracoesMaximas = 10000000;
constexpr QLatin1String prefixo("pbkdf2-sha256");

bool iguaisTempoConstante(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    uchar diferenca = 0;
    // Every byte is visited wherever the first difference lies, so the time depends only on the
    // length.
    for (qsizetype i = 0; i < a.size(); ++i)
        diferenca |= uchar(a[i]) ^ uchar(b[i]);
    return diferenca == 0;
}

QByteArray base64Estrito(const QString &texto)
{
    const auto r
        = QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return r ? r.decoded : QByteArray();
}

} // namespace

QByteArray Pbkdf2Sha256(const QByteArray &senha, const QByteArray &sal, int iteracoes, int tamanho)
{
    // Non-positive counts give an empty array without calling OpenSSL.
    if (iteracoes < 1 || tamanho < 1)
        return QByteArray();
    QByteArray chave(tamanho, Qt::Uninitialized);
    // OpenSSL returns 1 on success; any other result gives an empty array.
    if (PKCS5_PBKDF2_HMAC(senha.constData(), int(senha.size()),
            reinterpret_cast<const unsigned char *>(sal.constData()), int(sal.size()), iteracoes,
            EVP_sha256(), tamanho, reinterpret_cast<unsigned char *>(chave.data()))
        != 1)
        return QByteArray();
    return chave;
}

QString HashSenha(const QString &senha)
{
    QByteArray sal(tamanhoSal, Qt::Uninitialized);
    // Four 32-bit words fill the 16 salt bytes.
    QRandomGenerator::system()->fillRange(
        reinterpret_cast<quint32 *>(sal.data()), tamanhoSal / int(sizeof(quint32)));
    const QByteArray hash = Pbkdf2Sha256(senha.toUtf8(), sal, IteracoesSenha, tamanhoHash);
    return QStringList {prefixo, QString::number(IteracoesSenha),
        QString::fromLatin1(sal.toBase64()), QString::fromLatin1(hash.toBase64())}
        .join(QLatin1Char('$'));
}

bool ConfereSenha(const QString &senha, const QString &hash)
{
    const QStringList partes = hash.split(QLatin1Char('$'));
    if (partes.size() != 4 || partes[0] != prefixo)
        return false;
    bool ok = false;
    const int iteracoes = partes[1].toInt(&ok);
    // Text that isn't a plain integer fails toInt and is refused.
    if (!ok || iteracoes < 1 || iteracoes > iteracoesMaximas)
        return false;
    const QByteArray sal = base64Estrito(partes[2]);
    const QByteArray esperado = base64Estrito(partes[3]);
    // The stored hash must decode to exactly 32 bytes; the salt may have any non-empty length.
    if (sal.isEmpty() || esperado.size() != tamanhoHash)
        return false;
    const QByteArray obtido = Pbkdf2Sha256(senha.toUtf8(), sal, iteracoes, int(esperado.size()));
    return iguaisTempoConstante(obtido, esperado);
}

bool HashPrecisaRenovar(const QString &hash)
{
    const QStringList partes = hash.split(QLatin1Char('$'));
    // Non-numeric counts read as 0, so a malformed text also asks for renewal.
    return partes.size() != 4 || partes[0] != prefixo || partes[1].toInt() < IteracoesSenha;
}

} // namespace vosk
