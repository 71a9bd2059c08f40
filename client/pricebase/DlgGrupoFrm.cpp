/*
 * A dialog for picking a group from a read-only tree built over a dataset the caller owns. Its
 * column names derive from a prefix: "gpin" gives gpin_nr_codigo, gpin_nr_codigo_pai,
 * gpin_tx_descricao and gpin_tx_descricao_tree. The chosen group and the shown path are read from
 * the dataset's current record, not from the tree item, so they rely on the tree keeping that
 * record in step with its selection. OK accepts only a leaf unless m_qualquerGrupo is set, and a
 * double-click acts like OK.
 */
#include "client/pricebase/DlgGrupoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/Mensagem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::pricebase {

TDlgGrupoForm::TDlgGrupoForm(data::ClientDataSet *grupos, qint64 atual, const QString &prefixo,
    const Textos &textos, QWidget *parent)
    : QDialog(parent)
    , m_grupos(grupos)
    , m_chave(prefixo + QStringLiteral("_nr_codigo"))
    , m_caminho(prefixo + QStringLiteral("_tx_descricao_tree"))
{
    setObjectName(textos.nome);
    setWindowTitle(textos.titulo);
    shell::AjustarLarguraAoTitulo(this);
    auto *layout = new QVBoxLayout(this);
    treeGrupo = new shell::TDBTreeView(this);
    treeGrupo->setIDField(m_chave);
    treeGrupo->setParentIDField(prefixo + QStringLiteral("_nr_codigo_pai"));
    treeGrupo->setDisplayField(prefixo + QStringLiteral("_tx_descricao"));
    treeGrupo->setRootID(0);
    treeGrupo->setReadOnly(true);
    // Image 0 marks the selected node, 1 a node with children and 2 a leaf; an unselected group
    // with three subgroups shows image 1.
    treeGrupo->OnGetImageIndex = [](shell::TDBTreeView &, QTreeWidgetItem *no, bool selecionado) {
        if (selecionado)
            return 0;
        return no->childCount() > 0 ? 1 : 2;
    };
    treeGrupo->setDataSet(grupos);
    treeGrupo->sortItems(0, Qt::AscendingOrder);
    layout->addWidget(treeGrupo, 1);
    lblCaminho = new QLabel(this);
    lblCaminho->setObjectName(QStringLiteral("lblCaminho"));
    layout->addWidget(lblCaminho);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(textos.ok, this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(textos.cancelar, this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &TDlgGrupoForm::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(treeGrupo, &QTreeWidget::itemDoubleClicked, this, &TDlgGrupoForm::btnOKClick);
    connect(treeGrupo, &QTreeWidget::currentItemChanged, this, &TDlgGrupoForm::mostrarCaminho);
    // When `atual` is not in the tree, for example 0 for no group yet, nothing is selected.
    // mostrarCaminho is then called directly, since currentItemChanged may not have fired.
    if (QTreeWidgetItem *no = treeGrupo->noDoId(atual))
        treeGrupo->setCurrentItem(no);
    mostrarCaminho();
}

qint64 TDlgGrupoForm::GrupoEscolhido() const
{
    // A closed or empty dataset gives 0, the same value the tree uses as its root id.
    return m_grupos->active() && !m_grupos->isEmpty() ? m_grupos->fieldByName(m_chave)->asInteger()
                                                      : 0;
}

bool TDlgGrupoForm::folha() const
{
    const QTreeWidgetItem *no = treeGrupo->currentItem();
    // No current item counts as not a leaf.
    return no && no->childCount() == 0;
}

void TDlgGrupoForm::mostrarCaminho()
{
    lblCaminho->setText(m_grupos->active() && !m_grupos->isEmpty()
            ? m_grupos->fieldByName(m_caminho)->asString()
            : QString());
}

void TDlgGrupoForm::btnOKClick()
{
    // With no current item, or on a group that has subgroups while m_qualquerGrupo is false, the
    // click is ignored and the dialog stays open.
    if (treeGrupo->currentItem() && (m_qualquerGrupo || folha()))
        accept();
}

} // namespace vosk::pricebase
