#pragma once

#include "core/Erro.h"

namespace vosk::remote {

// Base of the protocol's errors: the text is what the user is shown (Portuguese). Every error
// whose text reaches the user derives from vosk::Erro, so one handler shows them all.
class ErroRemoto : public vosk::Erro
{
public:
    using vosk::Erro::Erro;
};

// A call that the server refused: thrown by sessions, and by the client when the answer is an
// error. The connection goes on.
class ErroChamada : public ErroRemoto
{
public:
    using ErroRemoto::ErroRemoto;
};

// The connection could not be made, was lost, or timed out. The client is disconnected.
class ErroConexao : public ErroRemoto
{
public:
    using ErroRemoto::ErroRemoto;
};

} // namespace vosk::remote
