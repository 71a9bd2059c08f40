#pragma once

#include "client/budget/AdminLocalFrm.h"

namespace vosk::budget {

// "Modelo de Planilha da Manutenção do Canteiro": the model of the site-maintenance sheet
// (tb_admin_local_02).
class TAdminLocal02Form : public TAdminLocalForm
{
    Q_OBJECT
public:
    explicit TAdminLocal02Form(data::ConnectionBroker &broker, QWidget *parent = nullptr);
};

} // namespace vosk::budget
