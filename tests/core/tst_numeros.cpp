/*
 * Tests vosk's number helpers: Arredondar on QVariant and double, ValorNumerico, SeNulo, the
 * fixed-point Decimal (qint64 units at a decimal scale), Quociente and formatarDinheiro. Each
 * _data slot adds rows and its slot reads them with QFETCH. Rounding is checked as half away from
 * zero on the decimal figures. Decimal::fromDouble is compared with a route through text
 * (PeloTexto), both on chosen edge values and on 20000 random iterations. Overflow is checked by
 * running deferred computations inside try, where vosk::Erro must be thrown exactly when the
 * result cannot fit.
 */
#include "core/Decimal.h"
#include "core/Dinheiro.h"
#include "core/Erro.h"
#include "core/Numeros.h"

#include <QDate>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

using vosk::Decimal;
using vosk::formatarDinheiro;
using vosk::Quociente;

namespace vosk {
// QTest finds this overload by argument lookup in namespace vosk, so a failed QCOMPARE on Decimal
// prints the text and the scale; the returned buffer comes from QTest::toString, which QTest
// frees.
char *toString(const Decimal &d)
{
    return QTest::toString(d.toString() + QStringLiteral(" (scale %1)").arg(d.escala));
}
} // namespace vosk

// Lets data rows carry computations that are not yet run, so they run inside the test slot where a
// thrown vosk::Erro can be caught.
Q_DECLARE_METATYPE(std::function<vosk::Decimal()>)

namespace {

// The decimal fromDouble gives, as it was first computed: Arredondar's double written with the
// scale's decimals and read back as text.
// The rounded double written with the scale's decimals and read back; nothing where that text
// does not fit (a NaN is 0).
std::optional<Decimal> PeloTexto(double valor, int escala)
{
    Decimal d;
    d.escala = escala;
    if (std::isnan(valor))
        return d;
    // Infinities are rejected before formatting. fromString rejects text past the qint64 range, so
    // the result is nullopt. For example, 2.675 at scale 2 rounds to 2.68, which gives the text
    // "2.68" and 268 units.
    if (!std::isfinite(valor)
        || !Decimal::fromString(
            QString::number(vosk::Arredondar(valor, escala), 'f', escala), escala, &d))
        return std::nullopt;
    return d;
}

// Wraps the out-parameter form so both routes come back as optionals that compare directly.
std::optional<Decimal> PeloDouble(double valor, int escala)
{
    Decimal d;
    if (!Decimal::fromDouble(valor, escala, &d))
        return std::nullopt;
    return d;
}

// dec(2675, 3) holds 2.675 as a Decimal inside a QVariant.
QVariant dec(qint64 unidades, int escala)
{
    return QVariant::fromValue(Decimal {unidades, escala});
}

} // namespace

class TstNumeros : public QObject
{
    Q_OBJECT

private slots:
    void arredondar_data();
    void arredondar();
    void arredondarDouble_data();
    void arredondarDouble();
    void valorNumerico_data();
    void valorNumerico();
    void seNulo_data();
    void seNulo();
    void decimalTexto_data();
    void decimalTexto();
    void decimalTextoInvalido_data();
    void decimalTextoInvalido();
    void decimalComEscala_data();
    void decimalComEscala();
    void decimalFromDouble_data();
    void decimalFromDouble();
    void decimalFromDoubleComoTexto_data();
    void decimalFromDoubleComoTexto();
    void decimalFromDoubleComoTextoEmMassa();
    void decimalForaDoLimite_data();
    void decimalForaDoLimite();
    void contas_data();
    void contas();
    void dinheiro_data();
    void dinheiro();
};

