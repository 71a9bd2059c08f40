#pragma once

namespace vosk::shell {

class TMainForm;

// The administration windows on their entries of the main window: users, companies,
// preferences and the connection monitor.
void RegistrarJanelasAdministracao(TMainForm &janela);

} // namespace vosk::shell
