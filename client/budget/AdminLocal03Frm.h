#pragma once

#include "client/budget/AdminLocalFrm.h"

namespace vosk::budget {

// "Modelo de Planilha de Equipamentos de Apoio à Produção": the model of the production-support
// equipment sheet (tb_admin_local_03).
class TAdminLocal03Form : public TAdminLocalForm
{
    Q_OBJECT
public:
    explicit TAdminLocal03Form(data::ConnectionBroker &broker, QWidget *parent = nullptr);
};

} // namespace vosk::budget
