#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vosk::data {

// A handler assigned over another one of the same event: a fault of the program (the first
// handler would be lost without a word), never of the user's data.
class EventConflict : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

namespace detail {
[[noreturn]] void eventConflict(const char *event, const QObject *source);
[[noreturn]] void eventWithoutOwner(const char *event, const QObject *source);
} // namespace detail

// An event of a dataset that one handler or several owners hear.
//
// - `event = handler` sets the one handler without an owner (a window's own, as the platform's
//   events are set). Setting another over it throws EventConflict: the first would be lost.
//   Assigning an empty handler (nullptr, {}) clears it, and the event can be set again.
// - `event.add(owner, handler)` subscribes a handler that goes with its owner: removed by
//   `event.remove(owner)` or when the owner is destroyed. Any number of owners hear the event.
//
// The handlers run in the order they were set or added. One that throws (silentAbort() refusing
// the operation, or any error) stops the rest, and the exception goes on to the operation.
// A handler may set, add or remove handlers while the event runs: what was added runs from the
// next time on, what was removed runs no more.
template<class... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    // `name` and `source` (the dataset) name the event in the message of a conflict.
    Event(const char *name, const QObject *source)
        : m_name(name)
        , m_source(source)
    { }
    Event(const Event &) = delete;
    Event &operator=(const Event &) = delete;

    Event &operator=(Handler handler)
    {
        Item *proprio = semDono();
        if (!handler) {
            if (proprio) {
                proprio->retirado = true;
                limpar();
            }
            return *this;
        }
        if (proprio)
            detail::eventConflict(m_name, m_source);
        m_itens.push_back(std::make_unique<Item>(Item {{}, false, false, std::move(handler)}));
        return *this;
    }

    void add(QObject *owner, Handler handler)
    {
        if (!owner || !handler)
            detail::eventWithoutOwner(m_name, m_source);
        limpar();
        m_itens.push_back(std::make_unique<Item>(Item {owner, true, false, std::move(handler)}));
    }

    void remove(const QObject *owner)
    {
        for (const auto &item : m_itens) {
            if (item->temDono && item->dono == owner)
                item->retirado = true;
        }
        limpar();
    }

    explicit operator bool() const
    {
        for (const auto &item : m_itens) {
            if (item->vivo())
                return true;
        }
        return false;
    }

    void operator()(Args... args)
    {
        // The handlers stay in place while they run (removed ones are only marked): a handler
        // running is never destroyed under itself.
        const size_t n = m_itens.size();
        ++m_rodando;
        try {
            for (size_t i = 0; i < n; ++i) {
                const Item &item = *m_itens[i];
                if (item.vivo())
                    item.handler(args...);
            }
        } catch (...) {
            terminar();
            throw;
        }
        terminar();
    }

private:
    struct Item
    {
        QPointer<QObject> dono;
        bool temDono;
        bool retirado;
        Handler handler;

        bool vivo() const { return !retirado && (!temDono || dono); }
    };

    Item *semDono() const
    {
        for (const auto &item : m_itens) {
            if (!item->temDono && !item->retirado)
                return item.get();
        }
        return nullptr;
    }

    void terminar()
    {
        --m_rodando;
        limpar();
    }

    // The handlers removed, and those whose owner is gone, dropped (not while the event runs).
    void limpar()
    {
        if (m_rodando == 0)
            std::erase_if(m_itens, [](const auto &item) { return !item->vivo(); });
    }

    const char *m_name;
    const QObject *m_source;
    std::vector<std::unique_ptr<Item>> m_itens;
    int m_rodando = 0;
};

} // namespace vosk::data
