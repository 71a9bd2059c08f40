/*
 * Checks a remote call's CBOR arguments by position and turns each into a C++ value. Every reader
 * first goes through valor, which rejects a missing position, then checks the CBOR kind. Any
 * mismatch reaches falhar through tipoErrado, which throws ErroChamada naming the method and the
 * argument counted from 1. Readers keep no state, so they can be called in any order and more than
 * once.
 */
#include "remote/Argumentos.h"

#include "remote/Erros.h"
#include "remote/Mensagens.h"

#include <limits>

namespace vosk::remote {

Argumentos::Argumentos(const QString &metodo, const QCborArray &args)
    : m_metodo(metodo)
    , m_args(args)
{ }

void Argumentos::exigirQuantidade(qsizetype quantidade) const
{
    if (m_args.size() != quantidade)
        falhar(QStringLiteral("esperados %1, recebidos %2").arg(quantidade).arg(m_args.size()));
}

QString Argumentos::texto(qsizetype posicao) const
{
    const QCborValue v = valor(posicao);
    if (!v.isString())
        tipoErrado(posicao, QStringLiteral("texto"));
    return v.toString();
}

qint64 Argumentos::inteiro(qsizetype posicao) const
{
    const QCborValue v = valor(posicao);
    if (!v.isInteger())
        tipoErrado(posicao, QStringLiteral("um número inteiro"));
    return v.toInteger();
}

qint32 Argumentos::inteiro32(qsizetype posicao) const
{
    const qint64 n = inteiro(posicao);
    // The full 64-bit integer is read first and then range-checked, so 3000000000 throws instead
    // of wrapping to a negative qint32.
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        falhar(QStringLiteral("o argumento %1 está fora do intervalo de um inteiro de 32 bits")
                   .arg(posicao + 1));
    return qint32(n);
}

double Argumentos::numero(qsizetype posicao) const
{
    const QCborValue v = valor(posicao);
    // A CBOR integer is also accepted as a number: 5 reads as 5.0, and integers above 2^53 may
    // round.
    if (v.isInteger())
        return double(v.toInteger());
    if (!v.isDouble())
        tipoErrado(posicao, QStringLiteral("um número"));
    return v.toDouble();
}

bool Argumentos::logico(qsizetype posicao) const
{
    const QCborValue v = valor(posicao);
    if (!v.isBool())
        tipoErrado(posicao, QStringLiteral("verdadeiro ou falso"));
    return v.toBool();
}

QByteArray Argumentos::bytes(qsizetype posicao) const
{
    const QCborValue v = valor(posicao);
    if (!v.isByteArray())
        tipoErrado(posicao, QStringLiteral("uma sequência de bytes"));
    return v.toByteArray();
}

QByteArray Argumentos::pacote(qsizetype posicao) const
{
    // Throws the type error for any value that bytesDoPacote cannot turn into packet bytes.
    const auto dados = bytesDoPacote(valor(posicao));
    if (!dados)
        tipoErrado(posicao, QStringLiteral("um pacote de dados"));
    return *dados;
}

bool Argumentos::nulo(qsizetype posicao) const
{
    const QCborValue v = valor(posicao);
    // Undefined counts as null too; a missing position still throws through valor.
    return v.isNull() || v.isUndefined();
}

QCborValue Argumentos::valor(qsizetype posicao) const
{
    // Positions are 0-based here, but the messages count from 1.
    if (posicao < 0 || posicao >= m_args.size())
        falhar(QStringLiteral("falta o argumento %1").arg(posicao + 1));
    return m_args.at(posicao);
}

void Argumentos::falhar(const QString &motivo) const
{
    throw ErroChamada(QStringLiteral("Argumentos inválidos para %1: %2.").arg(m_metodo, motivo));
}

void Argumentos::tipoErrado(qsizetype posicao, const QString &esperado) const
{
    falhar(
        QStringLiteral("o argumento %1 deve ser %2").arg(QString::number(posicao + 1), esperado));
}

} // namespace vosk::remote
