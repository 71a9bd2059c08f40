/*
 * Builds a chooser of target groups. The groups arrive as a flat list in sheet order and are
 * nested into a tree by their item level. OK accepts only when ItemEscolhido finds a selected
 * node. The chosen group comes back as the raw number stored on its node, not as the displayed
 * text.
 */
#include "client/budget/DlgSelItemOrcaFrm.h"

#include "client/budget/calc/NumeroItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vosk::budget {

TDlgSelItemOrcaForm::TDlgSelItemOrcaForm(const QList<GrupoEscolha> &grupos, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgSelItemOrcaForm"));
    setWindowTitle(QStringLiteral("VOSK - Sistema de Orçamento de Brevane"));
    auto *layout = new QVBoxLayout(this);
    Label1
        = new QLabel(QStringLiteral("Selecione o grupo para o qual o subitem será movido"), this);
    layout->addWidget(Label1);
    treeItens = new QTreeWidget(this);
    treeItens->setObjectName(QStringLiteral("treeItens"));
    treeItens->setHeaderHidden(true);
    layout->addWidget(treeItens);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &TDlgSelItemOrcaForm::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // ultimos[k] holds the last node seen at level k+1, and a group hangs under ultimos[nivel-2].
    // Levels 1, 2, 3, 1 in sequence put the second under the first, the third under the second,
    // and the fourth at the top.
    QTreeWidgetItem *ultimos[3] = {};
    for (const GrupoEscolha &g : grupos) {
        const int nivel = NivelItem(g.numero);
        // Levels past 3 are dropped, which keeps nivel-1 inside the three slots of ultimos.
        if (nivel > 3)
            continue;
        // When the previous level's slot is empty (a level-2 group with no level-1 before it), the
        // node goes to the top level.
        QTreeWidgetItem *pai = nivel > 1 ? ultimos[nivel - 2] : nullptr;
        auto *no = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(treeItens);
        no->setText(0, FormatarNumeroItem(g.numero) + QStringLiteral(" - ") + g.descricao);
        no->setData(0, Qt::UserRole, g.numero);
        ultimos[nivel - 1] = no;
        // Clearing the deeper slots keeps a later level-3 group from hanging under a level-2 node
        // of an earlier branch.
        for (int k = nivel; k < 3; ++k)
            ultimos[k] = nullptr;
    }
    // A node with children shows a folder, one without a leaf.
    for (QTreeWidgetItemIterator it(treeItens); *it; ++it) {
        (*it)->setIcon(0,
            style()->standardIcon(
                (*it)->childCount() > 0 ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
    }
    treeItens->expandAll();
    resize(480, 360);
}

QString TDlgSelItemOrcaForm::ItemEscolhido() const
{
    const QTreeWidgetItem *no = treeItens->currentItem();
    // Being current is not enough, since an item can be current without being selected, and then
    // the result is empty.
    return no && no->isSelected() ? no->data(0, Qt::UserRole).toString() : QString();
}

void TDlgSelItemOrcaForm::btnOKClick()
{
    // With nothing selected, OK does nothing and the dialog stays open.
    if (!ItemEscolhido().isEmpty())
        accept();
}

} // namespace vosk::budget
