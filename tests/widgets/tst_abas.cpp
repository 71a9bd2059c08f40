#include "client/widgets/CadernoAbas.h"

#include <QTest>

using namespace vosk::widgets;

// The widest a tab may be in a row that must fit: short tabs keep their width, the long ones
// share what is left.
class TstAbas : public QObject
{
    Q_OBJECT
private slots:
    void larguraMaxima_data();
    void larguraMaxima();
};

void TstAbas::larguraMaxima_data()
{
    QTest::addColumn<QList<int>>("larguras");
    QTest::addColumn<int>("disponivel");
    QTest::addColumn<int>("maxima");
    QTest::newRow("all fit") << QList<int> {100, 50, 200} << 350 << -1;
    QTest::newRow("one pixel short") << QList<int> {100, 50, 200} << 349 << 199;
    QTest::newRow("the two long ones give way") << QList<int> {300, 50, 200} << 350 << 150;
    QTest::newRow("the short ones whole, the long ones cut alike")
        << QList<int> {60, 40, 250, 260} << 300 << 100;
    QTest::newRow("every tab cut alike") << QList<int> {100, 100, 100} << 150 << 50;
    QTest::newRow("no room") << QList<int> {100, 50} << 0 << 0;
    QTest::newRow("no tabs") << QList<int> {} << 100 << -1;
}

void TstAbas::larguraMaxima()
{
    QFETCH(QList<int>, larguras);
    QFETCH(int, disponivel);
    QFETCH(int, maxima);
    QCOMPARE(LarguraMaximaAbas(larguras, disponivel), maxima);
}

QTEST_MAIN(TstAbas)
#include "tst_abas.moc"
