// Duplicating a work: the undertaking is saved, a new work takes the next code with the current
// work's address, schedule and multiplier and the description "Cópia de (...)"; the work's
// budget rows (hidden ones included), inputs, services and schedule rows are copied into it; the
// copied inputs' quantities are added to the undertaking's inputs; the totals are recomputed and
// the undertaking saved again.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"

#include <QAction>
#include <QBoxLayout>
#include <QScopeGuard>
#include <QToolButton>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

// A work button of page 0 or 4, placed just after `vizinho` and running `acao` when clicked.
QToolButton *TEmpreendimentoForm::BotaoDeObra(int pagina, const char *nome, const char *vizinho,
    const char *legenda, const char *dica, void (TEmpreendimentoForm::*acao)())
{
    QToolButton *b = BotaoDaPagina(paginas.at(pagina), nome, legenda, dica);
    if (QBoxLayout *barra = BarraDoBotao(paginas.at(pagina), vizinho)) {
        QWidget *ao = paginas.at(pagina)->findChild<QWidget *>(QLatin1String(vizinho));
        barra->insertWidget(barra->indexOf(ao) + 1, b);
    }
    connect(b, &QToolButton::clicked, this,
        [this, acao] { shell::Guardar([this, acao] { (this->*acao)(); }); });
    return b;
}

// Whether a work command may run (a work there, not the consultation role) and the user
// answered Yes to its question.
bool TEmpreendimentoForm::ConfirmarComandoDeObra(const QString &pergunta)
{
    if (SomenteConsulta() || !cdsCadastro->active() || cdsCadastro->isEmpty()
        || !c.cdsObra->active() || c.cdsObra->isEmpty()) {
        return false;
    }
    return Mensagem(pergunta, TipoMensagem::Confirmacao, BotaoSim | BotaoNao) == BotaoSim;
}

// A save of the work commands, which does not offer the calculation.
void TEmpreendimentoForm::SalvarSemCalculo()
{
    const auto depois = qScopeGuard([this] { m_doc->DefinirCalculoPendente(true); });
    m_doc->DefinirCalculoPendente(false);
    actSalvarExecute();
}

void TEmpreendimentoForm::montarDuplicarObra()
{
    const char *const dica
        = "Duplica a obra atual com sua planilha, serviços, insumos e cronograma";
    btnDuplicarObra1 = BotaoDeObra(0, "btnDuplicarObra1", "btnInserirObra1", "Duplicar Obra", dica,
        &TEmpreendimentoForm::btnDuplicarObra2Click);
    btnDuplicarObra2 = BotaoDeObra(4, "btnDuplicarObra2", "btnInserirObra2", "Duplicar Obra", dica,
        &TEmpreendimentoForm::btnDuplicarObra2Click);
}

void TEmpreendimentoForm::btnDuplicarObra1Click()
{
    btnDuplicarObra2Click();
}

void TEmpreendimentoForm::btnDuplicarObra2Click()
{
    if (!ConfirmarComandoDeObra(
            QStringLiteral("Antes de continuar é necessário salvar o empreendimento, e após "
                           "a duplicação da obra seu empreendimento será salvo também, deseja "
                           "continuar com a duplicação?"))) {
        return;
    }
    SalvarSemCalculo();
    if (HaAlteracoesPendentes())
        return; // the save was refused and told why; nothing is copied
    {
        shell::EsperaAberta espera;
        m_doc->DuplicarObraAtual();
        MontarMenuObras();
    }
    CalcularTotaisPlanilha(false);
    SalvarSemCalculo();
}

} // namespace vosk::budget
