/*
 * Implements the calculation command. Executar sets the flag that shows the options and runs
 * CalcularEmpreendimento. That method posts the typed row, lists the works in the dialog and
 * returns to the current work and row. It then either substitutes sources or runs the calculation,
 * the schedules, the messages and ConcluirCalculo. A cancel returns before m_mostrarOpcoes is
 * cleared, so the options are still asked for next time; DispensarOpcoes clears the flag for runs
 * that must not ask. Calculo fetches the registered instance by name for other commands.
 */
#include "client/budget/comandos/ComandoCalcular.h"

#include "client/budget/Calculos.h"
#include "client/budget/Cronogramas.h"
#include "client/budget/DlgConfCalculoFrm.h"
#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/PlanilhasCusto.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"
#include "client/tabelas/TbEmpreendimentoObra.h"

#include <QCheckBox>
#include <QDateTime>
#include <QScopeGuard>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoOk;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

ComandoCalcular::ComandoCalcular(AmbienteEmpreendimento &ambiente)
    : ComandoEmpreendimento(ambiente)
    , m_opcoes(new TDlgConfCalculoForm(ambiente.Janela()))
{ }

bool ComandoCalcular::Habilitado() const
{
    return !Ambiente().SomenteConsulta() && Documento().Aberto();
}

void ComandoCalcular::Executar()
{
    m_mostrarOpcoes = true;
    CalcularEmpreendimento();
}

