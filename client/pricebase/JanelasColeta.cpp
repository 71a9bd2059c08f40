#include "client/pricebase/JanelasColeta.h"

#include "client/pricebase/AberturaColetaFrm.h"
#include "client/pricebase/AlocInsumoFornecedorFrm.h"
#include "client/pricebase/ColetaPrecoFornecedorFrm.h"
#include "client/pricebase/FornecedorFrm.h"
#include "client/pricebase/RelFornInsuFrm.h"
#include "client/shell/MainFrm.h"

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

void RegistrarJanelasColeta(shell::TMainForm &principal)
{
    registrar<TFornecedorForm>(principal, "actFornecedor", "FornecedorForm");
    registrar<TRelFornInsuForm>(principal, "actRelacaoFornecedorInsumo", "RelFornInsuForm");
    registrar<TAlocInsumoFornecedorForm>(
        principal, "actAlocInsumoFornecedor", "AlocInsumoFornecedorForm");
    registrar<TColetaPrecoFornecedorForm>(
        principal, "actColetarPrecoFornecedor", "ColetaPrecoFornecedorForm");
    registrar<TAberturaColetaForm>(principal, "actAberturaColeta", "AberturaColetaForm");
}

} // namespace vosk::pricebase
