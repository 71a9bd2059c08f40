#pragma once

// Internal to the session's .cpp files: the transaction rule of the methods.

#include "Transaction.h"
#include "VOSKRdm.h"

namespace vosk::server {

template<class F> auto TVOSKObjectServer::naTransacao(F &&f)
{
    if (m_transacao && m_transacao->ativa())
        return f(*m_transacao);
    fb::Transaction propria(anexo(), opcoesTransacao());
    auto resultado = f(propria); // a throw leaves `propria` to roll back
    propria.commit();
    return resultado;
}

} // namespace vosk::server
