#pragma once

namespace vosk::shell {
class TMainForm;
}

namespace vosk::reports {

// Puts the report windows built so far behind their main-menu entries.
void RegistrarRelatorios(shell::TMainForm &principal);

} // namespace vosk::reports
