#pragma once

#include "client/pricebase/DlgGrupoFrm.h"

namespace vosk::pricebase {

// "Selecionar Grupo de Insumo": the input-group tree (dspGrupoInsumo); "&OK" only on a group
// without sub-groups unless DefinirQualquerGrupo(true) was called.
class TDlgGrupoInsumoForm : public TDlgGrupoForm
{
    Q_OBJECT
public:
    TDlgGrupoInsumoForm(data::ClientDataSet *grupos, qint64 atual, QWidget *parent = nullptr);
};

} // namespace vosk::pricebase
