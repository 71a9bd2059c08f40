/*
 * Exact arithmetic on Decimal. Sums and differences bring both operands to the larger scale
 * through comEscala and check for overflow, and the operators throw vosk::Erro naming the operands
 * instead of wrapping. Quociente divides in 128-bit integers with half-away-from-zero rounding.
 */
#include "core/Dinheiro.h"

#include "core/Erro.h"
#include "core/Formatos.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace vosk {

namespace {

QString NaoCabe(const Decimal &a, const char *operacao, const Decimal &b)
{
    return QStringLiteral("O resultado de %1 %2 %3 passa do maior número que o sistema guarda.")
        .arg(a.toString(), QLatin1String(operacao), b.toString());
}

// 10^n, n from 0 to 18.
qint64 potencia10(int n)
{
    // 1 at scale 0 rescaled to n gives 10^n; comEscala throws beyond 18.
    return Decimal {1, 0}.comEscala(n).unidades;
}

} // namespace

namespace detalhe {

// soma and parcela at the larger of their scales, then `operacao` (a checked sum or difference
// of their units); false, with soma as it was, where a step does not fit.
template<typename Operacao>
bool NaMaiorEscala(Decimal &soma, const Decimal &parcela, Operacao operacao)
{
    const int escala = std::max(soma.escala, parcela.escala);
    Decimal a, b;
    // Works on copies a and b, so soma is written only when every step succeeds.
    if (!soma.comEscala(escala, &a) || !parcela.comEscala(escala, &b) || !operacao(a, b))
        return false;
    soma = a;
    return true;
}

bool SomarEmEscalas(Decimal &soma, const Decimal &parcela)
{
    return NaMaiorEscala(soma, parcela, SomarNaMesmaEscala);
}

bool SubtrairEmEscalas(Decimal &soma, const Decimal &parcela)
{
    return NaMaiorEscala(soma, parcela, SubtrairNaMesmaEscala);
}

void SomaNaoCabe(const Decimal &a, const Decimal &b)
{
    throw Erro(NaoCabe(a, "+", b));
}

} // namespace detalhe

Decimal &operator-=(Decimal &a, const Decimal &b)
{
    // Subtrair leaves a unchanged on failure, so the message shows the original operands.
    if (!Subtrair(a, b))
        throw Erro(NaoCabe(a, "-", b));
    return a;
}

Decimal operator+(Decimal a, const Decimal &b)
{
    return a += b;
}

Decimal operator-(Decimal a, const Decimal &b)
{
    return a -= b;
}

Decimal Quociente(const Decimal &n, const Decimal &d, int escala)
{
    if (d.unidades == 0)
        throw Erro(QStringLiteral("Divisão por zero: %1 / 0.").arg(n.toString()));
    using Grande = __int128;
    Grande numerador = n.unidades, denominador = d.unidades;
    // Example: n = 10.00 (1000, scale 2), d = 3 (scale 0), escala 2: shift 2+0-2 = 0, and q =
    // (2000+3)/6 = 333, that is 3.33.
    const int deslocamento = escala + d.escala - n.escala; // n / d x 10^escala
    // potencia10 only reaches 10^18.
    if (std::abs(deslocamento) > 18)
        throw Erro(NaoCabe(n, "/", d));
    if (deslocamento >= 0)
        numerador *= potencia10(deslocamento);
    else
        denominador *= potencia10(-deslocamento);
    const bool negativo = (numerador < 0) != (denominador < 0);
    const Grande a = numerador < 0 ? -numerador : numerador;
    const Grande b = denominador < 0 ? -denominador : denominador;
    // Equals floor(a/b + 1/2) on the magnitudes, that is half away from zero once the sign is
    // applied: a = 5, b = 2 gives 12/4 = 3.
    const Grande q = (2 * a + b) / (2 * b);
    // Only the magnitude is checked, so the negated result always fits in qint64.
    if (q > Grande(std::numeric_limits<qint64>::max()))
        throw Erro(NaoCabe(n, "/", d));
    return Decimal {negativo ? -qint64(q) : qint64(q), escala};
}

QString formatarDinheiro(double valor)
{
    return formatarNumero(valor, QStringLiteral("#,##0.00"));
}

} // namespace vosk
