/*
 * Stores the message both as text and as UTF-8 bytes.
 */
#include "remote/Erros.h"

namespace vosk::remote {

ErroRemoto::ErroRemoto(const QString &mensagem)
    : m_mensagem(mensagem)
    , m_utf8(mensagem.toUtf8())
{ }

} // namespace vosk::remote
