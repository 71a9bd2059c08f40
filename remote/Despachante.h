#pragma once

#include <QCborArray>
#include <QHash>
#include <QString>

#include <functional>

namespace vosk::remote {

// Method name -> handler, names matched regardless of case ("RollBack" reaches "Rollback").
class Despachante
{
public:
    using Tratador = std::function<QCborArray(const QCborArray &args)>;

    void registrar(const QString &nome, Tratador tratador);
    bool contem(const QString &nome) const;
    // The registered spelling of `nome`, or an empty text.
    QString nomeRegistrado(const QString &nome) const;
    // Runs the handler; an unknown name throws ErroChamada("Método desconhecido: X").
    QCborArray chamar(const QString &nome, const QCborArray &args) const;

private:
    struct Entrada
    {
        QString nome;
        Tratador tratador;
    };
    QHash<QString, Entrada> m_tratadores;
};

} // namespace vosk::remote
