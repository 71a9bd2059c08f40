#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace vosk::budget {

// A group row of the budget sheet offered as a target: its raw item number and description.
struct GrupoEscolha
{
    QString numero;
    QString descricao;
};

// "Selecione o grupo para o qual o subitem será movido": the group rows of levels 1 to 3 that
// the sheet shows, as a tree (a level-2 group under the last level-1 group before it, a level-3
// group under the last level-2 one), fully expanded. OK closes only with a group selected.
class TDlgSelItemOrcaForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgSelItemOrcaForm(const QList<GrupoEscolha> &grupos, QWidget *parent = nullptr);

    // The raw item number of the selected group; empty when none is selected.
    QString ItemEscolhido() const;

private:
    void btnOKClick();

    QLabel *Label1 = nullptr;
    QTreeWidget *treeItens = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;
};

} // namespace vosk::budget
