/*
 * Converts dotted item numbers to fixed-width digits, and table variants to optional doubles.
 */
#include "tests/budget/NotacaoPlanilha.h"

#include <QStringList>

QString NumeroDe(const QString &pontuado)
{
    if (pontuado.isEmpty())
        return QString();
    QString numero;
    const QStringList partes = pontuado.split(QLatin1Char('.'));
    // Parts are padded to 2, 3, 3 and 3 digits, and missing parts are filled with zeros: "1.2"
    // gives "01002000000".
    for (int i = 0; i < 4; ++i) {
        const int largura = i == 0 ? 2 : 3;
        numero += i < partes.size() ? partes[i].rightJustified(largura, QLatin1Char('0'))
                                    : QString(largura, QLatin1Char('0'));
    }
    return numero;
}

std::optional<double> Opcional(const QVariant &valor)
{
    return valor.isValid() ? std::optional<double>(valor.toDouble()) : std::nullopt;
}
