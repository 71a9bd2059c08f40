/*
 * Registers the closing and re-enabling windows and the group allocation on the main window's
 * actions. The closing window gets a factory instead of a plain class, so two callbacks can be set
 * on it. One shows its analysis report among the main window's children; the other builds a
 * history dialog for a request and runs it. The factory captures the main window's address, so the
 * main window must outlive the windows it makes.
 */
#include "client/pricebase/JanelasFechamento.h"

#include "client/pricebase/AlocInsumoGrupoFrm.h"
#include "client/pricebase/FechamentoColetaFrm.h"
#include "client/pricebase/HistoricoColetaFrm.h"
#include "client/pricebase/ReabilitacaoInsumoFrm.h"
#include "client/pricebase/ReabilitacaoServicoFrm.h"
#include "client/shell/MainFrm.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vosk::pricebase {

void RegistrarJanelasFechamento(shell::TMainForm &principal)
{
    shell::TMainForm *p = &principal;
    principal.registrarJanela(QStringLiteral("actFechamentoColeta"),
        {QStringLiteral("FechamentoColetaForm"), [p]() -> QWidget * {
             // A new closing window per call, on the main window's broker.
             auto *janela = new TFechamentoColetaForm(p->ConnectionBroker());
             // The analysis report opens among the main window's children.
             janela->DefinirMostrarJanela(
                 [](QWidget *relatorio) { shell::MostrarComoFilha(relatorio); });
             // "Exibir Histórico": every supplier's quote of the input, shown modally.
             janela->DefinirAbrirHistorico([p, janela](const PedidoHistorico &pedido) {
                 // Built on the stack with the closing window as parent; it lives only until
                 // Executar returns and the lambda ends.
                 THistoricoColetaForm historico(p->ConnectionBroker(), janela);
                 // The request's fields are passed through as they come, with the supplier last.
                 historico.Carregar(pedido.insumo, pedido.descricao, pedido.periodo, pedido.fator,
                     pedido.fornecedor);
                 historico.Executar();
             });
             return janela;
         }});
    principal.registrarJanela<TReabilitacaoInsumoForm>(
        "actReabilitacaoInsumo", "ReabilitacaoInsumoForm");
    principal.registrarJanela<TReabilitacaoServicoForm>(
        "actReabilitacaoServico", "ReabilitacaoServicoForm");
    principal.registrarJanela<TAlocInsumoGrupoForm>("actAlocInsumoGrupo", "AlocInsumoGrupoForm");
}

} // namespace vosk::pricebase
