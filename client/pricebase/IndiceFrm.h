#pragma once

#include "client/shell/DBGridDetalheFrm.h"

class QComboBox;
class QPushButton;

namespace vosk::widgets {
class DataSource;
}

namespace vosk::pricebase {

// "Índice": the indices, each with its value per price period. The list locates by "Código" or
// "Descrição"; the record shows the index and the grid of its values ("Período", "Índice"),
// editable while inserting or editing: "Adicionar" appends a value whose period is chosen in
// the list of every price period (newest first), "Remover" deletes the current value after
// the question. The index and its values are saved together in one transaction.
class TIndiceForm : public shell::TDBGridDetalheForm
{
    Q_OBJECT
public:
    explicit TIndiceForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    void dtsCadastroStateChange() override;
    void btnAdicionarClick();
    void btnRemoverClick();
    // A period chosen in the list: copied into the value row only while it is being inserted.
    void cbxPeriodoCloseUp(int indice);

protected:
    void AposExibir() override;

private:
    void criarValores();
    void CarregarPeriodos();

    data::ClientDataSet *cdsIndicePeriodo = nullptr; // the values, nested in the index
    data::ClientDataSet *cdsPeriodo = nullptr; // every price period, newest first
    widgets::DataSource *dtsIndicePeriodo = nullptr;
    widgets::DBGrid *gridIndicePeriodo = nullptr;
    QComboBox *cbxPeriodo = nullptr; // the period of the value being added
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
};

} // namespace vosk::pricebase
