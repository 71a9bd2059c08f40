#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vosk::data {
class ClientDataSet;
}

namespace vosk::shell {
class TDBTreeView;
}

namespace vosk::pricebase {

// "Selecionar Grupo de Serviço": the service-group tree, read-only, positioned on a group, with
// the chosen group's full path below. OK (or a double-click) closes only on a group without
// sub-groups.
class TDlgGrupoServicoForm : public QDialog
{
    Q_OBJECT
public:
    // `grupos`: the rows of dspGrupoServico (gpsv_nr_codigo, gpsv_nr_codigo_pai,
    // gpsv_tx_descricao, gpsv_tx_descricao_tree), already open.
    TDlgGrupoServicoForm(data::ClientDataSet *grupos, qint64 atual, QWidget *parent = nullptr);

    shell::TDBTreeView *treeGrupoServico = nullptr;
    QLabel *lblCaminho = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;

    // The group chosen (the tree's current node).
    qint64 GrupoEscolhido() const;
    void btnOKClick();

private:
    bool folha() const;
    void mostrarCaminho();
    data::ClientDataSet *m_grupos;
};

} // namespace vosk::pricebase
