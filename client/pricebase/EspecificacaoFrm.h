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

// The technical document (PDF) of a service group: "ES" + the group's code in five digits +
// ".pdf", in the folder "esp" beside the program's folder ("../esp") when it exists, otherwise
// in the folder of "Especificacao" (section "VOSK" of the client's ini file).
QString ArquivoEspecificacao(int grupo, const QString &pastaPrograma, const QString &arquivoIni);

// "Especificações de Serviços": the service-group tree, read-only; "&Visualizar" or a double
// click opens the group's technical document with the desktop's viewer. Whether the file
// exists is not checked: a missing document opens nothing and shows nothing.
class TEspecificacaoForm : public shell::TChildForm
{
    Q_OBJECT
public:
    explicit TEspecificacaoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    data::ClientDataSet *cdsGrupoServico = nullptr;
    shell::TDBTreeView *treeGrupoServico = nullptr;
    QToolBar *tbrEspecificacao = nullptr;
    QAction *actVisualizar = nullptr;

    // Opens a document with the desktop's viewer (tests record the call instead).
    std::function<bool(const QUrl &)> abrirDocumento;

    void actVisualizarExecute();

protected:
    void AposExibir() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

} // namespace vosk::pricebase
