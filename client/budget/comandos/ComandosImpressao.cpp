/*
 * Connects the two print commands to the callbacks held in Impressao(). Each command is enabled
 * only when its callback is set and the undertaking is open and stored under a positive code.
 */
#include "client/budget/comandos/ComandosImpressao.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/ModelosCusto.h"
#include "client/budget/comandos/ImpressaoEmpreendimento.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/budget/paginas/PaginaPlanilha.h"

namespace vosk::budget {

namespace {

bool Armazenado(const DocumentoEmpreendimento &d)
{
    // A code of 0 or less means the undertaking is not stored yet, so there is nothing for the
    // reports to read.
    return d.Aberto() && d.Codigo() > 0;
}

} // namespace

bool ComandoImprimirPagina::Habilitado() const
{
    return Impressao().imprimirPagina && Armazenado(Documento());
}

void ComandoImprimirPagina::Executar()
{
    if (!Habilitado())
        return;
    AmbienteEmpreendimento &a = Ambiente();
    PedidoImpressaoPagina pedido;
    pedido.empreendimento = Documento().Codigo();
    pedido.obra = Documento().ObraAtual();
    pedido.pagina = a.PaginaAtual();
    // The sale view is always taken from the sheet page, whatever page is being printed; the cast
    // expects that page to be a PaginaPlanilha.
    pedido.venda = static_cast<PaginaPlanilha *>(a.PaginaDe(IdPagina::Planilha))->VistaVenda();
    pedido.referencia = TextoPeriodoModelo(Documento().Periodo());
    // Habilitado was checked first, so the function is never called while empty.
    Impressao().imprimirPagina(pedido);
}

bool ComandoRelatorios::Habilitado() const
{
    return Impressao().abrirRelatorios && Armazenado(Documento());
}

void ComandoRelatorios::Executar()
{
    // Calling the function only through Habilitado means an empty callback or an unstored
    // undertaking does nothing.
    if (Habilitado())
        Impressao().abrirRelatorios(Documento().Codigo());
}

} // namespace vosk::budget
