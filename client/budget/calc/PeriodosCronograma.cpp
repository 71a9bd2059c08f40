/*
 * Validates the schedule's period fields and maps a work's periods onto the undertaking's. Each
 * Validar function returns a Portuguese warning, or empty text when the value is accepted.
 * ObraCabeNoCronograma accepts a work only when both work checks pass. UnidadesTempo returns the
 * fixed list of time units.
 */
#include "client/budget/calc/PeriodosCronograma.h"

#include <algorithm>

namespace vosk::budget {

namespace {

QString periodoDaObra(int limite)
{
    return QStringLiteral("O período da obra deve estar entre 1 e %1!").arg(limite);
}

} // namespace

QList<UnidadeTempo> UnidadesTempo()
{
    return {{u'H', QStringLiteral("Horas")}, {u'D', QStringLiteral("Dias")},
        {u'S', QStringLiteral("Semanas")}, {u'Q', QStringLiteral("Quizenas")},
        {u'M', QStringLiteral("Meses")}, {u'T', QStringLiteral("Trimestres")},
        {u'E', QStringLiteral("Semestres")}, {u'A', QStringLiteral("Anos")}};
}

QString ValidarInicioObra(int inicio, int periodos, int periodosObra)
{
    if (inicio < 1 || inicio > periodos) {
        return QStringLiteral("O início da obra deve estar entre 1 e %1 que é o período da obra.")
            .arg(periodos);
    }
    // The latest start lets the work end within the undertaking. With 12 periods and a work of 4,
    // the limit is 9, since a start of 10 would end in period 13.
    if (const int limite = periodos - periodosObra + 1; inicio > limite)
        return periodoDaObra(limite);
    return {};
}

QString ValidarPeriodosObra(int periodosObra, int periodos, int inicioObra)
{
    const int limite = periodos - inicioObra + 1;
    // With start 3 in 12 periods, the limit is 10. The warning cites that limit even when the
    // count is below 1.
    if (periodosObra < 1 || periodosObra > periodos || periodosObra > limite)
        return periodoDaObra(limite);
    return {};
}

bool ObraCabeNoCronograma(int inicio, int periodosObra, int periodos)
{
    return ValidarInicioObra(inicio, periodos, periodosObra).isEmpty()
        && ValidarPeriodosObra(periodosObra, periodos, inicio).isEmpty();
}

QString ValidarPeriodosEmpreendimento(int periodos, const QList<PeriodoObra> &obras)
{
    // Without works, any count is accepted, even 0 or a negative one.
    if (obras.isEmpty())
        return {};
    int ultimo = 0;
    for (const PeriodoObra &o : obras)
        ultimo = std::max(ultimo, o.inicio + o.periodos - 1);
    if (periodos < 1)
        return QStringLiteral("O período do empreendimento não deve ser menor que 1!");
    if (periodos < ultimo) {
        return QStringLiteral("O período do empreendimento não deve ser menor que %1 devido a "
                              "existência de obras com esse período!")
            .arg(ultimo);
    }
    return {};
}

int PeriodoEmpreendimento(int inicioObra, int periodoObra)
{
    // Start 3 and work period 2 fall in undertaking period 4.
    return std::max(1, inicioObra) + periodoObra - 1;
}

} // namespace vosk::budget
