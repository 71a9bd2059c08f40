#pragma once

// Another process's hand in a test: a thread that keeps changing what a name is while the test
// reads or writes it, and a watchdog that turns a wait for good on a FIFO into a failure.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vosk::teste {

// `passo` run over and over on a thread of its own, from construction (which returns once it ran
// a few times, so the test starts amid the changes) until destruction.
class Trocador
{
public:
    explicit Trocador(std::function<void()> passo)
        : m_thread([this, passo = std::move(passo)] {
            while (!m_parar.load()) {
                passo();
                m_voltas.fetch_add(1);
            }
        })
    {
        while (m_voltas.load() < 10)
            std::this_thread::yield();
    }
    Trocador(const Trocador &) = delete;
    Trocador &operator=(const Trocador &) = delete;
    ~Trocador()
    {
        m_parar = true;
        m_thread.join();
    }
    long voltas() const { return m_voltas.load(); }

private:
    std::atomic<bool> m_parar {false};
    std::atomic<long> m_voltas {0};
    std::thread m_thread;
};

// A name in `pasta` that another thread keeps turning, while trocar()'s Trocador lives, from a
// regular file holding `bytes` into a link to a FIFO (fila()) and back; made a regular file.
class NomeTrocado
{
public:
    NomeTrocado(const QString &pasta, const QString &nome, const QByteArray &bytes)
        : m_caminho(pasta + u'/' + nome)
        , m_fila(pasta + QStringLiteral("/fila"))
        , m_comum(QFile::encodeName(pasta + QStringLiteral("/comum")))
        // Two names to make each kind under: rename() leaves in place a name that is another
        // link to the file it would replace.
        , m_novoComum(QFile::encodeName(pasta + QStringLiteral("/novo-comum")))
        , m_novaLigacao(QFile::encodeName(pasta + QStringLiteral("/nova-ligacao")))
    {
        QFile comum(QFile::decodeName(m_comum));
        m_pronto = comum.open(QIODevice::WriteOnly) && comum.write(bytes) == bytes.size();
        comum.close();
        m_pronto = m_pronto && ::mkfifo(QFile::encodeName(m_fila).constData(), 0600) == 0
            && ::link(m_comum.constData(), QFile::encodeName(m_caminho).constData()) == 0;
    }
    bool pronto() const { return m_pronto; }
    QString caminho() const { return m_caminho; }
    QString fila() const { return m_fila; }

    std::unique_ptr<Trocador> trocar() const
    {
        return std::make_unique<Trocador>(
            [this, nome = QFile::encodeName(m_caminho), fila = QFile::encodeName(m_fila)] {
                ::link(m_comum.constData(), m_novoComum.constData());
                ::rename(m_novoComum.constData(), nome.constData());
                ::symlink(fila.constData(), m_novaLigacao.constData());
                ::rename(m_novaLigacao.constData(), nome.constData());
            });
    }

private:
    QString m_caminho, m_fila;
    QByteArray m_comum, m_novoComum, m_novaLigacao;
    bool m_pronto = false;
};

// Past `prazo`, whatever waits in the open of one of `filas` (a reader for a writer, a writer
// for a reader) is set free by opening the other end, again and again until the watchdog is
// destroyed, and disparou() is true: the test then fails instead of stalling. Past four times
// `prazo`, the program is ended.
class Vigia
{
public:
    Vigia(const QStringList &filas, std::chrono::milliseconds prazo)
        : m_thread([this, prazo, nomes = encode(filas)] { vigiar(nomes, prazo); })
    { }
    Vigia(const Vigia &) = delete;
    Vigia &operator=(const Vigia &) = delete;
    ~Vigia()
    {
        {
            const std::lock_guard trava(m_mutex);
            m_fim = true;
        }
        m_aviso.notify_all();
        m_thread.join();
    }
    bool disparou() const { return m_disparou.load(); }

private:
    static std::vector<QByteArray> encode(const QStringList &filas)
    {
        std::vector<QByteArray> nomes;
        for (const QString &f : filas)
            nomes.push_back(QFile::encodeName(f));
        return nomes;
    }

    void vigiar(const std::vector<QByteArray> &nomes, std::chrono::milliseconds prazo)
    {
        std::unique_lock trava(m_mutex);
        if (m_aviso.wait_for(trava, prazo, [this] { return m_fim; }))
            return;
        m_disparou = true;
        std::signal(SIGPIPE, SIG_IGN); // a writer set free writes into a FIFO nobody reads
        const auto limite = std::chrono::steady_clock::now() + 3 * prazo;
        while (!m_aviso.wait_for(trava, std::chrono::milliseconds(20), [this] { return m_fim; })) {
            if (std::chrono::steady_clock::now() > limite) {
                std::fprintf(stderr, "Vigia: the test still waits on a FIFO; ended.\n");
                std::abort();
            }
            // Each open counts as the partner the waiting open waits for, even closed at once.
            for (const QByteArray &nome : nomes) {
                for (const int modo : {O_RDONLY, O_WRONLY}) {
                    const int fd = ::open(nome.constData(), modo | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0)
                        ::close(fd);
                }
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_aviso;
    bool m_fim = false;
    std::atomic<bool> m_disparou {false};
    std::thread m_thread;
};

} // namespace vosk::teste
