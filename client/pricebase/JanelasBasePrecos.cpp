#include "client/pricebase/JanelasBasePrecos.h"

#include "client/pricebase/AtualizacaoBaseDadosFrm.h"
#include "client/pricebase/ExportacaoBaseDadosFrm.h"
#include "client/pricebase/PublicacaoInternetFrm.h"
#include "client/pricebase/ReorganizacaoServicosFrm.h"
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

void RegistrarJanelasBasePrecos(shell::TMainForm &principal)
{
    registrar<TExportacaoBaseDadosForm>(
        principal, "actExportacaoBaseDados", "ExportacaoBaseDadosForm");
    registrar<TPublicacaoInternetForm>(principal, "actPublicaInternet", "PublicacaoInternetForm");
    registrar<TAtualizacaoBaseDadosForm>(
        principal, "actAtualizacaoBaseDados", "AtualizacaoBaseDadosForm");
    registrar<TReorganizacaoServicosForm>(
        principal, "actReorganizacaoServico", "ReorganizacaoServicosForm");
}

} // namespace vosk::pricebase
