// The order of the works: the current work exchanges its place with the one above or below.
// The work's code is the key every row of the work carries, and the server carries a new code
// into those rows; so the two works exchange their codes through a parking code no real work has,
// in one transaction, and the undertaking is read again as the server now holds it.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/Bandeira.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "core/Erro.h"

#include <QAction>
#include <QScopeGuard>
#include <QTabWidget>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

const QString CodigoObra = QStringLiteral("obra_nr_codigo");
constexpr qint64 CodigoEstacionamento = 19999;

// The neighbour's code (above for `subir`, else below); 0 when the work is at that end.
int vizinha(data::ClientDataSet &obras, int atual, bool subir)
{
    int escolhida = 0;
    for (int r = 0; r < obras.recordCount(); ++r) {
        obras.withRecord(r, [&] {
            const int codigo = int(obras.fieldByName(CodigoObra)->asInteger());
            if (subir && codigo < atual && codigo > escolhida)
                escolhida = codigo;
            if (!subir && codigo > atual && (escolhida == 0 || codigo < escolhida))
                escolhida = codigo;
        });
    }
    return escolhida;
}

void trocarCodigo(data::ClientDataSet &cadastro, data::ClientDataSet &obras, qint64 de, qint64 para)
{
    if (!obras.locate(CodigoObra, {de}))
        throw Erro(QStringLiteral("A obra %1 não foi encontrada.").arg(de));
    obras.edit();
    obras.fieldByName(CodigoObra)->setValue(para);
    obras.post();
    cadastro.checkBrowseMode();
    cadastro.applyUpdates(-1);
}

} // namespace

void TEmpreendimentoForm::btnObraUpClick()
{
    TrocarObras(true);
}

void TEmpreendimentoForm::btnObraDownClick()
{
    TrocarObras(false);
}

void TEmpreendimentoForm::TrocarObras(bool subir)
{
    data::ClientDataSet &obras = *c.cdsObra;
    if (SomenteConsulta() || !cdsCadastro->active() || cdsCadastro->isEmpty() || obras.isEmpty())
        return;
    if (HaAlteracoesPendentes()) {
        if (Mensagem(QStringLiteral("Antes de efetuar a troca de ordem das obras o empreendimento "
                                    "será salvo, deseja continuar?"),
                TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
            != BotaoSim) {
            return;
        }
        // This save does not offer the calculation.
        const auto depois = qScopeGuard([this] { CalculoPendente = true; });
        CalculoPendente = false;
        actSalvarExecute();
        if (HaAlteracoesPendentes())
            return;
    }
    const int a = ObraAtual();
    const int b = vizinha(obras, a, subir);
    if (b == 0)
        return;
    const int empreendimento
        = int(cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->asInteger());
    {
        shell::EsperaAberta espera;
        Bandeira processando(Processando);
        Bandeira ajustando(AjustandoPlanilha);
        broker().StartTransaction();
        try {
            trocarCodigo(*cdsCadastro, obras, b, CodigoEstacionamento);
            trocarCodigo(*cdsCadastro, obras, a, b);
            trocarCodigo(*cdsCadastro, obras, CodigoEstacionamento, a);
            broker().Commit();
        } catch (...) {
            // Everything was saved before the exchange: the undertaking as stored comes back.
            if (broker().emTransacao())
                shell::Guardar([this] { broker().Rollback(); });
            shell::Guardar([this, empreendimento] { AbrirEmpreendimento(empreendimento); });
            throw;
        }
    }
    // The rows of both works now carry their new codes: read as the server holds them.
    const int pagina = nbkEmpreendimento->currentIndex();
    AbrirEmpreendimento(empreendimento);
    obras.locate(CodigoObra, {qint64(b)});
    MostrarPagina(pagina);
}

} // namespace vosk::budget
