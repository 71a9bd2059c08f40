#pragma once

namespace vosk::shell {
class TMainForm;
}

namespace vosk::pricebase {

// The closing of the collection, the re-enabling windows and the group allocation on their
// entries of the main window.
void RegistrarJanelasFechamento(shell::TMainForm &principal);

} // namespace vosk::pricebase
