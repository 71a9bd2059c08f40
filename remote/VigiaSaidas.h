#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace vosk::remote {

// Watches the connections whose call is running (their thread is busy in the call, so their
// event loop sees nothing) and tells, on a thread of its own, when a peer has closed its end:
// the session can then cancel the statement it is running for nobody. One per server.
class VigiaSaidas
{
public:
    VigiaSaidas();
    ~VigiaSaidas();
    VigiaSaidas(const VigiaSaidas &) = delete;
    VigiaSaidas &operator=(const VigiaSaidas &) = delete;

    // From now until esquecer(id), `aoSair` runs once, on the watch's thread, if the peer of
    // the socket `descritor` closes its end or the connection fails. Returns the id.
    quint64 vigiar(int descritor, std::function<void()> aoSair);
    // When this returns, the `aoSair` of `id` is not running and never will.
    void esquecer(quint64 id);

private:
    struct Vigiado
    {
        int descritor = -1;
        std::function<void()> aoSair;
    };

    void rodar();
    void acordar();

    std::mutex m_mutex;
    std::map<quint64, Vigiado> m_vigiados;
    quint64 m_ultimoId = 0;
    bool m_parar = false;
    int m_aviso = -1; // eventfd: wakes the watch when the set changes
    std::thread m_thread; // started at the first vigiar
};

} // namespace vosk::remote
