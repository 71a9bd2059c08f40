/*
 * Registers the five reference-table windows on the main window, each by form class, action name
 * and form name.
 */
#include "client/pricebase/JanelasReferencia.h"

#include "client/pricebase/EspecificacaoFrm.h"
#include "client/pricebase/FonteFrm.h"
#include "client/pricebase/GrupoInsumoFrm.h"
#include "client/pricebase/GrupoServicoFrm.h"
#include "client/pricebase/IndiceFrm.h"
#include "client/shell/MainFrm.h"

namespace vosk::pricebase {

void RegistrarJanelasReferencia(shell::TMainForm &principal)
{
    // Every window here goes in the same plain way; none needs callbacks wired by a factory.
    principal.registrarJanela<TFonteForm>("actFonte", "FonteForm");
    principal.registrarJanela<TIndiceForm>("actIndice", "IndiceForm");
    principal.registrarJanela<TGrupoInsumoForm>("actGrupoInsumo", "GrupoInsumoForm");
    principal.registrarJanela<TGrupoServicoForm>("actGrupoServico", "GrupoServicoForm");
    principal.registrarJanela<TEspecificacaoForm>("actEspecificacao", "EspecificacaoForm");
}

} // namespace vosk::pricebase
