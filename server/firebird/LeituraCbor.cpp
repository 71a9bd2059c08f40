#include "packet/DatasetWriter.h"
#include "server/firebird/Colunas.h"
#include "server/firebird/DatasFb.h"
#include "server/firebird/FbInterno.h"

namespace vosk::fb::interno {

namespace {

using packet::DatasetWriter;

// Julian day of 1970-01-01, from which the packet counts its days.
constexpr qint64 diaJulianoEpoca = 2440588;
constexpr qint64 msPorDia = 86400000;

void inteiro(DatasetWriter &w, qint64 valor, const Coluna &c)
{
    if (c.escala < 0)
        w.decimal(valor, -c.escala);
    else
        w.integer(valor);
}

qint64 diasDesdeEpoca(int diaFb)
{
    return qint64(diaFb) + diaZeroJuliano - diaJulianoEpoca;
}

// False when the time is not a time of day (written then through the general path).
bool momento(DatasetWriter &w, const ISC_TIMESTAMP &ts)
{
    const qint64 ms = ts.timestamp_time / 10u;
    if (ms >= msPorDia)
        return false;
    w.moment(diasDesdeEpoca(ts.timestamp_date), ms);
    return true;
}

bool hora(DatasetWriter &w, ISC_TIME decimos)
{
    const qint64 ms = decimos / 10u;
    if (ms >= msPorDia)
        return false;
    w.time(ms);
    return true;
}

// The kinds the price base and the budgets are made of; false leaves the value to lerValor.
bool direto(DatasetWriter &w, const Coluna &c, const unsigned char *m)
{
    const auto *dados = reinterpret_cast<const char *>(m + c.deslocamento);
    const bool win1252 = conjuntoDe(c) == Conjunto::Win1252 && !ehOctetos(c);
    switch (c.tipo) {
    case SQL_TEXT:
        // In WIN1252 a CHAR has as many characters as bytes: no padding to drop.
        if (!win1252)
            return false;
        w.textWin1252(dados, c.comprimento);
        return true;
    case SQL_VARYING:
        if (!win1252)
            return false;
        w.textWin1252(dados + 2, valorEm<quint16>(m, c));
        return true;
    case SQL_SHORT:
        inteiro(w, valorEm<qint16>(m, c), c);
        return true;
    case SQL_LONG:
        inteiro(w, valorEm<qint32>(m, c), c);
        return true;
    case SQL_INT64:
        inteiro(w, valorEm<qint64>(m, c), c);
        return true;
    case SQL_DOUBLE:
        w.real(valorEm<double>(m, c));
        return true;
    case SQL_TYPE_DATE:
        w.date(diasDesdeEpoca(valorEm<ISC_DATE>(m, c)));
        return true;
    case SQL_TYPE_TIME:
        return hora(w, valorEm<ISC_TIME>(m, c));
    case SQL_TIMESTAMP:
        return momento(w, valorEm<ISC_TIMESTAMP>(m, c));
    case SQL_BOOLEAN:
        w.boolean(valorEm<FB_BOOLEAN>(m, c) != 0);
        return true;
    default:
        return false;
    }
}

} // namespace

void escreverValor(DatasetWriter &w, const Coluna &c, const unsigned char *m, const Contexto &ctx)
{
    if (ehNulo(m, c))
        w.null();
    else if (!direto(w, c, m))
        w.value(lerValor(c, m, ctx));
}

} // namespace vosk::fb::interno
