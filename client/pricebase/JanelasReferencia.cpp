#include "client/pricebase/JanelasReferencia.h"

#include "client/pricebase/EspecificacaoFrm.h"
#include "client/pricebase/FonteFrm.h"
#include "client/pricebase/GrupoInsumoFrm.h"
#include "client/pricebase/GrupoServicoFrm.h"
#include "client/pricebase/IndiceFrm.h"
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

void RegistrarJanelasReferencia(shell::TMainForm &principal)
{
    registrar<TFonteForm>(principal, "actFonte", "FonteForm");
    registrar<TIndiceForm>(principal, "actIndice", "IndiceForm");
    registrar<TGrupoInsumoForm>(principal, "actGrupoInsumo", "GrupoInsumoForm");
    registrar<TGrupoServicoForm>(principal, "actGrupoServico", "GrupoServicoForm");
    registrar<TEspecificacaoForm>(principal, "actEspecificacao", "EspecificacaoForm");
}

} // namespace vosk::pricebase
