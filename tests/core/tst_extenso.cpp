/*
 * Pins the Brazilian Portuguese spelled-out currency text for double, cent and Decimal amounts,
 * and the spelling of a single three-digit group. The rows fix the rounding to the cent, the
 * singular and plural of Real and Centavo, and the "de" before Reais. They also fix how groups are
 * joined by "e" or a comma, the "menos" prefix, and which inputs give an empty string. One test
 * checks that the text doesn't change under different default locales.
 */
#include "core/Decimal.h"
#include "core/Extenso.h"

#include <QLocale>
#include <QTest>

#include <limits>

class TstExtenso : public QObject
{
    Q_OBJECT

private slots:
    void valorPorExtenso_data();
    void valorPorExtenso();
    void centavos_data();
    void centavos();
    void decimal_data();
    void decimal();
    void naoDependeDoLocal_data();
    void naoDependeDoLocal();
    void centena_data();
    void centena();
};

void TstExtenso::valorPorExtenso_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("esperado");

    // Zero, and anything that rounds to zero cents, gives an empty string rather than a spelled
    // zero.
    QTest::newRow("zero is empty") << 0.0 << "";
    QTest::newRow("below half a cent is empty") << 0.004 << "";
    QTest::newRow("one Real") << 1.0 << "um Real";
    QTest::newRow("two and a half") << 2.50 << "dois Reais e cinquenta Centavos";
    QTest::newRow("hundred") << 100.0 << "cem Reais";
    QTest::newRow("hundred and one") << 101.0 << "cento e um Reais";
    QTest::newRow("hundred and ten") << 110.0 << "cento e dez Reais";
    QTest::newRow("hundred and fifteen") << 115.0 << "cento e quinze Reais";
    QTest::newRow("one cent after the whole") << 121.01 << "cento e vinte e um Reais e um Centavo";
    // A thousand is written "um mil", not a bare "mil".
    QTest::newRow("thousand") << 1000.0 << "um mil Reais";
    QTest::newRow("thousand and five") << 1005.0 << "um mil e cinco Reais";
    // In these rows groups are joined by "e" when the next group is below 100 or a whole hundred
    // (5, 500), and by a comma otherwise (345, 121).
    QTest::newRow("thousands, hundreds with e")
        << 2345.0 << "dois mil, trezentos e quarenta e cinco Reais";
    QTest::newRow("million and a half") << 1500000.0 << "um milhão e quinhentos mil Reais";
    QTest::newRow("million with comma") << 1121000.0 << "um milhão, cento e vinte e um mil Reais";
    // "de" comes before Reais when the lowest spoken group is millions or above; a thousand or
    // unit group at the end drops it, as in "dois milhões e um Reais".
    QTest::newRow("millions alone") << 3000000.0 << "três milhões de Reais";
    QTest::newRow("million alone") << 1000000.0 << "um milhão de Reais";
    QTest::newRow("millions and one") << 2000001.0 << "dois milhões e um Reais";
    QTest::newRow("billion alone") << 1000000000.0 << "um bilhão de Reais";
    QTest::newRow("billions alone") << 7000000000.0 << "sete bilhões de Reais";
    QTest::newRow("billion and million keep the billion")
        << 1001000000.0 << "um bilhão e um milhão de Reais";
    QTest::newRow("billion and thousand") << 1000001000.0 << "um bilhão e um mil Reais";
    QTest::newRow("billion and units")
        << 2000000002.50 << "dois bilhões e dois Reais e cinquenta Centavos";
    QTest::newRow("trillion alone") << 1e12 << "um trilhão de Reais";
    QTest::newRow("trillions and millions")
        << 5000003000000.0 << "cinco trilhões e três milhões de Reais";
    QTest::newRow("quadrillion") << 1e15 << "um quatrilhão de Reais";
    QTest::newRow("cents only") << 0.50 << "cinquenta Centavos";
    QTest::newRow("one cent") << 0.01 << "um Centavo";
    QTest::newRow("fifteen cents") << 0.15 << "quinze Centavos";
    QTest::newRow("half cent rounds up") << 0.005 << "um Centavo";
    // 2.675 is stored just below 2.675 in binary, yet the row requires the cents to round up to
    // 68.
    QTest::newRow("binary noise at the cent") << 2.675 << "dois Reais e sessenta e oito Centavos";
    QTest::newRow("negative") << -2.5 << "menos dois Reais e cinquenta Centavos";
    QTest::newRow("negative one Real") << -1.0 << "menos um Real";
    QTest::newRow("negative cents") << -0.01 << "menos um Centavo";
    QTest::newRow("infinity is empty") << std::numeric_limits<double>::infinity() << "";
    QTest::newRow("NaN is empty") << std::numeric_limits<double>::quiet_NaN() << "";
    // 1e17 is beyond NUMERIC(18,2), whose largest value is the largest qint64 count of cents
    // (about 9.22e16 Reais), so it yields an empty string.
    QTest::newRow("beyond NUMERIC(18,2) is empty") << 1e17 << "";
}

