#pragma once

#include "client/budget/comandos/ComandoEmpreendimento.h"

namespace vosk::budget {

// "Importar Empreendimento...": a whole undertaking chosen in the import window (an exchange
// file, a contractor file or a stored undertaking) stored in the database and opened in the
// window. Over a stored undertaking of the same code the user replaces it (in one transaction
// with the copy), stores the source under the next free code, or cancels. Never for the
// consultation role; not while the open undertaking has changes not saved, which opening
// another would drop. While the budget sheet is on view it imports items instead
// (ComandoImportarObra).
class ComandoImportarEmpreendimento : public ComandoEmpreendimento
{
public:
    using ComandoEmpreendimento::ComandoEmpreendimento;

    bool Habilitado() const override;
    void Executar() override;

private:
    ComandoEmpreendimento *importacaoDeItens() const;
};

} // namespace vosk::budget
