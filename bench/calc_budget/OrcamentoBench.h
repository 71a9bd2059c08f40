#pragma once

// The synthetic undertaking the budget benchmarks time their steps on: 5 works of 1,000 budget
// rows (groups of levels 1 and 2, items with fractional quantities), 200 inputs per work and
// 400 of the undertaking.

#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/TotaisPlanilha.h"

namespace bench {

using namespace vosk::budget;

// `grupos` level-1 groups (10: 1,000 rows) of 9 level-2 groups of 10 items. Fractional
// quantities, half of the items services of the undertaking; one '%' row in the last work.
inline ObraOrcamento obraOrcamento(int codigo, int fator, int grupos = 10)
{
    ObraOrcamento obra;
    obra.codigo = codigo;
    obra.fator = fator;
    obra.areaConstruida = 250;
    int linha = 0;
    for (int g1 = 1; g1 <= grupos; ++g1) {
        LinhaOrcamento grupo;
        grupo.grupo = true;
        grupo.codigo = ++linha;
        grupo.numero = NumeroItemDe({g1, 0, 0, 0});
        obra.linhas.append(grupo);
        for (int g2 = 1; g2 <= 9; ++g2) {
            grupo.codigo = ++linha;
            grupo.numero = NumeroItemDe({g1, g2, 0, 0});
            obra.linhas.append(grupo);
            for (int i = 1; i <= 10; ++i) {
                LinhaOrcamento item;
                item.codigo = ++linha;
                item.numero = NumeroItemDe({g1, g2, i, 0});
                item.unidade = QStringLiteral("m2");
                item.servicoInsumo = i % 2 ? QLatin1Char('S') : QLatin1Char('I');
                item.fonte = QStringLiteral("VOSK");
                item.codigoItem = linha;
                item.quantidadeUnico = (linha % 7) + 0.3333;
                item.precoCusto = (linha % 50) + 1.23;
                obra.linhas.append(item);
            }
        }
    }
    for (int i = 0; i < 200; ++i) {
        obra.insumos.append({QStringLiteral("VOSK"), i, QChar(u"EMPSX"[i % 5]), 10.5 + i,
            2.35 + i % 13, 1.5, 40.0, 0.5, 15.0});
    }
    return obra;
}

// 5 works of `grupos` x 100 rows each (5,000 rows by default), 400 undertaking inputs.
inline Orcamento orcamento(int grupos = 10)
{
    Orcamento o;
    o.bdi = 25.5;
    o.encargoSocial = 118.6;
    o.adminLocal = {15000.00, 8000.00, 3000.00};
    for (int codigo = 1; codigo <= 5; ++codigo)
        o.obras.append(obraOrcamento(codigo, codigo == 2 ? 3 : 1, grupos));
    LinhaOrcamento &percentual = o.obras[4].linhas[2];
    percentual.tipoValor = ValorPercentual;
    percentual.percentualCusto = 5;
    for (int codigo = 1; codigo <= 1000; codigo += 2)
        o.custoServicos.insert({QStringLiteral("VOSK"), codigo}, 3.21 + codigo % 17);
    for (int i = 0; i < 400; ++i) {
        o.insumos.append({QStringLiteral("VOSK"), i, QChar(u"EMPSX"[i % 5]), 50.5 + i,
            2.35 + i % 13, 7.5, 40.0, 2.5, 15.0});
    }
    o.obrasPercentuais = ObrasComPercentual(o.obras);
    return o;
}

} // namespace bench
