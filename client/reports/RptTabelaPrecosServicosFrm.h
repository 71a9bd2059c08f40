#pragma once

#include "client/reports/TabelaPrecos.h"

namespace vosk::reports {

// "Tabela de Preço de Serviços": the services of a source with their unit price in a closed
// period, by group; the total counts the source's active services, priced or not.
class TRptTabelaPrecosServicosForm : public TRptTabelaPrecosForm
{
    Q_OBJECT
public:
    explicit TRptTabelaPrecosServicosForm(
        data::ConnectionBroker &broker, QWidget *parent = nullptr);

protected:
    qint64 TotalGeral() override;
};

} // namespace vosk::reports
