#pragma once

#include "client/shell/ChildFrm.h"

class QLabel;
class QLineEdit;
class QPushButton;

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

namespace vosk::pricebase {

// "Alocação Múltipla de Insumos/Fornecedores": relates many inputs to many suppliers at once.
// The input-group tree, the active inputs of the group chosen (default source), the suppliers
// with a name search; "Alocar Insumos" relates every marked input to every marked supplier
// (pairs that exist stay as they are), in one transaction.
class TAlocInsumoFornecedorForm : public shell::TChildForm
{
    Q_OBJECT
public:
    explicit TAlocInsumoFornecedorForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    void cdsGrupoInsumoAfterScroll();
    void btnAlocarClick();
    void btnRenovarClick();
    void marcacaoFornecedoresChange();

protected:
    void FormCreate() override;

private:
    data::ClientDataSet *cdsGrupoInsumo = nullptr;
    data::ClientDataSet *cdsInsumo = nullptr;
    data::ClientDataSet *cdsFornecedor = nullptr;
    shell::TDBTreeView *treeGrupoInsumo = nullptr;
    widgets::DBGrid *gridInsumo = nullptr;
    widgets::DBGrid *gridFornecedor = nullptr;
    QLabel *lblGrupo = nullptr; // "GRUPO DE ORIGEM: ..."
    QLabel *lblFornecedores = nullptr; // the marked suppliers' names
    QLineEdit *edtNome = nullptr;
    QPushButton *btnAlocar = nullptr;
    QPushButton *btnRenovar = nullptr;
    QPushButton *btnFechar = nullptr;
    data::ConnectionBroker &m_broker;
};

} // namespace vosk::pricebase
