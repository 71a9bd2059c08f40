/*
 * Builds the pieces the collection windows use to pick input groups and mark list rows. These are
 * an unopened data set of input groups indexed by code, a read-only tree bound to that data set,
 * and the setup and reading of multi-row marking on a grid. The caller creates the data set, hands
 * it to the tree builder and opens it afterwards. The tree links nodes through the code and
 * parent-code columns and shows the description.
 */
#include "client/pricebase/GruposInsumo.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/DBTreeView.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/widgets/DBGrid.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QStyle>

#include <algorithm>

namespace vosk::pricebase {

data::ClientDataSet *CriarListaGrupos(data::ConnectionBroker &broker, QObject *dono)
{
    auto *grupos = new data::ClientDataSet(dono);
    grupos->setObjectName(QStringLiteral("cdsGrupoInsumo"));
    grupos->setRemoteServer(&broker);
    grupos->setProviderName(QStringLiteral("dspGrupoInsumo"));
    // Indexing by code keeps the rows ordered by group key.
    grupos->setIndexFieldNames(tb_grupo_insumo::gpin_nr_codigo);
    return grupos;
}

shell::TDBTreeView *CriarArvoreGrupos(data::ClientDataSet *grupos, QWidget *pai)
{
    auto *arvore = new shell::TDBTreeView(pai);
    arvore->setObjectName(QStringLiteral("treeGrupoInsumo"));
    arvore->setReadOnly(true);
    arvore->setBuildMethod(shell::TBuildMethod::bmRaw);
    arvore->setIDField(tb_grupo_insumo::gpin_nr_codigo);
    arvore->setParentIDField(tb_grupo_insumo::gpin_nr_codigo_pai);
    arvore->setDisplayField(tb_grupo_insumo::gpin_tx_descricao);
    QStyle *estilo = QApplication::style();
    // The order matters: OnGetImageIndex below returns positions in this list.
    arvore->Images = {estilo->standardIcon(QStyle::SP_DirOpenIcon),
        estilo->standardIcon(QStyle::SP_DirClosedIcon), estilo->standardIcon(QStyle::SP_FileIcon)};
    // Index 0 (open folder) for the selected node, 1 (closed folder) for a node with children, 2
    // (file icon) for a leaf.
    arvore->OnGetImageIndex = [](shell::TDBTreeView &, QTreeWidgetItem *no, bool selecionado) {
        if (selecionado)
            return 0;
        return no->childCount() > 0 ? 1 : 2;
    };
    arvore->setDataSet(grupos);
    return arvore;
}

void MarcacaoMultipla(widgets::DBGrid *grade)
{
    shell::AparenciaGrade(grade);
    grade->setSomenteLeitura(true);
    grade->setSelecaoLinha(true);
    grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QList<int> LinhasMarcadas(const widgets::DBGrid *grade)
{
    QList<int> linhas;
    // A grid without a selection model yields an empty list rather than failing.
    if (!grade->selectionModel())
        return linhas;
    for (const QModelIndex &i : grade->selectionModel()->selectedRows())
        linhas << i.row();
    // selectedRows need not come in row order; sorting turns, say, 5, 2 into 2, 5, the order the
    // list shows.
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

} // namespace vosk::pricebase
