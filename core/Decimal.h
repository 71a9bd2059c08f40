#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

class QDebug;

namespace vosk {

// An exact fixed-point number, as a NUMERIC(18,N) column holds it:
// value = unidades / 10^escala.
struct Decimal
{
    qint64 unidades = 0;
    int escala = 0;

    double toDouble() const;
    // "1234.5600" with '.' as separator, every decimal of the scale written.
    QString toString() const;
    // Accepts '.' or ',' as separator; false when the text is not a number or does not fit.
    static bool fromString(const QString &texto, int escala, Decimal *resultado);
    // The double rounded half away from zero to the scale (the same rule as Arredondar).
    static Decimal fromDouble(double valor, int escala);
    // The same value at another scale, rounded half away from zero when the scale shrinks.
    Decimal comEscala(int novaEscala) const;

    friend bool operator==(const Decimal &a, const Decimal &b)
    {
        return a.unidades == b.unidades && a.escala == b.escala;
    }
};

QDebug operator<<(QDebug debug, const Decimal &valor);

} // namespace vosk

Q_DECLARE_METATYPE(vosk::Decimal)
