/*
 * Builds the calculation memory by running budget::CalcularEncargosComplementares once on the same
 * hours, periods and prices. It copies that call's average salary, six terms and total. Beside
 * them it recomputes from the prices the daily and hourly figures the report prints, so the
 * printed totals are exactly the budget's.
 */
#include "client/reports/calc/MemoriaEncargos.h"

#include "core/Numeros.h"

namespace vosk::reports {

MemoriaEncargos CalcularMemoriaEncargos(
    double horas, int periodos, const budget::PrecosEncargosComplementares &precos)
{
    const budget::TermosEncargosComplementares termos
        = budget::CalcularEncargosComplementares(horas, periodos, precos);
    MemoriaEncargos m;
    m.horas = horas;
    m.periodos = periodos;
    m.salarioServente = precos.salarioServente;
    m.salarioOficial = precos.salarioProfissional;
    m.salarioMedio = termos.salarioMedio;
    m.valeTransporte = precos.transporte;
    m.custoDiarioPassagem = 2 * precos.transporte;
    m.custoHorarioPassagem = m.custoDiarioPassagem / 8.8;
    m.participacaoEmpregado = 0.06 * m.salarioMedio / 196.9968;
    m.totalTransporte = termos.transporte;
    m.refeicao = precos.refeicao;
    m.custoHorarioRefeicao = precos.refeicao / 8.8;
    m.totalRefeicao = termos.refeicao;
    m.exames = precos.exames;
    m.totalExames = termos.exames;
    m.kit = precos.epi;
    m.custoHorarioKit = precos.epi / 220;
    m.totalEpi = termos.epi;
    m.seguro = precos.seguro;
    m.custoHorarioSeguro = precos.seguro / 220;
    m.totalSeguro = termos.seguro;
    m.cestaBasica = precos.cestaBasica;
    // Periods of zero or fewer give a worker count of 0 instead of dividing by zero. For example,
    // 1760 hours over 4 periods gives 1760 / (4 × 220) = 2.
    m.trabalhadores = periodos > 0 ? horas / (periodos * 220.0) : 0;
    m.totalCesta = termos.cestaBasica;
    m.total = termos.total;
    return m;
}

} // namespace vosk::reports
