/*
 * Finds a freight side's input and prices the freight from its two unit costs. CustoFrete and
 * CustoFreteModelo share the both-above-zero test and differ only in giving 0 or nothing.
 * FretesDaObra builds each budget row's freight from CustoFrete and the input quantities.
 * ParesFaltantes compares whole input pairs.
 */
#include "client/budget/calc/Frete.h"

#include "core/Numeros.h"

namespace vosk::budget {

namespace {

bool ambosPositivos(std::optional<double> custo1, std::optional<double> custo2)
{
    // value_or(0) makes an empty cost fail the test just like a cost of 0 or below.
    return custo1.value_or(0) > 0 && custo2.value_or(0) > 0;
}

} // namespace

std::optional<LadoFrete> LadoDoFrete(const ChaveItem &insumo,
    const QHash<ChaveItem, LadoFrete> &doEmpreendimento,
    const std::function<std::optional<LadoFrete>(const ChaveItem &)> &daBase)
{
    // The key is built once with the trimmed source, so the emptiness test and both lookups ignore
    // blanks.
    const ChaveItem chave {insumo.fonte.trimmed(), insumo.codigo};
    if (chave.fonte.isEmpty() || chave.codigo <= 0)
        return std::nullopt;
    const auto proprio = doEmpreendimento.constFind(chave);
    if (proprio != doEmpreendimento.constEnd())
        return *proprio;
    if (daBase)
        return daBase(chave);
    return std::nullopt;
}

double CustoFrete(std::optional<double> custo1, std::optional<double> custo2)
{
    // Example: 8 and 5 give 3; 5 and 8 give -3, which is kept; 5 and an empty cost give 0.
    return ambosPositivos(custo1, custo2) ? Arredondar(*custo1 - *custo2, 2) : 0.0;
}

std::optional<double> CustoFreteModelo(std::optional<double> custo1, std::optional<double> custo2)
{
    if (!ambosPositivos(custo1, custo2))
        return std::nullopt;
    return Arredondar(*custo1 - *custo2, 2);
}

QList<InsumosFrete> ParesFaltantes(
    const QList<InsumosFrete> &modelo, const QList<InsumosFrete> &planilha)
{
    QList<InsumosFrete> faltantes;
    for (const InsumosFrete &par : modelo) {
        // Checking `faltantes` as well keeps a pair that the model repeats from being appended
        // twice.
        if (!planilha.contains(par) && !faltantes.contains(par))
            faltantes.append(par);
    }
    return faltantes;
}

QHash<int, FreteLinha> FretesDaObra(
    const QList<ParFrete> &pares, int obra, const QHash<ChaveItem, double> &quantidadeInsumos)
{
    QHash<int, FreteLinha> fretes;
    for (const ParFrete &par : pares) {
        // Only the first pair linked to a budget row counts; later pairs for the same row are
        // skipped.
        if (par.obra != obra || fretes.contains(par.linhaOrcamento))
            continue;
        fretes.insert(par.linhaOrcamento,
            {CustoFrete(par.custo1, par.custo2), quantidadeInsumos.value(par.insumo2, 0.0)});
    }
    return fretes;
}

} // namespace vosk::budget
