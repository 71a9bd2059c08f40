#pragma once

#include "core/Decimal.h"

#include <QDateTime>
#include <QString>

namespace vosk {

// Display texts of numbers and dates in the Brazilian form: "1.234,50", "31/12/2024".

// A number through a mask of the display-format kind: '0' a digit always written, '#' a digit
// written when significant, '.' the decimal point, ',' anywhere in the integer part turns on
// thousands grouping, text in quotes copied; up to three sections "positive;negative;zero".
// Writes ',' as the decimal separator and '.' between thousands.
QString formatarNumero(double valor, const QString &mascara);
QString formatarDecimal(const Decimal &valor, const QString &mascara);

// Such a mask read once, for the many values a report or a grid formats through it.
class MascaraNumero
{
public:
    MascaraNumero() = default;
    explicit MascaraNumero(const QString &mascara);

    const QString &texto() const { return m_texto; }

    struct Secao
    {
        QString prefixo, sufixo;
        int minInteiros = 0; // '0' before the point
        int minDecimais = 0; // '0' after the point
        int maxDecimais = 0; // '0' and '#' after the point
        bool milhares = false;
        bool temDigitos = false;
        bool escrita = false; // the mask holds text for it
    };
    const Secao &positiva() const { return m_secoes[0]; }
    // The zero section for zero, the negative one (which carries its own sign) for a negative
    // value, the first otherwise; `sinal` tells whether a minus is written before it.
    const Secao &para(bool negativo, bool zero, bool *sinal) const;

private:
    QString m_texto;
    Secao m_secoes[3];
};

QString formatarNumero(double valor, const MascaraNumero &mascara);
QString formatarDecimal(const Decimal &valor, const MascaraNumero &mascara);

// The decimal formatarNumero shows a double as: its 15 significant digits, as the value was
// typed. False for an infinity, a NaN, or a value past what a decimal holds.
bool decimalComoDigitado(double valor, Decimal *resultado);

// A date or time through a mask of the display-format kind ("dd/mm/yyyy", "mmmm/yyyy",
// "hh:nn"): 'm' after 'h' is the minute, 'n' always the minute; month names in Portuguese.
QString formatarDataHora(const QDateTime &valor, const QString &mascara);

} // namespace vosk
