#pragma once

#include "client/reports/RelacaoGrupos.h"

namespace vosk::reports {

// "Relatório de Grupos de Insumo": the tree of input groups.
class TRptRelacaoGrupoInsumosForm : public TRptRelacaoGruposForm
{
    Q_OBJECT
public:
    explicit TRptRelacaoGrupoInsumosForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
};

} // namespace vosk::reports
