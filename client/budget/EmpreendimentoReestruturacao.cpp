// An undertaking imported from a contractor's budget file and not yet restructured
// (`empr_in_imported` "S"): when it is opened the user is offered its restructuring. On Yes its
// own copies of services (with compositions and summaries) and inputs, and every work's services
// and inputs, are dropped, and the calculation rebuilds them from the budget rows with every
// option on; the undertaking stays in editing, marked restructured ("N"), for the user to save.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/Mensagem.h"

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

void TEmpreendimentoForm::OferecerReestruturacao()
{
    data::ClientDataSet &e = *cdsCadastro;
    if (SomenteConsulta() || !e.active() || e.isEmpty()
        || e.fieldByName(QStringLiteral("empr_in_imported"))->asString() != QLatin1String("S")) {
        return;
    }
    if (Mensagem(QStringLiteral("Este empreendimento foi importado do GaruvOrca, para que você "
                                "possa trabalhar neste empreendimento é necessário que o VOSK "
                                "reestruture-o, deseja efetuar esta restruturação agora?"),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        != BotaoSim) {
        return;
    }
    ReestruturarEmpreendimento();
}

void TEmpreendimentoForm::ReestruturarEmpreendimento()
{
    actAlterarExecute();
    m_doc->Reestruturar();
    MostrarOpcoesCalculo = false;
    CalcularEmpreendimento();
}

} // namespace vosk::budget
