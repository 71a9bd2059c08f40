/*
 * Checks the budget item-number helpers: an 11-digit number made of a two-digit level-1 counter
 * followed by three three-digit counters, and a 13-character schedule form that puts a two-digit
 * work code in front of it. Each `_data` slot declares named columns and rows. QTest then runs the
 * slot of the same name once per row, and that slot fetches the values by column name and compares
 * one helper's result. Covered are level counting, display formatting, the next number, parent and
 * prefix, conversion to and from counters, the validity check, the first number and zero padding.
 */
#include "client/budget/calc/NumeroItem.h"

#include <QTest>

using namespace vosk;
using namespace vosk::budget;

// QTest runs the private slots as test functions, pairing each one with the `_data` slot that
// shares its name; `primeiroECompletar` has no data slot and runs once.
class TstNumeroItem : public QObject
{
    Q_OBJECT

private slots:
    void nivel_data();
    void nivel();
    void formatar_data();
    void formatar();
    void formatarCronograma_data();
    void formatarCronograma();
    void proximo_data();
    void proximo();
    void pai_data();
    void pai();
    void contadores_data();
    void contadores();
    void naForma_data();
    void naForma();
    void primeiroECompletar();
};

void TstNumeroItem::nivel_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<int>("nivel");
    QTest::newRow("level-1 group") << "01000000000" << 1;
    QTest::newRow("level 2") << "01001000000" << 2;
    QTest::newRow("level 3") << "01002005000" << 3;
    QTest::newRow("level 4") << "01002005007" << 4;
    // The level stops at the first all-zero block, so in 01|000|005|000 the 005 after the unused
    // second block is not counted.
    QTest::newRow("first 000 block ends the count") << "01000005000" << 1;
    // In 01|002|000|007 the third block is 000, so the count stops at 2 even though the fourth
    // block is non-zero.
    QTest::newRow("level 2 with a stray level-4 counter") << "01002000007" << 2;
    QTest::newRow("empty number reads as level 1") << "" << 1;
}

void TstNumeroItem::nivel()
{
    QFETCH(QString, numero);
    QFETCH(int, nivel);
    QCOMPARE(NivelItem(numero), nivel);
}

void TstNumeroItem::formatar_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("texto");
    QTest::newRow("level 3 shows with points") << "01002005000"
                                               << "01.002.005";
    QTest::newRow("level 1 shows its two digits") << "01000000000"
                                                  << "01";
    QTest::newRow("level 4") << "01002005007"
                             << "01.002.005.007";
    // Formatting stops at the same first unused block that ends the level count, so the trailing
    // 005 is dropped.
    QTest::newRow("cut at the first unused block") << "01000005000"
                                                   << "01";
    // The rows named as totals must format to nothing, in both the 11-character and the
    // 13-character lengths.
    QTest::newRow("total row 99999999999 is empty") << "99999999999"
                                                    << "";
    QTest::newRow("total row 88888888888 is empty") << "88888888888"
                                                    << "";
    QTest::newRow("13-character total 9999999999999 is empty") << "9999999999999"
                                                               << "";
    QTest::newRow("13-character total 8888888888888 is empty") << "8888888888888"
                                                               << "";
    QTest::newRow("empty number is empty") << ""
                                           << "";
}

void TstNumeroItem::formatar()
{
    QFETCH(QString, numero);
    QFETCH(QString, texto);
    QCOMPARE(FormatarNumeroItem(numero), texto);
}

void TstNumeroItem::formatarCronograma_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("texto");
    // The schedule form splits as 01|01|002|005|000: the work code, then the budget number,
    // formatted up to its level.
    QTest::newRow("budget row 01.002.005 of work 01") << "0101002005000"
                                                      << "01.01.002.005";
    // With every budget block zero, only the work code is left to show.
    QTest::newRow("work row shows the work code") << "0100000000000"
                                                  << "01";
    QTest::newRow("level-1 group of work 12") << "1203000000000"
                                              << "12.03";
    QTest::newRow("total row 9999999999999 is empty") << "9999999999999"
                                                      << "";
    QTest::newRow("total row 8888888888888 is empty") << "8888888888888"
                                                      << "";
}

void TstNumeroItem::formatarCronograma()
{
    QFETCH(QString, numero);
    QFETCH(QString, texto);
    QCOMPARE(FormatarNumeroItemCronograma(numero), texto);
}

void TstNumeroItem::proximo_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("proximo");
    QTest::newRow("level 1 gives its first sub-item") << "01000000000"
                                                      << "01001000000";
    QTest::newRow("level 2 gives the next sibling") << "01002000000"
                                                    << "01003000000";
    QTest::newRow("level 3") << "01002005000"
                             << "01002006000";
    QTest::newRow("level 4") << "01002005007"
                             << "01002005008";
    // The counter is incremented as a number and written back three digits wide, so 009 becomes
    // 010.
    QTest::newRow("counter carries into the tens") << "01009000000"
                                                   << "01010000000";
    // A three-digit block cannot go past 999, so a null string is expected.
    QTest::newRow("the 999th sibling has no next one") << "01002005999" << QString();
    // For a level-1 number the helper descends to the first child and does not increment the
    // level-1 counter, so 99 does not overflow.
    QTest::newRow("level 1 at 99 still gives its first sub-item") << "99000000000"
                                                                  << "99001000000";
}

