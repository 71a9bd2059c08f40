/*
 * Sets up the shared group picker for input groups: the base dialog gets the "gpin" column prefix,
 * the input-group title and the "&OK" and "&Cancelar" captions.
 */
#include "client/pricebase/DlgGrupoInsumoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/DBTreeView.h"

namespace vosk::pricebase {

TDlgGrupoInsumoForm::TDlgGrupoInsumoForm(data::ClientDataSet *grupos, qint64 atual, QWidget *parent)
    : TDlgGrupoForm(grupos, atual, QStringLiteral("gpin"),
        {QStringLiteral("DlgGrupoInsumoForm"), QStringLiteral("Selecionar Grupo de Insumo"),
            QStringLiteral("&OK"), QStringLiteral("&Cancelar")},
        parent)
{
    // This is the only difference from the service picker, whose tree is named "treeGrupoServico".
    Arvore()->setObjectName(QStringLiteral("treeGrupoInsumo"));
}

} // namespace vosk::pricebase