void TstNumeros::arredondar_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("decimais");
    QTest::addColumn<double>("esperado");

    // The binary value of 2.675 lies just below the half, yet the expected value rounds up, so
    // Arredondar works on the decimal figures.
    QTest::newRow("2.675 binary noise rounds up") << QVariant(2.675) << 2 << 2.68;
    QTest::newRow("1.005 binary noise rounds up") << QVariant(1.005) << 2 << 1.01;
    QTest::newRow("0.285") << QVariant(0.285) << 2 << 0.29;
    QTest::newRow("-2.675 away from zero") << QVariant(-2.675) << 2 << -2.68;
    QTest::newRow("-1.005 away from zero") << QVariant(-1.005) << 2 << -1.01;
    QTest::newRow("1.23455 at 4 decimals") << QVariant(1.23455) << 4 << 1.2346;
    QTest::newRow("1.515") << QVariant(1.515) << 2 << 1.52;
    QTest::newRow("1.525") << QVariant(1.525) << 2 << 1.53;
    QTest::newRow("1.535") << QVariant(1.535) << 2 << 1.54;
    QTest::newRow("1.545") << QVariant(1.545) << 2 << 1.55;
    QTest::newRow("-1.515") << QVariant(-1.515) << 2 << -1.52;
    QTest::newRow("-1.525") << QVariant(-1.525) << 2 << -1.53;
    QTest::newRow("-1.535") << QVariant(-1.535) << 2 << -1.54;
    QTest::newRow("-1.545") << QVariant(-1.545) << 2 << -1.55;
    QTest::newRow("below half stays") << QVariant(1.5449) << 2 << 1.54;
    QTest::newRow("team hours to whole 2.5") << QVariant(2.5) << 0 << 3.0;
    QTest::newRow("team hours to whole -2.5") << QVariant(-2.5) << 0 << -3.0;
    // Integer types come back unchanged whatever the number of decimals.
    QTest::newRow("int unchanged") << QVariant(12) << 2 << 12.0;
    QTest::newRow("short unchanged") << QVariant::fromValue(short(-7)) << 0 << -7.0;
    QTest::newRow("uint unchanged") << QVariant(4000000000u) << 2 << 4000000000.0;
    QTest::newRow("qint64 unchanged") << QVariant(qint64(1234567890123)) << 0 << 1234567890123.0;
    QTest::newRow("qint64 2^53 unchanged")
        << QVariant(qint64(9007199254740992)) << 2 << 9007199254740992.0;
    // Decimals round on their units: dec(12345, 2) is 123.45, which at -1 decimals becomes 120.
    QTest::newRow("decimal 2.675 at scale 3") << dec(2675, 3) << 2 << 2.68;
    QTest::newRow("decimal -2.675 at scale 3") << dec(-2675, 3) << 2 << -2.68;
    QTest::newRow("decimal 1.23455 at scale 5") << dec(123455, 5) << 4 << 1.2346;
    QTest::newRow("decimal kept when scale fits") << dec(1234, 2) << 4 << 12.34;
    QTest::newRow("decimal to negative decimals") << dec(12345, 2) << -1 << 120.0;
    // Anything that is not a number gives 0, including numeric text, dates, bool and uchar.
    QTest::newRow("invalid gives 0") << QVariant() << 2 << 0.0;
    QTest::newRow("null double gives 0") << QVariant(QMetaType::fromType<double>()) << 2 << 0.0;
    QTest::newRow("empty text gives 0") << QVariant(QString()) << 2 << 0.0;
    QTest::newRow("numeric text gives 0") << QVariant(QStringLiteral("12.5")) << 2 << 0.0;
    QTest::newRow("date gives 0") << QVariant(QDate(2024, 5, 1)) << 2 << 0.0;
    QTest::newRow("bool gives 0") << QVariant(true) << 2 << 0.0;
    QTest::newRow("byte gives 0") << QVariant::fromValue(uchar(7)) << 2 << 0.0;
}

void TstNumeros::arredondar()
{
    QFETCH(QVariant, valor);
    QFETCH(int, decimais);
    QFETCH(double, esperado);
    QCOMPARE(vosk::Arredondar(valor, decimais), esperado);
}

