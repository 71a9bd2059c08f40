/*
 * Registers the budget module's windows with the main form, each under an action name paired with
 * the object name its form is later found by. Most windows are registered through the template
 * overload, which builds the form type given. The undertaking window has its own factory instead,
 * so that each new instance gets the main form's connection broker and a callback that opens a
 * service in the services window.
 */
#include "client/budget/Registro.h"

#include "client/budget/AdminLocal01Frm.h"
#include "client/budget/AdminLocal02Frm.h"
#include "client/budget/AdminLocal03Frm.h"
#include "client/budget/EmpreendimentoFrm.h"
#include "client/budget/FreteFrm.h"
#include "client/budget/ModeloBDIFrm.h"
#include "client/budget/ModeloEncargoSocial2Frm.h"
#include "client/pricebase/ServicoFrm.h"
#include "client/shell/MainFrm.h"

namespace vosk::budget {

void RegistrarJanelasOrcamento(shell::TMainForm &principal)
{
    shell::TMainForm *p = &principal;
    principal.registrarJanela(QStringLiteral("actEmpreendimento"),
        {QStringLiteral("EmpreendimentoForm"), [p]() -> QWidget * {
             auto *janela = new TEmpreendimentoForm(p->ConnectionBroker());
             // A service of the searches opens in the services window.
             janela->DefinirAbrirServico([p](const QString &fonte, int codigo) {
                 // The services window is opened first so that the lookup by object name finds it;
                 // if the lookup or the cast fails, the service is not opened.
                 p->abrirJanela(QStringLiteral("actServico"));
                 if (auto *s = qobject_cast<pricebase::TServicoForm *>(
                         p->formulario(QStringLiteral("ServicoForm"))))
                     s->AbrirServico(fonte, codigo);
             });
             return janela;
         }});
    // The remaining windows use the template overload, which takes the form type, the action name
    // and the object name.
    principal.registrarJanela<TBDIForm>("actModeloBDI", "BDIForm");
    principal.registrarJanela<TEncargoSocialForm>("actModeloEncargoSocial", "EncargoSocialForm");
    principal.registrarJanela<TEncargoSocial2Form>("actModeloEncargoSocial2", "EncargoSocial2Form");
    principal.registrarJanela<TAdminLocal01Form>("actAdminLocal01", "AdminLocal01Form");
    principal.registrarJanela<TAdminLocal02Form>("actAdminLocal02", "AdminLocal02Form");
    principal.registrarJanela<TAdminLocal03Form>("actAdminLocal03", "AdminLocal03Form");
    principal.registrarJanela<TFreteForm>("actFrete", "FreteForm");
}

} // namespace vosk::budget
