/*
 * Tests the formula compiler TParser and the functions AvaliarFormula and ValidarFormula. compilar
 * binds three variables by pointer, compiles each row's formula, and checks the error messages,
 * the success flag and, only on success, the value. variaveisLidasACadaExecucao shows that a
 * compiled formula reads its variables at every call. separadorDecimal sets the default locale for
 * each row and checks that evaluation and validation agree. cleanup restores the C locale after
 * every test, so one row's locale never carries into the next.
 */
#include "client/budget/calc/Formulas.h"
#include "client/budget/calc/MathParser.h"

#include <QLocale>
#include <QTest>

using namespace vosk;
using namespace vosk::budget;

class TstMathParser : public QObject
{
    Q_OBJECT

private slots:
    void compilar_data();
    void compilar();
    void variaveisLidasACadaExecucao();
    void separadorDecimal_data();
    void separadorDecimal();
    void cleanup();
};

void TstMathParser::cleanup()
{
    // Runs after each test function, so the locale set in separadorDecimal does not reach later
    // rows or tests.
    QLocale::setDefault(QLocale::c());
}

// Variables A1 = 2, A2 = 3, A3 = 5.
void TstMathParser::compilar_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QStringList>("erros");
    // A 1 followed by 200 zeros is 1e200. Its square, 1e400, is beyond the range of a double,
    // which is why the "overflow gives 0" row expects 0.
    const QString grande = QStringLiteral("1") + QString(200, QLatin1Char('0'));
    QTest::newRow("lower case, * before +: a1 + A2*2") << "a1 + A2*2" << 8.0 << QStringList();
    QTest::newRow("parentheses first: (A1+A2)*2") << "(A1+A2)*2" << 10.0 << QStringList();
    // Read left to right, 2-3-5 gives -6. Grouped from the right it would give 2-(3-5) = 4.
    QTest::newRow("- associates to the left: A1-A2-A3") << "A1-A2-A3" << -6.0 << QStringList();
    QTest::newRow("/ associates to the left: A1/A2/A3")
        << "A1/A2/A3" << (2.0 / 3.0) / 5.0 << QStringList();
    QTest::newRow("text after a complete expression is not examined: A1 A2")
        << "A1 A2" << 2.0 << QStringList();
    QTest::newRow("decimal constant with a point") << "A1*2.5" << 5.0 << QStringList();
    QTest::newRow("decimal constant with a comma") << "A1*2,5" << 5.0 << QStringList();
    QTest::newRow("tabs and blanks are skipped") << "\tA1 *\t( A3 - 1 )" << 8.0 << QStringList();
    QTest::newRow("division by zero gives 0") << "A1/0" << 0.0 << QStringList();
    QTest::newRow("division by a difference that is 0") << "A3/(A2-A2)" << 0.0 << QStringList();
    QTest::newRow("overflow gives 0") << grande + "*" + grande << 0.0 << QStringList();
    QTest::newRow("no unary minus: -A1") << "-A1" << 0.0 << QStringList {"Unrecognized token at 2"};
    QTest::newRow("missing closing parenthesis: (A1+A2")
        << "(A1+A2" << 0.0 << QStringList {"Expecting )"};
    QTest::newRow("two missing parentheses give two messages")
        << "((A1" << 0.0 << QStringList {"Expecting )", "Expecting )"};
    QTest::newRow("missing operand at the end: A1+")
        << "A1+" << 0.0 << QStringList {"Unrecognized token at 4"};
    QTest::newRow("name not in the variable table: A1+ZZ")
        << "A1+ZZ" << 0.0 << QStringList {"Unrecognized token at 6"};
    QTest::newRow("unknown character: A1*#")
        << "A1*#" << 0.0 << QStringList {"Unrecognized token at 5"};
    QTest::newRow("number that does not convert: 1.2.3+A1")
        << "1.2.3+A1" << 0.0 << QStringList {"Unrecognized token at 6"};
    QTest::newRow("two separators do not convert: 1,5.2")
        << "1,5.2" << 0.0 << QStringList {"Unrecognized token at 6"};
}

void TstMathParser::compilar()
{
    QFETCH(QString, formula);
    QFETCH(double, valor);
    QFETCH(QStringList, erros);
    double a1 = 2.0, a2 = 3.0, a3 = 5.0;
    TParser parser;
    // a1 is registered in lower case while the rows write A1, and it still resolves, so variable
    // names are matched without regard to case.
    parser.AddVariable(QStringLiteral("a1"), &a1);
    parser.AddVariable(QStringLiteral("A2"), &a2);
    parser.AddVariable(QStringLiteral("A3"), &a3);
    const bool compilou = parser.Compile(formula);
    QCOMPARE(parser.Erros(), erros);
    // Compile succeeds exactly when it records no messages. The entry point is called only in that
    // case.
    QCOMPARE(compilou, erros.isEmpty());
    if (compilou)
        QCOMPARE(parser.EntryPoint()(), valor);
}

void TstMathParser::variaveisLidasACadaExecucao()
{
    double a1 = 1.0;
    TParser parser;
    parser.AddVariable(QStringLiteral("A1"), &a1);
    // The name is registered as "A1" and looked up as "a1", and the registered variable's own
    // address comes back.
    QCOMPARE(parser.FindVariable(QStringLiteral("a1")), &a1);
    QCOMPARE(parser.FindVariable(QStringLiteral("A2")), nullptr);
    QVERIFY(parser.Compile(QStringLiteral("A1*10")));
    const auto formula = parser.EntryPoint();
    QCOMPARE(formula(), 10.0);
    // The compiled function keeps the pointer, so setting a1 to 4.5 changes the result from 10 to
    // 45 without compiling again.
    a1 = 4.5;
    QCOMPARE(formula(), 45.0);
}

void TstMathParser::separadorDecimal_data()
{
    QTest::addColumn<QLocale>("localidade");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("valor");
    const QList<QPair<const char *, QLocale>> localidades = {
        {"German", QLocale(QLocale::German, QLocale::Germany)},
        {"Brazilian", QLocale(QLocale::Portuguese, QLocale::Brazil)},
        {"C", QLocale::c()},
    };
    for (const auto &[nome, localidade] : localidades) {
        // Under every locale, both separators read 0,5 and 0.5 as one half, so 2 x 0.5 = 1. A
        // number with a thousands separator fails under all three locales.
        QTest::addRow("%s locale, A1*0,5", nome) << localidade << "A1*0,5" << 1.0;
        QTest::addRow("%s locale, A1*0.5", nome) << localidade << "A1*0.5" << 1.0;
        QTest::addRow("%s locale, 1.234,5 is not a number", nome)
            << localidade << "A1*1.234,5" << 0.0;
    }
}

// A1 = 2 under each locale: the formula reads the same everywhere, and what the typed-formula
// check accepts is what the compiler reads.
void TstMathParser::separadorDecimal()
{
    QFETCH(QLocale, localidade);
    QFETCH(QString, formula);
    QFETCH(double, valor);
    QLocale::setDefault(localidade);
    const QHash<QString, double> valores = {{QStringLiteral("A1"), 2.0}};
    QCOMPARE(AvaliarFormula(formula, valores), valor);
    const bool aceita = ValidarFormula(formula, {QStringLiteral("A1")}).isEmpty();
    // In this table the rows expecting 0 are exactly the rejected formulas, so acceptance is tied
    // to a nonzero value. A valid formula that evaluated to 0 would break this check.
    QCOMPARE(aceita, valor != 0.0);
}

QTEST_GUILESS_MAIN(TstMathParser)
#include "tst_mathparser.moc"
