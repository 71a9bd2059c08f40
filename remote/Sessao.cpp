#include "Sessao.h"

namespace vosk::remote {

Sessao::~Sessao() = default;

} // namespace vosk::remote
