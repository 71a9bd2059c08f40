/*
 * Runs one background thread that polls the sockets of connections busy in a call, and calls a
 * callback once when a peer hangs up. vigiar registers a descriptor and wakes the thread through
 * an eventfd; rodar rebuilds its poll set on each wake, and esquecer removes an entry. Callbacks
 * run while m_mutex is held, which is what lets esquecer return only after a running callback has
 * finished.
 */
#include "remote/VigiaSaidas.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace vosk::remote {

VigiaSaidas::VigiaSaidas()
    : m_aviso(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{ }

VigiaSaidas::~VigiaSaidas()
{
    {
        std::unique_lock trava(m_mutex);
        m_parar = true;
    }
    // Wakes poll so rodar sees m_parar and returns before the join.
    acordar();
    if (m_thread.joinable())
        m_thread.join();
    if (m_aviso >= 0)
        ::close(m_aviso);
}

quint64 VigiaSaidas::vigiar(int descritor, std::function<void()> aoSair)
{
    std::unique_lock trava(m_mutex);
    if (m_aviso < 0 || descritor < 0)
        return 0; // no eventfd: calls simply are not watched
    if (!m_thread.joinable())
        m_thread = std::thread([this] { rodar(); });
    const quint64 id = ++m_ultimoId;
    m_vigiados.emplace(id, Vigiado {descritor, std::move(aoSair)});
    trava.unlock();
    // The wake makes rodar rebuild its poll set with the new descriptor.
    acordar();
    return id;
}

void VigiaSaidas::esquecer(quint64 id)
{
    if (id == 0)
        return;
    {
        // Waits for an `aoSair` running now: it runs under the lock.
        std::unique_lock trava(m_mutex);
        m_vigiados.erase(id);
    }
    acordar();
}

void VigiaSaidas::acordar()
{
    if (m_aviso < 0)
        return;
    const quint64 um = 1;
    [[maybe_unused]] const auto escrito = ::write(m_aviso, &um, sizeof um);
}

void VigiaSaidas::rodar()
{
    std::vector<pollfd> descritores;
    std::vector<quint64> ids;
    for (;;) {
        // Slot 0 is always the eventfd, paired with id 0, so descritores and ids keep the same
        // indices.
        descritores.assign(1, pollfd {m_aviso, POLLIN, 0});
        ids.assign(1, 0);
        {
            std::unique_lock trava(m_mutex);
            if (m_parar)
                return;
            // Only a peer's close is asked for: data waiting to be read is the next call's.
            for (const auto &[id, v] : m_vigiados) {
                descritores.push_back(pollfd {v.descritor, POLLRDHUP, 0});
                ids.push_back(id);
            }
        }
        // No timeout: the loop wakes only on a hang-up or a write to the eventfd; EINTR goes round
        // again.
        if (::poll(descritores.data(), descritores.size(), -1) < 0 && errno != EINTR)
            return;
        quint64 avisos = 0;
        // Reading drains the eventfd's counter so it stops being readable; the descriptor is
        // nonblocking, so with no wake pending the read just fails.
        [[maybe_unused]] const auto lido = ::read(m_aviso, &avisos, sizeof avisos);
        std::unique_lock trava(m_mutex);
        for (size_t i = 1; i < descritores.size(); ++i) {
            // POLLHUP, POLLERR and POLLNVAL come back even though only POLLRDHUP was asked for.
            if (!(descritores[i].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)))
                continue;
            const auto it = m_vigiados.find(ids[i]);
            if (it == m_vigiados.end())
                continue; // its call ended meanwhile
            // The callback is moved out and its entry erased before it runs, so it fires at most
            // once.
            const std::function<void()> aoSair = std::move(it->second.aoSair);
            m_vigiados.erase(it); // once
            aoSair();
        }
    }
}

} // namespace vosk::remote
