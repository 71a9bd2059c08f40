/*
 * Shows the current work's inputs in one grid with the shared inputs column layout; the grid is
 * made read-only at construction and nothing here unlocks it.
 */
#include "client/budget/paginas/PaginaInsumosObra.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/paginas/Legendas.h"
#include "client/widgets/DBGrid.h"

namespace vosk::budget {

PaginaInsumosObra::PaginaInsumosObra(AmbienteEmpreendimento &ambiente)
    : Pagina(IdPagina::InsumosObra, "pagInsumoObra", ambiente)
{
    gridInsumoObra = GradeUnica(
        Documento().Conjuntos().cdsEmpreendimentoObraInsumo, "gridInsumoObra", ColunasInsumos());
    gridInsumoObra->setSomenteLeitura(true);
}

} // namespace vosk::budget
