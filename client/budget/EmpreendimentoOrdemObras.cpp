// The order of the works: the current work exchanges its place with the one above or below.
// The work's code is the key every row of the work carries, and the server carries a new code
// into those rows; so the two works exchange their codes through a parking code no real work has,
// in one transaction, and the undertaking is read again as the server now holds it.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"

#include <QAction>
#include <QScopeGuard>
#include <QTabWidget>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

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
        SalvarSemCalculo();
        if (HaAlteracoesPendentes())
            return;
    }
    const int a = ObraAtual();
    const int b = m_doc->ObraVizinha(subir);
    if (b == 0)
        return;
    const int empreendimento = m_doc->Codigo();
    {
        shell::EsperaAberta espera;
        try {
            m_doc->TrocarObras(a, b);
        } catch (...) {
            // Everything was saved before the exchange: the undertaking as stored comes back.
            shell::Guardar([this, empreendimento] { AbrirEmpreendimento(empreendimento); });
            throw;
        }
    }
    // The rows of both works now carry their new codes: read as the server holds them.
    const int pagina = nbkEmpreendimento->currentIndex();
    AbrirEmpreendimento(empreendimento);
    obras.locate(QStringLiteral("obra_nr_codigo"), {qint64(b)});
    MostrarPagina(pagina);
}

} // namespace vosk::budget
