#pragma once

namespace vosk::shell {
class TMainForm;
}

namespace vosk::pricebase {

// The reference-table windows on their entries of the main window: "&Fonte", "&Indice",
// "&Grupo de Insumo", "G&rupo de Serviço" and "&Especificação".
void RegistrarJanelasReferencia(shell::TMainForm &principal);

} // namespace vosk::pricebase
