#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::budget {

// A service of the price base chosen to become a budget row.
struct ServicoEscolhido
{
    QString fonte;
    int codigo = 0;
    QString descricao;
    QString unidade;
};

// The chooser of several services at once: the tree of service groups and the active services
// of the chosen group, several of them selected (kept in the order they were selected).
class TDlgSelServicoForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgSelServicoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    // The service groups read, the first whose description begins with the text
    // (case-insensitively) current with its node expanded, and its services shown.
    void Abrir(const QString &inicioDescricao);
    // The services selected, in the order they were selected.
    QList<ServicoEscolhido> Escolhidos() const;

private:
    // Reads the service groups into the tree.
    void AbrirGrupos();
    // Goes to the first group whose description begins with the text (case-insensitively), its
    // node expanded; false when none does.
    bool PosicionarGrupo(const QString &inicioDescricao);
    // The services of the current group.
    void CarregarServicos();
    void selecaoMudou();

    QTreeWidget *treeGrupos = nullptr;
    QTableWidget *gridServicos = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;
    // While set, moving in the group list loads no services.
    bool Carregando = false;
    data::ConnectionBroker &m_broker;
    QList<int> m_ordem; // rows of gridServicos in the order they were selected
};

} // namespace vosk::budget
