#pragma once

#include "client/data/ConnectionBroker.h"

#include <type_traits>
#include <utility>

namespace vosk::data {

// A server transaction of its own: begun when the guard is made, rolled back when the guard
// goes unless Confirmar committed it first. A lost connection needs no rollback: the server
// rolls the transaction back by itself.
class TransacaoServidor
{
public:
    explicit TransacaoServidor(ConnectionBroker &broker)
        : m_broker(broker)
    {
        m_broker.StartTransaction();
    }
    ~TransacaoServidor()
    {
        if (m_confirmada)
            return;
        try {
            if (m_broker.emTransacao())
                m_broker.Rollback();
        } catch (...) {
            // the connection is gone: the server rolls the transaction back by itself
        }
    }
    TransacaoServidor(const TransacaoServidor &) = delete;
    TransacaoServidor &operator=(const TransacaoServidor &) = delete;

    void Confirmar()
    {
        m_broker.Commit();
        m_confirmada = true;
    }

private:
    ConnectionBroker &m_broker;
    bool m_confirmada = false;
};

// Runs `trabalho` in a server transaction of its own: committed when it returns, rolled back
// when it throws (the exception goes on). The one way the client brackets a transaction.
template<class Trabalho> auto EmTransacao(ConnectionBroker &broker, Trabalho &&trabalho)
{
    TransacaoServidor transacao(broker);
    if constexpr (std::is_void_v<decltype(trabalho())>) {
        std::forward<Trabalho>(trabalho)();
        transacao.Confirmar();
    } else {
        auto resultado = std::forward<Trabalho>(trabalho)();
        transacao.Confirmar();
        return resultado;
    }
}

} // namespace vosk::data