void ComandoCalcular::CalcularEmpreendimento()
{
    DocumentoEmpreendimento &d = Documento();
    if (!d.Aberto() || Ambiente().SomenteConsulta())
        return;
    const int obraAtual = d.ObraAtual();
    // The work and row are saved so the walk over the works and the run can put the user back in
    // the same place.
    const int linhaAtual = d.LinhaAtual();

    OpcoesCalculo opcoes;
    bool substituir = false;
    bool cronograma = true; // "Cálculo do Cronograma"; always without the dialog
    if (m_mostrarOpcoes) {
        // The row being typed is posted before the options show.
        if (d.Conjuntos().cdsOrcamento->active())
            d.Conjuntos().cdsOrcamento->checkBrowseMode();
        QStringList itens;
        d.EmLote([&] {
            data::ClientDataSet &obras = *d.Conjuntos().cdsObra;
            {
                const data::ControlesDesligados quieto(obras);
                // recNo starts at 1, so the loop runs from 1 to recordCount.
                for (int i = 1; i <= obras.recordCount(); ++i) {
                    obras.setRecNo(i);
                    itens << ItemObraOpcoes(
                        int(obras.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->asInteger()),
                        obras.fieldByName(tb_empreendimento_obra::obra_tx_descricao)->asString());
                }
            }
            // The walk moved the current work, so the cursor is put back before the dialog shows.
            d.VoltarPara(obraAtual, linhaAtual);
        });
        const PeriodoModelo p = d.Periodo();
        // Substitution is offered only when the document's period allows it.
        m_opcoes->Preparar(itens, SubstituicaoFontesPermitida({p.ano, p.mes, p.ordem}));
        if (m_opcoes->exec() != QDialog::Accepted)
            return;
        // Choosing substitution still needs a Yes. A No ends the command here, before the flag is
        // cleared, so the options are asked for again.
        if (m_opcoes->SubstituirFontes()
            && Mensagem(
                   PerguntaSubstituicaoFontes(), TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
                != BotaoSim) {
            return;
        }
        opcoes.curvaABC = m_opcoes->CurvaABC();
        opcoes.obrasSelecionadas = ObrasDosItens(m_opcoes->ObrasMarcadas());
        substituir = m_opcoes->SubstituirFontes();
        cronograma = m_opcoes->Cronograma();
    }
    // The flag is cleared only after the options were accepted or not asked, so a cancel leaves
    // them for the next calculation.
    m_mostrarOpcoes = false;
    if (substituir) {
        // Substitution takes the place of the calculation, because its re-import runs the
        // calculations itself.
        substituirFontes();
        return;
    }

    opcoes.obraAtual = obraAtual;
    opcoes.usuario = shell::Sessao().UsuarioLogin;
    opcoes.agora = QDateTime::currentDateTime();
    QList<AvisoCalculo> avisos;
    // The window paints once, after the run, not at each showing of the wait dialog's progress;
    // before the run's messages when there are any.
    shell::PinturaSuspensa pintura(Ambiente().Janela());
    d.Custos().LerModelosEncargosUmaVez(true);
    // The models are read once for the whole run, and the guard turns this off on every way out,
    // including a throw.
    const auto modelos = qScopeGuard([&d] { d.Custos().LerModelosEncargosUmaVez(false); });
    // Sheets of kind "Calculado" still empty take their models first, so the run computes the
    // percentages the prices use from the sheets the pages show.
    d.Custos().PrepararEncargosSociais(1);
    d.Custos().PrepararEncargosSociais(2);
    {
        shell::EsperaAberta espera;
        avisos = d.Calculo().Calcular(opcoes);
        if (cronograma && Ambiente().ExigirSalvarNovo())
            d.Cronograma().CalcularCronogramas(d.Calculo().Calculado(), opcoes.obrasSelecionadas);
        if (shell::TDlgEsperaForm *w = shell::DlgEsperaForm())
            w->encerrarProgresso();
    }
    if (!avisos.isEmpty())
        pintura.retomar();
    for (const AvisoCalculo &a : std::as_const(avisos))
        Mensagem(a.texto, a.erro ? TipoMensagem::Erro : TipoMensagem::Aviso, BotaoOk);
    // Closing the run with the saved work and row brings the user back to where they were.
    d.Calculo().ConcluirCalculo(obraAtual, linhaAtual);
    Ambiente().EstadoAlterado();
    Ambiente().AtualizarAcoes();
}

// Rows of the legacy sources take their successors of source "VOSK"; the undertaking is saved,
// its services re-imported (two calculations) and saved again.
void ComandoCalcular::substituirFontes()
{
    DocumentoEmpreendimento &d = Documento();
    {
        shell::EsperaAberta espera;
        // Progresso is optional; when it is set, it shows the legend with 0 of 0.
        if (d.Progresso)
            d.Progresso(LegendaSubstituicaoFontes(), 0, 0);
        d.Calculo().SubstituirFontes();
    }
    // The pending flag is false during each save, which is the first thing PerguntarAntesDeSalvar
    // checks, and it is restored afterwards.
    const auto salvar = [this, &d] {
        const bool pendente = d.CalculoPendente();
        d.DefinirCalculoPendente(false);
        Ambiente().Salvar();
        d.DefinirCalculoPendente(pendente);
    };
    salvar();
    // The re-import is reached through its registered name.
    Ambiente().Comando(QLatin1String(comando::Reimportar))->Executar();
    salvar();
}

void ComandoCalcular::PerguntarAntesDeSalvar()
{
    DocumentoEmpreendimento &d = Documento();
    if (!d.CalculoPendente() || Ambiente().SomenteConsulta())
        return;
    bool temLinhas = false;
    // Rows in any work of the document's mirror, or in the loaded budget dataset, count; with none
    // the question is skipped.
    for (const ObraOrcamento &obra : d.Espelho().obras)
        temLinhas = temLinhas || !obra.linhas.isEmpty();
    const data::ClientDataSet &orcamento = *d.Conjuntos().cdsOrcamento;
    if (orcamento.active() && !orcamento.isEmpty())
        temLinhas = true;
    if (!temLinhas)
        return;
    if (Mensagem(QStringLiteral("Antes de salvar o empreendimento é recomendável calculá-lo, "
                                "deseja efetuar o calculo agora?"),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        == BotaoSim) {
        CalcularEmpreendimento();
    }
}

void ComandoCalcular::VerificarInconsistencias()
{
    DocumentoEmpreendimento &d = Documento();
    // The pairs go unchanged to CorrigirInconsistencias after the user agrees.
    const QList<QPair<int, int>> linhas = d.Inconsistencias();
    if (linhas.isEmpty())
        return;
    if (Mensagem(PerguntaInconsistencias(), TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        != BotaoSim) {
        return;
    }
    {
        shell::EsperaAberta espera;
        d.CorrigirInconsistencias(linhas);
    }
    Mensagem(AvisoInconsistenciasCorrigidas(), TipoMensagem::Aviso, BotaoOk);
    Ambiente().EstadoAlterado();
}

ComandoCalcular &Calculo(AmbienteEmpreendimento &ambiente)
{
    // The static_cast relies on the command registered under comando::Calcular being a
    // ComandoCalcular.
    return *static_cast<ComandoCalcular *>(ambiente.Comando(QLatin1String(comando::Calcular)));
}

} // namespace vosk::budget
