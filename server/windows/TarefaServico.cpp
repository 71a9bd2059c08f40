/*
 * Runs one job at a time on a QThread it creates, passing the job a callback that emits linha from
 * that thread; once the thread finishes, it is waited for and deleted, m_thread cleared and
 * terminada emitted.
 */
#include "server/windows/TarefaServico.h"

#include <QThread>

namespace vosk::server::windows {

TarefaServico::TarefaServico(QObject *parent)
    : QObject(parent)
{ }

TarefaServico::~TarefaServico()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void TarefaServico::iniciar(Trabalho trabalho)
{
    // A call while a job runs is ignored.
    if (m_thread)
        return;
    m_thread = QThread::create([this, trabalho = std::move(trabalho)] {
        trabalho([this](const QString &texto) { emit linha(texto); });
    });
    connect(m_thread, &QThread::finished, this, [this] {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        emit terminada();
    });
    m_thread->start();
}

} // namespace vosk::server::windows
