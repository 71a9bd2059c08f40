#pragma once

#include "packet/Packet.h"

#include <QStringList>

#include <vector>

namespace vosk::providers {

// A generated statement: '?' parameters and their values in order, with the column each one
// writes or compares.
struct ComandoGerado
{
    QString sql;
    std::vector<packet::Value> valores;
    QStringList colunas;
};

// The columns of one level of a delta: per delta field, the column it writes (already
// checked against the provider's fields; empty when the field is not the table's).
struct ColunasAlvo
{
    QString tabela; // as the database names it
    QStringList colunas;
};

// INSERT of the changed fields of `atual` (DEFAULT VALUES when none).
ComandoGerado gerarInsercao(
    const ColunasAlvo &alvo, const packet::Row &atual, const std::vector<bool> &mudou);

// UPDATE of the changed fields, WHERE every field of `onde` equals its original value (IS NULL
// for a null). Empty SQL when no field of the table changed.
ComandoGerado gerarAlteracao(const ColunasAlvo &alvo, const packet::Row &atual,
    const std::vector<bool> &mudou, const std::vector<int> &onde, const packet::Row &original);

// DELETE WHERE every field of `onde` equals its original value.
ComandoGerado gerarExclusao(
    const ColunasAlvo &alvo, const std::vector<int> &onde, const packet::Row &original);

} // namespace vosk::providers
