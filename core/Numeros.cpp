#include "core/Numeros.h"

#include "core/Decimal.h"

#include <cmath>

namespace vosk {

double Arredondar(double valor, int decimais)
{
    if (!std::isfinite(valor))
        return 0.0;
    const double p = std::pow(10.0, decimais);
    const double produto = valor * p;
    // Scales 0 to 18 and products below 10^15: Decimal::fromDouble finds the very units the
    // text below gives, without the text (its direct path, taken under these same bounds).
    Decimal d;
    if (decimais >= 0 && decimais <= 18 && std::fabs(produto) < 1e15
        && Decimal::fromDouble(valor, decimais, &d)) {
        if (d.unidades == 0)
            return produto < 0 ? -0.0 : 0.0; // as trunc leaves a negative product
        return d.toDouble();
    }
    // The 15-digit text removes the binary noise of the product before the half is judged.
    const double x = QString::number(produto, 'g', 15).toDouble();
    double inteiro = std::trunc(x);
    const double fracao = x - inteiro;
    if (fracao >= 0.5)
        inteiro += 1.0;
    else if (fracao <= -0.5)
        inteiro -= 1.0;
    return inteiro / p;
}

namespace {

bool ehInteiro(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool ehNumero(const QVariant &valor)
{
    return ehInteiro(valor) || valor.typeId() == QMetaType::Float
        || valor.typeId() == QMetaType::Double || valor.typeId() == qMetaTypeId<Decimal>();
}

} // namespace

double ValorNumerico(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull() || !ehNumero(valor))
        return 0.0;
    if (valor.typeId() == qMetaTypeId<Decimal>())
        return valor.value<Decimal>().toDouble();
    return valor.toDouble();
}

double Arredondar(const QVariant &valor, int decimais)
{
    if (!valor.isValid() || valor.isNull() || !ehNumero(valor))
        return 0.0;
    if (ehInteiro(valor))
        return valor.toDouble(); // whole numbers come back unchanged
    if (valor.typeId() == qMetaTypeId<Decimal>()) {
        const Decimal d = valor.value<Decimal>();
        if (decimais < 0)
            return Arredondar(d.toDouble(), decimais);
        if (decimais >= d.escala)
            return d.toDouble();
        return d.comEscala(decimais).toDouble();
    }
    return Arredondar(valor.toDouble(), decimais);
}

QVariant SeNulo(const QVariant &valor, const QVariant &padrao)
{
    if (!valor.isValid() || valor.isNull())
        return padrao;
    if (valor.typeId() == QMetaType::QString && valor.toString().isEmpty())
        return padrao;
    return valor;
}

} // namespace vosk
