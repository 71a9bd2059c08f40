#pragma once

#include "client/shell/ChildFrm.h"

class QTableView;

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::shell {

// "Monitor de Conexões": the server's table of connections as it stood when the window opened,
// newest first, each row coloured by its status.
class TMonitorConexaoForm : public TChildForm
{
    Q_OBJECT
public:
    explicit TMonitorConexaoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

protected:
    void FormCreate() override;

private:
    data::ClientDataSet *cdsConexao = nullptr;
    QTableView *gridTodos = nullptr;
    data::ConnectionBroker &m_broker;
};

// The colour of a connection's text by its status: blue connected, green authenticated, grey
// disconnected, red connection lost.
QColor CorDaConexao(int status);

} // namespace vosk::shell
