#pragma once

#include "client/reports/RptPlanilhaBaseEncargoSocialFrm.h"

namespace vosk::reports {

// "Modelo de Encargo Social Mensalista": the monthly social-charges model of a period.
class TRptPlanilhaBaseEncargoSocialMensalistaForm : public TRptPlanilhaBaseEncargoSocialForm
{
    Q_OBJECT
public:
    explicit TRptPlanilhaBaseEncargoSocialMensalistaForm(
        data::ConnectionBroker &broker, QWidget *parent = nullptr);
};

} // namespace vosk::reports
