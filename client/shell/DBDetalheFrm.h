#pragma once

#include "client/shell/DBFrm.h"

namespace vosk::widgets {
class DBRecordView;
}

namespace vosk::shell {

// A data window showing cdsCadastro's record in a record view: a caption and a control per
// field.
class TDBDetalheForm : public TDBForm
{
    Q_OBJECT
public:
    explicit TDBDetalheForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

protected:
    // What heirs build on; tests find it by its object name.
    widgets::DBRecordView *rvpDetalhe = nullptr;
};

} // namespace vosk::shell
