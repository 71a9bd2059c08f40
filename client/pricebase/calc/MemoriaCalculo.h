#pragma once

// Internal to the pricing: what one run (a CachePrecos) keeps between the compositions it
// prices, so each one costs its own rows and not the whole tree beneath them.

#include "client/pricebase/calc/CalculoComposicao.h"

#include <memory>
#include <vector>

namespace vosk::pricebase {

// A row of the composition an auxiliary service lends, one that counts there (an input with
// a price row in the lending period, an auxiliary service with a composition in it), with its
// item as an id.
struct LinhaEmprestada
{
    int item = 0;
    bool servico = false;
    double quantidade = 0;
    double produtividade = 0;
    double improdutividade = 0;
};

// The composition an auxiliary service lends, read once in the run: expanding it then costs
// its own rows, with no lookup in the snapshot.
struct ComposicaoEmprestada
{
    QChar padrao;
    double producaoEquipe = 0;
    std::vector<LinhaEmprestada> linhas;
};

// An analytic row being summed: its input (by id) and kind, and its quantities. Its prices,
// costs and key are written once, in order, into the result.
struct SomaResumo
{
    int insumo = 0;
    QChar tipo;
    SomaQuantidades quantidades;
};

// Where an analytic row goes among the others (by source, then code; no two alike) and its
// place in the scratch.
struct OrdemResumo
{
    quint64 chave = 0;
    size_t linha = 0;
};

struct MemoriaCalculo
{
    // By service id: the composition it lends, once read (null until then, or for none).
    std::vector<std::unique_ptr<ComposicaoEmprestada>> emprestadas;
    // The scratch of one composition, kept for the next: its analytic rows and where each
    // input's row is (by input id, -1 for none; reset to -1 for the ids touched).
    std::vector<SomaResumo> resumo;
    std::vector<int> posicaoNoResumo;
    std::vector<int> caminho; // the services on the path, by id
    std::vector<int> fontes; // the sources of the analytic rows, ranked
    std::vector<OrdemResumo> ordem;
    std::vector<quint64> palavras; // the same order packed in one word a row, while sorting
};

} // namespace vosk::pricebase
