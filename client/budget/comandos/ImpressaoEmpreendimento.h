#pragma once

#include "client/budget/paginas/Pagina.h"

#include <functional>

namespace vosk::budget {

// The page of the undertaking window to print, as the budget reports need it.
struct PedidoImpressaoPagina
{
    int empreendimento = 0;
    int obra = 0; // the work on view; 0 without one
    IdPagina pagina = IdPagina::Empreendimento;
    bool venda = false; // the budget sheet is shown at sale prices
    QString referencia; // the reference period: "março/2024-1"
};

// What the undertaking window's print commands call: the budget reports put them in place when
// they register their windows (the reports are built over the window's library, not under it).
// Without them the commands stay disabled.
struct ImpressaoEmpreendimento
{
    // The report chooser opened with the undertaking of that code loaded.
    std::function<void(int empreendimento)> abrirRelatorios;
    // The report of the page printed on the current printer, without dialogs.
    std::function<void(const PedidoImpressaoPagina &pedido)> imprimirPagina;
};

inline ImpressaoEmpreendimento &Impressao()
{
    static ImpressaoEmpreendimento impressao;
    return impressao;
}

} // namespace vosk::budget
