// Deleting a work: asked once, the work goes with its services, inputs, schedule rows and budget
// rows; the undertaking is saved and read again; the works after it take consecutive codes from
// the deleted one; the totals are recomputed and the undertaking saved again.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/Bandeira.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "core/Erro.h"

#include <QAction>
#include <QTabWidget>
#include <QToolButton>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

const QString CodigoObra = QStringLiteral("obra_nr_codigo");

// Every row of a detail dataset of the current work, hidden ones included.
void excluirLinhas(data::ClientDataSet &ds)
{
    if (!ds.active())
        return;
    const bool filtrado = ds.filtered();
    ds.setFiltered(false);
    ds.checkBrowseMode();
    while (!ds.isEmpty()) {
        ds.first();
        ds.deleteRecord();
    }
    ds.setFiltered(filtrado);
}

} // namespace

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
    const int seguinte = ExcluirObraAtual();
    SalvarSemCalculo();
    if (HaAlteracoesPendentes())
        return; // the save was refused and told why; the deletion stays pending
    const int pagina = nbkEmpreendimento->currentIndex();
    AbrirEmpreendimento(
        int(cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->asInteger()));
    if (seguinte > excluida)
        RenumerarObras(seguinte, excluida);
    else if (seguinte > 0)
        obras.locate(CodigoObra, {qint64(seguinte)});
    // Every work is totalled again: the undertaking's stored totals still hold the deleted work.
    if (!Escondervalores1->isChecked())
        CalcularTotaisPlanilha(true);
    SalvarSemCalculo();
    MostrarPagina(pagina);
}

// The current work with its rows, quietly; returns the code of the work current afterwards (0
// when none is left).
int TEmpreendimentoForm::ExcluirObraAtual()
{
    data::ClientDataSet &obras = *c.cdsObra;
    Bandeira processando(Processando);
    Bandeira ajustando(AjustandoPlanilha);
    obras.checkBrowseMode();
    for (data::ClientDataSet *ds : {c.cdsEmpreendimentoObraServico, c.cdsEmpreendimentoObraInsumo,
             c.cdsEmpreendimentoObraCronograma, c.cdsOrcamento}) {
        excluirLinhas(*ds);
    }
    obras.deleteRecord();
    MontarMenuObras();
    LerEspelho();
    return obras.isEmpty() ? 0 : ObraAtual();
}

// From the work coded `de` on, each work takes the next consecutive code from `para`, in one
// transaction; the server carries each new code into the work's rows, so the undertaking is read
// again as the server holds it, the work coded `para` current.
void TEmpreendimentoForm::RenumerarObras(int de, int para)
{
    data::ClientDataSet &obras = *c.cdsObra;
    const int empreendimento
        = int(cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->asInteger());
    QList<int> codigos;
    for (int r = 0; r < obras.recordCount(); ++r) {
        obras.withRecord(r, [&] {
            const int codigo = int(obras.fieldByName(CodigoObra)->asInteger());
            if (codigo >= de)
                codigos.append(codigo);
        });
    }
    std::sort(codigos.begin(), codigos.end());
    {
        shell::EsperaAberta espera;
        Bandeira processando(Processando);
        Bandeira ajustando(AjustandoPlanilha);
        broker().StartTransaction();
        try {
            int novo = para;
            for (const int codigo : codigos) {
                if (!obras.locate(CodigoObra, {qint64(codigo)}))
                    throw Erro(QStringLiteral("A obra %1 não foi encontrada.").arg(codigo));
                obras.edit();
                obras.fieldByName(CodigoObra)->setValue(qint64(novo++));
                obras.post();
                cdsCadastro->checkBrowseMode();
                cdsCadastro->applyUpdates(-1);
            }
            broker().Commit();
        } catch (...) {
            // The deletion was saved before: the undertaking as stored comes back.
            if (broker().emTransacao())
                shell::Guardar([this] { broker().Rollback(); });
            shell::Guardar([this, empreendimento] { AbrirEmpreendimento(empreendimento); });
            throw;
        }
    }
    AbrirEmpreendimento(empreendimento);
    obras.locate(CodigoObra, {qint64(para)});
}

} // namespace vosk::budget
