#pragma once

#include "client/pricebase/ListaOcorrenciaFrm.h"
#include "client/pricebase/calc/BasePrecos.h"

namespace vosk::pricebase {

// The services whose composition of a period uses an input as an input item; "Abrir Serv."
// (or a double-click) opens the one chosen in the services window.
class TInsumoComposicaoForm : public TListaOcorrenciaForm
{
    Q_OBJECT
public:
    explicit TInsumoComposicaoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    // Fills the header, opens the list of the period and shows the window; `substituir` is
    // the enabling of "&Substituir".
    void Mostrar(const QString &fonte, int codigo, const QString &descricao, const QString &unidade,
        const Periodo &periodo, bool substituir);
    void btnSubstituirClick();

private:
    QPushButton *btnSubstituir = nullptr; // "&Substituir"
};

} // namespace vosk::pricebase
