#pragma once

#include "client/reports/RelacaoGrupos.h"

namespace vosk::reports {

// "Relatório de Grupos de Serviços": the tree of service groups.
class TRptRelacaoGrupoServicosForm : public TRptRelacaoGruposForm
{
    Q_OBJECT
public:
    explicit TRptRelacaoGrupoServicosForm(
        data::ConnectionBroker &broker, QWidget *parent = nullptr);
};

} // namespace vosk::reports
