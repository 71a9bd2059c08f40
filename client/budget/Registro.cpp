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

namespace {

// A cost-model window on its main-menu entry.
template<class Janela>
void RegistrarModelo(shell::TMainForm &principal, const char *acao, const char *nome)
{
    shell::TMainForm *p = &principal;
    principal.registrarJanela(QLatin1String(acao),
        {QLatin1String(nome), [p]() -> QWidget * { return new Janela(p->ConnectionBroker()); }});
}

} // namespace

void RegistrarJanelasOrcamento(shell::TMainForm &principal)
{
    shell::TMainForm *p = &principal;
    principal.registrarJanela(QStringLiteral("actEmpreendimento"),
        {QStringLiteral("EmpreendimentoForm"), [p]() -> QWidget * {
             auto *janela = new TEmpreendimentoForm(p->ConnectionBroker());
             // A service of the searches opens in the services window.
             janela->abrirServicoExterno = [p](const QString &fonte, int codigo) {
                 p->abrirJanela(QStringLiteral("actServico"));
                 if (auto *s = qobject_cast<pricebase::TServicoForm *>(
                         p->formulario(QStringLiteral("ServicoForm"))))
                     s->AbrirServico(fonte, codigo);
             };
             return janela;
         }});
    RegistrarModelo<TBDIForm>(principal, "actModeloBDI", "BDIForm");
    RegistrarModelo<TEncargoSocialForm>(principal, "actModeloEncargoSocial", "EncargoSocialForm");
    RegistrarModelo<TEncargoSocial2Form>(
        principal, "actModeloEncargoSocial2", "EncargoSocial2Form");
    RegistrarModelo<TAdminLocal01Form>(principal, "actAdminLocal01", "AdminLocal01Form");
    RegistrarModelo<TAdminLocal02Form>(principal, "actAdminLocal02", "AdminLocal02Form");
    RegistrarModelo<TAdminLocal03Form>(principal, "actAdminLocal03", "AdminLocal03Form");
    RegistrarModelo<TFreteForm>(principal, "actFrete", "FreteForm");
}

} // namespace vosk::budget
