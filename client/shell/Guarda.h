#pragma once

#include <functional>

namespace vosk::shell {

// Runs the work of a window's handler. An error whose text is for the user (vosk::Erro, and so
// every remote error) is shown with Mensagem; a silent abort ends the work quietly; any other
// failure is shown as an unexpected error, so no exception ever leaves a handler into the
// event loop. True when the work ran to its end.
bool Guardar(const std::function<void()> &trabalho);

} // namespace vosk::shell
