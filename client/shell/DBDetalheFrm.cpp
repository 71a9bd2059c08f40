/*
 * Adds a record view bound to the inherited dtsCadastro data source to the window's body, showing
 * one control per field of the current record.
 */
#include "client/shell/DBDetalheFrm.h"

#include "client/widgets/DBRecordView.h"

#include <QVBoxLayout>

namespace vosk::shell {

TDBDetalheForm::TDBDetalheForm(data::ConnectionBroker &broker, QWidget *parent)
    : TDBForm(broker, parent)
{
    rvpDetalhe = new widgets::DBRecordView(dtsCadastro, this);
    rvpDetalhe->setObjectName(QStringLiteral("rvpDetalhe"));
    Corpo()->addWidget(rvpDetalhe);
}

} // namespace vosk::shell
