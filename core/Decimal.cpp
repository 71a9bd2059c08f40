#include "core/Decimal.h"

#include "core/Numeros.h"

#include <QDebug>

#include <cmath>
#include <limits>

namespace vosk {

namespace {

qint64 potencia10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

} // namespace

double Decimal::toDouble() const
{
    // Through the text, so 1.23 comes back as the double nearest 1.23.
    return toString().toDouble();
}

QString Decimal::toString() const
{
    const bool negativo = unidades < 0;
    const quint64 absoluto = negativo ? quint64(0) - quint64(unidades) : quint64(unidades);
    QString digitos = QString::number(absoluto);
    if (escala > 0) {
        if (digitos.size() <= escala)
            digitos = QString(escala - digitos.size() + 1, QLatin1Char('0')) + digitos;
        digitos.insert(digitos.size() - escala, QLatin1Char('.'));
    }
    return negativo ? QLatin1Char('-') + digitos : digitos;
}

bool Decimal::fromString(const QString &texto, int escala, Decimal *resultado)
{
    QString t = texto.trimmed();
    if (t.isEmpty() || escala < 0 || escala > 18)
        return false;
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativo = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const int ponto = t.indexOf(QLatin1Char('.'));
    QString inteira = ponto < 0 ? t : t.left(ponto);
    QString fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
    if (inteira.isEmpty() && fracao.isEmpty())
        return false;
    for (const QChar c : inteira + fracao) {
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    }
    // Digits beyond the scale round the last kept digit half away from zero.
    bool arredondaParaCima = false;
    if (fracao.size() > escala) {
        arredondaParaCima = fracao.at(escala) >= QLatin1Char('5');
        fracao.truncate(escala);
    }
    fracao = fracao.leftJustified(escala, QLatin1Char('0'));
    const QString todos = (inteira + fracao).isEmpty() ? QStringLiteral("0") : inteira + fracao;
    bool ok = false;
    quint64 valor = todos.toULongLong(&ok);
    if (!ok)
        return false;
    if (arredondaParaCima)
        ++valor;
    // The negative side holds one more unit than the positive one.
    const quint64 maximo = quint64(std::numeric_limits<qint64>::max()) + (negativo ? 1 : 0);
    if (valor > maximo)
        return false;
    resultado->unidades = negativo ? qint64(quint64(0) - valor) : qint64(valor);
    resultado->escala = escala;
    return true;
}

Decimal Decimal::fromDouble(double valor, int escala)
{
    Decimal d;
    d.escala = escala;
    if (!std::isfinite(valor))
        return d;
    const double arredondado = Arredondar(valor, escala);
    Decimal::fromString(QString::number(arredondado, 'f', escala), escala, &d);
    return d;
}

Decimal Decimal::comEscala(int novaEscala) const
{
    Decimal d;
    d.escala = novaEscala;
    if (novaEscala >= escala) {
        d.unidades = unidades * potencia10(novaEscala - escala);
        return d;
    }
    const qint64 divisor = potencia10(escala - novaEscala);
    qint64 q = unidades / divisor;
    const qint64 r = unidades % divisor;
    if (r * 2 >= divisor)
        ++q;
    else if (r * 2 <= -divisor)
        --q;
    d.unidades = q;
    return d;
}

QDebug operator<<(QDebug debug, const Decimal &valor)
{
    QDebugStateSaver guarda(debug);
    debug.nospace() << "Decimal(" << valor.toString() << ", scale " << valor.escala << ')';
    return debug;
}

} // namespace vosk
