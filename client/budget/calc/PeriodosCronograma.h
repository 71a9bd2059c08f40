#pragma once

#include <QList>
#include <QString>

// The time line of the schedule as the undertaking and its works set it: the undertaking's
// number of periods (empr_nr_periodo_cronograma, "Prazo de Execução"), and per work the
// undertaking period its period 1 falls in (obra_nr_periodo_inicio, "Período Inicial") and its
// own number of periods (obra_nr_periodo_cronograma). The validations of the three fields return
// the warning for Mensagem (warning, OK), or an empty text when the value is accepted. Empty
// fields read as 0.
namespace vosk::budget {

// The time units of cbxTipoPeriodo: stored code and caption, in the combo's order.
struct UnidadeTempo
{
    QChar codigo; // empr_in_periodo_cronograma
    QString legenda;
};
QList<UnidadeTempo> UnidadesTempo();

// A work's start `inicio` in an undertaking of `periodos` periods, the work lasting
// `periodosObra`: between 1 and the undertaking's count, and so that the work ends within it.
QString ValidarInicioObra(int inicio, int periodos, int periodosObra);

// A work's count `periodosObra`, the work starting in `inicioObra`: at least 1 and ending within
// the undertaking's `periodos`.
QString ValidarPeriodosObra(int periodosObra, int periodos, int inicioObra);

// Whether a work of start `inicio` and count `periodosObra` fits an undertaking of `periodos`
// periods: both validations above accept it.
bool ObraCabeNoCronograma(int inicio, int periodosObra, int periodos);

// A work's start and count.
struct PeriodoObra
{
    int inicio = 0;
    int periodos = 0;
};

// The undertaking's count: with works, at least 1 and not below the last period a work uses
// (start + count - 1); an undertaking without works accepts any count.
QString ValidarPeriodosEmpreendimento(int periodos, const QList<PeriodoObra> &obras);

// The undertaking period that a work's period `periodoObra` falls in: start + period - 1 (page
// 8's period titles). A start below 1 reads as 1.
int PeriodoEmpreendimento(int inicioObra, int periodoObra);

} // namespace vosk::budget
