#pragma once

#include "client/budget/calc/AdministracaoLocal.h"
#include "packet/Packet.h"

#include <functional>

namespace vosk::data {
class ClientDataSet;
class Field;
} // namespace vosk::data

namespace vosk::budget {

// The rows of a local-administration sheet held in a dataset (a model's or an undertaking's).

// The row the cursor is on (an empty kind reads as 'V').
LinhaAdminLocal LerLinhaAdminLocal(const data::ClientDataSet &ds);

// Fills the undertaking's empty sheet `folha` with the model's rows, in the model's order (the
// caller keeps the sheet's events quiet): the undertaking's code, the row code,
// number and kind; for a row naming an input or service its mark, source and code, then
// `precificar` runs on the row; the description and unit; quantity, term and unit cost each only
// when the model's is above 0; a group's total, an item's total from its figures. The cursor
// ends on the first row.
void CopiarModeloAdminLocal(data::ClientDataSet &folha, data::ClientDataSet &modelo,
    const packet::Value &empreendimento, const std::function<void()> &precificar);

} // namespace vosk::budget
