#pragma once

namespace vosk::shell {
class TMainForm;
}

namespace vosk::reports {

// Puts the report windows behind their main-menu entries, and opens the composition report,
// preset, from the services window's print command and from the search dialogs' print menu.
void RegistrarRelatorios(shell::TMainForm &principal);

} // namespace vosk::reports
