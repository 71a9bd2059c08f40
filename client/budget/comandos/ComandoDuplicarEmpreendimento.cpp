/*
 * Duplicates the open undertaking after the user answers Yes, then opens the copy that Duplicar
 * returns.
 */
#include "client/budget/comandos/ComandoDuplicarEmpreendimento.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/shell/Mensagem.h"

namespace vosk::budget {

bool ComandoDuplicarEmpreendimento::Habilitado() const
{
    const AmbienteEmpreendimento &a = Ambiente();
    return !a.SomenteConsulta() && a.Navegando() && !a.HaAlteracoesPendentes()
        && Documento().Aberto() && Documento().Codigo() > 0;
}

void ComandoDuplicarEmpreendimento::Executar()
{
    // Habilitado is checked before the question, so the question is never asked while the command
    // is not allowed.
    if (!Habilitado()
        || shell::Mensagem(QStringLiteral("Deseja realmente duplicar o empreendimento atual?"),
               shell::TipoMensagem::Confirmacao, shell::BotaoSim | shell::BotaoNao)
            != shell::BotaoSim) {
        return;
    }
    Ambiente().AbrirEmpreendimento(Documento().Duplicar());
}

} // namespace vosk::budget
