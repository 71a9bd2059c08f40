/*
 * Copies one work, or chosen budget rows, from a source picked in the import window into the open
 * undertaking. The mode comes from the constructor unless the budget sheet is on view, which
 * forces 'I'. After the copy the environment is told that the works and the state changed, and the
 * undertaking is left unsaved.
 */
#include "client/budget/comandos/ComandoImportarObra.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/FonteImportacao.h"
#include "client/budget/ImportacaoEmpreendimentoFrm.h"
#include "client/budget/PlanilhasOrcamento.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/budget/paginas/Pagina.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Mensagem.h"

namespace vosk::budget {

ComandoImportarObra::ComandoImportarObra(AmbienteEmpreendimento &ambiente, char modo)
    : ComandoEmpreendimento(ambiente)
    , m_modo(modo)
{ }

char ComandoImportarObra::modo() const
{
    // Read on every call, so the mode follows the page on view rather than the mode fixed at
    // registration.
    return Ambiente().PaginaAtual() == IdPagina::Planilha ? 'I' : m_modo;
}

bool ComandoImportarObra::Habilitado() const
{
    const DocumentoEmpreendimento &d = Documento();
    // Item mode also needs a current work (ObraAtual() > 0); work mode needs only an open
    // undertaking.
    return !Ambiente().SomenteConsulta() && d.Aberto() && (modo() != 'I' || d.ObraAtual() > 0);
}

void ComandoImportarObra::Executar()
{
    if (!Habilitado())
        return;
    AmbienteEmpreendimento &a = Ambiente();
    DocumentoEmpreendimento &d = Documento();
    // A No, or a save that does not go through, does not stop the import: it goes on with the
    // undertaking as it is.
    if (d.Novo()
        && shell::Mensagem(QStringLiteral("Antes de importar uma obra é necessário salvar o "
                                          "empreendimento, deseja salvá-lo agora?"),
               shell::TipoMensagem::Confirmacao, shell::BotaoSim | shell::BotaoNao)
            == shell::BotaoSim) {
        a.Salvar();
    }
    // Read once, so the window and the copy below use the same mode.
    const char modo = this->modo();
    TImportacaoEmpreendimentoForm janela(a.Broker(), a.Janela());
    janela.definirModo(modo);
    if (janela.exec() != QDialog::Accepted)
        return;
    const FonteImportacao fonte(janela.Fonte(), janela.ObraEscolhida());
    {
        // The block ends the wait before the pages are told of the change.
        shell::EsperaAberta espera;
        if (modo == 'I')
            d.Planilhas().ImportarItens(fonte, janela.ItensEscolhidos());
        else
            d.Planilhas().ImportarObra(fonte);
    }
    a.ObrasMudaram();
    a.EstadoAlterado();
}

} // namespace vosk::budget
