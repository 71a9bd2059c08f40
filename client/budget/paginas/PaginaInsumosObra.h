#pragma once

#include "client/budget/paginas/Pagina.h"

namespace vosk::budget {

// "Insumos da Obra": the current work's inputs, read-only.
class PaginaInsumosObra : public Pagina
{
    Q_OBJECT
public:
    explicit PaginaInsumosObra(AmbienteEmpreendimento &ambiente);

private:
    widgets::DBGrid *gridInsumoObra = nullptr;
};

} // namespace vosk::budget
