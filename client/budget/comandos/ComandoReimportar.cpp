/*
 * Lets the user choose services to copy again from the price base. It runs the reimport under the
 * wait dialog, then calculates the undertaking twice through the shared calculate command.
 */
#include "client/budget/comandos/ComandoReimportar.h"

#include "client/budget/Calculos.h"
#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/ReimportacaoServicosFrm.h"
#include "client/budget/comandos/ComandoCalcular.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/shell/DlgEsperaFrm.h"

namespace vosk::budget {

bool ComandoReimportar::Habilitado() const
{
    return !Ambiente().SomenteConsulta() && Documento().Aberto();
}

void ComandoReimportar::Executar()
{
    DocumentoEmpreendimento &d = Documento();
    // Repeats Habilitado's test, so a direct call does nothing on a closed undertaking or for the
    // consultation role.
    if (!d.Aberto() || Ambiente().SomenteConsulta())
        return;
    ComandoCalcular &calcular = Calculo(Ambiente());
    // Dispensed before the chooser opens, so a cancel still leaves the shared command with its
    // options dispensed.
    calcular.DispensarOpcoes();
    TReimportacaoServicosForm escolha(Ambiente().Janela());
    escolha.Preencher(d.Calculo().ItensReimportacao());
    if (escolha.exec() != QDialog::Accepted)
        return;
    {
        shell::EsperaAberta espera;
        d.Calculo().Reimportar(escolha.Opcoes());
    }
    calcular.CalcularEmpreendimento();
    calcular.CalcularEmpreendimento();
}

} // namespace vosk::budget
