/*
 * Picks one of the ExecucaoRelatorios runner's reports from the page the undertaking window asks
 * for. The runner is set to send that report straight to the printer with no dialog. The wait
 * dialog object lives for the whole function, so it stays up until the chosen report returns.
 */
#include "client/reports/ImpressaoPagina.h"

#include "client/budget/comandos/ImpressaoEmpreendimento.h"
#include "client/reports/ExecucaoRelatorios.h"
#include "client/shell/DlgEsperaFrm.h"

namespace vosk::reports {

void ImprimirPaginaEmpreendimento(
    data::ConnectionBroker &broker, const budget::PedidoImpressaoPagina &pedido)
{
    using budget::IdPagina;
    // Declared before the runner, so it is destroyed after it and the wait dialog covers the
    // runner's cleanup too.
    shell::EsperaAberta espera;
    ExecucaoRelatorios x(broker, pedido.empreendimento, pedido.referencia);
    x.dispositivo = QStringLiteral("Printer");
    x.dialogo = false;
    x.titulo = QStringLiteral("Relatórios do Empreendimento");
    // Every report here that takes these options is run with the same `comBDI` value.
    const OpcoesProposta comBDI {true};
    const qint64 obra = pedido.obra;
    switch (pedido.pagina) {
    case IdPagina::Empreendimento:
        x.Resumo(comBDI);
        break;
    case IdPagina::ServicosEmpreendimento:
        x.ServicosEmpreendimento();
        break;
    case IdPagina::InsumosEmpreendimento:
        x.InsumosEmpreendimento(true);
        break;
    case IdPagina::CronogramaEmpreendimento:
        // No chooser steers the rows here: the works' totals, as the chooser starts.
        x.CronogramaEmpreendimento(NivelCronograma::Obra, comBDI);
        break;
    case IdPagina::Planilha:
        // The work's pages need a work code above zero. With a code of zero or less, nothing
        // prints.
        if (obra > 0)
            x.PlanilhaObra(obra, pedido.venda, comBDI, true);
        break;
    case IdPagina::ServicosObra:
        if (obra > 0)
            x.ServicosObra(obra);
        break;
    case IdPagina::InsumosObra:
        if (obra > 0)
            x.InsumosObra(obra, true);
        break;
    case IdPagina::BDI:
        x.PlanilhaBDI();
        break;
    case IdPagina::EncargosHoristas:
        x.EncargoSocial();
        break;
    default: // the works, the work's schedule, monthly charges, local administration, freight
        break;
    }
}

} // namespace vosk::reports
