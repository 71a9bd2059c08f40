#pragma once

#include "client/budget/paginas/Pagina.h"

namespace vosk::budget {

// "Serviços da Obra": the current work's services, read-only; a double click opens the service's
// composition on the undertaking's services page.
class PaginaServicosObra : public Pagina
{
    Q_OBJECT
public:
    explicit PaginaServicosObra(AmbienteEmpreendimento &ambiente);

private:
    void abrirComposicao();

    widgets::DBGrid *gridServicoObra = nullptr;
};

} // namespace vosk::budget
