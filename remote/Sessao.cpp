#include "remote/Sessao.h"

#include "remote/Mensagens.h"
#include "remote/Quadros.h"

namespace vosk::remote {

Sessao::~Sessao() = default;

QByteArray Sessao::responder(const QString &metodo, const QCborArray &args)
{
    return montarQuadro(montarResultado(chamar(metodo, args)));
}

} // namespace vosk::remote
