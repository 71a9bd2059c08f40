#pragma once

// The transaction rule of the session's methods (declared in VOSKRdm.h).

#include "server/VOSKRdm.h"
#include "server/firebird/Transaction.h"

namespace vosk::server {

template<class F, class C> auto TVOSKObjectServer::naTransacao(F &&f, C &&confirmar)
{
    const EmUso emUso(*this, anexo());
    if (m_transacao && m_transacao->ativa())
        return f(*m_transacao);
    fb::Transaction propria(anexo(), opcoesTransacao());
    auto resultado = f(propria); // a throw leaves `propria` to roll back
    if (confirmar(resultado))
        propria.commit();
    else
        propria.rollback();
    return resultado;
}

template<class F> auto TVOSKObjectServer::naTransacao(F &&f)
{
    return naTransacao(std::forward<F>(f), [](const auto &) { return true; });
}

} // namespace vosk::server
