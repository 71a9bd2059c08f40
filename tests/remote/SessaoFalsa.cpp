/*
 * Fakes a remote session for the protocol tests. The constructor registers named handlers in a
 * Despachante, and chamar forwards each call to it. Every session of a test shares one Registro,
 * whose mutex guards all its counters. chamar keeps chamadasEmCurso raised for the length of a
 * call, and conferirThread counts work done off the thread that built the session. encerrar
 * records the id and wakes waiters on mudou, and the Encontro handler turns the shared counters
 * into a barrier.
 */
#include "tests/remote/SessaoFalsa.h"

#include "remote/Argumentos.h"
#include "remote/Erros.h"

#include <QThread>

#include <chrono>
#include <stdexcept>

using namespace vosk::remote;

// Each accessor takes the mutex, so a test thread reads a consistent value while session threads
// keep writing.
QList<quint64> Registro::encerradasAgora()
{
    std::unique_lock trava(mutex);
    return encerradas;
}

int Registro::foraDaThread()
{
    std::unique_lock trava(mutex);
    return foraDaPropriaThread;
}

int Registro::emCurso()
{
    std::unique_lock trava(mutex);
    return chamadasEmCurso;
}

// The constructing thread becomes the reference that conferirThread compares against.
SessaoFalsa::SessaoFalsa(const InfoConexao &info, Registro &registro)
    : m_info(info)
    , m_registro(registro)
    , m_thread(QThread::currentThread())
{
    m_metodos.registrar(QStringLiteral("Eco"), [](const QCborArray &args) { return args; });
    m_metodos.registrar(QStringLiteral("Rollback"),
        [](const QCborArray &) { return QCborArray {QStringLiteral("Rollback")}; });
    m_metodos.registrar(QStringLiteral("Id"), [this](const QCborArray &) {
        return QCborArray {qint64(m_info.id), m_info.endereco};
    });
    m_metodos.registrar(QStringLiteral("Dormir"), [](const QCborArray &args) {
        const int ms = Argumentos(QStringLiteral("Dormir"), args).inteiro32(0);
        QThread::msleep(ms);
        return QCborArray {ms};
    });
    m_metodos.registrar(QStringLiteral("Somar"), [](const QCborArray &args) {
        const Argumentos a(QStringLiteral("Somar"), args);
        a.exigirQuantidade(2);
        return QCborArray {a.inteiro(0) + a.inteiro(1)};
    });
    // The explicit return type is needed because the lambda only throws. Its three branches raise
    // an ErroChamada, a std::exception and an int, so each kind of failure can be produced on
    // demand.
    m_metodos.registrar(QStringLiteral("Falhar"), [](const QCborArray &args) -> QCborArray {
        const QString tipo = Argumentos(QStringLiteral("Falhar"), args).texto(0);
        if (tipo == u"chamada")
            throw ErroChamada(QStringLiteral("Não há período aberto."));
        if (tipo == u"padrao")
            throw std::runtime_error("falha de E/S");
        throw 1;
    });
    m_metodos.registrar(
        QStringLiteral("Encontro"), [this](const QCborArray &args) { return encontro(args); });
}

SessaoFalsa::~SessaoFalsa()
{
    conferirThread();
}

QCborArray SessaoFalsa::chamar(const QString &metodo, const QCborArray &args)
{
    conferirThread();
    {
        std::unique_lock trava(m_registro.mutex);
        ++m_registro.chamadasEmCurso;
    }
    // Fim decrements on scope exit, so a handler that throws still leaves the in-flight count
    // balanced.
    struct Fim
    {
        Registro &r;
        ~Fim()
        {
            std::unique_lock trava(r.mutex);
            --r.chamadasEmCurso;
        }
    } fim {m_registro};
    return m_metodos.chamar(metodo, args);
}

void SessaoFalsa::encerrar()
{
    conferirThread();
    std::unique_lock trava(m_registro.mutex);
    m_registro.encerradas.append(m_info.id);
    m_registro.mudou.notify_all();
}

void SessaoFalsa::conferirThread()
{
    if (QThread::currentThread() == m_thread)
        return;
    std::unique_lock trava(m_registro.mutex);
    ++m_registro.foraDaPropriaThread;
}

// Waits until `quantos` sessions are inside this call at once: it only completes when the
// sessions run side by side.
QCborArray SessaoFalsa::encontro(const QCborArray &args)
{
    const Argumentos a(QStringLiteral("Encontro"), args);
    a.exigirQuantidade(2);
    const qint64 quantos = a.inteiro(0);
    std::unique_lock trava(m_registro.mutex);
    ++m_registro.chegadas;
    m_registro.mudou.notify_all();
    const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The predicate form rechecks after each wakeup. With quantos 3, the first two callers wait;
    // the third raises chegadas to 3, notifies, and all three return. After 20 seconds the error
    // reports how far the count got, e.g. "1 de 2".
    if (!m_registro.mudou.wait_until(trava, prazo, [&] { return m_registro.chegadas >= quantos; }))
        throw ErroChamada(
            QStringLiteral("Encontro incompleto: %1 de %2.").arg(m_registro.chegadas).arg(quantos));
    return {args.at(1)};
}
