#pragma once

#include "client/pricebase/calc/BasePrecos.h"

#include <QSet>

namespace vosk::data {
class ConnectionBroker;
}

// The price caches of a services window: a snapshot of the price base holding only what the
// compositions shown so far need, read through the server on demand and kept until the window
// closes (a price read once is not read again). The pricing engine reads the snapshot.
namespace vosk::pricebase {

class PrecosJanela
{
public:
    explicit PrecosJanela(data::ConnectionBroker &broker);

    // The periods, their social charges and the last closed period (read again on each call).
    void CarregarPeriodos();
    const BasePrecos &base() const { return m_base; }

    // Every item of the composition of P in the snapshot, and, for each auxiliary service, its
    // composition of the period it lends it from, to any depth.
    void GarantirComposicao(const QList<LinhaComposicao> &composicao, const Periodo &p);
    // The input with its price rows and equipment costs of every period; false when it does
    // not exist.
    bool GarantirInsumo(const ChaveItem &chave);
    // The same for many inputs at once (a few reads for them all).
    void GarantirInsumos(const QList<ChaveItem> &chaves);
    // The service with its price rows of every period; false when it does not exist.
    bool GarantirServico(const ChaveItem &chave);
    // Every input and service read so far forgotten (the periods stay): the next compositions
    // read their prices again, as the database holds them now.
    void EsquecerItens();

private:
    void GarantirComposicaoServico(const ChaveItem &chave, const Periodo &x);
    void LerInsumos(const QString &fonte, const QList<int> &codigos);

    data::ConnectionBroker &m_broker;
    BasePrecos m_base;
    QSet<ChaveItem> m_insumosLidos;
    QSet<ChaveItem> m_servicosLidos;
    QSet<QString> m_composicoesLidas;
};

} // namespace vosk::pricebase
