/*
 * Registers the collection windows on the main window's actions. Most go in by form class alone.
 * The supplier/input relation window instead gets a factory that wires two callbacks into it. One
 * callback edits an input in a modal inputs window of its own; the other opens the shared inputs
 * window on that input and runs its where-used list. The factory and both callbacks hold the main
 * window's address and reach its broker, actions and open forms through it.
 */
#include "client/pricebase/JanelasColeta.h"

#include "client/pricebase/AberturaColetaFrm.h"
#include "client/pricebase/AlocInsumoFornecedorFrm.h"
#include "client/pricebase/ColetaPrecoFornecedorFrm.h"
#include "client/pricebase/FornecedorFrm.h"
#include "client/pricebase/InsumoFrm.h"
#include "client/pricebase/RelFornInsuFrm.h"
#include "client/shell/MainFrm.h"

#include <QEventLoop>

namespace vosk::pricebase {

namespace {

// "&Alterar Insumo": the inputs window on its own, modal, in change mode; it closes itself after
// Salvar or Desfazer.
bool AlterarInsumo(data::ConnectionBroker &broker, const ChaveItem &insumo)
{
    // Each change gets a fresh inputs window, separate from the one the main window opens on
    // "actInsumo".
    auto *edicao = new TInsumoForm(broker);
    // Closing destroys the window, and that destruction is what ends the local loop below; without
    // this the loop would never return.
    edicao->setAttribute(Qt::WA_DeleteOnClose);
    edicao->setWindowModality(Qt::ApplicationModal);
    edicao->DefinirAbrirParaAlterar(true);
    edicao->AbrirInsumo(insumo.fonte, insumo.codigo);
    QEventLoop laco;
    // Connected before the window is shown, so the destruction cannot be missed; the caller is
    // blocked until the window is gone.
    QObject::connect(edicao, &QObject::destroyed, &laco, &QEventLoop::quit);
    shell::CentrarNaJanelaPrincipal(edicao);
    edicao->show();
    laco.exec();
    // Reached only after the window has been destroyed.
    return true;
}

void registrarRelacao(shell::TMainForm &principal)
{
    // The lambdas keep this address, so the main window must outlive the factory and every
    // relation window it makes.
    shell::TMainForm *p = &principal;
    principal.registrarJanela(QStringLiteral("actRelacaoFornecedorInsumo"),
        {QStringLiteral("RelFornInsuForm"), [p]() -> QWidget * {
             // Called once per window made; each window gets the main window's broker.
             auto *janela = new TRelFornInsuForm(p->ConnectionBroker());
             // "E&xibir Serviços": the where-used list of the inputs window, on the input.
             janela->DefinirAcoesInsumo(
                 [p](const ChaveItem &insumo) {
                     return AlterarInsumo(p->ConnectionBroker(), insumo);
                 },
                 [p](const ChaveItem &insumo) {
                     // Opened through its action, then found by its form name; if no window of
                     // that class is found, qobject_cast gives null and nothing more happens.
                     p->abrirJanela(QStringLiteral("actInsumo"));
                     if (auto *insumos = qobject_cast<TInsumoForm *>(
                             p->formulario(QStringLiteral("InsumoForm")))) {
                         insumos->AbrirInsumo(insumo.fonte, insumo.codigo);
                         // The input is opened first, so the where-used list is that input's.
                         insumos->actExibirServicosExecute();
                     }
                 });
             return janela;
         }});
}

} // namespace

void RegistrarJanelasColeta(shell::TMainForm &principal)
{
    principal.registrarJanela<TFornecedorForm>("actFornecedor", "FornecedorForm");
    registrarRelacao(principal);
    principal.registrarJanela<TAlocInsumoFornecedorForm>(
        "actAlocInsumoFornecedor", "AlocInsumoFornecedorForm");
    principal.registrarJanela<TColetaPrecoFornecedorForm>(
        "actColetarPrecoFornecedor", "ColetaPrecoFornecedorForm");
    principal.registrarJanela<TAberturaColetaForm>("actAberturaColeta", "AberturaColetaForm");
}

} // namespace vosk::pricebase
