#pragma once

#include "client/budget/comandos/ComandoEmpreendimento.h"

namespace vosk::budget {

// "Duplicar Empreendimento": asked, the stored undertaking copied by the server and the copy
// opened. Offered only while browsing with nothing pending, so nothing typed is ever dropped;
// never for the consultation role.
class ComandoDuplicarEmpreendimento : public ComandoEmpreendimento
{
public:
    using ComandoEmpreendimento::ComandoEmpreendimento;

    bool Habilitado() const override;
    void Executar() override;
};

} // namespace vosk::budget
