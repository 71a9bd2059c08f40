#pragma once

#include <QHashFunctions>
#include <QString>

namespace vosk::budget {

// A service or an input of the price base: its source and code.
struct ChaveItem
{
    QString fonte;
    int codigo = 0;

    friend bool operator==(const ChaveItem &, const ChaveItem &) = default;
};

inline size_t qHash(const ChaveItem &chave, size_t semente = 0)
{
    return qHashMulti(semente, chave.fonte, chave.codigo);
}

} // namespace vosk::budget
