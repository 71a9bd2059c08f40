/*
 * Hands the window's actions to a TDBTreeView over cdsCadastro: insert, edit and delete are
 * forwarded to the tree, which calls back for new keys, node icons and finished deletions. After a
 * post or a delete, the logged changes are applied at once in their own transaction on the broker.
 * After an apply from a post or from Salvar, the dataset is refreshed. The state handler enables
 * Salvar and Desfazer only while a row is being edited or changes remain unapplied.
 */
#include "client/shell/DBTreeFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/Transacao.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/Mensagem.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace vosk::shell {

namespace {

bool editando(const data::ClientDataSet &ds)
{
    return ds.state() == data::DataSetState::Insert || ds.state() == data::DataSetState::Edit;
}

} // namespace

TDBTreeForm::TDBTreeForm(data::ConnectionBroker &broker, QWidget *parent)
    : TDBForm(broker, parent)
{
    gvFormIntegrator->AutoInsert = false;
    // Unlike TDBForm's read-only browsing source, dtsCadastro here lets a bound control start an
    // edit by itself.
    dtsCadastro->setAutoEdit(true);
    pnlTree = new QWidget(this);
    pnlTree->setObjectName(QStringLiteral("pnlTree"));
    treeTodos = new TDBTreeView(pnlTree);
    treeTodos->setObjectName(QStringLiteral("treeTodos"));
    treeTodos->setBuildMethod(TBuildMethod::bmRaw);
    treeTodos->setSortingEnabled(true);
    treeTodos->sortByColumn(0, Qt::AscendingOrder);
    QStyle *estilo = QApplication::style();
    // The order matters: treeTodosGetImageIndex returns positions in this list (0 for the selected
    // node, 1 for the first top-level node, 2 for a node with children, 3 for a leaf).
    treeTodos->Images = {estilo->standardIcon(QStyle::SP_DirOpenIcon),
        estilo->standardIcon(QStyle::SP_DirHomeIcon),
        estilo->standardIcon(QStyle::SP_DirClosedIcon), estilo->standardIcon(QStyle::SP_FileIcon)};
    treeTodos->OnGetImageIndex = [this](TDBTreeView &, QTreeWidgetItem *no, bool selecionado) {
        return treeTodosGetImageIndex(no, selecionado);
    };
    treeTodos->NovoID = [this](TDBTreeView &) { return novoId(); };
    // A subtree is deleted row by row; applying once, after the tree reports the whole deletion,
    // sends all those deletes together.
    treeTodos->OnDeletedNodes = [this](TDBTreeView &) { aplicar(); };
    auto *layout = new QVBoxLayout(pnlTree);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(treeTodos);
    Corpo()->addWidget(pnlTree);
    cdsCadastro->AfterPost = [this](data::ClientDataSet &) { cdsCadastroAfterPost(); };
    cdsCadastro->AfterDelete = [this](data::ClientDataSet &) { cdsCadastroAfterDelete(); };
    // Attached last, once the callbacks are in place, because setDataSet builds the tree at once
    // when cdsCadastro is already open.
    treeTodos->setDataSet(cdsCadastro);
}

void TDBTreeForm::FormCreate()
{
    TDBForm::FormCreate();
    actLocalizar->setVisible(false);
    sepLocalizar->setVisible(false);
}

qint64 TDBTreeForm::novoId()
{
    const TgvFormIntegrator &g = *gvFormIntegrator;
    const QString campo = g.FieldIndex.isEmpty() ? treeTodos->IDField() : g.FieldIndex;
    // The key is one above the column's current maximum among the rows matching FieldsWhere for
    // the current record; a maximum of 41 gives 42. FieldIndex, when set, replaces the tree's
    // IDField as the column read.
    return qint64(broker().MaxValue(g.TableName, campo, MontarWhere(g.FieldsWhere))) + 1;
}

void TDBTreeForm::aplicar()
{
    // An empty change log sends nothing, so no empty transaction is opened.
    if (cdsCadastro->changeCount() == 0)
        return;
    data::EmTransacao(broker(), [this] { cdsCadastro->applyUpdates(-1); });
}

void TDBTreeForm::actInserirExecute()
{
    treeTodos->InserirNo();
}

void TDBTreeForm::actAlterarExecute()
{
    treeTodos->EditarNo();
}

void TDBTreeForm::actExcluirExecute()
{
    const QString pergunta = QStringLiteral("Deseja realmente excluir o(a) %1 selecionado?")
                                 .arg(gvFormIntegrator->Titulo.toLower());
    if (Mensagem(pergunta, TipoMensagem::Confirmacao, BotaoSim | BotaoNao) == BotaoSim)
        treeTodos->ExcluirNo();
}

void TDBTreeForm::cdsCadastroAfterPost()
{
    // Only a post that left logged changes is applied and refreshed, but the actions are updated
    // either way.
    if (cdsCadastro->changeCount() > 0) {
        aplicar();
        cdsCadastro->refresh();
    }
    dtsCadastroStateChange();
}

void TDBTreeForm::cdsCadastroAfterDelete()
{
    // Each record of a subtree deletion fires this handler; skipping them while the tree is
    // deleting leaves the single apply to OnDeletedNodes.
    if (!treeTodos->Excluindo())
        aplicar();
}

void TDBTreeForm::actSalvarExecute()
{
    // A row still open is posted, which fires cdsCadastroAfterPost and applies it there; otherwise
    // only changes logged earlier and not yet applied are sent.
    if (editando(*cdsCadastro)) {
        cdsCadastro->post();
    } else if (cdsCadastro->changeCount() > 0) {
        aplicar();
        cdsCadastro->refresh();
    }
    dtsCadastroStateChange();
}

bool TDBTreeForm::HaAlteracoesPendentes() const
{
    // Beyond the base mode, tree edits go straight into cdsCadastro, so an open row or an
    // unapplied change log also counts as pending.
    return TDBForm::HaAlteracoesPendentes()
        || (cdsCadastro->active() && (editando(*cdsCadastro) || cdsCadastro->changeCount() > 0));
}

void TDBTreeForm::dtsCadastroStateChange()
{
    TDBForm::dtsCadastroStateChange();
    const bool ativo = cdsCadastro->active();
    const bool navegando = ativo && cdsCadastro->state() == data::DataSetState::Browse;
    // Editing and deleting need a browsing dataset with at least one row.
    actAlterar->setEnabled(navegando && !cdsCadastro->isEmpty());
    actExcluir->setEnabled(navegando && !cdsCadastro->isEmpty());
    const bool pendente = ativo && (editando(*cdsCadastro) || cdsCadastro->changeCount() > 0);
    actSalvar->setEnabled(pendente);
    actDesfazer->setEnabled(pendente);
}

int TDBTreeForm::treeTodosGetImageIndex(QTreeWidgetItem *no, bool selecionado)
{
    if (selecionado)
        return 0;
    if (no == treeTodos->topLevelItem(0))
        return 1;
    return no->childCount() > 0 ? 2 : 3;
}

} // namespace vosk::shell
