#pragma once

#include "core/Decimal.h"

#include <QString>

// Money and percentages: exact sums and quotients of fixed-point values, and the one text the
// windows and reports show money in. A computed double enters through Decimal::fromDouble
// (half away from zero, as Arredondar) and leaves through Decimal::toDouble.
namespace vosk {

namespace detalhe {
bool SomarEmEscalas(Decimal &soma, const Decimal &parcela);
bool SubtrairEmEscalas(Decimal &soma, const Decimal &parcela);
[[noreturn]] void SomaNaoCabe(const Decimal &a, const Decimal &b);
} // namespace detalhe

// soma + parcela into soma, exact, for two values the caller keeps at one scale (a running sum
// of figures all made at that scale): no scales compared, only the overflow checked; false, with
// soma as it was, where the result does not fit.
inline bool SomarNaMesmaEscala(Decimal &soma, const Decimal &parcela)
{
    Q_ASSERT(soma.escala == parcela.escala);
    qint64 unidades;
    if (__builtin_add_overflow(soma.unidades, parcela.unidades, &unidades))
        return false;
    soma.unidades = unidades;
    return true;
}
// soma - parcela into soma, the same way.
inline bool SubtrairNaMesmaEscala(Decimal &soma, const Decimal &parcela)
{
    Q_ASSERT(soma.escala == parcela.escala);
    qint64 unidades;
    if (__builtin_sub_overflow(soma.unidades, parcela.unidades, &unidades))
        return false;
    soma.unidades = unidades;
    return true;
}

// The same at the larger of the two scales (inline where both have one scale).
inline bool Somar(Decimal &soma, const Decimal &parcela)
{
    return soma.escala == parcela.escala ? SomarNaMesmaEscala(soma, parcela)
                                         : detalhe::SomarEmEscalas(soma, parcela);
}
inline bool Subtrair(Decimal &soma, const Decimal &parcela)
{
    return soma.escala == parcela.escala ? SubtrairNaMesmaEscala(soma, parcela)
                                         : detalhe::SubtrairEmEscalas(soma, parcela);
}

// Exact sums at the larger of the two scales; they throw vosk::Erro where the result does not
// fit, never wrap. A default Decimal (0 at scale 0) starts a sum at any scale.
inline Decimal &operator+=(Decimal &a, const Decimal &b)
{
    if (!Somar(a, b))
        detalhe::SomaNaoCabe(a, b);
    return a;
}
Decimal &operator-=(Decimal &a, const Decimal &b);
Decimal operator+(Decimal a, const Decimal &b);
Decimal operator-(Decimal a, const Decimal &b);

// n / d at `escala`, rounded half away from zero on the exact quotient (no double on the way);
// throws vosk::Erro when d is 0 or the quotient does not fit.
Decimal Quociente(const Decimal &n, const Decimal &d, int escala);

// Money as the windows and reports show it: "1.234,56", "-0,01"; formatarNumero's rounding.
QString formatarDinheiro(double valor);

} // namespace vosk