void TstNumeros::arredondarDouble_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("decimais");
    QTest::addColumn<double>("esperado");

    QTest::newRow("2.675") << 2.675 << 2 << 2.68;
    QTest::newRow("-0.285") << -0.285 << 2 << -0.29;
    QTest::newRow("quantity 0.00005") << 0.00005 << 4 << 0.0001;
    QTest::newRow("large price") << 123456789012.345 << 2 << 123456789012.35;
    QTest::newRow("negative zero stays zero") << -0.001 << 2 << 0.0;
    QTest::newRow("-0.5 to whole") << -0.5 << 0 << -1.0;
    QTest::newRow("-0.49 to whole") << -0.49 << 0 << 0.0;
    QTest::newRow("-0.005 away from zero") << -0.005 << 2 << -0.01;
    QTest::newRow("-1234.5678 at 3") << -1234.5678 << 3 << -1234.568;
    QTest::newRow("half at 6 decimals") << 0.0000125 << 6 << 0.000013;
    // Negative decimals round to tens or hundreds: 1250 at -2 is 12.5 hundreds, which goes away
    // from zero to 1300.
    QTest::newRow("1250 to hundreds") << 1250.0 << -2 << 1300.0;
    QTest::newRow("-1250 to hundreds") << -1250.0 << -2 << -1300.0;
    QTest::newRow("past 10^15 units") << 12345678901234.565 << 2 << 12345678901234.6;
    // Non-finite input gives 0, just as NaN does.
    QTest::newRow("infinity gives 0") << std::numeric_limits<double>::infinity() << 2 << 0.0;
    QTest::newRow("NaN gives 0") << std::numeric_limits<double>::quiet_NaN() << 2 << 0.0;
}

void TstNumeros::arredondarDouble()
{
    QFETCH(double, valor);
    QFETCH(int, decimais);
    QFETCH(double, esperado);
    QCOMPARE(vosk::Arredondar(valor, decimais), esperado);
}

void TstNumeros::valorNumerico_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<double>("esperado");

    // Null fields, text and bytes that look numeric, dates, bool and lists all give 0; a float is
    // widened.
    QTest::newRow("null field") << QVariant(QMetaType::fromType<double>()) << 0.0;
    QTest::newRow("invalid") << QVariant() << 0.0;
    QTest::newRow("double 12.3456") << QVariant(12.3456) << 12.3456;
    QTest::newRow("decimal 12.3456") << dec(123456, 4) << 12.3456;
    QTest::newRow("int") << QVariant(-42) << -42.0;
    QTest::newRow("qint64") << QVariant(qint64(5000000000)) << 5000000000.0;
    QTest::newRow("float") << QVariant(1.5f) << 1.5;
    QTest::newRow("text 12") << QVariant(QStringLiteral("12")) << 0.0;
    QTest::newRow("bytes 12") << QVariant(QByteArray("12")) << 0.0;
    QTest::newRow("date") << QVariant(QDate(2024, 1, 1)) << 0.0;
    QTest::newRow("bool") << QVariant(true) << 0.0;
    QTest::newRow("list") << QVariant(QVariantList {1, 2}) << 0.0;
}

void TstNumeros::valorNumerico()
{
    QFETCH(QVariant, valor);
    QFETCH(double, esperado);
    QCOMPARE(vosk::ValorNumerico(valor), esperado);
}

void TstNumeros::seNulo_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QVariant>("esperado");

    // Null, invalid and zero-length text take the default, while a single blank and a numeric zero
    // are kept as values.
    QTest::newRow("empty text gives default") << QVariant(QString()) << QVariant(0);
    QTest::newRow("zero-length text gives default") << QVariant(QStringLiteral("")) << QVariant(0);
    QTest::newRow("single blank kept")
        << QVariant(QStringLiteral(" ")) << QVariant(QStringLiteral(" "));
    QTest::newRow("null gives default") << QVariant(QMetaType::fromType<int>()) << QVariant(0);
    QTest::newRow("invalid gives default") << QVariant() << QVariant(0);
    QTest::newRow("zero kept") << QVariant(0.0) << QVariant(0.0);
    QTest::newRow("number kept") << QVariant(3) << QVariant(3);
}

