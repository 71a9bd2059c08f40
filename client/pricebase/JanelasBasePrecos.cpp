/*
 * Hands the main window one registration per price-base window, each pairing an action name with a
 * form class and a form name.
 */
#include "client/pricebase/JanelasBasePrecos.h"

#include "client/pricebase/AtualizacaoBaseDadosFrm.h"
#include "client/pricebase/ExportacaoBaseDadosFrm.h"
#include "client/pricebase/PublicacaoInternetFrm.h"
#include "client/pricebase/ReorganizacaoServicosFrm.h"
#include "client/shell/MainFrm.h"

namespace vosk::pricebase {

void RegistrarJanelasBasePrecos(shell::TMainForm &principal)
{
    // The first string names the main window's action; the second is the form name that
    // `formulario` uses to look the open window up.
    principal.registrarJanela<TExportacaoBaseDadosForm>(
        "actExportacaoBaseDados", "ExportacaoBaseDadosForm");
    principal.registrarJanela<TPublicacaoInternetForm>(
        "actPublicaInternet", "PublicacaoInternetForm");
    principal.registrarJanela<TAtualizacaoBaseDadosForm>(
        "actAtualizacaoBaseDados", "AtualizacaoBaseDadosForm");
    principal.registrarJanela<TReorganizacaoServicosForm>(
        "actReorganizacaoServico", "ReorganizacaoServicosForm");
}

} // namespace vosk::pricebase
