/*
 * Offers restructuring to an undertaking flagged as imported. On Yes it puts the record into
 * editing, restructures through the document's calculation, then calculates the whole undertaking
 * through the shared calculate command, with its options dispensed first.
 */
#include "client/budget/comandos/ComandoReestruturar.h"

#include "client/budget/Calculos.h"
#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/comandos/ComandoCalcular.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbEmpreendimento.h"

namespace vosk::budget {

bool ComandoReestruturar::Habilitado() const
{
    const DocumentoEmpreendimento &d = Documento();
    // Only the exact flag "S" enables it; any other value, empty included, leaves it off.
    return !Ambiente().SomenteConsulta() && d.Aberto()
        && d.Cadastro().fieldByName(tb_empreendimento::empr_in_imported)->asString()
        == QLatin1String("S");
}

void ComandoReestruturar::Executar()
{
    if (!Habilitado()
        || shell::Mensagem(
               QStringLiteral("Este empreendimento foi importado do GaruvOrca, para que você "
                              "possa trabalhar neste empreendimento é necessário que o VOSK "
                              "reestruture-o, deseja efetuar esta restruturação agora?"),
               shell::TipoMensagem::Confirmacao, shell::BotaoSim | shell::BotaoNao)
            != shell::BotaoSim) {
        return;
    }
    // Editing starts before the restructuring, so its changes stay pending in the record for the
    // user to save.
    Ambiente().Alterar();
    Documento().Calculo().Reestruturar();
    ComandoCalcular &calcular = Calculo(Ambiente());
    // The options are dispensed on the shared command before it calculates.
    calcular.DispensarOpcoes();
    calcular.CalcularEmpreendimento();
}

} // namespace vosk::budget
