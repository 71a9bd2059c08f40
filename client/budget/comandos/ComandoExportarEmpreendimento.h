#pragma once

#include "client/budget/comandos/ComandoEmpreendimento.h"

namespace vosk::budget {

// "Exportar Empreendimento...": the export window over the open undertaking, which it reads
// again from the server. Never for the consultation role; an undertaking with changes not saved
// (or never saved) is not exported: the user is told to save it first, so the file never lacks
// what the window shows.
class ComandoExportarEmpreendimento : public ComandoEmpreendimento
{
public:
    using ComandoEmpreendimento::ComandoEmpreendimento;

    bool Habilitado() const override;
    void Executar() override;
};

} // namespace vosk::budget
