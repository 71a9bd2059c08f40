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

void RegistrarRelatorios(shell::TMainForm &principal)
{
    principal.registrarJanela<TRptRelatorioFontesForm>(
        "actRptRelatorioFontes", "RptRelatorioFontesForm");
    principal.registrarJanela<TRptRelacaoEmpreendedoresForm>(
        "actRptRelacaoEmpreendedores", "RptRelacaoEmpreendedoresForm");
    principal.registrarJanela<TRptRelacaoGrupoInsumosForm>(
        "actRptRelacaoGrupoInsumos", "RptRelacaoGrupoInsumosForm");
    principal.registrarJanela<TRptRelacaoGrupoServicosForm>(
        "actRptRelacaoGrupoServicos", "RptRelacaoGrupoServicosForm");
    principal.registrarJanela<TRptFolhetoColetaForm>("actRptFolhetoColeta", "RptFolhetoColetaForm");
    principal.registrarJanela<TRptInsumosNaoColetadosEletronicamenteForm>(
        "actRptInsumosNaoColetadosEletronicamente", "RptInsumosNaoColetadosEletronicamenteForm");
    principal.registrarJanela<TRptInsumosNaoColetadosForm>(
        "actRptInsumosNaoColetados", "RptInsumosNaoColetadosForm");
}

} // namespace vosk::reports
