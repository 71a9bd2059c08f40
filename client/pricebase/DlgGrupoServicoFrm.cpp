#include "client/pricebase/DlgGrupoServicoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/DBTreeView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::pricebase {

namespace {

const QString Chave = QStringLiteral("gpsv_nr_codigo");
const QString Pai = QStringLiteral("gpsv_nr_codigo_pai");

} // namespace

TDlgGrupoServicoForm::TDlgGrupoServicoForm(
    data::ClientDataSet *grupos, qint64 atual, QWidget *parent)
    : QDialog(parent)
    , m_grupos(grupos)
{
    setObjectName(QStringLiteral("DlgGrupoServicoForm"));
    setWindowTitle(QStringLiteral("Selecionar Grupo de Serviço"));
    auto *layout = new QVBoxLayout(this);
    treeGrupoServico = new shell::TDBTreeView(this);
    treeGrupoServico->setObjectName(QStringLiteral("treeGrupoServico"));
    treeGrupoServico->setIDField(Chave);
    treeGrupoServico->setParentIDField(Pai);
    treeGrupoServico->setDisplayField(QStringLiteral("gpsv_tx_descricao"));
    treeGrupoServico->setRootID(0);
    treeGrupoServico->setReadOnly(true);
    treeGrupoServico->OnGetImageIndex
        = [this](shell::TDBTreeView &, QTreeWidgetItem *no, bool selecionado) {
              if (selecionado)
                  return 0;
              return no->childCount() > 0 ? 1 : 2;
          };
    treeGrupoServico->setDataSet(grupos);
    treeGrupoServico->sortItems(0, Qt::AscendingOrder);
    layout->addWidget(treeGrupoServico, 1);
    lblCaminho = new QLabel(this);
    lblCaminho->setObjectName(QStringLiteral("lblCaminho"));
    layout->addWidget(lblCaminho);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &TDlgGrupoServicoForm::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(
        treeGrupoServico, &QTreeWidget::itemDoubleClicked, this, &TDlgGrupoServicoForm::btnOKClick);
    connect(treeGrupoServico, &QTreeWidget::currentItemChanged, this,
        &TDlgGrupoServicoForm::mostrarCaminho);
    if (QTreeWidgetItem *no = treeGrupoServico->noDoId(atual))
        treeGrupoServico->setCurrentItem(no);
    mostrarCaminho();
}

qint64 TDlgGrupoServicoForm::GrupoEscolhido() const
{
    return m_grupos->active() && !m_grupos->isEmpty() ? m_grupos->fieldByName(Chave)->asInteger()
                                                      : 0;
}

bool TDlgGrupoServicoForm::folha() const
{
    const QTreeWidgetItem *no = treeGrupoServico->currentItem();
    return no && no->childCount() == 0;
}

void TDlgGrupoServicoForm::mostrarCaminho()
{
    lblCaminho->setText(m_grupos->active() && !m_grupos->isEmpty()
            ? m_grupos->fieldByName(QStringLiteral("gpsv_tx_descricao_tree"))->asString()
            : QString());
}

void TDlgGrupoServicoForm::btnOKClick()
{
    if (folha())
        accept();
}

} // namespace vosk::pricebase
