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

// "Selecionar Grupo de Insumo": the input-group tree, read-only, positioned on a group, with
// the chosen group's full path below. "&OK" (or a double-click) closes only on a selected group
// without sub-groups, or on any group when QualquerGrupo is set.
class TDlgGrupoInsumoForm : public QDialog
{
    Q_OBJECT
public:
    // `grupos`: the rows of dspGrupoInsumo (gpin_nr_codigo, gpin_nr_codigo_pai,
    // gpin_tx_descricao, gpin_tx_descricao_tree), already open.
    TDlgGrupoInsumoForm(data::ClientDataSet *grupos, qint64 atual, QWidget *parent = nullptr);

    shell::TDBTreeView *treeGrupoInsumo = nullptr;
    QLabel *lblCaminho = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;

    // The group chosen (the tree's current node).
    qint64 GrupoEscolhido() const;
    bool QualquerGrupo = false;
    void btnOKClick();

private:
    bool folha() const;
    void mostrarCaminho();
    data::ClientDataSet *m_grupos;
};

} // namespace vosk::pricebase
