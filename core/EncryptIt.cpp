/*
 * Enciphers and deciphers bytes with an autokey XOR: each byte is XORed with the high byte of a
 * 16-bit running key, and the key then advances from the enciphered byte, so one routine serves
 * both directions by choosing which byte feeds the key. Encrypt and Decrypt call embaralhar
 * directly. The file routines read the whole source and write the target through QSaveFile. The
 * password routines apply three such passes over WIN1252 bytes and undo them in reverse key order.
 */
#include "core/EncryptIt.h"

#include "core/Erro.h"
#include "core/Win1252.h"

#include <QFile>
#include <QSaveFile>

namespace vosk {

namespace {

quint16 proximaChave(quint16 chave, uchar cifrado)
{
    // Computed in 32 bits and cut to 16, so the result wraps modulo 65536.
    return quint16(quint32(cifra::K1) - (quint32(chave) + cifrado) * cifra::K2);
}

enum class Sentido { Cifrar, Decifrar };

QByteArray embaralhar(const QByteArray &texto, quint16 chave, Sentido sentido)
{
    QByteArray saida(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const uchar entrada = uchar(texto[i]);
        const uchar resultado = entrada ^ uchar(chave >> 8);
        saida[i] = char(resultado);
        // The key always advances from the enciphered byte, which is the output when enciphering
        // and the input when deciphering, so both directions run through the same key sequence.
        chave = proximaChave(chave, sentido == Sentido::Cifrar ? resultado : entrada);
    }
    return saida;
}

QByteArray cifrarTresVezes(const QString &texto, const std::array<quint16, 3> &chaves)
{
    QByteArray bytes = ParaWin1252(texto);
    for (const quint16 chave : chaves)
        bytes = Encrypt(bytes, chave);
    return bytes;
}

QString decifrarTresVezes(QByteArray bytes, const std::array<quint16, 3> &chaves)
{
    // The last key applied is undone first.
    for (auto chave = chaves.rbegin(); chave != chaves.rend(); ++chave)
        bytes = Decrypt(bytes, *chave);
    return DeWin1252(bytes);
}

void converterArquivo(const QString &origem, const QString &destino, quint16 chave, Sentido sentido)
{
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                       .arg(origem, entrada.errorString()));
    const QByteArray dados = entrada.readAll();
    if (entrada.error() != QFileDevice::NoError)
        throw Erro(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                       .arg(origem, entrada.errorString()));
    QSaveFile saida(destino);
    // commit() is reached only after a successful write; on any failure the target keeps its old
    // content.
    if (!saida.open(QIODevice::WriteOnly) || saida.write(embaralhar(dados, chave, sentido)) < 0
        || !saida.commit())
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                       .arg(destino, saida.errorString()));
}

} // namespace

QByteArray Encrypt(const QByteArray &texto, quint16 chaveInicial)
{
    return embaralhar(texto, chaveInicial, Sentido::Cifrar);
}

QByteArray Decrypt(const QByteArray &texto, quint16 chaveInicial)
{
    return embaralhar(texto, chaveInicial, Sentido::Decifrar);
}

void EncryptFile(const QString &origem, const QString &destino, quint16 chaveInicial)
{
    converterArquivo(origem, destino, chaveInicial, Sentido::Cifrar);
}

void DecryptFile(const QString &origem, const QString &destino, quint16 chaveInicial)
{
    converterArquivo(origem, destino, chaveInicial, Sentido::Decifrar);
}

QByteArray CifrarSenha(const QString &senha)
{
    return cifrarTresVezes(senha, cifra::ChavesSenha);
}

QString DecifrarSenha(const QByteArray &cifrada)
{
    return decifrarTresVezes(cifrada, cifra::ChavesSenha);
}

QByteArray CifrarSenhaProxy(const QString &senha)
{
    return cifrarTresVezes(senha, cifra::ChavesProxy);
}

QString DecifrarSenhaProxy(const QByteArray &cifrada)
{
    return decifrarTresVezes(cifrada, cifra::ChavesProxy);
}

} // namespace vosk
