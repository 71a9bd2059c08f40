/*
 * Builds the monthly-workers window by handing the shared social-charges window its own provider,
 * percentage field, copy procedure, caption and object name.
 */
#include "client/budget/ModeloEncargoSocial2Frm.h"

#include "client/tabelas/TbPeriodo.h"

namespace vosk::budget {

TEncargoSocial2Form::TEncargoSocial2Form(data::ConnectionBroker &broker, QWidget *parent)
    : TEncargoSocialForm(broker,
        {QStringLiteral("dspEncargoSocial2"), tb_periodo::peri_pr_encargo_social_2,
            QStringLiteral("sp_duplicate_encargo_social_2"),
            QStringLiteral("Modelo de Encargo Social Mensalista"),
            QStringLiteral("EncargoSocial2Form")},
        parent)
{ }

} // namespace vosk::budget