void TstNumeros::seNulo()
{
    QFETCH(QVariant, valor);
    QFETCH(QVariant, esperado);
    QCOMPARE(vosk::SeNulo(valor, QVariant(0)), esperado);
}

void TstNumeros::decimalTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("escala");
    QTest::addColumn<qint64>("unidades");
    QTest::addColumn<QString>("escrito");

    // Each row also parses toString back and expects the same Decimal. A comma is accepted on
    // input, but the output always uses a point.
    QTest::newRow("plain") << "1234.56" << 2 << qint64(123456) << "1234.56";
    QTest::newRow("decimal comma") << "1234,56" << 2 << qint64(123456) << "1234.56";
    QTest::newRow("padded decimals") << "1.5" << 4 << qint64(15000) << "1.5000";
    QTest::newRow("below one") << "0.05" << 2 << qint64(5) << "0.05";
    QTest::newRow("negative below one") << "-0.05" << 2 << qint64(-5) << "-0.05";
    QTest::newRow("no whole digits") << ",5" << 2 << qint64(50) << "0.50";
    QTest::newRow("plus sign and blanks") << " +7 " << 0 << qint64(7) << "7";
    QTest::newRow("extra digit rounds up") << "2.675" << 2 << qint64(268) << "2.68";
    QTest::newRow("extra digit rounds away from zero") << "-2.675" << 2 << qint64(-268) << "-2.68";
    // 9.995 at scale 2 is 999.5 units, which rounds to 1000, so the carry reaches the whole part.
    QTest::newRow("rounding carries") << "9.995" << 2 << qint64(1000) << "10.00";
    QTest::newRow("extra digit below half") << "2.674" << 2 << qint64(267) << "2.67";
    // 92233720368547758.07 at scale 2 is exactly 9223372036854775807 units, the qint64 maximum.
    QTest::newRow("int64 max") << "92233720368547758.07" << 2 << std::numeric_limits<qint64>::max()
                               << "92233720368547758.07";
    QTest::newRow("int64 min") << "-92233720368547758.08" << 2 << std::numeric_limits<qint64>::min()
                               << "-92233720368547758.08";
}

void TstNumeros::decimalTexto()
{
    QFETCH(QString, texto);
    QFETCH(int, escala);
    QFETCH(qint64, unidades);
    QFETCH(QString, escrito);
    Decimal d;
    QVERIFY(Decimal::fromString(texto, escala, &d));
    QCOMPARE(d.unidades, unidades);
    QCOMPARE(d.escala, escala);
    QCOMPARE(d.toString(), escrito);
    Decimal devolta;
    QVERIFY(Decimal::fromString(d.toString(), escala, &devolta));
    QCOMPARE(devolta, d);
}

void TstNumeros::decimalTextoInvalido_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("escala");

    QTest::newRow("empty") << "" << 2;
    QTest::newRow("sign only") << "-" << 2;
    QTest::newRow("letters") << "12a" << 2;
    QTest::newRow("two separators") << "1.2.3" << 2;
    QTest::newRow("exponent") << "1e5" << 2;
    QTest::newRow("one past int64 max") << "92233720368547758.08" << 2;
    QTest::newRow("one past int64 min") << "-92233720368547758.09" << 2;
    // The extra digit rounds .075 up to .08, one unit past the maximum, so overflow from rounding
    // is rejected as well.
    QTest::newRow("rounding past int64 max") << "92233720368547758.075" << 2;
    QTest::newRow("negative scale") << "1" << -1;
}

void TstNumeros::decimalTextoInvalido()
{
    QFETCH(QString, texto);
    QFETCH(int, escala);
    Decimal d {99, 1};
    QVERIFY(!Decimal::fromString(texto, escala, &d));
    QCOMPARE(d, (Decimal {99, 1})); // left untouched
}