void TstNumeroItem::proximo()
{
    QFETCH(QString, numero);
    QFETCH(QString, proximo);
    QCOMPARE(ProximoNumeroItem(numero), proximo);
}

void TstNumeroItem::pai_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("pai");
    QTest::addColumn<QString>("prefixo");
    QTest::newRow("level 3") << "01002005000"
                             << "01002000000"
                             << "01002005";
    QTest::newRow("level 2") << "01002000000"
                             << "01000000000"
                             << "01002";
    // A level-4 parent zeroes the last block, and its prefix is the whole number because every
    // block is in use.
    QTest::newRow("level 4") << "01002005007"
                             << "01002005000"
                             << "01002005007";
    // The prefix keeps the digits up to the item's level: 2 for level 1, plus 3 for each deeper
    // level.
    QTest::newRow("level 1 has no parent") << "01000000000"
                                           << ""
                                           << "01";
}

void TstNumeroItem::pai()
{
    QFETCH(QString, numero);
    QFETCH(QString, pai);
    QFETCH(QString, prefixo);
    QCOMPARE(NumeroItemPai(numero), pai);
    QCOMPARE(PrefixoItem(numero), prefixo);
}

void TstNumeroItem::contadores_data()
{
    QTest::addColumn<QList<int>>("contadores");
    QTest::addColumn<QString>("numero");
    QTest::newRow("first group") << QList<int> {1, 0, 0, 0} << "01000000000";
    QTest::newRow("every level, leading zeros") << QList<int> {12, 345, 6, 78} << "12345006078";
    QTest::newRow("largest counters") << QList<int> {99, 999, 999, 999} << "99999999999";
    // The value 100 needs three digits in the two-digit level-1 block, so the result is 12
    // characters long rather than being truncated.
    QTest::newRow("a counter past its block keeps every digit")
        << QList<int> {100, 1, 0, 0} << "100001000000";
}

void TstNumeroItem::contadores()
{
    QFETCH(QList<int>, contadores);
    QFETCH(QString, numero);
    // The counters are passed in level order, from level 1 to level 4.
    const ContadoresItem c {contadores[0], contadores[1], contadores[2], contadores[3]};
    QCOMPARE(NumeroItemDe(c), numero);
    // The round trip back to counters is checked only for results of the standard length, which
    // skips the 12-character row.
    if (numero.size() == TamanhoNumeroItem)
        QVERIFY(ContadoresItemDe(numero) == c);
}

void TstNumeroItem::naForma_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("naForma");
    QTest::newRow("level-1 group") << "01000000000" << true;
    QTest::newRow("level 4") << "01002005007" << true;
    QTest::newRow("largest counters") << "99999999999" << true;
    QTest::newRow("display form of a level-1 group") << "01" << false;
    QTest::newRow("display form of a level-2 item") << "01.001" << false;
    // Only plain digits are accepted, so points are rejected even at the full length.
    QTest::newRow("points in 11 characters") << "01.001.0000" << false;
    QTest::newRow("10 digits") << "0100100000" << false;
    QTest::newRow("12 digits") << "010010000000" << false;
    // A level-1 counter of 00 is not a valid item.
    QTest::newRow("level-1 counter 00") << "00001000000" << false;
    // A used block under an unused one is rejected here, although `NivelItem` still reads such a
    // number as level 1.
    QTest::newRow("level 3 used under an unused level 2") << "01000005000" << false;
    QTest::newRow("level 4 used under an unused level 3") << "01002000007" << false;
    QTest::newRow("spaces for zeros") << "01 01000000" << false;
    QTest::newRow("a sign") << "-1001000000" << false;
    // The Arabic-Indic digits must be rejected, although a Unicode-aware digit test such as
    // `QChar::isDigit` would accept them.
    QTest::newRow("digits of another script")
        << QStringLiteral("01\u0661\u0660\u0660000000") << false;
    QTest::newRow("empty") << "" << false;
}

void TstNumeroItem::naForma()
{
    QFETCH(QString, numero);
    QFETCH(bool, naForma);
    QCOMPARE(NumeroItemNaForma(numero), naForma);
}

void TstNumeroItem::primeiroECompletar()
{
    // The first item has level-1 counter 01 and every other block zero.
    QCOMPARE(PrimeiroNumeroItem(), QStringLiteral("01000000000"));
    // The padding is applied on the right: appending 7 zeros to the 4 characters of "0199" gives
    // the full 11.
    QCOMPARE(CompletarComZeros(QStringLiteral("0199"), 7), QStringLiteral("01990000000"));
}

// `QTEST_GUILESS_MAIN` builds `main` without a GUI application. The moc include is needed because
// the `Q_OBJECT` class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstNumeroItem)
#include "tst_numeroitem.moc"
