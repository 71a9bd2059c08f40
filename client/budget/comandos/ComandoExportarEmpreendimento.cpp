/*
 * Opens the export window for the open undertaking's code, but only once the undertaking is stored
 * with nothing pending.
 */
#include "client/budget/comandos/ComandoExportarEmpreendimento.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/ExportacaoEmpreendimentoFrm.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/shell/Mensagem.h"

namespace vosk::budget {

bool ComandoExportarEmpreendimento::Habilitado() const
{
    return !Ambiente().SomenteConsulta() && Documento().Aberto();
}

void ComandoExportarEmpreendimento::Executar()
{
    if (!Habilitado())
        return;
    AmbienteEmpreendimento &a = Ambiente();
    // A new undertaking, a window not in browse mode, or pending changes each stop the export with
    // this message.
    if (Documento().Novo() || !a.Navegando() || a.HaAlteracoesPendentes()) {
        shell::Mensagem(QStringLiteral("O empreendimento tem alterações que não foram salvas. "
                                       "Salve-o (ou desfaça as alterações) antes de exportá-lo."),
            shell::TipoMensagem::Informacao, shell::BotaoOk);
        return;
    }
    TExportacaoEmpreendimentoForm janela(a.Broker(), a.Janela());
    janela.setWindowTitle(QStringLiteral("Exportação de Empreendimento para Arquivo"));
    janela.definirEmpreendimento(Documento().Codigo());
    // The window is modal, and its own controls carry out the export.
    janela.exec();
}

} // namespace vosk::budget
