// Times of the budget calculations: a formula sheet of 1,000 dependent rows evaluated 100 times;
// the renumbering of a 5,000-row budget sheet; in an undertaking of 5 works and 5,000 budget
// rows, typing one quantity (the row priced again and the partial totals) and the full totals.
#include "client/budget/calc/FormulasPlanilha.h"
#include "client/budget/calc/NumeracaoItens.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/TotaisPlanilha.h"

#include "bench/calc_budget/OrcamentoBench.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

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

// Mean and worst time of a step run `vezes` times, in milliseconds.
template<typename Passo> QString medir(int vezes, Passo passo)
{
    QElapsedTimer relogio;
    qint64 total = 0;
    qint64 pior = 0;
    for (int vez = 0; vez < vezes; ++vez) {
        relogio.start();
        passo(vez);
        const qint64 ns = relogio.nsecsElapsed();
        total += ns;
        pior = std::max(pior, ns);
    }
    return QStringLiteral("mean %1 ms, worst %2 ms")
        .arg(total / vezes / 1e6, 0, 'f', 2)
        .arg(pior / 1e6, 0, 'f', 2);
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

    Orcamento o = CalcularTotaisPlanilha(bench::orcamento(), true);
    saida << "full totals: 5 works, 5000 rows: "
          << medir(20, [&](int) { o = CalcularTotaisPlanilha(std::move(o), true); })
          << " (direct cost " << QString::number(o.custoDireto, 'f', 2) << ")\n";
    QList<int> itens;
    for (int i = 0; i < o.obras[2].linhas.size(); ++i) {
        if (!o.obras[2].linhas[i].grupo)
            itens.append(i);
    }
    saida << "typing one quantity (row + partial totals): "
          << medir(200,
                 [&](int vez) {
                     ObraOrcamento &obra = o.obras[2];
                     LinhaOrcamento &linha = obra.linhas[itens[vez % itens.size()]];
                     linha.quantidadeUnico = 1.5 + vez;
                     linha = GravarLinhaOrcamento(linha, ContextoDaObra(o, obra));
                     o = CalcularTotaisPlanilha(std::move(o), false, obra.codigo);
                 })
          << " (direct cost " << QString::number(o.custoDireto, 'f', 2) << ")\n";
    return 0;
}