void TstNumeros::decimalComEscala_data()
{
    QTest::addColumn<qint64>("unidades");
    QTest::addColumn<int>("escala");
    QTest::addColumn<int>("novaEscala");
    QTest::addColumn<qint64>("esperado");

    // Growing multiplies by ten per step. Shrinking rounds half away from zero: 12345 at scale 4
    // to scale 3 is 1234.5, which gives 1235, and 25 at scale 1 to scale 0 is 2.5, which gives 3.
    QTest::newRow("grows") << qint64(1234) << 2 << 4 << qint64(123400);
    QTest::newRow("half rounds up") << qint64(12345) << 4 << 3 << qint64(1235);
    QTest::newRow("half rounds away from zero") << qint64(-12345) << 4 << 3 << qint64(-1235);
    QTest::newRow("below half") << qint64(12344) << 4 << 3 << qint64(1234);
    QTest::newRow("negative below half") << qint64(-12344) << 4 << 3 << qint64(-1234);
    QTest::newRow("to whole") << qint64(25) << 1 << 0 << qint64(3);
    // 9223372036854775807 units at scale 2 is 92233720368547758.07, which rounds down to
    // 92233720368547758; shrinking stays in range.
    QTest::newRow("int64 max to scale 0")
        << std::numeric_limits<qint64>::max() << 2 << 0 << qint64(92233720368547758);
    QTest::newRow("int64 min to scale 0")
        << std::numeric_limits<qint64>::min() << 2 << 0 << qint64(-92233720368547758);
}

void TstNumeros::decimalComEscala()
{
    QFETCH(qint64, unidades);
    QFETCH(int, escala);
    QFETCH(int, novaEscala);
    QFETCH(qint64, esperado);
    QCOMPARE(Decimal({unidades, escala}).comEscala(novaEscala), (Decimal {esperado, novaEscala}));
}

void TstNumeros::decimalFromDouble_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("escala");
    QTest::addColumn<qint64>("unidades");

    QTest::newRow("2.675") << 2.675 << 2 << qint64(268);
    QTest::newRow("-2.675") << -2.675 << 2 << qint64(-268);
    QTest::newRow("1.23455 at 4") << 1.23455 << 4 << qint64(12346);
    QTest::newRow("NaN gives 0") << std::numeric_limits<double>::quiet_NaN() << 2 << qint64(0);
}

void TstNumeros::decimalFromDouble()
{
    QFETCH(double, valor);
    QFETCH(int, escala);
    QFETCH(qint64, unidades);
    QCOMPARE(Decimal::fromDouble(valor, escala), (Decimal {unidades, escala}));
    QCOMPARE(Decimal({unidades, escala}).toDouble(), vosk::Arredondar(valor, escala));
}

void TstNumeros::decimalFromDoubleComoTexto_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("escala");

    const double inf = std::numeric_limits<double>::infinity();
    // The edge rows cover zeros, subnormals, the largest doubles, infinities, NaN, the neighbours
    // of a quarter and a half cent, and 1e13 at scale 2 (10^15 units) with its neighbours. They
    // also cover 2^53, scales 18 and 19, and a negative scale.
    QTest::newRow("zero") << 0.0 << 2;
    QTest::newRow("negative zero") << -0.0 << 2;
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min() << 2;
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << 2;
    QTest::newRow("lowest double") << std::numeric_limits<double>::lowest() << 4;
    QTest::newRow("infinity") << inf << 2;
    QTest::newRow("minus infinity") << -inf << 2;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 2;
    QTest::newRow("a quarter of a cent") << 0.0025 << 2;
    QTest::newRow("just below a quarter of a cent") << std::nextafter(0.0025, 0.0) << 2;
    QTest::newRow("half a cent") << 0.005 << 2;
    QTest::newRow("minus half a cent") << -0.005 << 2;
    QTest::newRow("1.005") << 1.005 << 2;
    QTest::newRow("0.285") << 0.285 << 2;
    QTest::newRow("9.995 carries") << 9.995 << 2;
    QTest::newRow("below 10^15 units") << std::nextafter(1e13, 0.0) << 2;
    QTest::newRow("10^15 units") << 1e13 << 2;
    QTest::newRow("above 10^15 units") << std::nextafter(1e13, 1e300) << 2;
    QTest::newRow("10^15 units less half") << 9999999999999.995 << 2;
    QTest::newRow("2^53") << 9007199254740992.0 << 0;
    QTest::newRow("past int64 at scale 2") << 1e17 << 2;
    QTest::newRow("scale 0 half") << 2.5 << 0;
    QTest::newRow("scale 18") << 0.123456789012345678 << 18;
    QTest::newRow("scale 18 whole") << 1.0 << 18;
    QTest::newRow("negative scale") << 123.0 << -1;
    QTest::newRow("scale 19") << 1.5 << 19;
}

