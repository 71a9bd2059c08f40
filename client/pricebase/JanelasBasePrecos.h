#pragma once

namespace vosk::shell {
class TMainForm;
}

namespace vosk::pricebase {

// The price-base windows on their entries of the main window: the export, the publication and
// the update of the price base, the batch composition calculation.
void RegistrarJanelasBasePrecos(shell::TMainForm &principal);

} // namespace vosk::pricebase
