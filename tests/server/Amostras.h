#pragma once

#include <QString>

class ServidorDeTeste;

// Small fixtures of the price base and of undertakings, written straight to the database.
namespace amostras {

// Service `codigo` of `fonte` with a price row in 2024-05-1 and `componentes` composition rows.
void servico(ServidorDeTeste &srv, const QString &fonte, int codigo, int componentes = 2);
// Input `codigo` of "VOSK" with a price row in 2024-05-1; equipment also gets its equipment
// record and a crew of two labour inputs.
void insumo(ServidorDeTeste &srv, int codigo, bool equipamento);
// Undertaking `codigo` with two works, three budget rows, one service with a composition row,
// and one BDI row.
void empreendimento(ServidorDeTeste &srv, int codigo);

} // namespace amostras