void TstNumeros::decimalFromDoubleComoTexto()
{
    QFETCH(double, valor);
    QFETCH(int, escala);
    // Comparing optionals means both routes must either give the same Decimal or both give
    // nothing.
    QCOMPARE(PeloDouble(valor, escala), PeloTexto(valor, escala));
}

void TstNumeros::decimalFromDoubleComoTextoEmMassa()
{
    // Costs as the batch computes them (prices times quantities, sums), values a hair either
    // side of a half unit, and doubles of every size, at every scale.
    QRandomGenerator gerador(20261214);
    // Prints the value with 17 significant digits, enough to name the double exactly, together
    // with its scale. QFAIL returns only from the lambda, so the loop goes on after a mismatch.
    const auto conferir = [](double valor, int escala) {
        if (PeloDouble(valor, escala) != PeloTexto(valor, escala))
            QFAIL(qPrintable(QStringLiteral("%1 at scale %2")
                                 .arg(QString::number(valor, 'g', 17), QString::number(escala))));
    };
    // The fixed seed makes every run draw the same values.
    for (int i = 0; i < 20000; ++i) {
        // A price of up to 999999.99 is multiplied by a quantity of up to 999.9999, and every
        // third iteration also by 1.2834. Odd iterations negate the cost. The second check adds up
        // to 9999.99 and cycles the scale from 0 to 4.
        const double preco = double(gerador.bounded(100000000)) / 100;
        const double quantidade = double(gerador.bounded(10000000)) / 10000;
        const double custo = preco * quantidade * (i % 3 ? 1.0 : 1.2834);
        conferir(i % 2 ? -custo : custo, 2);
        conferir(custo + double(gerador.bounded(1000000)) / 100, i % 5);

        // meia is k + 0.5 units at a scale from 0 to 6, divided again by 10^0 to 10^5; for
        // example, k = 267 at scale 2 gives 2.675. The loops step three doubles down and then
        // check seven neighbouring doubles across that point.
        const int escala = int(gerador.bounded(7));
        const double meia = (double(gerador.bounded(Q_INT64_C(1) << 40)) + 0.5)
            / std::pow(10.0, escala) / std::pow(10.0, double(gerador.bounded(6)));
        double v = meia;
        for (int passo = 0; passo < 3; ++passo)
            v = std::nextafter(v, 0.0);
        for (int passo = 0; passo < 7; ++passo, v = std::nextafter(v, 1e300))
            conferir(v, escala);

        // Random 64-bit patterns copied into a double also reach NaNs, infinities, subnormals and
        // huge magnitudes, at scales 0 to 18.
        double bits;
        const quint64 aleatorio = gerador.generate64();
        std::memcpy(&bits, &aleatorio, sizeof bits);
        conferir(bits, int(gerador.bounded(19)));
        // A fraction in [0, 1) scaled by 2^-60 to 2^49 covers tiny to large ordinary values.
        conferir(std::ldexp(gerador.generateDouble(), int(gerador.bounded(110)) - 60),
            int(gerador.bounded(19)));
    }
}

