// What the exchange file may bring, as tables of cases: numbers within the digits of their
// NUMERIC columns (both readers).

#include "client/budget-io/ConferenciaPacote.h"
#include "core/Decimal.h"
#include "packet/PacketVariant.h"

#include <QTest>

using namespace vosk;
using namespace vosk::budgetio;

class TstLimitesTroca : public QObject
{
    Q_OBJECT

private slots:
    void digitosNumeric_data();
    void digitosNumeric();
};

void TstLimitesTroca::digitosNumeric_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("escala"); // of the NUMERIC(18, escala) column
    QTest::addColumn<QString>("guardado"); // empty: refused
    const auto decimal = [](qint64 unidades, int escala) {
        return QVariant::fromValue(Decimal {unidades, escala});
    };
    QTest::newRow("18 digits at the column's scale")
        << decimal(999'999'999'999'999'999, 2) << 2 << QStringLiteral("9999999999999999.99");
    QTest::newRow("19 digits at the column's scale")
        << decimal(1'000'000'000'000'000'000, 2) << 2 << QString();
    QTest::newRow("19 digits, negative")
        << decimal(-1'000'000'000'000'000'000, 2) << 2 << QString();
    QTest::newRow("the largest 64-bit units")
        << decimal(9'223'372'036'854'775'807, 2) << 2 << QString();
    QTest::newRow("18 digits, negative")
        << decimal(-999'999'999'999'999'999, 4) << 4 << QStringLiteral("-99999999999999.9999");
    QTest::newRow("two decimals widened to four past 18 digits")
        << decimal(100'000'000'000'000'000, 2) << 4 << QString();
    QTest::newRow("a contractor's real of 19 digits with its decimals")
        << QVariant(5e16) << 2 << QString();
    QTest::newRow("a contractor's real of 18 digits with its decimals")
        << QVariant(1e15) << 2 << QStringLiteral("1000000000000000.00");
    QTest::newRow("a whole number of 17 digits and 2 decimals")
        << QVariant(qlonglong(10'000'000'000'000'000)) << 2 << QString();
    QTest::newRow("a whole number of 16 digits and 2 decimals")
        << QVariant(qlonglong(9'999'999'999'999'999)) << 2 << QStringLiteral("9999999999999999.00");
}

// A NUMERIC(18,2) or (18,4) column holds 18 digits, decimals included, whatever the 64-bit units
// would hold.
void TstLimitesTroca::digitosNumeric()
{
    QFETCH(QVariant, valor);
    QFETCH(int, escala);
    QFETCH(QString, guardado);
    packet::FieldDef coluna;
    coluna.name = QStringLiteral("orca_vl_total_venda");
    coluna.type = packet::FieldType::Numeric;
    coluna.scale = escala;
    const std::optional<packet::Value> v = ValorNaColuna(valor, coluna);
    if (guardado.isEmpty())
        QVERIFY2(!v, qPrintable(v ? packet::toText(*v) : QString()));
    else {
        QVERIFY(v);
        QCOMPARE(packet::toText(*v), guardado);
    }
}

QTEST_GUILESS_MAIN(TstLimitesTroca)
#include "tst_limitestroca.moc"
