#pragma once

#include "client/budget/calc/Cronograma.h"

#include <map>
#include <utility>
#include <vector>

namespace vosk::budget {

// A work's stored schedule rows by budget row code and period, as the schedule builders keep
// them: one contiguous block of the periods 1 to n for each code the table is made with (in
// code order, so the rows come out in key order with no sort), the few rows of another code or
// period aside. A schedule holds a row for every budget row in every period: a tree of rows (a
// node, a key and the allocator's overhead for each) cost about twice the rows themselves.
class TabelaGravados
{
public:
    // `codigos` in any order, repeated or not.
    TabelaGravados(std::vector<int> codigos, int periodos);

    // The row of that key; null when there is none.
    const CronogramaGravado *achar(int codigo, int periodo) const;
    // Kept under its own key (orcamento, periodo), in place of the row there.
    void gravar(const CronogramaGravado &g);
    // Every row in key order (by code, then period); the table is left empty.
    QList<CronogramaGravado> lista();

private:
    qsizetype posicao(int codigo, int periodo) const; // -1 outside the blocks

    std::vector<int> m_codigos; // sorted, each once
    int m_periodos = 1;
    QList<CronogramaGravado> m_linhas; // a block of m_periodos per code
    std::vector<bool> m_presente;
    qsizetype m_presentes = 0;
    std::map<std::pair<int, int>, CronogramaGravado> m_fora;
};

} // namespace vosk::budget
