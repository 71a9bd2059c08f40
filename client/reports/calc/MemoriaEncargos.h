#pragma once

#include "client/budget/calc/EncargosComplementares.h"

// The calculation memory of the complementary labour charges: every intermediate figure from
// the man-hours, the schedule's periods and the prices of the eight configured inputs, and the
// six terms with their total exactly as the undertaking's calculation prices the budget rows.
namespace vosk::reports {

struct MemoriaEncargos
{
    double horas = 0; // THH
    int periodos = 0; // PO
    double salarioServente = 0; // SS
    double salarioOficial = 0; // SO
    double salarioMedio = 0; // SMC = round2(0.7 SO + 0.3 SS)
    double valeTransporte = 0; // CVT
    double custoDiarioPassagem = 0; // CDP = 2 CVT
    double custoHorarioPassagem = 0; // CHP = CDP / 8.8
    double participacaoEmpregado = 0; // PEP = 0.06 SMC / 196.9968
    double totalTransporte = 0; // TVT
    double refeicao = 0; // CR
    double custoHorarioRefeicao = 0; // CHR = CR / 8.8
    double totalRefeicao = 0; // TR
    double exames = 0; // CE
    double totalExames = 0; // TE
    double kit = 0; // CMK
    double custoHorarioKit = 0; // CHK = CMK / 220
    double totalEpi = 0; // TEPI
    double seguro = 0; // CMS
    double custoHorarioSeguro = 0; // CHS = CMS / 220
    double totalSeguro = 0; // TS
    double cestaBasica = 0; // CCB
    double trabalhadores = 0; // NTC = THH / (PO x 220); 0 without periods
    double totalCesta = 0; // TCB
    double total = 0; // TEC
};

// The memory for `horas` man-hours over `periodos` periods at these prices. The six terms and
// the total are those of budget::CalcularEncargosComplementares, so the memory prints to the
// cent what the budget rows it explains were priced with.
MemoriaEncargos CalcularMemoriaEncargos(
    double horas, int periodos, const budget::PrecosEncargosComplementares &precos);

} // namespace vosk::reports
