#pragma once

#include "client/budget/comandos/ComandoEmpreendimento.h"

namespace vosk::budget {

// "&Imprimir" ("Imprime a tela atual"): the report of the page on view printed straight to the
// printer, as the undertaking is stored (changes not saved yet are not printed). Enabled on a
// stored undertaking; pages without a report print nothing.
class ComandoImprimirPagina : public ComandoEmpreendimento
{
public:
    using ComandoEmpreendimento::ComandoEmpreendimento;

    bool Habilitado() const override;
    void Executar() override;
};

// "&Imprimir..." (Ctrl+P): the report chooser with the undertaking entered. Enabled on a stored
// undertaking.
class ComandoRelatorios : public ComandoEmpreendimento
{
public:
    using ComandoEmpreendimento::ComandoEmpreendimento;

    bool Habilitado() const override;
    void Executar() override;
};

} // namespace vosk::budget
