/*
 * Computes the money figures of the undertaking's BDI sheet rows. TotalLinhaBDI derives one row's
 * total from its kind, and CalcularTotaisBDI applies it to each row in order. The other functions
 * give an input's unit value and unit, a new row's kind, and a check that some row has an
 * incidence group.
 */
#include "client/budget/calc/PlanilhaBDI.h"

#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/PercentualBDI.h"

#include "core/Numeros.h"

#include <algorithm>

namespace vosk::budget {

double PrecoInsumoBDI(double preco, bool maoDeObra)
{
    // The hourly labour price becomes a monthly one: 12.50 an hour gives 2750.00.
    return maoDeObra ? Arredondar(preco * 220, 2) : preco;
}

QString UnidadeDoInsumo(const QString &unidadeInsumo, bool maoDeObra)
{
    return maoDeObra ? QStringLiteral("mês") : unidadeInsumo;
}

std::optional<double> TotalLinhaBDI(const ValoresLinhaBDI &linha, double faturamento)
{
    if (linha.tipo == QLatin1Char('F')) {
        // A sale row without a percentage gets no total.
        if (!linha.percentual)
            return std::nullopt;
        return Arredondar(*linha.percentual * faturamento / 100, 2);
    }
    // A cost row without a linked input falls through and keeps its stored total, like kind 'N'.
    if (linha.tipo == QLatin1Char('C') && linha.precoInsumo) {
        return Arredondar(
            *linha.precoInsumo * linha.quantidade.value_or(0) * linha.prazo.value_or(0), 2);
    }
    return linha.total;
}

QChar TipoNovaLinhaBDI(const QList<LinhaBDI> &linhas, const QString &numero)
{
    const QString pai = NumeroItemPai(numero);
    for (const LinhaBDI &linha : linhas) {
        // The parent is matched by exact number. A level-1 number has an empty parent, so it
        // always takes 'C'.
        if (!pai.isEmpty() && linha.numero == pai)
            return linha.tipo;
    }
    return QLatin1Char('C');
}

bool PlanilhaBDIAdequada(const QList<LinhaBDI> &linhas)
{
    return std::any_of(linhas.cbegin(), linhas.cend(),
        [](const LinhaBDI &linha) { return GrupoIncidenciaBDI(linha.grupoIncidencia) >= 1; });
}

QList<std::optional<double>> CalcularTotaisBDI(
    const QList<ValoresLinhaBDI> &linhas, double faturamento)
{
    QList<std::optional<double>> totais;
    // The result has one entry per row, in the same order.
    totais.reserve(linhas.size());
    for (const ValoresLinhaBDI &linha : linhas)
        totais.append(TotalLinhaBDI(linha, faturamento));
    return totais;
}

} // namespace vosk::budget
