#pragma once

namespace vosk::shell {
class TMainForm;
}

namespace vosk::pricebase {

// The price-base windows on their entries of the main window: the services window in its two
// source modes ("Fonte DUVAK e NUVA até Jun/2008" and "Fonte VOSK e outras").
void RegistrarJanelasPrecos(shell::TMainForm &principal);

} // namespace vosk::pricebase
