#pragma once

#include "client/budget/calc/NumeroItem.h"

#include <QList>

#include <algorithm>
#include <array>

namespace vosk::budget {

// The group totals of a hierarchical sheet (budget, BDI, local administration): walking from
// the last row to the first, every item row adds to the sums of levels 1 to 3 it counts in (an
// item of level L to those of the levels below L, level 1 always); a group row of level 1 to 3
// takes the sums of its level and restarts them with the deeper ones; a group of level 4 is
// left alone. So each group carries the sum of every item of its block. The rows under an item
// (a row with a unit may hold rows of its own) are its block, not the block of a group of its
// level or deeper that comes before it: their sums of those levels restart at the item. `Somas`
// has somar(const Linha &item) and aplicar(Linha &grupo); rows have `numero`. Without
// `nivelUmNosGrupos` an item of level 1 adds to no sums: it belongs to no group's block (the
// budget sheet, where a level-1 row with a unit is an item).
template<typename Somas, typename Linha, typename EhGrupo>
void TotalizarNiveis(QList<Linha> &linhas, EhGrupo ehGrupo, bool nivelUmNosGrupos = true)
{
    std::array<Somas, 3> niveis {};
    for (auto linha = linhas.rbegin(); linha != linhas.rend(); ++linha) {
        const int nivel = NivelItem(linha->numero);
        if (!ehGrupo(*linha)) {
            // Where a level-1 item counts in the level-1 sums, so do the rows under it.
            const int primeiroDoBloco = nivel == 1 && nivelUmNosGrupos ? 1 : nivel - 1;
            std::fill(niveis.begin() + std::min(primeiroDoBloco, 3), niveis.end(), Somas {});
            for (int k = 0; k < 3 && (nivel > k + 1 || (k == 0 && nivelUmNosGrupos)); ++k)
                niveis[k].somar(*linha);
            continue;
        }
        if (nivel > 3)
            continue;
        niveis[nivel - 1].aplicar(*linha);
        std::fill(niveis.begin() + nivel - 1, niveis.end(), Somas {});
    }
}

} // namespace vosk::budget
