#pragma once

// Internal to the database layer: the master interface and the status wrapper that turns
// Firebird's exceptions into vosk::fb::Erro. Only the layer's .cpp files include it.

#include "server/firebird/ErroFb.h"

#include <firebird/Interface.h>

#include <utility>

namespace vosk::fb::interno {

// A text the engine gives in the connection's character set (its messages, and the names of a
// statement's columns, which may be aliases such as "Município"): UTF-8 when it decodes cleanly,
// WIN1252 otherwise.
QString textoDoMotor(const QByteArray &bytes);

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

// Runs f(ThrowStatusWrapper *) with `status` and turns a Firebird exception into Erro. A
// status serves any number of calls (each call clears what the last one left): a loop of
// calls, such as fetching rows, keeps one instead of making one for every call.
template<class F> decltype(auto) protegido(Status &status, F &&f)
{
    try {
        return std::forward<F>(f)(status.get());
    } catch (const Firebird::FbException &e) {
        throw erroDe(e.getStatus());
    }
}

// The same with a status of its own.
template<class F> decltype(auto) protegido(F &&f)
{
    Status status;
    return protegido(status, std::forward<F>(f));
}

// Releases a reference-counted interface (attachment, statement, result set, blob...) or
// disposes of a builder held by a plain pointer, ignoring failures: used where an error is
// already on its way.
template<class I> void liberar(I *&objeto)
{
    if (!objeto)
        return;
    if constexpr (requires(I * o) { o->release(); })
        objeto->release();
    else
        objeto->dispose();
    objeto = nullptr;
}

// An interface held for one scope: released (a builder disposed of) when the scope ends, on
// success and on error alike. `soltar` hands it over (to a caller, or after a call such as
// detach or free that released it already).
template<class I> class Referencia
{
public:
    Referencia() = default;
    explicit Referencia(I *objeto)
        : m_objeto(objeto)
    { }
    ~Referencia() { liberar(m_objeto); }
    Referencia(const Referencia &) = delete;
    Referencia &operator=(const Referencia &) = delete;

    Referencia &operator=(I *objeto)
    {
        liberar(m_objeto);
        m_objeto = objeto;
        return *this;
    }
    I *get() const { return m_objeto; }
    I *operator->() const { return m_objeto; }
    I *soltar() { return std::exchange(m_objeto, nullptr); }

private:
    I *m_objeto = nullptr;
};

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
