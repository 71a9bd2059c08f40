/*
 * Shows the current work's services in one read-only grid. A double click makes the same service
 * current among the undertaking's services and opens that page on its composition tab. The click's
 * work runs through shell::Guardar, and the service is matched by source and code together.
 */
#include "client/budget/paginas/PaginaServicosObra.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/budget/paginas/Legendas.h"
#include "client/budget/paginas/PaginaServicos.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbServico.h"
#include "client/widgets/DBGrid.h"

namespace vosk::budget {

PaginaServicosObra::PaginaServicosObra(AmbienteEmpreendimento &ambiente)
    : Pagina(IdPagina::ServicosObra, "pagServicoObra", ambiente)
{
    gridServicoObra = GradeUnica(Documento().Conjuntos().cdsEmpreendimentoObraServico,
        "gridServicoObra", ColunasServicos(false));
    gridServicoObra->setSomenteLeitura(true);
    connect(gridServicoObra, &QAbstractItemView::doubleClicked, this,
        [this] { shell::Guardar([this] { abrirComposicao(); }); });
}

// The work's service current among the undertaking's, its composition shown.
void PaginaServicosObra::abrirComposicao()
{
    const ConjuntosEmpreendimento &c = Documento().Conjuntos();
    const data::ClientDataSet &s = *c.cdsEmpreendimentoObraServico;
    // The field list names both keys joined by ';', and the values follow in the same order:
    // source as text, code as an integer.
    c.cdsEmpreendimentoServico->locate(tb_fonte::font_sg_fonte + u';' + tb_servico::serv_nr_codigo,
        {s.fieldByName(tb_fonte::font_sg_fonte)->asString(),
            s.fieldByName(tb_servico::serv_nr_codigo)->asInteger()});
    AmbienteEmpreendimento &a = Ambiente();
    // The page is shown before its tab is chosen. The cast holds because the page registered under
    // ServicosEmpreendimento is built by criar<PaginaServicos>.
    a.MostrarPagina(IdPagina::ServicosEmpreendimento);
    static_cast<PaginaServicos *>(a.PaginaDe(IdPagina::ServicosEmpreendimento))
        ->MostrarComposicao();
}

} // namespace vosk::budget