void TstExtenso::valorPorExtenso()
{
    QFETCH(double, valor);
    QFETCH(QString, esperado);
    QCOMPARE(vosk::ValorPorExtenso(valor), esperado);
}

void TstExtenso::centavos_data()
{
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QString>("esperado");

    // The qint64 maximum, 9223372036854775807 cents, splits into 92233720368547758 Reais and 7
    // Centavos.
    QTest::newRow("largest NUMERIC(18,2)")
        << std::numeric_limits<qint64>::max()
        << "noventa e dois quatrilhões, duzentos e trinta e três trilhões, setecentos e vinte "
           "bilhões, trezentos e sessenta e oito milhões, quinhentos e quarenta e sete mil, "
           "setecentos e cinquenta e oito Reais e sete Centavos";
    // The qint64 minimum ends in 8 cents and has no positive counterpart in qint64, so its
    // magnitude can't be taken by plain negation without overflow.
    QTest::newRow("smallest NUMERIC(18,2)")
        << std::numeric_limits<qint64>::min()
        << "menos noventa e dois quatrilhões, duzentos e trinta e três trilhões, setecentos e "
           "vinte bilhões, trezentos e sessenta e oito milhões, quinhentos e quarenta e sete "
           "mil, setecentos e cinquenta e oito Reais e oito Centavos";
    QTest::newRow("every group one")
        << qint64(100100100100100100)
        << "um quatrilhão e um trilhão e um bilhão e um milhão e um mil e um Reais";
    QTest::newRow("one Real one cent") << qint64(101) << "um Real e um Centavo";
    QTest::newRow("zero") << qint64(0) << "";
}

void TstExtenso::centavos()
{
    QFETCH(qint64, centavos);
    QFETCH(QString, esperado);
    QCOMPARE(vosk::ValorPorExtensoCentavos(centavos), esperado);
}

void TstExtenso::decimal_data()
{
    QTest::addColumn<qint64>("unidades");
    QTest::addColumn<int>("escala");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("scale 2") << qint64(12101) << 2 << "cento e vinte e um Reais e um Centavo";
    // 20450 at scale 4 is 2.0450; 204.50 cents rounds half up to 205, hence five Centavos.
    QTest::newRow("scale 4 rounds to the cent")
        << qint64(20450) << 4 << "dois Reais e cinco Centavos";
    QTest::newRow("scale 1") << qint64(25) << 1 << "dois Reais e cinquenta Centavos";
    // 10^18 at scale 0 would be 10^20 cents, beyond qint64, yet the Decimal path still spells it
    // out up to the quintilhão group.
    QTest::newRow("scale 0 beyond cents range")
        << qint64(1000000000000000000) << 0 << "um quintilhão de Reais";
}

void TstExtenso::decimal()
{
    QFETCH(qint64, unidades);
    QFETCH(int, escala);
    QFETCH(QString, esperado);
    QCOMPARE(vosk::ValorPorExtenso(vosk::Decimal {unidades, escala}), esperado);
}

void TstExtenso::naoDependeDoLocal_data()
{
    QTest::addColumn<QString>("local");
    QTest::newRow("Brazilian comma") << "pt_BR";
    QTest::newRow("English point") << "en_US";
    QTest::newRow("German comma") << "de_DE";
}

void TstExtenso::naoDependeDoLocal()
{
    QFETCH(QString, local);
    const QLocale anterior;
    // The old default is restored before QCOMPARE, so a failing row can't leave the changed locale
    // behind for later tests.
    QLocale::setDefault(QLocale(local));
    const QString texto = vosk::ValorPorExtenso(1234.56);
    QLocale::setDefault(anterior);
    QCOMPARE(texto,
        QStringLiteral("um mil, duzentos e trinta e quatro Reais e cinquenta e seis Centavos"));
}

void TstExtenso::centena_data()
{
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("000") << "000"
                         << "";
    QTest::newRow("001") << "001"
                         << "um";
    QTest::newRow("010") << "010"
                         << "dez";
    QTest::newRow("011") << "011"
                         << "onze";
    QTest::newRow("019") << "019"
                         << "dezenove";
    QTest::newRow("020") << "020"
                         << "vinte";
    // 100 on its own is "cem", while every value from 101 to 199 uses "cento".
    QTest::newRow("100") << "100"
                         << "cem";
    QTest::newRow("101") << "101"
                         << "cento e um";
    QTest::newRow("110") << "110"
                         << "cento e dez";
    QTest::newRow("213") << "213"
                         << "duzentos e treze";
    QTest::newRow("999") << "999"
                         << "novecentos e noventa e nove";
    QTest::newRow("300") << "300"
                         << "trezentos";
    // Input must be exactly three digit characters; any other length or a non-digit gives an empty
    // string.
    QTest::newRow("two digits") << "12"
                                << "";
    QTest::newRow("not digits") << "1a2"
                                << "";
}

void TstExtenso::centena()
{
    QFETCH(QString, digitos);
    QFETCH(QString, esperado);
    QCOMPARE(vosk::CentenaPorExtenso(digitos), esperado);
}

QTEST_GUILESS_MAIN(TstExtenso)
#include "tst_extenso.moc"
