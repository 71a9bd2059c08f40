#pragma once

#include "client/pricebase/ReabilitacaoFrm.h"

namespace vosk::pricebase {

// "Reabilitação de Insumos": disabled inputs of the default source turned back on.
class TReabilitacaoInsumoForm : public TReabilitacaoForm
{
    Q_OBJECT
public:
    explicit TReabilitacaoInsumoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
};

} // namespace vosk::pricebase
