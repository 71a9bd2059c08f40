#pragma once

#include "client/shell/DBGridFrm.h"

namespace vosk::pricebase {

// "&Abertura" of the collection: the open price periods (those without a closing date) in one
// grid edited in place. A period is opened by adding it with its year, month, order, opening
// date, interest and social charges; its key is typed by the user.
class TAberturaColetaForm : public shell::TDBGridForm
{
    Q_OBJECT
public:
    explicit TAberturaColetaForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
};

} // namespace vosk::pricebase
