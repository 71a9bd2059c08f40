#pragma once

#include "client/pricebase/ListaOcorrenciaFrm.h"
#include "client/pricebase/calc/BasePrecos.h"

namespace vosk::pricebase {

// "Ocorrência de Serviços Auxiliares em Serviços": the services whose composition of a period
// uses a service as an auxiliary item; "Abrir Serv" (or a double-click) opens the one chosen.
class TServicoComposicaoForm : public TListaOcorrenciaForm
{
    Q_OBJECT
public:
    explicit TServicoComposicaoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    // Fills the fields, opens the list of the period and shows the window.
    void Mostrar(const QString &fonte, int codigo, const QString &descricao, const QString &unidade,
        const Periodo &periodo);
};

} // namespace vosk::pricebase
