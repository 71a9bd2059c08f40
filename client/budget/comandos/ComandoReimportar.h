#pragma once

#include "client/budget/comandos/ComandoEmpreendimento.h"

namespace vosk::budget {

// "Reimportar": the chooser "Reimportação de Serviços" of the undertaking's services to copy
// again from the price base (with their inputs, by its two options); the chosen copies are
// deleted and the undertaking calculated twice without the options. Never for the consultation
// role.
class ComandoReimportar : public ComandoEmpreendimento
{
public:
    using ComandoEmpreendimento::ComandoEmpreendimento;

    bool Habilitado() const override;
    void Executar() override;
};

} // namespace vosk::budget
