#pragma once

#include "client/budget/comandos/ComandoEmpreendimento.h"

namespace vosk::budget {

// "Importa uma Obra" (mode 'O', the record's and the work's pages) and "Importa Obra ou Itens"
// (mode 'I', the budget sheet's page; any request made while the sheet is on view is mode 'I'):
// a source chosen in the import window, then one of its works copied as a new work, or the
// budget rows chosen in its sheet appended to the current work, with the services and inputs
// they bring. The undertaking is left changed and unsaved. A new undertaking is offered its save
// first. Never for the consultation role; items only into a work.
class ComandoImportarObra : public ComandoEmpreendimento
{
public:
    ComandoImportarObra(AmbienteEmpreendimento &ambiente, char modo);

    bool Habilitado() const override;
    void Executar() override;

private:
    char modo() const;

    char m_modo;
};

} // namespace vosk::budget
