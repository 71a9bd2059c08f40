#pragma once

#include "client/budget/comandos/ComandoEmpreendimento.h"

namespace vosk::budget {

class TAnalisePropostaForm;

// "Analisar a Proposta da Obra" (the work page; the sheet's hidden button does the same): the
// analysis window "Análise de Proposta", one at a time, filled again at every press from the
// current work and the undertaking's thresholds. Always enabled: without a work it does nothing.
class ComandoAnalisar : public ComandoEmpreendimento
{
public:
    using ComandoEmpreendimento::ComandoEmpreendimento;

    bool Habilitado() const override { return true; }
    void Executar() override;

private:
    TAnalisePropostaForm *AnaliseAberta() const;
};

} // namespace vosk::budget
