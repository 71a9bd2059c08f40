#pragma once

#include "client/pricebase/GrupoFrm.h"

namespace vosk::pricebase {

// "Grupo de Insumo": the input-group tree (without root lines). A new group takes the kind
// (gpin_in_tipo: 'E' equipment, 'P' labour ...) of the group that was current when the
// insertion began, so a subgroup of an equipment group is an equipment group.
class TGrupoInsumoForm : public TGrupoForm
{
    Q_OBJECT
public:
    explicit TGrupoInsumoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

private:
    QString m_tipoNovo; // the kind of the group current when the insertion began
};

} // namespace vosk::pricebase
