#include "client/data/Valores.h"

#include <QRandomGenerator>
#include <QTest>

#include <cstring>
#include <limits>

using namespace vosk;
using namespace vosk::data;

// A decimal read as a double without its text gives the very double its text reads as, bit
// for bit (a field's asFloat must not change because it is faster).
class TstValores : public QObject
{
    Q_OBJECT

private slots:
    void decimalParaDouble_data();
    void decimalParaDouble();
    void decimalParaDoubleEmMassa();
};

namespace {

bool mesmosBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

void TstValores::decimalParaDouble_data()
{
    QTest::addColumn<qint64>("unidades");
    QTest::addColumn<int>("escala");
    const qint64 limite = qint64(1) << 53;
    QTest::newRow("zero") << qint64(0) << 2;
    QTest::newRow("um centavo") << qint64(1) << 2;
    QTest::newRow("menos um centavo") << qint64(-1) << 2;
    QTest::newRow("0,1 não exato") << qint64(1) << 1;
    QTest::newRow("1,23") << qint64(123) << 2;
    QTest::newRow("quatro casas") << qint64(123456789) << 4;
    QTest::newRow("inteiro") << qint64(987654321) << 0;
    QTest::newRow("limite exato") << limite << 2;
    QTest::newRow("menos o limite exato") << -limite << 4;
    QTest::newRow("além do limite: pelo texto") << limite + 1 << 2;
    QTest::newRow("maior bigint") << std::numeric_limits<qint64>::max() << 4;
    QTest::newRow("menor bigint") << std::numeric_limits<qint64>::min() << 4;
    QTest::newRow("22 casas") << qint64(3) << 22;
    QTest::newRow("23 casas: pelo texto") << qint64(3) << 23;
}

void TstValores::decimalParaDouble()
{
    QFETCH(qint64, unidades);
    QFETCH(int, escala);
    const Decimal d {unidades, escala};
    QVERIFY2(mesmosBits(data::decimalParaDouble(d), d.toDouble()), qPrintable(d.toString()));
}

void TstValores::decimalParaDoubleEmMassa()
{
    // Amounts and quantities as the windows hold them, at every scale they use.
    QRandomGenerator gerador(20241);
    for (int i = 0; i < 200000; ++i) {
        const int escala = int(gerador.bounded(9));
        const qint64 bruto = qint64(gerador.generate64() >> (11 + gerador.bounded(40)));
        const Decimal d {i % 2 ? -bruto : bruto, escala};
        if (!mesmosBits(data::decimalParaDouble(d), d.toDouble()))
            QFAIL(qPrintable(d.toString()));
    }
}

QTEST_APPLESS_MAIN(TstValores)
#include "tst_valores.moc"
