#pragma once

namespace vosk::shell {
class TMainForm;
}

namespace vosk::pricebase {

// The central installation's price-collection windows on their entries of the main window:
// suppliers, the supplier/input relation, the allocations, the opening, the manual collection,
// the closing and re-enabling. The main window shows those entries only under the collection
// rights.
void RegistrarJanelasColeta(shell::TMainForm &principal);

} // namespace vosk::pricebase
