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
    // The double rounded half away from zero to the scale (the same rule as Arredondar); false
    // when it does not fit (an infinity, or past the 64-bit units at that scale). A NaN is 0.
    static bool fromDouble(double valor, int escala, Decimal *resultado);
    // The same, throwing vosk::Erro where the value does not fit: never 0 in its place.
    static Decimal fromDouble(double valor, int escala);
    // The same value at another scale, rounded half away from zero when the scale shrinks;
    // false when it does not fit at the larger scale.
    bool comEscala(int novaEscala, Decimal *resultado) const;
    // The same, throwing vosk::Erro where the value does not fit: it never wraps.
    Decimal comEscala(int novaEscala) const;

    friend bool operator==(const Decimal &a, const Decimal &b)
    {
        return a.unidades == b.unidades && a.escala == b.escala;
    }
};

QDebug operator<<(QDebug debug, const Decimal &valor);

// The refusal of a value past what a field holds, naming the field as the user knows it.
QString MensagemNaoCabe(double valor, const QString &campo);

} // namespace vosk

Q_DECLARE_METATYPE(vosk::Decimal)
