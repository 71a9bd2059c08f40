#pragma once

// Internal to the pricing: what one run (a CachePrecos) keeps between the compositions it
// prices, so each one costs its own rows and not the whole tree beneath them.

#include "client/pricebase/calc/CalculoComposicao.h"

#include <memory>
#include <vector>

namespace vosk::pricebase {

// One input row reached through an auxiliary service's composition, as that expansion adds
// it to the analytic rows: AcumularQuantidade(..., m, q, ...) with m the multiplier the
// service was expanded with times, in order, the quantities of the auxiliary rows on the way.
struct Contribuicao
{
    int insumo = 0; // the input's id in the run
    QChar padrao; // of the composition the row is in
    double producaoEquipe = 0;
    double quantidade = 0;
    double produtividade = 0;
    double improdutividade = 0;
    int primeiroFator = 0; // in Expansao::fatores
    int fatores = 0;
};

// An auxiliary service's composition expanded to its inputs, in the order they are met, and
// every service met on the way (a composition whose path holds one of them meets a cycle, and
// is expanded the long way, which says so). Kept only for an expansion that met no error.
// Each is a few small blocks of the heap: one list for all of them would grow past what the
// allocator keeps, and be handed back and faulted in again on every run.
struct Expansao
{
    std::vector<Contribuicao> contribuicoes;
    std::vector<double> fatores;
    std::vector<int> servicos;
};

// An analytic row being summed: its input (by id) and kind, and its quantities. Its prices,
// costs and key are written once, in order, into the result.
struct SomaResumo
{
    int insumo = 0;
    QChar tipo;
    QuantidadesResumo quantidades;
    quint64 ordem = 0; // where it goes among the rows: by source, then code
};

struct MemoriaCalculo
{
    // By service id: its expansion, once made (null until then).
    std::vector<std::unique_ptr<Expansao>> expansoes;
    // While an expansion is recorded: the quantities of the auxiliary rows on the way down.
    std::vector<double> fatoresNoCaminho;
    // The scratch of one composition, kept for the next: its analytic rows and where each
    // input's row is (by input id, -1 for none; reset to -1 for the ids touched).
    std::vector<SomaResumo> resumo;
    std::vector<int> posicaoNoResumo;
    std::vector<int> caminho; // the services on the path, by id
    std::vector<int> fontes; // the sources of the analytic rows, ranked
};

} // namespace vosk::pricebase
