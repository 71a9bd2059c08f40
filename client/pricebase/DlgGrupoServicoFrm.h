#pragma once

#include "client/pricebase/DlgGrupoFrm.h"

namespace vosk::pricebase {

// "Selecionar Grupo de Serviço": the service-group tree (dspGrupoServico); OK only on a group
// without sub-groups.
class TDlgGrupoServicoForm : public TDlgGrupoForm
{
    Q_OBJECT
public:
    TDlgGrupoServicoForm(data::ClientDataSet *grupos, qint64 atual, QWidget *parent = nullptr);
};

} // namespace vosk::pricebase
