/*
 * Tests the text formatters: numbers through a display mask, date-times through a date mask, and
 * edit masks read in both directions. Each test pairs a `_data` table with a slot that fetches its
 * columns and compares the formatter's text with the expected string. Number masks are checked
 * three ways: as a raw string, through a `MascaraNumero` parsed once and reused, and through
 * `formatarDecimal` on an exact `Decimal`. Edit masks are checked both ways: the stored value
 * shown through the mask, and a control's typed text read back into the stored value.
 */
#include "client/data/Formato.h"
#include "client/data/MascaraEdicao.h"

#include <QTest>

using namespace vosk;
using namespace vosk::data;

class TstFormato : public QObject
{
    Q_OBJECT
private slots:
    void numero_data();
    void numero();
    void dataHora_data();
    void dataHora();
    void mascaraEdicao_data();
    void mascaraEdicao();
};

void TstFormato::numero_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("esperado");
    // In the mask, ',' groups and '.' marks the decimal point, while the output uses '.' for
    // thousands and ',' for decimals: 1234.5 through "##,##0.00" gives "1.234,50".
    QTest::newRow("grouping, two decimals") << 1234.5 << "##,##0.00"
                                            << "1.234,50";
    QTest::newRow("optional decimals") << 12345.5 << "##,##0.##"
                                       << "12.345,5";
    // '#' decimals are optional, so a whole 7 through "##,##0.##" prints no decimal separator at
    // all.
    QTest::newRow("optional decimals, whole") << 7.0 << "##,##0.##"
                                              << "7";
    QTest::newRow("millions") << 1234567.891 << "#,##0.00"
                              << "1.234.567,89";
    QTest::newRow("negative") << -1234.5 << "#,##0.00"
                              << "-1.234,50";
    // 2.675 is expected as "2,68" even though the double lies just below 2.675, so
    // `formatarNumero` must round the decimal text up rather than truncate the binary value.
    QTest::newRow("rounds the last digit") << 2.675 << "0.00"
                                           << "2,68";
    // Sections split on ';' as positive;negative;zero, and the quoted empty zero section turns 0
    // into an empty string.
    QTest::newRow("zero section") << 0.0 << "#,##0.00;-#,##0.00;''"
                                  << "";
    // The negative section carries its own sign, so -5 through "(0.00)" gives "(5,00)" with no
    // minus.
    QTest::newRow("negative section") << -5.0 << "0.00;(0.00)"
                                      << "(5,00)";
    QTest::newRow("literal text") << 12.0 << "0.00 '%'"
                                  << "12,00 %";
    QTest::newRow("no integer digit") << 0.5 << "#.##"
                                      << ",5";
    QTest::newRow("integer digits padded") << 7.0 << "00000"
                                           << "00007";
    QTest::newRow("text before the digits") << 1234.5 << "'R$ '#,##0.00"
                                            << "R$ 1.234,50";
    // A ';' inside quotes is literal text and does not start a section; 5 is positive, so only the
    // first section applies.
    QTest::newRow("semicolon in quotes") << 5.0 << "0 'a;b';(0)"
                                         << "5 a;b";
    // Halves round away from zero on negatives too: -2.345 gives -2,35, not -2,34.
    QTest::newRow("negative half away from zero") << -2.345 << "#,##0.00"
                                                  << "-2,35";
    // -0.001 rounds to 0,00 at two places, so the zero section is chosen instead of the negative
    // one.
    QTest::newRow("negative rounded to zero: zero section") << -0.001 << "0.00;(0.00);'zero'"
                                                            << "zero";
    // With no zero section, the rounded-to-zero negative uses the first section and prints no
    // minus sign.
    QTest::newRow("negative rounded to zero, two sections") << -0.001 << "0.00;(0.00)"
                                                            << "0,00";
}

void TstFormato::numero()
{
    QFETCH(double, valor);
    QFETCH(QString, mascara);
    QFETCH(QString, esperado);
    QCOMPARE(formatarNumero(valor, mascara), esperado);
    // The mask read once gives the same text, value after value.
    const MascaraNumero lida(mascara);
    // Called twice on the same parsed mask to show that formatting leaves it unchanged.
    QCOMPARE(formatarNumero(valor, lida), esperado);
    QCOMPARE(formatarNumero(valor, lida), esperado);
    // An exact decimal through the same mask reads the same.
    if (mascara != QLatin1String("0.00")) // 2.675 is not exact as a double
        QCOMPARE(formatarDecimal(Decimal::fromDouble(valor, 4), mascara), esperado);
}

