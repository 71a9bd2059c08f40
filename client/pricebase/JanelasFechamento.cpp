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

namespace {

template<class Janela>
void registrar(shell::TMainForm &principal, const char *acao, const char *nome)
{
    shell::TMainForm *p = &principal;
    principal.registrarJanela(QLatin1String(acao),
        {QLatin1String(nome), [p]() -> QWidget * { return new Janela(p->ConnectionBroker()); }});
}

} // namespace

void RegistrarJanelasFechamento(shell::TMainForm &principal)
{
    shell::TMainForm *p = &principal;
    principal.registrarJanela(QStringLiteral("actFechamentoColeta"),
        {QStringLiteral("FechamentoColetaForm"), [p]() -> QWidget * {
             auto *janela = new TFechamentoColetaForm(p->ConnectionBroker());
             // The analysis report opens among the main window's children.
             janela->MostrarJanela = [p](QWidget *relatorio) {
                 QMdiSubWindow *sub = p->mdiArea()->addSubWindow(relatorio);
                 relatorio->show();
                 sub->show();
                 p->mdiArea()->setActiveSubWindow(sub);
             };
             // "Exibir Histórico": every supplier's quote of the input, shown modally.
             janela->AbrirHistorico = [p, janela](const PedidoHistorico &pedido) {
                 THistoricoColetaForm historico(p->ConnectionBroker(), janela);
                 historico.Carregar(pedido.insumo, pedido.descricao, pedido.periodo, pedido.fator,
                     pedido.fornecedor);
                 historico.Executar();
             };
             return janela;
         }});
    registrar<TReabilitacaoInsumoForm>(
        principal, "actReabilitacaoInsumo", "ReabilitacaoInsumoForm");
    registrar<TReabilitacaoServicoForm>(
        principal, "actReabilitacaoServico", "ReabilitacaoServicoForm");
    registrar<TAlocInsumoGrupoForm>(principal, "actAlocInsumoGrupo", "AlocInsumoGrupoForm");
}

} // namespace vosk::pricebase
