/*
 * Keeps a work's stored schedule rows by budget row code and period in one flat list, with a block
 * of `m_periodos` slots for each known code, and a map for any key outside the blocks. `posicao`
 * turns a key into its slot by a binary search over the sorted codes. `achar` and `gravar` use
 * that slot, or fall back to the map. `m_presente` flags the slots that were written and
 * `m_presentes` counts them. `lista` merges the blocks and the map rows in key order and empties
 * the table, so it is the last call on a table.
 */
#include "client/budget/calc/TabelaGravados.h"

#include <algorithm>

namespace vosk::budget {

TabelaGravados::TabelaGravados(std::vector<int> codigos, int periodos)
    : m_codigos(std::move(codigos))
    , m_periodos(std::max(1, periodos))
{
    std::sort(m_codigos.begin(), m_codigos.end());
    // Sorting and removing repeats leaves each code once, which `lower_bound` in `posicao` relies
    // on to find exactly one block per code.
    m_codigos.erase(std::unique(m_codigos.begin(), m_codigos.end()), m_codigos.end());
    const qsizetype total = qsizetype(m_codigos.size()) * m_periodos;
    m_linhas.resize(total);
    m_presente.assign(size_t(total), false);
}

qsizetype TabelaGravados::posicao(int codigo, int periodo) const
{
    if (periodo < 1 || periodo > m_periodos)
        return -1;
    const auto c = std::lower_bound(m_codigos.begin(), m_codigos.end(), codigo);
    if (c == m_codigos.end() || *c != codigo)
        return -1;
    // Example: codes {5, 9} with 3 periods; code 9, period 2 is slot 1 x 3 + 2 - 1 = 4.
    return qsizetype(c - m_codigos.begin()) * m_periodos + periodo - 1;
}

const CronogramaGravado *TabelaGravados::achar(int codigo, int periodo) const
{
    const qsizetype i = posicao(codigo, periodo);
    if (i < 0) {
        const auto f = m_fora.find({codigo, periodo});
        return f == m_fora.end() ? nullptr : &f->second;
    }
    // A slot inside a block that was never written still reads as no row.
    return m_presente[size_t(i)] ? &m_linhas.at(i) : nullptr;
}

void TabelaGravados::gravar(const CronogramaGravado &g)
{
    const qsizetype i = posicao(g.orcamento, g.periodo);
    if (i < 0) {
        m_fora[{g.orcamento, g.periodo}] = g;
        return;
    }
    m_linhas[i] = g;
    // Only the first write of a slot is counted, so `m_presentes` stays equal to the number of
    // filled slots when a key is written again.
    if (!m_presente[size_t(i)]) {
        m_presente[size_t(i)] = true;
        ++m_presentes;
    }
}

QList<CronogramaGravado> TabelaGravados::lista()
{
    QList<CronogramaGravado> r;
    // With every slot filled and no rows aside, the block list is already in key order and is
    // moved out whole.
    if (m_fora.empty() && m_presentes == m_linhas.size()) {
        r = std::move(m_linhas);
    } else {
        // The blocks and the rows aside merged in key order.
        r.reserve(m_presentes + qsizetype(m_fora.size()));
        auto f = m_fora.begin();
        const auto antes = [](const CronogramaGravado &a, const std::pair<int, int> &b) {
            return std::make_pair(a.orcamento, a.periodo) < b;
        };
        for (qsizetype i = 0; i < m_linhas.size(); ++i) {
            if (!m_presente[size_t(i)])
                continue;
            const CronogramaGravado &g = m_linhas.at(i);
            // Map rows whose key is not after the current block row go before it. A key is never
            // both in a block and in the map, so no two rows share a position.
            for (; f != m_fora.end() && !antes(g, f->first); ++f)
                r.append(f->second);
            r.append(g);
        }
        for (; f != m_fora.end(); ++f)
            r.append(f->second);
    }
    // The members are reassigned because the block list may have been moved from.
    m_linhas = {};
    m_presente = {};
    m_presentes = 0;
    m_fora.clear();
    return r;
}

} // namespace vosk::budget