void TstFormato::dataHora_data()
{
    QTest::addColumn<QDateTime>("valor");
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("esperado");
    const QDateTime d(QDate(2024, 3, 5), QTime(14, 7, 9));
    QTest::newRow("day/month/year") << d << "dd/mm/yyyy"
                                    << "05/03/2024";
    // "mmmm" is the full month name in Portuguese.
    QTest::newRow("month name") << d << "mmmm/yyyy"
                                << "março/2024";
    // "mm" right after an hour token means minutes, not the month.
    QTest::newRow("minutes after hours") << d << "hh:mm"
                                         << "14:07";
    QTest::newRow("minutes as n") << d << "dd/mm/yyyy hh:nn:ss"
                                  << "05/03/2024 14:07:09";
}

void TstFormato::dataHora()
{
    QFETCH(QDateTime, valor);
    QFETCH(QString, mascara);
    QFETCH(QString, esperado);
    QCOMPARE(formatarDataHora(valor, mascara), esperado);
}

void TstFormato::mascaraEdicao_data()
{
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("valor"); // as stored
    QTest::addColumn<QString>("exibido"); // the display text
    QTest::addColumn<QString>("digitado"); // a masked control's text, blanks where not typed

    // Mask layout: '0' is a required digit, a backslash makes the next character literal, the
    // middle field 0 stores only the typed characters, and '_' is the blank shown where nothing
    // was typed.
    const QString cnpj = QStringLiteral("00\\.000\\.000/0000-00;0;_");
    const QString cep = QStringLiteral("00000\\-000;0;_");
    QTest::newRow("CNPJ guarda só os dígitos") << cnpj << "12345678000190"
                                               << "12.345.678/0001-90"
                                               << "12.345.678/0001-90";
    QTest::newRow("CPF") << "000\\.000\\.000-00;0;_"
                         << "12345678909"
                         << "123.456.789-09"
                         << "123.456.789-09";
    QTest::newRow("CEP") << cep << "88010400"
                         << "88010-400"
                         << "88010-400";
    QTest::newRow("telefone") << "(00) 0000-0000;0;_"
                              << "4832221100"
                              << "(48) 3222-1100"
                              << "(48) 3222-1100";
    // A stored value shorter than the mask is displayed only up to where it ends, while typed text
    // padded with '_' reads back as just the typed digits.
    QTest::newRow("valor incompleto para onde acaba") << cep << "880"
                                                      << "880"
                                                      << "880__-___";
    // An empty value displays as empty, and a control showing only blanks and literals reads back
    // as an empty value.
    QTest::newRow("nada digitado é vazio") << cnpj << ""
                                           << ""
                                           << "__.___.___/____-__";
    // With 1 in the middle field, the stored value keeps the literals, here the '-'.
    QTest::newRow("guarda os literais") << "00000\\-000;1;_"
                                        << "88010-400"
                                        << "88010-400"
                                        << "88010-400";
    // Even when literals are kept, nothing typed still reads back as an empty value and not as
    // "-".
    QTest::newRow("guarda literais, nada digitado") << "00000\\-000;1;_"
                                                    << ""
                                                    << ""
                                                    << "_____-___";
    // A leading '>' uppercases letters: typed "sc-123" is stored as "SC123", and the display shows
    // "SC-123".
    QTest::newRow("maiúsculas") << ">LL-000;0;_"
                                << "SC123"
                                << "SC-123"
                                << "sc-123";
}

void TstFormato::mascaraEdicao()
{
    QFETCH(QString, mascara);
    QFETCH(QString, valor);
    QFETCH(QString, exibido);
    QFETCH(QString, digitado);
    // Both directions must agree, so `valor` is at once the display input and the expected result
    // of reading `digitado`.
    QCOMPARE(aplicarMascara(valor, mascara), exibido);
    QCOMPARE(valorDaMascara(digitado, mascara), valor);
}

QTEST_GUILESS_MAIN(TstFormato)
#include "tst_formato.moc"
