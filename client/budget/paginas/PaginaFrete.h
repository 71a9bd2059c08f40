#pragma once

#include "client/budget/paginas/Pagina.h"

namespace vosk::budget {

// "Frete": the undertaking's freight pairs, each side's input with its description, unit and
// cost (the undertaking's own, else the price base's at the reference period) and the freight
// per unit; showing the page adds the model's pairs the undertaking lacks.
class PaginaFrete : public Pagina
{
    Q_OBJECT
public:
    explicit PaginaFrete(AmbienteEmpreendimento &ambiente);

    bool Entrar() override;

private:
    void dbxInsumoFreteCustomDlg(int lado);

    widgets::DBGrid *gridPlanilhaFrete = nullptr;
};

} // namespace vosk::budget
