/*
 * Builds the monthly variant of the social-charges model report by handing the shared base form a
 * model with its own window and report titles, the provider dspEncargoSocial2 and the period's
 * second percentage field.
 */
#include "client/reports/RptPlanilhaBaseEncargoSocialMensalistaFrm.h"
#include "client/tabelas/TbPeriodo.h"

namespace vosk::reports {

TRptPlanilhaBaseEncargoSocialMensalistaForm::TRptPlanilhaBaseEncargoSocialMensalistaForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : TRptPlanilhaBaseEncargoSocialForm(
        {QStringLiteral("Modelo de Encargo Social Mensalista"),
            QStringLiteral("MODELO DE ENCARGO SOCIAL MENSALISTA"),
            QStringLiteral("dspEncargoSocial2"), tb_periodo::peri_pr_encargo_social_2},
        broker, parent)
{ }

} // namespace vosk::reports
