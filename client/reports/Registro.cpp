/*
 * Registers each report window with the main window under its action and object name. It then
 * installs callbacks on the services window, the search dialogs and the undertaking window's print
 * commands, so those commands open or print reports. Every callback holds the main window through
 * a QPointer and does nothing once it is gone. RegistrarRelatorios needs the main window to exist;
 * a second run assigns the callbacks anew.
 */
#include "client/reports/Registro.h"

#include "client/budget/comandos/ImpressaoEmpreendimento.h"
#include "client/pricebase/ServicoFrm.h"
#include "client/reports/ImpressaoPagina.h"
#include "client/reports/RptEmpreendimentoFrm.h"
#include "client/reports/RptFolhetoColetaFrm.h"
#include "client/reports/RptInsumosNaoColetadosEletronicamenteFrm.h"
#include "client/reports/RptInsumosNaoColetadosFrm.h"
#include "client/reports/RptPlanilhaAdmLocalFrm.h"
#include "client/reports/RptPlanilhaBaseBDIFrm.h"
#include "client/reports/RptPlanilhaBaseEncargoSocialFrm.h"
#include "client/reports/RptPlanilhaBaseEncargoSocialMensalistaFrm.h"
#include "client/reports/RptRelacaoComposicoesFonteFrm.h"
#include "client/reports/RptRelacaoEmpreendedoresFrm.h"
#include "client/reports/RptRelacaoGrupoInsumosFrm.h"
#include "client/reports/RptRelacaoGrupoServicosFrm.h"
#include "client/reports/RptRelatorioFontesFrm.h"
#include "client/reports/RptTabelaPrecosInsumoFrm.h"
#include "client/reports/RptTabelaPrecosServicosFrm.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/MainFrm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace vosk::reports {

namespace {

// A composition report of its own among the main window's children, at the top of the area;
// null when the main window is gone.
TRptRelacaoComposicoesFonteForm *NovaJanelaComposicoes(const QPointer<shell::TMainForm> &principal,
    const std::function<void(TRptRelacaoComposicoesFonteForm &)> &preparar)
{
    // The QPointer turns null when the main window is destroyed, so a late request opens nothing.
    if (!principal)
        return nullptr;
    // The wait dialog stays up while the form is built and prepared, and closes on return.
    shell::EsperaAberta espera;
    auto nova = std::make_unique<TRptRelacaoComposicoesFonteForm>(principal->ConnectionBroker());
    nova->setObjectName(QStringLiteral("RptRelacaoComposicoesFonteForm"));
    // Each call makes a new window rather than reusing the registered one. Qt deletes it when the
    // user closes it.
    nova->setAttribute(Qt::WA_DeleteOnClose);
    preparar(*nova);
    // The form is released only after preparar returns. Should preparar throw, the unique_ptr
    // deletes the form instead of leaving it outside the area.
    TRptRelacaoComposicoesFonteForm *janela = nova.release();
    QMdiSubWindow *sub = principal->mdiArea()->addSubWindow(janela);
    janela->show();
    sub->show();
    // Keeps the window's horizontal place and moves it to the top of the area.
    sub->move(sub->x(), 1);
    principal->mdiArea()->setActiveSubWindow(sub);
    janela->focarImprimir();
    return janela;
}

// Sintetica and Analitica map to the pages of the same name; any other page becomes Outra.
TRptRelacaoComposicoesFonteForm::Pagina PaginaDoServico(
    pricebase::TServicoForm::PedidoComposicao::Pagina pagina)
{
    using P = pricebase::TServicoForm::PedidoComposicao::Pagina;
    switch (pagina) {
    case P::Sintetica:
        return TRptRelacaoComposicoesFonteForm::Pagina::Sintetica;
    case P::Analitica:
        return TRptRelacaoComposicoesFonteForm::Pagina::Analitica;
    default:
        return TRptRelacaoComposicoesFonteForm::Pagina::Outra;
    }
}

// The composition report opened preset from the services window (Ctrl+P) and from the search
// dialogs' print menu.
void LigarComposicoes(shell::TMainForm &principal)
{
    const QPointer<shell::TMainForm> p(&principal);
    // Assigns the services window's print hook. A later assignment replaces this handler.
    pricebase::TServicoForm::ImprimirComposicao()
        = [p](const pricebase::TServicoForm::PedidoComposicao &pedido) {
              // `pedido` is captured by reference only for the call to NovaJanelaComposicoes,
              // which finishes before the handler returns.
              NovaJanelaComposicoes(p, [&](TRptRelacaoComposicoesFonteForm &j) {
                  j.PrepararServico(pedido.fonte, pedido.codigo, pedido.periodo.ano,
                      pedido.periodo.mes, pedido.periodo.ordem, PaginaDoServico(pedido.pagina));
              });
          };
    shell::TDBFindForm::AbrirComposicoes() = [p](const QStringList &linhas, const QString &fonte) {
        NovaJanelaComposicoes(
            p, [&](TRptRelacaoComposicoesFonteForm &j) { j.PrepararServicos(linhas, fonte); });
    };
}

// The undertaking window's print commands: the chooser opened (or the open one taken) with the
// undertaking loaded, the focus on "&Visualizar"; the page on view printed.
void LigarEmpreendimento(shell::TMainForm &principal)
{
    const QPointer<shell::TMainForm> p(&principal);
    // Opens the chooser through its registered action, then looks it up by object name. If no such
    // form is found, the handler stops without loading the undertaking.
    budget::Impressao().abrirRelatorios = [p](int codigo) {
        if (!p)
            return;
        p->abrirJanela(QStringLiteral("actRelatorioEmpreendimento"));
        auto *janela = qobject_cast<TRptEmpreendimentoForm *>(
            p->formulario(QStringLiteral("RptEmpreendimentoForm")));
        if (!janela)
            return;
        janela->AbrirEmpreendimento(codigo);
        janela->focarVisualizar();
    };
    // Prints through the main window's broker while the window lives.
    budget::Impressao().imprimirPagina = [p](const budget::PedidoImpressaoPagina &pedido) {
        if (p)
            ImprimirPaginaEmpreendimento(p->ConnectionBroker(), pedido);
    };
}

} // namespace

