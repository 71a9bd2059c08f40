#pragma once

#include <QDialog>

class QLabel;
class QTreeView;

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::budget {

// "Exportacao de Empreendimentos": the stored undertaking given (definirEmpreendimento) written to
// "EMP00042.VSK" in the folder chosen in the tree (docs/formats-troca.md). A file already there
// is replaced only when the user says so.
class TExportacaoEmpreendimentoForm : public QDialog
{
    Q_OBJECT
public:
    explicit TExportacaoEmpreendimentoForm(
        data::ConnectionBroker &broker, QWidget *parent = nullptr);

    void definirEmpreendimento(int codigo) { m_empreendimento = codigo; }

private:
    void btnOKClick();

    data::ConnectionBroker &m_broker;
    int m_empreendimento = 0;
    QTreeView *tvPastas = nullptr;
    QLabel *lblPasta = nullptr; // the chosen folder's path
};

} // namespace vosk::budget