void TstNumeros::decimalForaDoLimite_data()
{
    QTest::addColumn<std::function<Decimal()>>("conversao");
    QTest::addColumn<bool>("cabe");
    const auto deDouble = [](double v, int escala) {
        return std::function<Decimal()>([=] { return Decimal::fromDouble(v, escala); });
    };
    const auto reescalar = [](qint64 unidades, int escala, int nova) {
        return std::function<Decimal()>([=] { return Decimal {unidades, escala}.comEscala(nova); });
    };
    // At scale 2, 1e17 would be 10^19 units, past the qint64 maximum of about 9.22e18, while 9e16
    // gives 9e18 units and fits; at scale 4, 9e14 and 1e15 fall on either side in the same way.
    QTest::newRow("1e17 at scale 2: past the units") << deDouble(1e17, 2) << false;
    QTest::newRow("-1e17 at scale 2") << deDouble(-1e17, 2) << false;
    QTest::newRow("9e16 at scale 2 fits") << deDouble(9e16, 2) << true;
    QTest::newRow("9e14 at scale 4 fits") << deDouble(9e14, 4) << true;
    QTest::newRow("1e15 at scale 4 past") << deDouble(1e15, 4) << false;
    QTest::newRow("infinity") << deDouble(std::numeric_limits<double>::infinity(), 2) << false;
    // Going from scale 2 to 4 multiplies by 100, so 1e17 units would become 1e19, while 1e16
    // becomes 1e18 and fits. From scale 0 to 18, 1 becomes 10^18, which fits, and 10 would pass
    // the limit.
    QTest::newRow("int64 max at scale 2 to 4 would wrap")
        << reescalar(std::numeric_limits<qint64>::max(), 2, 4) << false;
    QTest::newRow("1e17 units at scale 2 to 4 would wrap")
        << reescalar(Q_INT64_C(100000000000000000), 2, 4) << false;
    QTest::newRow("-1e17 units at scale 2 to 4 would wrap")
        << reescalar(Q_INT64_C(-100000000000000000), 2, 4) << false;
    QTest::newRow("1e16 units at scale 2 to 4 fits")
        << reescalar(Q_INT64_C(10000000000000000), 2, 4) << true;
    QTest::newRow("1 at scale 0 to 18 fits") << reescalar(1, 0, 18) << true;
    QTest::newRow("10 at scale 0 to 18 would wrap") << reescalar(10, 0, 18) << false;
    QTest::newRow("0 grows to any scale") << reescalar(0, 0, 30) << true;
    const auto conta = [](std::function<Decimal()> f) { return f; };
    const qint64 maximo = std::numeric_limits<qint64>::max();
    QTest::newRow("int64 max + 1 unit would wrap") << conta([=] {
        return Decimal {maximo, 2} + Decimal {1, 2};
    }) << false;
    QTest::newRow("int64 min - 1 unit would wrap") << conta([=] {
        return Decimal {-maximo - 1, 2} - Decimal {1, 2};
    }) << false;
    // The sum aligns both operands to scale 4, so the maximum at scale 2 is multiplied by 100 and
    // overflows before the addition.
    QTest::newRow("a sum whose scale grows past the units") << conta([=] {
        return Decimal {maximo, 2} + Decimal {1, 4};
    }) << false;
    // Dividing by 0.0001 multiplies by 10^4, which takes the maximum past the range.
    QTest::newRow("int64 max / 0,0001 past") << conta([=] {
        return Quociente({maximo, 0}, {1, 4}, 0);
    }) << false;
}

