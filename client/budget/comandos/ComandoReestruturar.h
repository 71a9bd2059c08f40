#pragma once

#include "client/budget/comandos/ComandoEmpreendimento.h"

namespace vosk::budget {

// An undertaking imported from a contractor's budget file and not yet restructured
// (`empr_in_imported` "S"), offered its restructuring when it is opened: on Yes the record goes
// into editing, its own services, inputs and the works' services and inputs are dropped and the
// calculation rebuilds them from the budget rows with every option on; the undertaking stays
// pending, marked restructured ("N"), for the user to save.
class ComandoReestruturar : public ComandoEmpreendimento
{
public:
    using ComandoEmpreendimento::ComandoEmpreendimento;

    bool Habilitado() const override;
    void Executar() override;
};

} // namespace vosk::budget
