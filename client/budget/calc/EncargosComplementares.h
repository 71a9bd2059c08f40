#pragma once

#include "client/budget/calc/AdministracaoLocal.h"
#include "client/budget/calc/ChaveItem.h"
#include "client/budget/calc/TotaisPlanilha.h"

#include <QHash>
#include <QList>
#include <QMetaType>

namespace vosk::budget {

// What the man-hours of the direct cost read of the undertaking besides its budget rows.
struct DadosHorasMaoDeObra
{
    // Per undertaking service: insu_qn_quantidade of each row of its composition summary whose
    // comp_in_insumo is 'P' (labour), in the summary's order.
    QHash<ChaveItem, QList<double>> maoDeObraPorServico;
    QHash<ChaveItem, QChar> tipoInsumo; // insu_in_tipo of the undertaking's inputs
};

// THH (CalcularHorasMaoDeObra): over every budget row of every work, hidden rows included, a
// service row adds its quantity (of the work) times each labour quantity of its service's
// summary; an input row in "h" (any case) whose undertaking input is labour adds its quantity.
// Rounded to a whole number.
double CalcularHorasMaoDeObra(const QList<ObraOrcamento> &obras, const DadosHorasMaoDeObra &dados);

// The management team's hours of local-administration sheet 1 (CalcularHorasEquipe): a row in
// months ("MES" or "MÊS", any case) adds term x quantity x 180, a row in "H" term x quantity,
// each only when quantity and term are above 0; a positive sum rounded to a whole number, else 0.
double CalcularHorasEquipe(const QList<LinhaAdminLocal> &linhas);

// The same hours as the sheet-1 model window counts them: only the letters a-z are put in
// upper case (so "mês" counts nothing, "MÊS" and "mes" count as months), quantity x term x 180
// and quantity x term without the tests above 0, the sum always rounded.
double CalcularHorasEquipeModelo(const QList<LinhaAdminLocal> &linhas);

// The adopted prices, in the undertaking's reference period, of the eight inputs tb_config
// names; an input without a price counts 0.
struct PrecosEncargosComplementares
{
    double transporte = 0; // CVT: one transport fare
    double salarioServente = 0; // SS
    double salarioProfissional = 0; // SO
    double refeicao = 0; // CR: a meal
    double exames = 0; // CE: admission and dismissal examinations
    double seguro = 0; // CMS: monthly group life insurance per employee
    double epi = 0; // CMK: monthly protective-equipment kit
    double cestaBasica = 0; // CCB: read only when the basket is due (CestaBasicaDevida)
};

// The six terms of the complementary labour charges, and what leads to them.
struct TermosEncargosComplementares
{
    double salarioMedio = 0; // SMC
    double trabalhadores = 0; // NTC: workers on site; 0 when the schedule has no period
    double transporte = 0; // TVT (negative when the employee's share exceeds the fares)
    double refeicao = 0; // TR
    double exames = 0; // TE
    double seguro = 0; // TS
    double epi = 0; // TEPI
    double cestaBasica = 0; // TCB: 0 below 39.5 workers
    double total = 0; // TEC: the sum of the six

    friend bool operator==(
        const TermosEncargosComplementares &, const TermosEncargosComplementares &)
        = default;
};

// Whether the basic food basket is due: NTC = hours / (PO x 220) reaches 39.5 workers. PO, the
// schedule's number of periods, of 0 or less counts no workers (no basket, no division by 0).
bool CestaBasicaDevida(double horas, int periodos);

// The complementary labour charges for an hour figure H (THH of the direct cost or the
// management team's hours), with r2(x) = ArredondarDuasVezes(x): x taken to 4 decimals (halves
// to even), then rounded to 2 by Arredondar, products from left to right:
// SMC = round2(0.7 SO + 0.3 SS); TVT = r2(H x (2 CVT / 8.8 - 0.06 SMC / 196.9968));
// TR = r2(H x 0.85 x CR / 8.8); TE = r2(H / 2363.9616 x CE x 12 / 17.98);
// TS = r2(H x CMS / 220); TEPI = r2(H x CMK / 220); TCB = r2(H / 220 x CCB) when due;
// TEC = TVT + TR + TE + TEPI + TS + TCB.
TermosEncargosComplementares CalcularEncargosComplementares(
    double horas, int periodos, const PrecosEncargosComplementares &precos);

// The sheet-1 model's shorter charges: D = round(H / 8.8) working days, transport
// r2(D x CVT x 2) plus meals r2(D x CR).
struct EncargosComplementaresModelo
{
    double dias = 0;
    double transporte = 0;
    double refeicao = 0;
    double total = 0;
};

EncargosComplementaresModelo CalcularEncargosComplementaresModelo(
    double horas, double transporte, double refeicao);

// A complementary-charges row of local-administration sheet 1 takes quantity 1, term 1 and the
// charges as unit cost.
LinhaAdminLocal LinhaEncargosComplementares(LinhaAdminLocal linha, double encargos);

} // namespace vosk::budget

Q_DECLARE_METATYPE(vosk::budget::PrecosEncargosComplementares)
Q_DECLARE_METATYPE(vosk::budget::TermosEncargosComplementares)
