/*
 * Computes a BDI sheet's percentage. TotalizarGruposBDI writes each group row's sum of its items
 * through TotalizarNiveis. CalcularTotalBDI then selects the counting rows with linhasQueContam
 * and sums their percentages per incidence group, kept apart for cost and sale. It then multiplies
 * the groups of each kind into the two factors of the formula. PercentualBDIEmpreendimento picks
 * either that result or the typed value.
 */
#include "client/budget/calc/PercentualBDI.h"

#include "client/budget/calc/GruposPlanilha.h"
#include "client/budget/calc/NumeroItem.h"

#include "core/Numeros.h"

#include <QDebug>

#include <cmath>
#include <map>

namespace vosk::budget {

namespace {

bool incide(const LinhaBDI &linha)
{
    // A row counts only with kind 'C' or 'F' and an incidence group that rounds to 1 or more.
    return (linha.tipo == QLatin1Char('C') || linha.tipo == QLatin1Char('F'))
        && GrupoIncidenciaBDI(linha.grupoIncidencia) > 0;
}

// The rows that take part: a counted group row stands for its block only when nothing inside
// the block counts on its own.
QList<bool> linhasQueContam(const QList<LinhaBDI> &linhas)
{
    QList<bool> contam(linhas.size(), false);
    for (int i = 0; i < linhas.size(); ++i) {
        if (!incide(linhas[i]))
            continue;
        contam[i] = true;
        if (!linhas[i].grupo)
            continue;
        const QString prefixo = PrefixoItem(linhas[i].numero);
        // The block is the run of following rows that start with the group's prefix, so the rows
        // must be in number order. One counting row inside the block removes the group row.
        for (int j = i + 1; j < linhas.size() && linhas[j].numero.startsWith(prefixo); ++j) {
            if (incide(linhas[j])) {
                contam[i] = false;
                break;
            }
        }
    }
    return contam;
}

} // namespace

QDebug operator<<(QDebug debug, const LinhaBDI &linha)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "LinhaBDI(" << linha.numero << (linha.grupo ? " G " : " I ") << linha.tipo
                    << " grupo " << linha.grupoIncidencia << ' ' << linha.percentual << "%)";
    return debug;
}

QList<LinhaBDI> TotalizarGruposBDI(QList<LinhaBDI> linhas)
{
    struct Soma
    {
        double percentual = 0;
        void somar(const LinhaBDI &item) { percentual += item.percentual; }
        // Group sums are rounded to 4 decimals.
        void aplicar(LinhaBDI &grupo) const { grupo.percentual = Arredondar(percentual, 4); }
    };
    // A row's grupo flag decides which rows receive sums.
    TotalizarNiveis<Soma>(linhas, [](const LinhaBDI &linha) { return linha.grupo; });
    return linhas;
}

int GrupoIncidenciaBDI(double grupoIncidencia)
{
    // The column has 2 decimals: rounding to them first keeps binary noise from deciding a half.
    return int(std::nearbyint(Arredondar(grupoIncidencia, 2)));
}

double CalcularTotalBDI(const QList<LinhaBDI> &linhas)
{
    std::map<int, double> custo; // ascending group numbers
    std::map<int, double> venda;
    const QList<bool> contam = linhasQueContam(linhas);
    for (int i = 0; i < linhas.size(); ++i) {
        if (!contam[i])
            continue;
        auto &somas = linhas[i].tipo == QLatin1Char('C') ? custo : venda;
        // Percentages become fractions (5 becomes 0.05), summed per rounded group number.
        somas[GrupoIncidenciaBDI(linhas[i].grupoIncidencia)] += linhas[i].percentual / 100.0;
    }
    double pc = 1.0;
    for (const auto &[grupo, soma] : custo)
        pc *= 1.0 + soma;
    double pf = 1.0;
    for (const auto &[grupo, soma] : venda)
        pf *= 1.0 - soma;
    // Cost groups of 0.05 and 0.03 give PC = 1.05 x 1.03 = 1.0815. A sale group of 0.10 gives PF =
    // 0.9. BDI is then (1.0815 / 0.9 - 1) x 100 = 20.17. Without sale rows, PF stays 1.
    return Arredondar(pf > 0.0 ? (pc / pf - 1.0) * 100.0 : (pc - 1.0) * 100.0, 2);
}

double PercentualBDIEmpreendimento(
    QChar tipoBDI, double percentualDigitado, const QList<LinhaBDI> &linhas)
{
    if (tipoBDI != QLatin1Char('C'))
        return percentualDigitado;
    // The group sums are written before the total is computed.
    return CalcularTotalBDI(TotalizarGruposBDI(linhas));
}

} // namespace vosk::budget
