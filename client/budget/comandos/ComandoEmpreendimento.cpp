/*
 * Defined here because calling Documento on m_ambiente needs the full AmbienteEmpreendimento type,
 * which the header only declares.
 */
#include "client/budget/comandos/ComandoEmpreendimento.h"

#include "client/budget/paginas/AmbienteEmpreendimento.h"

namespace vosk::budget {

DocumentoEmpreendimento &ComandoEmpreendimento::Documento() const
{
    return m_ambiente.Documento();
}

} // namespace vosk::budget
