#include "client/shell/VigiaConexao.h"

#include "client/data/ConnectionBroker.h"
#include "client/shell/Mensagem.h"

namespace vosk::shell {

VigiaConexao::VigiaConexao(
    data::ConnectionBroker &broker, std::function<bool()> reconectar, QObject *parent)
    : QObject(parent)
    , m_broker(broker)
    , m_reconectar(std::move(reconectar))
{
    // Queued: the loss may be noticed inside a call, whose own error reaches the user first.
    connect(&broker, &data::ConnectionBroker::conexaoPerdida, this, &VigiaConexao::aoPerder,
        Qt::QueuedConnection);
}

void VigiaConexao::aoPerder(const QString &motivo)
{
    if (!m_ativo || m_perguntando || m_recusado || m_broker.conectado())
        return;
    m_perguntando = true;
    const QString texto
        = (motivo.isEmpty() ? QStringLiteral("A conexão com o servidor foi perdida.") : motivo)
        + QStringLiteral("\n\nAs janelas abertas continuam com as alterações ainda não salvas. "
                         "Deseja conectar-se novamente ao servidor de aplicações do VOSK?");
    while (m_ativo && !m_broker.conectado()) {
        if (Mensagem(texto, TipoMensagem::Confirmacao, BotaoSim | BotaoNao) != BotaoSim) {
            // Not asked again: the calls report the missing connection, and "Desconectar-se"
            // leads to the login.
            m_recusado = true;
            break;
        }
        if (m_reconectar())
            break;
    }
    m_perguntando = false;
}

} // namespace vosk::shell
