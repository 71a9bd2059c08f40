#pragma once

// Internal to the pricing: what one run (a CachePrecos) keeps between the compositions it
// prices, so each one costs its own rows and not the whole tree beneath them.

#include "client/pricebase/calc/CalculoComposicao.h"
#include "client/pricebase/calc/CustoResumo.h"

#include <vector>

namespace vosk::pricebase {

// An analytic row being summed: its input (by id), kind and price (the run's answer, which
// stays where it is for the whole run), and its quantities. Its prices, costs and key are
// written once, in order, into the result.
struct SomaResumo
{
    int insumo = 0;
    QChar tipo;
    const PrecoItem *preco = nullptr;
    SomaQuantidades quantidades;
};

// Where an analytic row goes among the others (by source, then code; no two alike) and its
// place in the scratch.
struct OrdemResumo
{
    quint64 chave = 0;
    size_t linha = 0;
};

// A row of an auxiliary service's composition that counts when the service is expanded: an
// input with a price row in the auxiliary period, or a service lending a composition there.
struct PassoAuxiliar
{
    const LinhaComposicao *linha = nullptr;
    int item = 0; // the row's item, by id
    bool servico = false;
};

// Where an auxiliary service's counting rows lie in MemoriaCalculo::passos (inicio < 0: not
// gathered yet).
struct FaixaPassos
{
    int inicio = -1;
    int fim = -1;
};

struct MemoriaCalculo
{
    // The scratch of one composition, kept for the next: its analytic rows and where each
    // input's row is (by input id, -1 for none; reset to -1 for the ids touched).
    std::vector<SomaResumo> resumo;
    std::vector<int> posicaoNoResumo;
    std::vector<int> caminho; // the services on the path, by id
    std::vector<int> fontes; // the sources of the analytic rows, ranked
    std::vector<OrdemResumo> ordem; // where rank, code and place do not fit in one word
    // The places of the analytic rows in order (packed with their keys while sorting).
    std::vector<quint64> lugares;
    // Where the codes of a one-source composition lie close: a bit per code of their span,
    // and each marked code's place.
    std::vector<quint64> marcas;
    std::vector<int> lugarDoCodigo;
    // For the whole run: each auxiliary service's counting rows, gathered the first time it is
    // expanded (the snapshot and every answer about its items stay the same during a run).
    std::vector<PassoAuxiliar> passos;
    std::vector<FaixaPassos> faixas; // by service id
};

} // namespace vosk::pricebase
