#pragma once

#include "server/firebird/Servicos.h"

#include <QObject>

#include <functional>

class QThread;

namespace vosk::server::windows {

// Runs one service call on a thread of its own and hands its output lines to the window's
// thread, so a dialog stays responsive while the database server works.
class TarefaServico : public QObject
{
    Q_OBJECT

public:
    using Trabalho = std::function<void(const fb::ReceberLinha &receber)>;

    explicit TarefaServico(QObject *parent = nullptr);
    ~TarefaServico() override; // waits for a call still running

    // `trabalho` runs on the new thread; what it writes is read after `terminada`.
    void iniciar(Trabalho trabalho);
    bool emAndamento() const { return m_thread != nullptr; }

signals:
    void linha(const QString &texto); // queued to the window's thread
    void terminada();

private:
    QThread *m_thread = nullptr;
};

} // namespace vosk::server::windows
