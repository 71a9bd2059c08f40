#pragma once

// Sample packets shared by the packet tests.

#include "packet/Packet.h"

namespace amostras {

using namespace vosk::packet;

FieldDef campo(const QString &nome, FieldType tipo, int tamanho = 0, int escala = 0);
// One field of every type but Dataset, with the flags set here and there.
QList<FieldDef> camposDeTodosOsTipos();
// A row for camposDeTodosOsTipos(), at the limits of each type when limites is set.
Row linhaDeTodosOsTipos(bool limites);
Dataset datasetDeTodosOsTipos();
// A master with a detail with a detail of its own, each level with rows.
Dataset datasetAninhado(int niveis);
Delta deltaComDetalhes();
// Modified rows of every type whose current values repeat their originals but for a few, and
// texts that repeat down the rows; a nested dataset in a cell, the same in both.
Delta deltaDeRepeticoes();
QByteArray todosOsBytes();

} // namespace amostras
