#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "client/shell/ChildFrm.h"

#include <QList>

class QLabel;
class QPushButton;
class QTreeWidgetItem;

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::shell {
class TDBTreeView;
}

namespace vosk::widgets {
class DataSource;
class DBGrid;
} // namespace vosk::widgets

namespace vosk::pricebase {

// "Alocação de Insumos em Grupos": the active inputs of the default source in the origin group
// chosen in the upper tree; the marked ones move to the group chosen in the lower tree.
class TAlocInsumoGrupoForm : public shell::TChildForm
{
    Q_OBJECT
public:
    explicit TAlocInsumoGrupoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    // The groups chosen; 0 for none.
    int GrupoOrigem() const { return m_origem; }
    int GrupoDestino() const { return m_destino; }
    QList<ChaveItem> Marcados() const;

    void btnAlocarClick();

protected:
    void FormCreate() override;

private:
    shell::TDBTreeView *criarArvore(const char *nome);
    void aoEscolherOrigem(QTreeWidgetItem *no);
    void aoEscolherDestino(QTreeWidgetItem *no);
    void listarInsumos();

    data::ClientDataSet *cdsGrupoOrigem = nullptr;
    data::ClientDataSet *cdsGrupoDestino = nullptr;
    data::ClientDataSet *cdsInsumo = nullptr; // the origin group's inputs
    widgets::DataSource *dtsInsumo = nullptr;
    shell::TDBTreeView *treeOrigem = nullptr;
    shell::TDBTreeView *treeDestino = nullptr;
    widgets::DBGrid *gridInsumo = nullptr;
    QLabel *lblOrigem = nullptr; // "GRUPO DE ORIGEM: ..."
    QLabel *lblDestino = nullptr; // "GRUPO DE DESTINO: ..."
    QPushButton *btnAlocar = nullptr; // "Alocar Insumos"
    QPushButton *btnFechar = nullptr; // "Fechar Tela"
    data::ConnectionBroker &m_broker;
    int m_origem = 0;
    int m_destino = 0;
};

} // namespace vosk::pricebase
