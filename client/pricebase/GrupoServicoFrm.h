#pragma once

#include "client/pricebase/GrupoFrm.h"

namespace vosk::pricebase {

// "Grupo de Serviço": the service-group tree.
class TGrupoServicoForm : public TGrupoForm
{
    Q_OBJECT
public:
    explicit TGrupoServicoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
};

} // namespace vosk::pricebase
