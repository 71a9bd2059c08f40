/*
 * Keeps the server's method handlers under their case-folded names, so a lookup ignores case,
 * while the registered spelling is kept for messages. A handler either returns a result array or
 * writes a data packet through a DatasetWriter. chamar runs either kind and wraps a packet as a
 * result with one value, while escreverPacote hands the caller's writer straight to a packet
 * handler. An unknown name throws ErroChamada.
 */
#include "remote/Despachante.h"

#include "packet/DatasetWriter.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"

namespace vosk::remote {

void Despachante::registrar(const QString &nome, Tratador tratador)
{
    m_tratadores.insert(nome.toCaseFolded(), Entrada {nome, std::move(tratador), {}});
}

void Despachante::registrarPacote(const QString &nome, TratadorPacote tratador)
{
    m_tratadores.insert(nome.toCaseFolded(), Entrada {nome, {}, std::move(tratador)});
}

bool Despachante::contem(const QString &nome) const
{
    return m_tratadores.contains(nome.toCaseFolded());
}

QString Despachante::nomeRegistrado(const QString &nome) const
{
    const auto it = m_tratadores.constFind(nome.toCaseFolded());
    // An empty string means the name is not registered.
    return it == m_tratadores.cend() ? QString() : it->nome;
}

const Despachante::Entrada &Despachante::entrada(const QString &nome) const
{
    const auto it = m_tratadores.constFind(nome.toCaseFolded());
    if (it == m_tratadores.cend())
        // The name is the peer's text: keep the message short whatever it sent.
        throw ErroChamada(QStringLiteral("Método desconhecido: %1").arg(nome.left(100)));
    return *it;
}

QCborArray Despachante::chamar(const QString &nome, const QCborArray &args) const
{
    const Entrada &e = entrada(nome);
    if (e.tratador)
        return e.tratador(args);
    QByteArray pacote;
    // The packet is written whole into a buffer in memory before it becomes the single value of
    // the result.
    packet::DatasetWriter escritor(pacote);
    e.tratadorPacote(args, escritor);
    return {valorPacote(pacote)};
}

bool Despachante::respondePacote(const QString &nome) const
{
    const auto it = m_tratadores.constFind(nome.toCaseFolded());
    // True only for names registered through registrarPacote.
    return it != m_tratadores.cend() && it->tratadorPacote;
}

void Despachante::escreverPacote(
    const QString &nome, const QCborArray &args, packet::DatasetWriter &escritor) const
{
    const Entrada &e = entrada(nome);
    // The error names the method as it was registered, not as the peer spelled it.
    if (!e.tratadorPacote)
        throw ErroChamada(QStringLiteral("O método %1 não responde um pacote.").arg(e.nome));
    e.tratadorPacote(args, escritor);
}

} // namespace vosk::remote
