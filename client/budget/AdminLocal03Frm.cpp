/*
 * Binds the shared sheet-model window to the production-support equipment sheet's provider
 * "dspAdminLocal03", title and form name, with no behaviour of its own.
 */
#include "client/budget/AdminLocal03Frm.h"

namespace vosk::budget {

TAdminLocal03Form::TAdminLocal03Form(data::ConnectionBroker &broker, QWidget *parent)
    : TAdminLocalForm(broker, QStringLiteral("dspAdminLocal03"),
        QStringLiteral("Modelo de Planilha de Equipamentos de Apoio à Produção"),
        QStringLiteral("AdminLocal03Form"), parent)
{ }

} // namespace vosk::budget
