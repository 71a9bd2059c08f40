#pragma once

namespace vosk::data {

class ClientDataSet;

// Copies the values of the source's current row into the target's current row, field by
// field of the same name (regardless of case); data fields only, read-only and nested ones
// skipped. The target must be inserting or editing. Returns the number of fields copied.
int copiarRegistro(ClientDataSet &origem, ClientDataSet &destino);

// Appends one target row per source row (in the source's order, through its filter), copying
// the fields of the same name; the source's position is kept and the target's views are
// disabled meanwhile. Returns the number of rows appended.
int copiarRegistros(ClientDataSet &origem, ClientDataSet &destino);

} // namespace vosk::data
