/*
 * Binds the shared sheet-model window to the site-maintenance sheet's provider "dspAdminLocal02",
 * title and form name, with no behaviour of its own.
 */
#include "client/budget/AdminLocal02Frm.h"

namespace vosk::budget {

TAdminLocal02Form::TAdminLocal02Form(data::ConnectionBroker &broker, QWidget *parent)
    : TAdminLocalForm(broker, QStringLiteral("dspAdminLocal02"),
        QStringLiteral("Modelo de Planilha da Manutenção do Canteiro"),
        QStringLiteral("AdminLocal02Form"), parent)
{ }

} // namespace vosk::budget
