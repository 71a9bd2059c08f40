/*
 * Runs a handler's work and turns each of three exception kinds into silence or a message box,
 * returning whether the work finished.
 */
#include "client/shell/Guarda.h"

#include "client/data/SilentAbort.h"
#include "client/shell/Mensagem.h"
#include "core/Erro.h"

#include <exception>

namespace vosk::shell {

bool Guardar(const std::function<void()> &trabalho)
{
    try {
        trabalho();
        return true;
    } catch (const data::SilentAbort &) {
    } catch (const vosk::Erro &e) {
        Mensagem(e.mensagem(), TipoMensagem::Erro, BotaoOk);
    } catch (const std::exception &e) {
        Mensagem(QStringLiteral("Erro inesperado: %1").arg(QString::fromLocal8Bit(e.what())),
            TipoMensagem::Erro, BotaoOk);
    }
    // Reached only after one of the three handled kinds was caught.
    return false;
}

} // namespace vosk::shell