// Sums and quotients exact on the decimal figures: written out as the results' texts.
void TstNumeros::contas_data()
{
    QTest::addColumn<std::function<Decimal()>>("conta");
    QTest::addColumn<QString>("esperado");
    const auto conta = [](std::function<Decimal()> f) { return f; };
    QTest::newRow("0,10 + 0,20") << conta([] {
        return Decimal {10, 2} + Decimal {20, 2};
    }) << "0.30";
    // Both operands are aligned to scale 4: 100500 + 5 = 100505, which is 10.0505.
    QTest::newRow("scales 2 and 4 add at 4") << conta([] {
        return Decimal {1005, 2} + Decimal {5, 4};
    }) << "10.0505";
    // A default Decimal takes the scale of the first value added to it.
    QTest::newRow("a sum started empty takes the scale") << conta([] {
        Decimal s;
        s += Decimal {12345, 4};
        return s;
    }) << "1.2345";
    QTest::newRow("0,01 - 0,02") << conta([] {
        return Decimal {1, 2} - Decimal {2, 2};
    }) << "-0.01";
    // 1/8 = 0.125, which rounds to 0.13; a negative sign on either operand makes the result
    // negative with the same magnitude.
    QTest::newRow("1 / 8 at 2: half away from zero") << conta([] {
        return Quociente({1, 0}, {8, 0}, 2);
    }) << "0.13";
    QTest::newRow("-1 / 8 at 2") << conta([] { return Quociente({-1, 0}, {8, 0}, 2); }) << "-0.13";
    QTest::newRow("1 / -8 at 2") << conta([] { return Quociente({1, 0}, {-8, 0}, 2); }) << "-0.13";
    QTest::newRow("2 / 3 at 4") << conta([] { return Quociente({2, 0}, {3, 0}, 4); }) << "0.6667";
    // The third argument sets the result's scale, whatever the operands' scales: 10.05 / 2 =
    // 5.025, which gives 5.03.
    QTest::newRow("10,05 / 2,0000 at 2") << conta([] {
        return Quociente({1005, 2}, {20000, 4}, 2);
    }) << "5.03";
    // 1000000.00 / 0.0003 = 3333333333.333..., which is kept at two decimals.
    QTest::newRow("1.000.000,00 / 0,0003 at 2") << conta([] {
        return Quociente({100000000, 2}, {3, 4}, 2);
    }) << "3333333333.33";
    QTest::newRow("a larger scale in than out") << conta([] {
        return Quociente({123456789, 6}, {1, 0}, 2);
    }) << "123.46";
}

void TstNumeros::contas()
{
    QFETCH(std::function<Decimal()>, conta);
    QFETCH(QString, esperado);
    // Compares as text, so the scale shows in the trailing zeros.
    QCOMPARE(conta().toString(), esperado);
}

// Half-cent doubles shown by their decimal figures, not by the binary value below them.
void TstNumeros::dinheiro_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    // Values use '.' to group thousands and ',' for decimals; 1234567.125 becomes 1.234.567,13.
    QTest::newRow("2.675 (2.67499... in binary)") << 2.675 << "2,68";
    QTest::newRow("1.005 (1.00499... in binary)") << 1.005 << "1,01";
    QTest::newRow("0.125") << 0.125 << "0,13";
    QTest::newRow("-2.675") << -2.675 << "-2,68";
    QTest::newRow("-0.005") << -0.005 << "-0,01";
    // Values that round to zero are shown with no minus sign.
    QTest::newRow("-0.004 shows no sign") << -0.004 << "0,00";
    QTest::newRow("thousands") << 1234567.125 << "1.234.567,13";
    // The carry from rounding runs through every digit and adds a new group.
    QTest::newRow("large") << 99999999999.995 << "100.000.000.000,00";
    QTest::newRow("zero") << 0.0 << "0,00";
}

void TstNumeros::dinheiro()
{
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QCOMPARE(formatarDinheiro(valor), texto);
}

// A value past what a NUMERIC column holds never wraps nor turns into 0: the conversion says
// so (vosk::Erro) and gives nothing.
void TstNumeros::decimalForaDoLimite()
{
    QFETCH(std::function<Decimal()>, conversao);
    QFETCH(bool, cabe);
    // The conversion runs inside try. A result when cabe is false fails and prints the value; an
    // Erro when cabe is true fails and prints its message. The message must also contain the fixed
    // phrase.
    try {
        const Decimal d = conversao();
        QVERIFY2(cabe, qPrintable(d.toString()));
    } catch (const vosk::Erro &e) {
        QVERIFY2(!cabe, qPrintable(e.mensagem()));
        QVERIFY(e.mensagem().contains(QStringLiteral("passa do maior número")));
    }
}

// The .moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TstNumeros)
#include "tst_numeros.moc"
