#pragma once

#include <QByteArray>
#include <QCborArray>
#include <QString>

namespace vosk::remote {

// Reads a call's arguments by position, checking count and kind. Every fault throws
// ErroChamada("Argumentos inválidos para <método>: ...").
class Argumentos
{
public:
    Argumentos(const QString &metodo, const QCborArray &args);

    qsizetype quantidade() const { return m_args.size(); }
    void exigirQuantidade(qsizetype quantidade) const;

    QString texto(qsizetype posicao) const;
    qint64 inteiro(qsizetype posicao) const;
    qint32 inteiro32(qsizetype posicao) const;
    double numero(qsizetype posicao) const; // an integer or a double
    bool logico(qsizetype posicao) const;
    QByteArray bytes(qsizetype posicao) const; // a byte string
    QByteArray pacote(qsizetype posicao) const; // a byte string, under tag 24 or not
    bool nulo(qsizetype posicao) const;

private:
    QCborValue valor(qsizetype posicao) const;
    [[noreturn]] void falhar(const QString &motivo) const;
    [[noreturn]] void tipoErrado(qsizetype posicao, const QString &esperado) const;

    QString m_metodo;
    QCborArray m_args;
};

} // namespace vosk::remote
