#pragma once

#include "client/budget/paginas/Pagina.h"

namespace vosk::budget {

// "Insumos do Empreendimento": the undertaking's inputs; an input of a static source is
// read-only while it is the current row.
class PaginaInsumos : public Pagina
{
    Q_OBJECT
public:
    explicit PaginaInsumos(AmbienteEmpreendimento &ambiente);
    bool Entrar() override;

private:
    widgets::DBGrid *gridInsumoEmp = nullptr;
};

} // namespace vosk::budget
