#include "core/SenhaHash.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace vosk {

namespace {

constexpr int iteracoesPadrao = 100000;
constexpr int tamanhoSal = 16;
constexpr int tamanhoHash = 32;
// A stored text asking for more work than this is refused rather than computed.
constexpr int iteracoesMaximas = 10000000;
constexpr QLatin1String prefixo("pbkdf2-sha256");

QByteArray bloco(
    QMessageAuthenticationCode &hmac, const QByteArray &sal, int iteracoes, quint32 indice)
{
    const char indiceBE[4]
        = {char(indice >> 24), char(indice >> 16), char(indice >> 8), char(indice)};
    hmac.reset();
    hmac.addData(sal);
    hmac.addData(indiceBE, 4);
    QByteArray u = hmac.result();
    QByteArray t = u;
    for (int i = 1; i < iteracoes; ++i) {
        hmac.reset();
        hmac.addData(u);
        u = hmac.result();
        for (qsizetype k = 0; k < t.size(); ++k)
            t[k] = char(t[k] ^ u[k]);
    }
    return t;
}

bool iguaisTempoConstante(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    uchar diferenca = 0;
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
    if (iteracoes < 1 || tamanho < 1)
        return QByteArray();
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, senha);
    QByteArray chave;
    for (quint32 indice = 1; chave.size() < tamanho; ++indice)
        chave += bloco(hmac, sal, iteracoes, indice);
    chave.truncate(tamanho);
    return chave;
}

QString HashSenha(const QString &senha)
{
    QByteArray sal(tamanhoSal, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(
        reinterpret_cast<quint32 *>(sal.data()), tamanhoSal / int(sizeof(quint32)));
    const QByteArray hash = Pbkdf2Sha256(senha.toUtf8(), sal, iteracoesPadrao, tamanhoHash);
    return QStringList {prefixo, QString::number(iteracoesPadrao),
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
    if (!ok || iteracoes < 1 || iteracoes > iteracoesMaximas)
        return false;
    const QByteArray sal = base64Estrito(partes[2]);
    const QByteArray esperado = base64Estrito(partes[3]);
    if (sal.isEmpty() || esperado.size() != tamanhoHash)
        return false;
    const QByteArray obtido = Pbkdf2Sha256(senha.toUtf8(), sal, iteracoes, int(esperado.size()));
    return iguaisTempoConstante(obtido, esperado);
}

} // namespace vosk
