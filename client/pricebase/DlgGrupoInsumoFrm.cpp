#include "client/pricebase/DlgGrupoInsumoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/DBTreeView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::pricebase {

namespace {

const QString Chave = QStringLiteral("gpin_nr_codigo");
const QString Pai = QStringLiteral("gpin_nr_codigo_pai");

} // namespace

TDlgGrupoInsumoForm::TDlgGrupoInsumoForm(data::ClientDataSet *grupos, qint64 atual, QWidget *parent)
    : QDialog(parent)
    , m_grupos(grupos)
{
    setObjectName(QStringLiteral("DlgGrupoInsumoForm"));
    setWindowTitle(QStringLiteral("Selecionar Grupo de Insumo"));
    auto *layout = new QVBoxLayout(this);
    treeGrupoInsumo = new shell::TDBTreeView(this);
    treeGrupoInsumo->setObjectName(QStringLiteral("treeGrupoInsumo"));
    treeGrupoInsumo->setIDField(Chave);
    treeGrupoInsumo->setParentIDField(Pai);
    treeGrupoInsumo->setDisplayField(QStringLiteral("gpin_tx_descricao"));
    treeGrupoInsumo->setRootID(0);
    treeGrupoInsumo->setReadOnly(true);
    treeGrupoInsumo->OnGetImageIndex
        = [this](shell::TDBTreeView &, QTreeWidgetItem *no, bool selecionado) {
              if (selecionado)
                  return 0;
              return no->childCount() > 0 ? 1 : 2;
          };
    treeGrupoInsumo->setDataSet(grupos);
    treeGrupoInsumo->sortItems(0, Qt::AscendingOrder);
    layout->addWidget(treeGrupoInsumo, 1);
    lblCaminho = new QLabel(this);
    lblCaminho->setObjectName(QStringLiteral("lblCaminho"));
    layout->addWidget(lblCaminho);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &TDlgGrupoInsumoForm::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(
        treeGrupoInsumo, &QTreeWidget::itemDoubleClicked, this, &TDlgGrupoInsumoForm::btnOKClick);
    connect(treeGrupoInsumo, &QTreeWidget::currentItemChanged, this,
        &TDlgGrupoInsumoForm::mostrarCaminho);
    if (QTreeWidgetItem *no = treeGrupoInsumo->noDoId(atual))
        treeGrupoInsumo->setCurrentItem(no);
    mostrarCaminho();
}

qint64 TDlgGrupoInsumoForm::GrupoEscolhido() const
{
    return m_grupos->active() && !m_grupos->isEmpty() ? m_grupos->fieldByName(Chave)->asInteger()
                                                      : 0;
}

bool TDlgGrupoInsumoForm::folha() const
{
    const QTreeWidgetItem *no = treeGrupoInsumo->currentItem();
    return no && no->childCount() == 0;
}

void TDlgGrupoInsumoForm::mostrarCaminho()
{
    lblCaminho->setText(m_grupos->active() && !m_grupos->isEmpty()
            ? m_grupos->fieldByName(QStringLiteral("gpin_tx_descricao_tree"))->asString()
            : QString());
}

void TDlgGrupoInsumoForm::btnOKClick()
{
    if (treeGrupoInsumo->currentItem() && (QualquerGrupo || folha()))
        accept();
}

} // namespace vosk::pricebase
