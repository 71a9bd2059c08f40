#include "client/reports/Registro.h"

#include "client/reports/RptFolhetoColetaFrm.h"
#include "client/reports/RptInsumosNaoColetadosEletronicamenteFrm.h"
#include "client/reports/RptInsumosNaoColetadosFrm.h"
#include "client/reports/RptRelacaoEmpreendedoresFrm.h"
#include "client/reports/RptRelacaoGrupoInsumosFrm.h"
#include "client/reports/RptRelacaoGrupoServicosFrm.h"
#include "client/reports/RptRelatorioFontesFrm.h"
#include "client/shell/MainFrm.h"

namespace vosk::reports {

namespace {

template<class Janela>
void registrar(shell::TMainForm &principal, const char *acao, const char *nome)
{
    shell::TMainForm *p = &principal;
    principal.registrarJanela(QLatin1String(acao),
        {QLatin1String(nome), [p]() -> QWidget * { return new Janela(p->ConnectionBroker()); }});
}

} // namespace

void RegistrarRelatorios(shell::TMainForm &principal)
{
    registrar<TRptRelatorioFontesForm>(
        principal, "actRptRelatorioFontes", "RptRelatorioFontesForm");
    registrar<TRptRelacaoEmpreendedoresForm>(
        principal, "actRptRelacaoEmpreendedores", "RptRelacaoEmpreendedoresForm");
    registrar<TRptRelacaoGrupoInsumosForm>(
        principal, "actRptRelacaoGrupoInsumos", "RptRelacaoGrupoInsumosForm");
    registrar<TRptRelacaoGrupoServicosForm>(
        principal, "actRptRelacaoGrupoServicos", "RptRelacaoGrupoServicosForm");
    registrar<TRptFolhetoColetaForm>(principal, "actRptFolhetoColeta", "RptFolhetoColetaForm");
    registrar<TRptInsumosNaoColetadosEletronicamenteForm>(principal,
        "actRptInsumosNaoColetadosEletronicamente", "RptInsumosNaoColetadosEletronicamenteForm");
    registrar<TRptInsumosNaoColetadosForm>(
        principal, "actRptInsumosNaoColetados", "RptInsumosNaoColetadosForm");
}

} // namespace vosk::reports
