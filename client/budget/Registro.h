#pragma once

namespace vosk::shell {
class TMainForm;
}

namespace vosk::budget {

// The budget editor's windows on their entries of the main window (the undertaking window).
void RegistrarJanelasOrcamento(shell::TMainForm &principal);

} // namespace vosk::budget
