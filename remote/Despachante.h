#pragma once

#include <QCborArray>
#include <QHash>
#include <QString>

#include <functional>

namespace vosk::packet {
class DatasetWriter;
}

namespace vosk::remote {

// Method name -> handler, names matched regardless of case ("RollBack" reaches "Rollback").
// A call that answers one data packet (Select, GetRecords...) has a handler of its own kind,
// which writes the packet's rows as it produces them (RespostaPacote takes them to the peer).
class Despachante
{
public:
    using Tratador = std::function<QCborArray(const QCborArray &args)>;
    // Writes the dataset (begin to end) through the writer.
    using TratadorPacote = std::function<void(const QCborArray &args, packet::DatasetWriter &)>;

    void registrar(const QString &nome, Tratador tratador);
    void registrarPacote(const QString &nome, TratadorPacote tratador);
    bool contem(const QString &nome) const;
    // The registered spelling of `nome`, or an empty text.
    QString nomeRegistrado(const QString &nome) const;
    // Runs the handler; an unknown name throws ErroChamada("Método desconhecido: X"). A packet
    // call answers its whole packet as the result's one value.
    QCborArray chamar(const QString &nome, const QCborArray &args) const;
    bool respondePacote(const QString &nome) const;
    // Runs a packet call's handler: the packet goes to the writer.
    void escreverPacote(
        const QString &nome, const QCborArray &args, packet::DatasetWriter &escritor) const;

private:
    struct Entrada
    {
        QString nome;
        Tratador tratador;
        TratadorPacote tratadorPacote;
    };
    const Entrada &entrada(const QString &nome) const;
    QHash<QString, Entrada> m_tratadores;
};

} // namespace vosk::remote
