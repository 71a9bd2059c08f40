#pragma once

#include <QList>

class QObject;
class QWidget;

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::widgets {
class DBGrid;
}

namespace vosk::shell {
class TDBTreeView;
}

// The input-group tree and the multi-select lists of the collection windows.
namespace vosk::pricebase {

// The input groups (dspGrupoInsumo), not opened yet.
data::ClientDataSet *CriarListaGrupos(data::ConnectionBroker &broker, QObject *dono);

// A read-only tree over those groups: the top node's image for the node chosen, a closed
// folder for groups with subgroups, a leaf otherwise.
shell::TDBTreeView *CriarArvoreGrupos(data::ClientDataSet *grupos, QWidget *pai);

// A read-only grid whose rows the user marks (click, Ctrl+click, Shift+click).
void MarcacaoMultipla(widgets::DBGrid *grade);

// The rows marked, in the list's order.
QList<int> LinhasMarcadas(const widgets::DBGrid *grade);

} // namespace vosk::pricebase
