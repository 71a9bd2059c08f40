#pragma once

#include "client/budget/ModeloEncargoSocialFrm.h"

namespace vosk::budget {

// "Modelo de Encargo Social Mensalista": the monthly workers' social-charges model of each
// price period, function for function the hourly model's window over tb_encargo_social_2 and
// the period's peri_pr_encargo_social_2.
class TEncargoSocial2Form : public TEncargoSocialForm
{
    Q_OBJECT
public:
    explicit TEncargoSocial2Form(data::ConnectionBroker &broker, QWidget *parent = nullptr);
};

} // namespace vosk::budget
