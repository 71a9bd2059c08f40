#include "client/pricebase/JanelasColeta.h"

#include "client/shell/MainFrm.h"

namespace vosk::pricebase {

namespace {

template<class Janela>
[[maybe_unused]] void registrar(shell::TMainForm &principal, const char *acao, const char *nome)
{
    shell::TMainForm *p = &principal;
    principal.registrarJanela(QLatin1String(acao),
        {QLatin1String(nome), [p]() -> QWidget * { return new Janela(p->ConnectionBroker()); }});
}

} // namespace

void RegistrarJanelasColeta(shell::TMainForm &principal)
{
    (void)principal;
}

} // namespace vosk::pricebase
