#pragma once

#include "client/shell/ChildFrm.h"

#include <QString>

#include <functional>

class QToolBar;
class QUrl;

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::shell {
class TDBTreeView;
}

namespace vosk::pricebase {

// "Especificações de Serviços": the service-group tree, read-only; "&Visualizar" or a double
// click opens the group's technical document (ArquivoEspecificacao, in "../esp" beside the
// program's folder when it exists, else in the folder of "Especificacao" of the client's ini
// file) with the desktop's viewer. A document that is not there, or that no viewer opens, is
// told to the user.
class TEspecificacaoForm : public shell::TChildForm
{
    Q_OBJECT
public:
    explicit TEspecificacaoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    void actVisualizarExecute();

protected:
    void AposExibir() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    data::ClientDataSet *cdsGrupoServico = nullptr;
    shell::TDBTreeView *treeGrupoServico = nullptr;
    QToolBar *tbrEspecificacao = nullptr;
    QAction *actVisualizar = nullptr;
};

} // namespace vosk::pricebase
