#pragma once

#include "client/pricebase/ReabilitacaoFrm.h"

namespace vosk::pricebase {

// "Reabilitação de Serviços": disabled services of the default source turned back on.
class TReabilitacaoServicoForm : public TReabilitacaoForm
{
    Q_OBJECT
public:
    explicit TReabilitacaoServicoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
};

} // namespace vosk::pricebase
