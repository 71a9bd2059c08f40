#include "Arredondamento.h"

#include "Numeros.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace vosk::precos {

namespace {

// Writing the scaled value as 15-digit text (what Arredondar does) can only change which way
// it rounds when its fraction lies within the text's last digit of one half. Everywhere else
// the plain value rounds the same way, so the text is written only near a half, and for
// values too large for the short test.
bool LongeDaMetade(double escalado)
{
    const double a = std::fabs(escalado);
    if (!(a < 1e13))
        return false;
    const double fracao = a - std::floor(a);
    return std::fabs(fracao - 0.5) > std::max(a, 1.0) * 1e-13;
}

double MetadeParaLonge(double valor, int decimais)
{
    const double p = decimais == 2 ? 100.0 : decimais == 4 ? 10000.0 : std::pow(10.0, decimais);
    const double y = valor * p;
    if (!LongeDaMetade(y))
        return Arredondar(valor, decimais);
    const double a = std::fabs(y);
    const double inteiro = std::floor(a) + (a - std::floor(a) > 0.5 ? 1.0 : 0.0);
    return std::copysign(inteiro, y) / p;
}

} // namespace

double R2(double valor)
{
    return MetadeParaLonge(valor, 2);
}

double R4(double valor)
{
    return MetadeParaLonge(valor, 4);
}

double MoedaQuatroCasas(double valor)
{
    if (!std::isfinite(valor))
        return 0.0;
    double x = valor * 10000.0;
    if (!LongeDaMetade(x))
        x = QString::number(x, 'g', 15).toDouble();
    // rint rounds in the default mode, to nearest with ties to even.
    return std::rint(x) / 10000.0;
}

qint64 Centavos(double valor)
{
    return std::llround(valor * 100.0);
}

double DeCentavos(qint64 centavos)
{
    return static_cast<double>(centavos) / 100.0;
}

} // namespace vosk::precos
