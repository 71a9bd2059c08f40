#pragma once

// What the batch's benchmarks share: the base's period, the direct read of what the batch
// reads, and a server of their own with a client logged in to it.

#include "bench/gerar_base/GeradorBase.h"
#include "client/data/ConnectionBroker.h"
#include "packet/Packet.h"
#include "server/AmbienteServidor.h"
#include "server/MonitorConexoes.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace vosk::remote {
class Servidor;
}

namespace bancada {

extern const QString Usuario; // the database's owner, who attaches directly

// One statement in a transaction of its own, committed.
void Executar(const QString &banco, const QString &sql, const vosk::packet::Params &params = {});

// The statements the batch reads a source and period with, the values written in.
QStringList Leituras(int ano, int mes);

// The period the batch calculates (the last closed one) of a base generated before.
gerador::Resumo PeriodoDaBase(const QString &banco);

struct Leitura
{
    qint64 linhas = 0; // -1: a read failed
    double segundos = 0;
};

// Every statement of Leituras fetched straight with libfbclient.
Leitura LerDireto(const QString &banco, int ano, int mes);

// A server of its own on `banco` (its settings written into `pasta`) and a client logged in
// as "bench", a user of the role ro_admin the constructor adds to the database.
class ServidorDoLote
{
public:
    ServidorDoLote(const QString &banco, const QString &pasta);
    ~ServidorDoLote();
    vosk::data::ConnectionBroker &broker() { return m_broker; }

private:
    vosk::server::MonitorConexoes m_monitor;
    std::unique_ptr<vosk::server::AmbienteServidor> m_ambiente;
    std::unique_ptr<vosk::remote::Servidor> m_servidor;
    vosk::data::ConnectionBroker m_broker;
};

} // namespace bancada
