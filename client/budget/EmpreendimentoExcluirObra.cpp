// Deleting a work: asked once, the work goes with its services, inputs, schedule rows and budget
// rows; the undertaking is saved and read again; the works after it take consecutive codes from
// the deleted one; the totals are recomputed and the undertaking saved again.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"

#include <QAction>
#include <QTabWidget>
#include <QToolButton>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

void TEmpreendimentoForm::montarExcluirObra()
{
    const char *const dica = "Exclui a obra atual com sua planilha, serviços, insumos e cronograma";
    btnExcluirObra1 = BotaoDeObra(0, "btnExcluirObra1", "btnDuplicarObra1", "Excluir Obra", dica,
        &TEmpreendimentoForm::btnExcluirObra2Click);
    btnExcluirObra2 = BotaoDeObra(4, "btnExcluirObra2", "btnDuplicarObra2", "Excluir Obra", dica,
        &TEmpreendimentoForm::btnExcluirObra2Click);
}

void TEmpreendimentoForm::btnExcluirObra1Click()
{
    btnExcluirObra2Click();
}

void TEmpreendimentoForm::btnExcluirObra2Click()
{
    if (!ConfirmarComandoDeObra(
            QStringLiteral("Após a exclusão da obra seu empreendimento será salvo, não "
                           "podendo desfazer esta exclusão, deseja realmente excluir a obra "
                           "selecionada?"))) {
        return;
    }
    data::ClientDataSet &obras = *c.cdsObra;
    const int excluida = ObraAtual();
    const int seguinte = m_doc->ExcluirObraAtual();
    MontarMenuObras();
    SalvarSemCalculo();
    if (HaAlteracoesPendentes())
        return; // the save was refused and told why; the deletion stays pending
    const int pagina = nbkEmpreendimento->currentIndex();
    AbrirEmpreendimento(
        int(cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->asInteger()));
    if (seguinte > excluida)
        RenumerarObras(seguinte, excluida);
    else if (seguinte > 0)
        obras.locate(QStringLiteral("obra_nr_codigo"), {qint64(seguinte)});
    // Every work is totalled again: the undertaking's stored totals still hold the deleted work.
    if (!m_doc->ValoresOmitidos())
        CalcularTotaisPlanilha(true);
    SalvarSemCalculo();
    MostrarPagina(pagina);
}

// From the work coded `de` on, each work takes the next consecutive code from `para`, in one
// transaction; the server carries each new code into the work's rows, so the undertaking is read
// again as the server holds it, the work coded `para` current.
void TEmpreendimentoForm::RenumerarObras(int de, int para)
{
    const int empreendimento = m_doc->Codigo();
    {
        shell::EsperaAberta espera;
        try {
            m_doc->RenumerarObras(de, para);
        } catch (...) {
            // The deletion was saved before: the undertaking as stored comes back.
            shell::Guardar([this, empreendimento] { AbrirEmpreendimento(empreendimento); });
            throw;
        }
    }
    AbrirEmpreendimento(empreendimento);
    c.cdsObra->locate(QStringLiteral("obra_nr_codigo"), {qint64(para)});
}

} // namespace vosk::budget
