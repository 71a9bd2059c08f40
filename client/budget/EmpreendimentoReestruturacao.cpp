// An undertaking imported from a contractor's budget file and not yet restructured
// (`empr_in_imported` "S"): when it is opened the user is offered its restructuring. On Yes its
// own copies of services (with compositions and summaries) and inputs, and every work's services
// and inputs, are dropped, and the calculation rebuilds them from the budget rows with every
// option on; the undertaking stays in editing, marked restructured ("N"), for the user to save.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/Bandeira.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Mensagem.h"

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

void excluirTodas(data::ClientDataSet &ds)
{
    if (!ds.active())
        return;
    while (!ds.isEmpty()) {
        ds.first();
        ds.deleteRecord();
    }
}

} // namespace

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
    data::ClientDataSet &e = *cdsCadastro;
    actAlterarExecute();
    data::ClientDataSet &obras = *c.cdsObra;
    const int obraAtual = ObraAtual();
    {
        Bandeira processando(Processando);
        Bandeira ajustando(AjustandoPlanilha);
        Bandeira montagem(AtualizandoEmpreendimento);
        obras.checkBrowseMode();
        for (int r = 1; r <= obras.recordCount(); ++r) {
            obras.setRecNo(r);
            excluirTodas(*c.cdsEmpreendimentoObraServico);
            excluirTodas(*c.cdsEmpreendimentoObraInsumo);
        }
        // Deleting a service takes its compositions and summary with it.
        data::ClientDataSet &servicos = *c.cdsEmpreendimentoServico;
        while (servicos.active() && !servicos.isEmpty()) {
            servicos.first();
            excluirTodas(*c.cdsEmpreendimentoComposicao);
            excluirTodas(*c.cdsEmpreendimentoComposicaoResumo);
            servicos.deleteRecord();
        }
        excluirTodas(*c.cdsEmpreendimentoInsumo);
        if (obraAtual > 0)
            obras.locate(QStringLiteral("obra_nr_codigo"), {qint64(obraAtual)});
        if (e.state() == data::DataSetState::Browse)
            e.edit();
        e.fieldByName(QStringLiteral("empr_in_imported"))->setAsString(QStringLiteral("N"));
    }
    LerEspelho();
    MostrarOpcoesCalculo = false;
    CalcularEmpreendimento();
}

} // namespace vosk::budget
