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

// a and b at the larger of their scales.
void mesmaEscala(Decimal &a, Decimal &b)
{
    const int escala = std::max(a.escala, b.escala);
    a = a.comEscala(escala);
    b = b.comEscala(escala);
}

// 10^n, n from 0 to 18.
qint64 potencia10(int n)
{
    return Decimal {1, 0}.comEscala(n).unidades;
}

} // namespace

Decimal &operator+=(Decimal &a, const Decimal &b)
{
    Decimal c = b;
    mesmaEscala(a, c);
    if (__builtin_add_overflow(a.unidades, c.unidades, &a.unidades))
        throw Erro(NaoCabe(a, "+", c));
    return a;
}

Decimal &operator-=(Decimal &a, const Decimal &b)
{
    Decimal c = b;
    mesmaEscala(a, c);
    if (__builtin_sub_overflow(a.unidades, c.unidades, &a.unidades))
        throw Erro(NaoCabe(a, "-", c));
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
    const int deslocamento = escala + d.escala - n.escala; // n / d x 10^escala
    if (std::abs(deslocamento) > 18)
        throw Erro(NaoCabe(n, "/", d));
    if (deslocamento >= 0)
        numerador *= potencia10(deslocamento);
    else
        denominador *= potencia10(-deslocamento);
    const bool negativo = (numerador < 0) != (denominador < 0);
    const Grande a = numerador < 0 ? -numerador : numerador;
    const Grande b = denominador < 0 ? -denominador : denominador;
    const Grande q = (2 * a + b) / (2 * b);
    if (q > Grande(std::numeric_limits<qint64>::max()))
        throw Erro(NaoCabe(n, "/", d));
    return Decimal {negativo ? -qint64(q) : qint64(q), escala};
}

QString formatarDinheiro(double valor)
{
    return formatarNumero(valor, QStringLiteral("#,##0.00"));
}

} // namespace vosk
