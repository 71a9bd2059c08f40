#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace vosk {

struct Decimal;

// A money amount in Portuguese words, rounded to the cent: "cento e vinte e um Reais e um
// Centavo", "um bilhão e um milhão de Reais", "cinquenta Centavos", "menos dois Reais".
// Zero gives the empty text; so does an amount beyond what NUMERIC(18,2) can hold.
QString ValorPorExtenso(double valor);
QString ValorPorExtenso(const Decimal &valor);
QString ValorPorExtensoCentavos(qint64 centavos);

// The words of three digit characters ("121" gives "cento e vinte e um", "000" the empty
// text); anything other than three digits gives the empty text.
QString CentenaPorExtenso(QStringView digitos);

} // namespace vosk