void RegistrarRelatorios(shell::TMainForm &principal)
{
    principal.registrarJanela<TRptTabelaPrecosInsumoForm>(
        "actRptTabelaPrecosInsumo", "RptTabelaPrecosInsumoForm");
    principal.registrarJanela<TRptTabelaPrecosServicosForm>(
        "actRptTabelaPrecosServicos", "RptTabelaPrecosServicosForm");
    principal.registrarJanela<TRptRelacaoComposicoesFonteForm>(
        "actRptRelacaoComposicoesFonte", "RptRelacaoComposicoesFonteForm");
    principal.registrarJanela<TRptRelatorioFontesForm>(
        "actRptRelatorioFontes", "RptRelatorioFontesForm");
    principal.registrarJanela<TRptRelacaoEmpreendedoresForm>(
        "actRptRelacaoEmpreendedores", "RptRelacaoEmpreendedoresForm");
    principal.registrarJanela<TRptRelacaoGrupoInsumosForm>(
        "actRptRelacaoGrupoInsumos", "RptRelacaoGrupoInsumosForm");
    principal.registrarJanela<TRptRelacaoGrupoServicosForm>(
        "actRptRelacaoGrupoServicos", "RptRelacaoGrupoServicosForm");
    principal.registrarJanela<TRptPlanilhaBaseBDIForm>(
        "actRptPlanilhaBaseBDI", "RptPlanilhaBaseBDIForm");
    principal.registrarJanela<TRptPlanilhaBaseEncargoSocialForm>(
        "actRptPlanilhaBaseEncargoSocial", "RptPlanilhaBaseEncargoSocialForm");
    principal.registrarJanela<TRptPlanilhaBaseEncargoSocialMensalistaForm>(
        "actRptPlanilhaBaseEncargoSocialMensalista", "RptPlanilhaBaseEncargoSocialMensalistaForm");
    principal.registrarJanela<TRptPlanilhaAdmLocalForm>(
        "actRptPlanilhaAdmLocal", "RptPlanilhaAdmLocalForm");
    principal.registrarJanela<TRptFolhetoColetaForm>("actRptFolhetoColeta", "RptFolhetoColetaForm");
    principal.registrarJanela<TRptInsumosNaoColetadosEletronicamenteForm>(
        "actRptInsumosNaoColetadosEletronicamente", "RptInsumosNaoColetadosEletronicamenteForm");
    principal.registrarJanela<TRptInsumosNaoColetadosForm>(
        "actRptInsumosNaoColetados", "RptInsumosNaoColetadosForm");
    // The lookup in LigarEmpreendimento depends on this object name, "RptEmpreendimentoForm".
    principal.registrarJanela<TRptEmpreendimentoForm>(
        "actRelatorioEmpreendimento", "RptEmpreendimentoForm");
    // Runs after the registrations, since the undertaking hook opens the chooser through its
    // registered action.
    LigarComposicoes(principal);
    LigarEmpreendimento(principal);
}

} // namespace vosk::reports
