#include "client/budget/Registro.h"

#include "client/budget/EmpreendimentoFrm.h"
#include "client/shell/MainFrm.h"

namespace vosk::budget {

void RegistrarJanelasOrcamento(shell::TMainForm &principal)
{
    shell::TMainForm *p = &principal;
    principal.registrarJanela(QStringLiteral("actEmpreendimento"),
        {QStringLiteral("EmpreendimentoForm"),
            [p]() -> QWidget * { return new TEmpreendimentoForm(p->ConnectionBroker()); }});
}

} // namespace vosk::budget
