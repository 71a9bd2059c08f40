#pragma once

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::budget {
struct PedidoImpressaoPagina;
}

namespace vosk::reports {

// The undertaking window's "&Imprimir": the budget report of the page on view, as the
// undertaking is stored, printed on the current printer without dialogs, the wait dialog up
// meanwhile; on a machine without a printer, written to a PDF file the user names (a report
// printed in several parts, the schedule's pages of five periods, goes on in files beside it). The
// undertaking's data, its services, inputs and schedule, the work's sheet (the rows hidden by the
// mark "E" included; at sale prices when the sheet shows them), services and inputs, the BDI sheet
// and the hourly social charges; the other pages print nothing.
void ImprimirPaginaEmpreendimento(
    data::ConnectionBroker &broker, const budget::PedidoImpressaoPagina &pedido);

} // namespace vosk::reports
