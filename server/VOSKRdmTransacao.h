/*
 * Runs a callback in the session's active transaction when there is one, leaving its end to that
 * transaction's owner; otherwise in a transaction of its own, reusing one begun in advance on the
 * current attachment, committed or rolled back as confirmar judges the result. The shorter
 * overloads pass no advance transaction and always confirm.
 */
#pragma once

// The transaction rule of the session's methods (declared in VOSKRdm.h).

#include "server/VOSKRdm.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/Transaction.h"

namespace vosk::server {

template<class F, class C>
auto TVOSKObjectServer::naTransacao(F &&f, C &&confirmar, TransacaoAdiantada adiantada)
{
    const EmUso emUso(*this, anexo());
    if (m_transacao && m_transacao->ativa())
        return f(*m_transacao);
    std::unique_ptr<fb::Transaction> propria = adiantada.valid() ? adiantada.get() : nullptr;
    // An advance transaction begun on another attachment is dropped and a new one started.
    if (!propria || propria->anexo() != anexo().interface())
        propria = std::make_unique<fb::Transaction>(anexo(), opcoesTransacao());
    auto resultado = f(*propria); // a throw leaves `propria` to roll back
    if (confirmar(resultado))
        propria->commit();
    else
        propria->rollback();
    return resultado;
}

template<class F, class C> auto TVOSKObjectServer::naTransacao(F &&f, C &&confirmar)
{
    return naTransacao(std::forward<F>(f), std::forward<C>(confirmar), TransacaoAdiantada());
}

template<class F> auto TVOSKObjectServer::naTransacao(F &&f)
{
    return naTransacao(std::forward<F>(f), [](const auto &) { return true; });
}

} // namespace vosk::server
