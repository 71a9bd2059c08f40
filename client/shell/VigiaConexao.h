#pragma once

#include <QObject>

#include <functional>

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::shell {

// Watches the connection of a logged-in client: when it is lost (the server closed, the
// network failed, a call found it gone) it says so and offers to connect again. The open
// windows stay with their pending changes, to be saved once connected again.
class VigiaConexao : public QObject
{
    Q_OBJECT
public:
    // `reconectar` runs the login again with the same server and user; true when it succeeded
    // (it shows its own messages when it did not).
    VigiaConexao(data::ConnectionBroker &broker, std::function<bool()> reconectar,
        QObject *parent = nullptr);

    // Only while a user is logged in: the login sequence reports its own failures. Each
    // login starts anew (a loss whose offer the user declined is not offered again).
    void definirAtivo(bool ativo)
    {
        m_ativo = ativo;
        m_recusado = false;
    }
    bool ativo() const { return m_ativo; }

private:
    void aoPerder(const QString &motivo);

    data::ConnectionBroker &m_broker;
    std::function<bool()> m_reconectar;
    bool m_ativo = false;
    bool m_perguntando = false;
    bool m_recusado = false;
};

} // namespace vosk::shell
