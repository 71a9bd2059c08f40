/*
 * Lists the undertaking window's pages in notebook order, each with its id, tab title, menu
 * caption and a factory that builds it on the shared AmbienteEmpreendimento. Factories come from
 * two templates. One constructs any page type from the environment. The other builds the social
 * charges page for a given sheet number, so the hourly and monthly sheets share one class. The
 * list is made once and handed out by reference.
 */
#include "client/budget/paginas/Paginas.h"

#include "client/budget/paginas/PaginaAdminLocal.h"
#include "client/budget/paginas/PaginaBDI.h"
#include "client/budget/paginas/PaginaCronogramaEmpreendimento.h"
#include "client/budget/paginas/PaginaCronogramaObra.h"
#include "client/budget/paginas/PaginaEncargos.h"
#include "client/budget/paginas/PaginaFrete.h"
#include "client/budget/paginas/PaginaInsumos.h"
#include "client/budget/paginas/PaginaInsumosObra.h"
#include "client/budget/paginas/PaginaObra.h"
#include "client/budget/paginas/PaginaPlanilha.h"
#include "client/budget/paginas/PaginaRegistro.h"
#include "client/budget/paginas/PaginaServicos.h"
#include "client/budget/paginas/PaginaServicosObra.h"

namespace vosk::budget {

namespace {

// Each instantiation is a plain function whose address fits the function-pointer member of
// DefinicaoPagina, so no capture or object is involved.
template<class P> Pagina *criar(AmbienteEmpreendimento &a)
{
    return new P(a);
}

// The sheet number is a template argument because a function pointer cannot carry state:
// encargos<1> serves the hourly workers' sheet and encargos<2> the monthly workers' sheet.
template<int Planilha> Pagina *encargos(AmbienteEmpreendimento &a)
{
    return new PaginaEncargos(Planilha, a);
}

} // namespace

const QList<DefinicaoPagina> &PaginasEmpreendimento()
{
    // Built on the first call and kept for the program's life. Only the Obra entry sets the fifth
    // member, so its drop-down reads "&5 - Obras" while its menu reads "&5 - Obra"; every other
    // entry leaves it null.
    static const QList<DefinicaoPagina> paginas {
        {IdPagina::Empreendimento, "Empreendimento", "&1 - Empreendimento", &criar<PaginaRegistro>},
        {IdPagina::ServicosEmpreendimento, "Serviços do Empreendimento",
            "&2 - Serviços do Empreendimento", &criar<PaginaServicos>},
        {IdPagina::InsumosEmpreendimento, "Insumos do Empreendimento",
            "&3 - Insumos do Empreendimento", &criar<PaginaInsumos>},
        {IdPagina::CronogramaEmpreendimento, "Cronograma do Empreendimento",
            "&4 - Cronograma do Empreendimento", &criar<PaginaCronogramaEmpreendimento>},
        {IdPagina::Obra, "Obra", "&5 - Obra", &criar<PaginaObra>, "&5 - Obras"},
        {IdPagina::Planilha, "Planilha da Obra", "&6 - Planilha da Obra", &criar<PaginaPlanilha>},
        {IdPagina::ServicosObra, "Serviços da Obra", "&7 - Serviços da Obra",
            &criar<PaginaServicosObra>},
        {IdPagina::InsumosObra, "Insumos da Obra", "&8 - Insumos da Obra",
            &criar<PaginaInsumosObra>},
        {IdPagina::CronogramaObra, "Cronograma da Obra", "&9 - Cronograma da Obra",
            &criar<PaginaCronogramaObra>},
        {IdPagina::BDI, "B.D.I.", "10 - Planilha de B.D.I.", &criar<PaginaBDI>},
        {IdPagina::EncargosHoristas, "Encargos Sociais Horistas",
            "11 - Planilha de Encargos Sociais Horistas", &encargos<1>},
        {IdPagina::EncargosMensalistas, "Encargos Sociais Mensalistas",
            "12 - Planilha de Encargos Sociais Mensalistas", &encargos<2>},
        {IdPagina::AdminLocal, "Administração Local", "13 - Planilha de Administração Local",
            &criar<PaginaAdminLocal>},
        {IdPagina::Frete, "Frete", "14 - Planilha de Cálculo do Frete", &criar<PaginaFrete>},
    };
    return paginas;
}

} // namespace vosk::budget
