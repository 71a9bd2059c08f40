/*
 * Shows the undertaking's inputs in one grid. Each time the grid's data source reports a change,
 * the grid is made read-only when the current input's source is one of the document's static bases
 * or when the user only consults. Showing the page reloads the services' costs.
 */
#include "client/budget/paginas/PaginaInsumos.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/ServicosInsumos.h"
#include "client/budget/calc/Empreendimento.h"
#include "client/budget/paginas/Legendas.h"
#include "client/data/ClientDataSet.h"
#include "client/tabelas/TbFonte.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

namespace vosk::budget {

PaginaInsumos::PaginaInsumos(AmbienteEmpreendimento &ambiente)
    : Pagina(IdPagina::InsumosEmpreendimento, "pagInsumoEmp", ambiente)
{
    const data::ClientDataSet *insumos = Documento().Conjuntos().cdsEmpreendimentoInsumo;
    gridInsumoEmp = GradeUnica(
        Documento().Conjuntos().cdsEmpreendimentoInsumo, "gridInsumoEmp", ColunasInsumos());
    // This is re-evaluated on every data change, so the lock follows the current row. A closed or
    // empty set never counts as static and leaves only the role to decide.
    connect(gridInsumoEmp->dataSource(), &widgets::DataSource::dataChanged, this, [this, insumos] {
        const bool estatica = insumos->active() && !insumos->isEmpty()
            && FonteEstatica(Documento().BasesEstaticas(),
                insumos->fieldByName(tb_fonte::font_sg_fonte)->asString());
        gridInsumoEmp->setSomenteLeitura(estatica || SomenteConsulta());
    });
}

// Turned to: what the composition's figures read, taken again.
bool PaginaInsumos::Entrar()
{
    Documento().Servicos().RecarregarCustosServicos();
    return true;
}

} // namespace vosk::budget
