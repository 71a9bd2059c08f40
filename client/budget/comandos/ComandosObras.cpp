#include "client/budget/comandos/ComandosObras.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbEmpreendimentoObra.h"

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

int ComandoDeObra::Obras() const
{
    const data::ClientDataSet &obras = *Documento().Conjuntos().cdsObra;
    return Documento().Aberto() && obras.active() ? obras.recordCount() : 0;
}

bool ComandoDeObra::Habilitado() const
{
    return !Ambiente().SomenteConsulta() && Obras() > 0;
}

bool ComandoDeObra::Confirmar(const QString &pergunta) const
{
    const data::ClientDataSet &obras = *Documento().Conjuntos().cdsObra;
    if (Ambiente().SomenteConsulta() || !Documento().Aberto() || !obras.active()
        || obras.isEmpty()) {
        return false;
    }
    return Mensagem(pergunta, TipoMensagem::Confirmacao, BotaoSim | BotaoNao) == BotaoSim;
}

void ComandoDuplicarObra::Executar()
{
    if (!Confirmar(QStringLiteral("Antes de continuar é necessário salvar o empreendimento, e após "
                                  "a duplicação da obra seu empreendimento será salvo também, "
                                  "deseja continuar com a duplicação?"))) {
        return;
    }
    AmbienteEmpreendimento &a = Ambiente();
    a.SalvarSemCalculo();
    if (a.HaAlteracoesPendentes())
        return; // the save was refused and told why; nothing is copied
    {
        shell::EsperaAberta espera;
        Documento().DuplicarObraAtual();
        a.ObrasMudaram();
    }
    Documento().Recalcular(Mudanca::Planilha);
    a.SalvarSemCalculo();
}

void ComandoExcluirObra::Executar()
{
    if (!Confirmar(QStringLiteral("Após a exclusão da obra seu empreendimento será salvo, não "
                                  "podendo desfazer esta exclusão, deseja realmente excluir a obra "
                                  "selecionada?"))) {
        return;
    }
    AmbienteEmpreendimento &a = Ambiente();
    DocumentoEmpreendimento &d = Documento();
    const int excluida = d.ObraAtual();
    const int seguinte = d.ExcluirObraAtual();
    a.ObrasMudaram();
    a.SalvarSemCalculo();
    if (a.HaAlteracoesPendentes())
        return; // the save was refused and told why; the deletion stays pending
    const IdPagina pagina = a.PaginaAtual();
    a.AbrirEmpreendimento(d.Codigo());
    if (seguinte > excluida)
        RenumerarObras(seguinte, excluida);
    else if (seguinte > 0)
        d.Conjuntos().cdsObra->locate(tb_empreendimento_obra::obra_nr_codigo, {qint64(seguinte)});
    // Every work is totalled again: the undertaking's stored totals still hold the deleted work.
    if (!d.ValoresOmitidos())
        d.Recalcular(Mudanca::Orcamento);
    a.SalvarSemCalculo();
    a.MostrarPagina(pagina);
}

// From the work coded `de` on, each work takes the next consecutive code from `para`, in one
// transaction; the server carries each new code into the work's rows, so the undertaking is read
// again as the server holds it, the work coded `para` current.
void ComandoExcluirObra::RenumerarObras(int de, int para)
{
    AmbienteEmpreendimento &a = Ambiente();
    const int empreendimento = Documento().Codigo();
    {
        shell::EsperaAberta espera;
        // The deletion was saved before: when the codes are refused, the undertaking as stored
        // comes back.
        auto voltar = qScopeGuard([&a, empreendimento] {
            shell::Guardar([&a, empreendimento] { a.AbrirEmpreendimento(empreendimento); });
        });
        Documento().RenumerarObras(de, para);
        voltar.dismiss();
    }
    a.AbrirEmpreendimento(empreendimento);
    Documento().Conjuntos().cdsObra->locate(tb_empreendimento_obra::obra_nr_codigo, {qint64(para)});
}

bool ComandoTrocarObras::Habilitado() const
{
    return !Ambiente().SomenteConsulta() && Obras() > 1;
}

void ComandoTrocarObras::Executar()
{
    AmbienteEmpreendimento &a = Ambiente();
    DocumentoEmpreendimento &d = Documento();
    if (a.SomenteConsulta() || !d.Aberto() || d.Conjuntos().cdsObra->isEmpty())
        return;
    if (a.HaAlteracoesPendentes()) {
        if (Mensagem(QStringLiteral("Antes de efetuar a troca de ordem das obras o empreendimento "
                                    "será salvo, deseja continuar?"),
                TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
            != BotaoSim) {
            return;
        }
        a.SalvarSemCalculo();
        if (a.HaAlteracoesPendentes())
            return;
    }
    const int obra = d.ObraAtual();
    const int vizinha = d.ObraVizinha(m_subir);
    if (vizinha == 0)
        return;
    const int empreendimento = d.Codigo();
    {
        shell::EsperaAberta espera;
        // Everything was saved before the exchange: when it is refused, the undertaking as
        // stored comes back.
        auto voltar = qScopeGuard([&a, empreendimento] {
            shell::Guardar([&a, empreendimento] { a.AbrirEmpreendimento(empreendimento); });
        });
        d.TrocarObras(obra, vizinha);
        voltar.dismiss();
    }
    // The rows of both works now carry their new codes: read as the server holds them.
    const IdPagina pagina = a.PaginaAtual();
    a.AbrirEmpreendimento(empreendimento);
    d.Conjuntos().cdsObra->locate(tb_empreendimento_obra::obra_nr_codigo, {qint64(vizinha)});
    a.MostrarPagina(pagina);
}

} // namespace vosk::budget
