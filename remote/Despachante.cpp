#include "remote/Despachante.h"

#include "remote/Erros.h"

namespace vosk::remote {

void Despachante::registrar(const QString &nome, Tratador tratador)
{
    m_tratadores.insert(nome.toCaseFolded(), Entrada {nome, std::move(tratador)});
}

bool Despachante::contem(const QString &nome) const
{
    return m_tratadores.contains(nome.toCaseFolded());
}

QString Despachante::nomeRegistrado(const QString &nome) const
{
    const auto it = m_tratadores.constFind(nome.toCaseFolded());
    return it == m_tratadores.cend() ? QString() : it->nome;
}

QCborArray Despachante::chamar(const QString &nome, const QCborArray &args) const
{
    const auto it = m_tratadores.constFind(nome.toCaseFolded());
    if (it == m_tratadores.cend())
        // The name is the peer's text: keep the message short whatever it sent.
        throw ErroChamada(QStringLiteral("Método desconhecido: %1").arg(nome.left(100)));
    return it->tratador(args);
}

} // namespace vosk::remote
