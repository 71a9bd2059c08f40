#pragma once

#include "client/data/ConnectionBroker.h"

#include <type_traits>
#include <utility>

namespace vosk::data {

// Runs `trabalho` in a server transaction of its own: committed when it returns, rolled back
// when it throws (the exception goes on). A lost connection needs no rollback: the server
// rolls the transaction back by itself. The one way the client brackets a transaction.
template<class Trabalho> auto EmTransacao(ConnectionBroker &broker, Trabalho &&trabalho)
{
    broker.StartTransaction();
    try {
        if constexpr (std::is_void_v<decltype(trabalho())>) {
            std::forward<Trabalho>(trabalho)();
            broker.Commit();
        } else {
            auto resultado = std::forward<Trabalho>(trabalho)();
            broker.Commit();
            return resultado;
        }
    } catch (...) {
        try {
            if (broker.emTransacao())
                broker.Rollback();
        } catch (...) {
            // the connection is gone: the server rolls the transaction back by itself
        }
        throw;
    }
}

} // namespace vosk::data
