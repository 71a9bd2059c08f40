#pragma once

// Internal: Firebird's day numbers (days since 1858-11-17) and times of day (ten-thousandths
// of a second since midnight).

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace vosk::fb::interno {

constexpr qint64 diaZeroJuliano = 2400001; // the Julian day of 1858-11-17

inline int diaFb(QDate data)
{
    return int(data.toJulianDay() - diaZeroJuliano);
}

inline QDate dataDeFb(int dia)
{
    return QDate::fromJulianDay(dia + diaZeroJuliano);
}

inline unsigned horaFb(QTime hora)
{
    return unsigned(hora.msecsSinceStartOfDay()) * 10u;
}

inline QTime horaDeFb(unsigned decimos)
{
    return QTime::fromMSecsSinceStartOfDay(int(decimos / 10u));
}

// A TIMESTAMP is a wall-clock reading with no zone. It travels as a UTC QDateTime so that no
// daylight-saving rule of the machine can move or invalidate it (a local midnight that the
// clock skipped would otherwise shift).
inline QDateTime momentoDeFb(int dia, unsigned decimos)
{
    return QDateTime(dataDeFb(dia), horaDeFb(decimos), Qt::UTC);
}

} // namespace vosk::fb::interno
