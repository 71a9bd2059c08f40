#pragma once

#include "client/budget/comandos/ComandoEmpreendimento.h"

namespace vosk::budget {

// "Atualização Monetária" (the index buttons of the undertaking, work and sheet pages): the
// dialog asks the index and the closed period to update to; the factor comes from the index's
// values in the undertaking's period and in that one (an error message and nothing changed when
// either is missing, or the origin's is 0); the document re-prices the undertaking, and the
// calculation runs without its options. The changes stay pending until the save. Never for the
// consultation role.
class ComandoAtualizacaoMonetaria : public ComandoEmpreendimento
{
public:
    using ComandoEmpreendimento::ComandoEmpreendimento;

    bool Habilitado() const override;
    void Executar() override;
};

} // namespace vosk::budget
