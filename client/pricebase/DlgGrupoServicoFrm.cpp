/*
 * Sets up the shared group picker for service groups: the base dialog gets the "gpsv" column
 * prefix, the service-group title and the plain "OK" and "Cancelar" captions.
 */
#include "client/pricebase/DlgGrupoServicoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/DBTreeView.h"

namespace vosk::pricebase {

TDlgGrupoServicoForm::TDlgGrupoServicoForm(
    data::ClientDataSet *grupos, qint64 atual, QWidget *parent)
    : TDlgGrupoForm(grupos, atual, QStringLiteral("gpsv"),
        {QStringLiteral("DlgGrupoServicoForm"), QStringLiteral("Selecionar Grupo de Serviço"),
            QStringLiteral("OK"), QStringLiteral("Cancelar")},
        parent)
{
    // This is the only difference from the input picker, whose tree is named "treeGrupoInsumo".
    Arvore()->setObjectName(QStringLiteral("treeGrupoServico"));
}

} // namespace vosk::pricebase
