// Times of the budget calculations: a formula sheet of 1,000 dependent rows evaluated 100 times,
// and the renumbering of a 5,000-row budget sheet.
#include "client/budget/calc/FormulasPlanilha.h"
#include "client/budget/calc/NumeracaoItens.h"
#include "client/budget/calc/NumeroItem.h"

#include <QElapsedTimer>
#include <QTextStream>

using namespace vosk;
using namespace vosk::budget;

namespace {

// A1 = 1 and every later row reads the one or two rows before it.
QList<LinhaFormula> folhaEncadeada(int linhas)
{
    QList<LinhaFormula> folha = {{QStringLiteral("A1"), QString(), 1.0}};
    for (int i = 2; i <= linhas; ++i) {
        const QString formula = i == 2 ? QStringLiteral("A1*1,01+0.5")
                                       : QStringLiteral("(A%1+A%2)/2*1.001").arg(i - 1).arg(i - 2);
        folha.append({QStringLiteral("A%1").arg(i), formula, 0.0});
    }
    return folha;
}

// 50 level-1 groups of 20 level-2 groups of 4 items, every number one too high so that the
// renumbering rewrites every row.
Planilha planilhaOrcamento()
{
    Planilha planilha;
    int id = 0;
    for (int g1 = 1; g1 <= 50; ++g1) {
        planilha.append({NumeroItemDe({g1 + 1, 0, 0, 0}), true, false, ++id});
        for (int g2 = 1; g2 <= 20; ++g2) {
            planilha.append({NumeroItemDe({g1 + 1, g2 + 1, 0, 0}), true, false, ++id});
            for (int i = 1; i <= 4; ++i)
                planilha.append({NumeroItemDe({g1 + 1, g2 + 1, i + 1, 0}), false, false, ++id});
        }
    }
    return planilha;
}

} // namespace

int main()
{
    QTextStream saida(stdout);
    const QList<LinhaFormula> folha = folhaEncadeada(1000);
    QElapsedTimer relogio;
    relogio.start();
    double ultimo = 0.0;
    for (int vez = 0; vez < 100; ++vez)
        ultimo = RecalcularFormulas(folha).linhas.last().valor;
    saida << "formulas: 1000 dependent rows x 100 evaluations: " << relogio.elapsed()
          << " ms (last row " << ultimo << ")\n";

    const Planilha planilha = planilhaOrcamento();
    relogio.restart();
    const Planilha renumerada = RenumerarPlanilha(planilha).linhas;
    saida << "renumbering: " << planilha.size() << " rows: " << relogio.nsecsElapsed() / 1000
          << " us (last row " << FormatarNumeroItem(renumerada.last().numero) << ")\n";
    return 0;
}
