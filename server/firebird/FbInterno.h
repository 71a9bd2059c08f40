#pragma once

// Internal to the database layer: the master interface and the status wrapper that turns
// Firebird's exceptions into vosk::fb::Erro. Only the layer's .cpp files include it.

#include "server/firebird/ErroFb.h"

#include <firebird/Interface.h>

#include <utility>

namespace vosk::fb::interno {

Firebird::IMaster *master();
Firebird::IUtil *util();

// The message text, SQLCODE and first GDS code of a failed status.
Erro erroDe(Firebird::IStatus *status);

// A status object of the master interface, disposed on destruction.
class Status
{
public:
    Status();
    ~Status();
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    Firebird::ThrowStatusWrapper *get() { return &m_wrapper; }

private:
    Firebird::ThrowStatusWrapper m_wrapper;
};

// Runs f(ThrowStatusWrapper *) and turns a Firebird exception into Erro.
template<class F> decltype(auto) protegido(F &&f)
{
    Status status;
    try {
        return std::forward<F>(f)(status.get());
    } catch (const Firebird::FbException &e) {
        throw erroDe(e.getStatus());
    }
}

// Releases a reference-counted interface (attachment, statement, result set, blob...) held
// by a plain pointer, ignoring failures: used where an error is already on its way.
template<class I> void liberar(I *&objeto)
{
    if (objeto) {
        objeto->release();
        objeto = nullptr;
    }
}

// Ends an interface with `fim(objeto, status)` (close, cancel, free...), where an error is
// already on its way or in a destructor: when that fails too, the interface is just released.
template<class I, class F> void encerrar(I *&objeto, F &&fim)
{
    if (!objeto)
        return;
    Status status;
    try {
        fim(objeto, status.get());
        objeto = nullptr;
    } catch (const Firebird::FbException &) {
        liberar(objeto);
    }
}

} // namespace vosk::fb::interno
