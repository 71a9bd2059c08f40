#include "client/budget/Registro.h"

#include "client/budget/EmpreendimentoFrm.h"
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
             janela->abrirServicoExterno = [p](const QString &fonte, int codigo) {
                 p->abrirJanela(QStringLiteral("actServico"));
                 if (auto *s = qobject_cast<pricebase::TServicoForm *>(
                         p->formulario(QStringLiteral("ServicoForm"))))
                     s->AbrirServico(fonte, codigo);
             };
             return janela;
         }});
}

} // namespace vosk::budget
