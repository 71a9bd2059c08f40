/*
 * Gives every session its default answer: chamar's result wrapped as a result in one frame, sent
 * whole through saida.
 */
#include "remote/Sessao.h"

#include "remote/Mensagens.h"
#include "remote/Quadros.h"
#include "remote/RespostaPacote.h"

namespace vosk::remote {

Sessao::~Sessao() = default;

void Sessao::responder(const QString &metodo, const QCborArray &args, SaidaQuadros &saida)
{
    saida.enviar(montarQuadro(montarResultado(chamar(metodo, args))));
}

} // namespace vosk::remote
