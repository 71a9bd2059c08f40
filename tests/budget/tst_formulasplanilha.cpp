/*
 * Qt Test checks for the sheet-formula functions: evaluating a formula against row values,
 * validating its operands, listing dependency pairs, recalculating dependents (with cycle
 * reporting), renaming references and recalculating after a row is posted. Each `_data` slot fills
 * rows that the matching slot reads with QFETCH, calls one function and compares its result. The
 * helpers `valores` and `formulas` flatten the result rows into strings, so a failing QCOMPARE
 * shows every row. Because values are printed with four decimals, the rounding of each result is
 * part of what is checked.
 */
#include "client/budget/calc/Formulas.h"
#include "client/budget/calc/FormulasPlanilha.h"

#include <QTest>

using namespace vosk;
using namespace vosk::budget;

namespace {

// Warning text that ValidarFormula is expected to return. %1 holds the operand exactly as the
// function reports it, for example "A1A2" once blanks are dropped, or empty after a leading minus.
const QString mensagemParametro
    = QStringLiteral("O parâmetro <%1> da fórmula informada não existe na tabela, favor corrigir.");

// Turns each row into "ITEM=value" with exactly four decimals and keeps the list order, so 12
// compares as "12.0000". The expected lists therefore also check that the rows come back in their
// input order.
QStringList valores(const QList<LinhaFormula> &linhas)
{
    QStringList texto;
    for (const LinhaFormula &linha : linhas)
        texto.append(linha.item + QLatin1Char('=') + QString::number(linha.valor, 'f', 4));
    return texto;
}

// Collects the formula text of each row in order. A row without a formula gives an empty string,
// which `renomear` expects for X2.
QStringList formulas(const QList<LinhaFormula> &linhas)
{
    QStringList texto;
    for (const LinhaFormula &linha : linhas)
        texto.append(linha.formula);
    return texto;
}

} // namespace

// Each private slot is run by QTest. A slot named `x_data` supplies the rows that slot `x` runs
// once each.
class TstFormulasPlanilha : public QObject
{
    Q_OBJECT

private slots:
    void avaliar_data();
    void avaliar();
    void validar_data();
    void validar();
    void dependencias();
    void recalcularDependentes_data();
    void recalcularDependentes();
    void ciclo_data();
    void ciclo();
    void renomear_data();
    void renomear();
    void nomesLongos();
    void aposGravar_data();
    void aposGravar();
};

// Rows A1 = 10, A2 = 5, A3 = 0.
void TstFormulasPlanilha::avaliar_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QStringList>("erros");
    // Lower-case names resolve against the upper-case keys, and `*` binds tighter than `+`: 10 +
    // 5*2 = 20.
    QTest::newRow("lower-case names: a1+a2*2") << "a1+a2*2" << 20.0 << QStringList();
    QTest::newRow("a name used twice is bound once: A1*A1") << "A1*A1" << 100.0 << QStringList();
    QTest::newRow("rounded to 4 decimals: A1/3") << "A1/3" << 3.3333 << QStringList();
    // 0.00005 + 5 = 5.00005, which rounds to 5.0001 rather than 5.0000.
    QTest::newRow("half rounds away from zero: 0.00005+A2")
        << "0.00005+A2" << 5.0001 << QStringList();
    // Division by a zero-valued row gives 0 and adds no message.
    QTest::newRow("dividing by a row that is 0") << "A1/A3" << 0.0 << QStringList();
    // The evaluator's parser message is passed through word for word, and the result is 0.
    QTest::newRow("a name that is no row of the sheet")
        << "A1+B9" << 0.0 << QStringList {"Unrecognized token at 6"};
    QTest::newRow("leading minus does not compile")
        << "-A1" << 0.0 << QStringList {"Unrecognized token at 2"};
}

// The sheet is a hash keyed by upper-case item names. `mensagens` collects the parser messages and
// is compared whole, so any extra message also fails the row.
void TstFormulasPlanilha::avaliar()
{
    QFETCH(QString, formula);
    QFETCH(double, valor);
    QFETCH(QStringList, erros);
    const QHash<QString, double> linhas
        = {{QStringLiteral("A1"), 10.0}, {QStringLiteral("A2"), 5.0}, {QStringLiteral("A3"), 0.0}};
    QStringList mensagens;
    // QCOMPARE on doubles is a fuzzy comparison. It still tells 3.3333 from an unrounded 3.33333,
    // so the four-decimal rounding is really checked.
    QCOMPARE(AvaliarFormula(formula, linhas, &mensagens), valor);
    QCOMPARE(mensagens, erros);
}

void TstFormulasPlanilha::validar_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("items in any case and a number") << "a1+A2*2" << QString();
    // Only the unknown operand B7 is named. The known A1 after it does not hide the warning.
    QTest::newRow("unknown first operand, known last one")
        << "B7+A1" << mensagemParametro.arg("B7");
    // A decimal comma is accepted just like the point in the next row.
    QTest::newRow("decimal comma") << "A1*0,5" << QString();
    QTest::newRow("decimal point") << "A1*0.5" << QString();
    // A token that does not convert to a number is looked up as a name, so it gets the
    // missing-parameter warning.
    QTest::newRow("a number that does not convert") << "A1*1.2.3" << mensagemParametro.arg("1.2.3");
    // Blanks are removed before the formula is split at operators, so "A1 A2" becomes the one
    // operand "A1A2".
    QTest::newRow("blanks join operands: A1 A2") << "A1 A2" << mensagemParametro.arg("A1A2");
    QTest::newRow("leading minus leaves an empty operand") << "-A1" << mensagemParametro.arg("");
    // An empty formula returns a null QString, the same as a valid one.
    QTest::newRow("an empty formula is accepted") << "" << QString();
}

void TstFormulasPlanilha::validar()
{
    QFETCH(QString, formula);
    QFETCH(QString, aviso);
    // ValidarFormula gets the list of known item names and returns an empty string when every
    // operand is a known name or a number.
    QCOMPARE(ValidarFormula(formula, {"A1", "A2", "A3"}), aviso);
}

void TstFormulasPlanilha::dependencias()
{
    // A1 has no formula, so it adds no pairs.
    const QList<LinhaFormula> linhas = {{"A1", "", 1.0}, {"A3", "a1+A2*2+A1", 0.0}};
    // Each distinct operand of A3 appears once, upper-cased, in first-seen order. This includes
    // the literal "2". The repeated "a1"/"A1" gives one pair.
    const QList<Dependencia> esperado = {{"A3", "A1"}, {"A3", "A2"}, {"A3", "2"}};
    QCOMPARE(MontarDependencias(linhas), esperado);
}

void TstFormulasPlanilha::recalcularDependentes_data()
{
    QTest::addColumn<QList<LinhaFormula>>("linhas");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<QStringList>("ordem");
    // A1 was changed to 5; the stored values of the formula rows are stale.
    QTest::newRow("chain A3 = A2*2, A2 = A1+1: A2 first, then A3")
        << QList<LinhaFormula> {{"A3", "A2*2", 4.0}, {"A2", "A1+1", 2.0}, {"A1", "", 5.0}} << "A1"
        << QStringList {"A3=12.0000", "A2=6.0000", "A1=5.0000"} << QStringList {"A2", "A3"};
    // A3 reads A2 and A4 reads both, so the order is A2 (10), A3 (5+10=15), then A4 (10+15=25).
    // B1's formula does not read A1, so it keeps its stale 1. The item "a1" is matched regardless
    // of case.
    QTest::newRow("diamond: A4 = A2+A3 computed once, after both")
        << QList<LinhaFormula> {{"A1", "", 5.0}, {"A4", "A2+A3", 0.0}, {"A2", "A1*2", 0.0},
               {"A3", "A1+A2", 0.0}, {"B1", "7/2", 1.0}}
        << "a1" << QStringList {"A1=5.0000", "A4=25.0000", "A2=10.0000", "A3=15.0000", "B1=1.0000"}
        << QStringList {"A2", "A3", "A4"};
    // A2 = 10/0 gives 0 without an error. A3 then reads that 0 and becomes 1.
    QTest::newRow("a division by zero in the chain gives 0 and the chain goes on")
        << QList<LinhaFormula> {{"A1", "", 0.0}, {"A2", "10/A1", 9.0}, {"A3", "A2+1", 9.0}} << "A1"
        << QStringList {"A1=0.0000", "A2=0.0000", "A3=1.0000"} << QStringList {"A2", "A3"};
    // A2 = 2/3 is stored as 0.6667, and A3 reads the rounded value: 0.6667*3 = 2.0001, not 2.
    QTest::newRow("results are rounded to 4 decimals")
        << QList<LinhaFormula> {{"A1", "", 2.0}, {"A2", "A1/3", 0.0}, {"A3", "A2*3", 0.0}} << "A1"
        << QStringList {"A1=2.0000", "A2=0.6667", "A3=2.0001"} << QStringList {"A2", "A3"};
}

void TstFormulasPlanilha::recalcularDependentes()
{
    QFETCH(QList<LinhaFormula>, linhas);
    QFETCH(QString, item);
    QFETCH(QStringList, esperado);
    QFETCH(QStringList, ordem);
    // The result keeps the rows in input order with new values. `recalculados` lists the items in
    // the order they were computed.
    const ResultadoRecalculo resultado = RecalcularDependentes(linhas, item);
    QCOMPARE(valores(resultado.linhas), esperado);
    QCOMPARE(resultado.recalculados, ordem);
    // Without a cycle, both `ciclo` and `aviso` must be empty.
    QCOMPARE(resultado.ciclo, QStringList());
    QCOMPARE(resultado.aviso, QString());
}

void TstFormulasPlanilha::ciclo_data()
{
    QTest::addColumn<QList<LinhaFormula>>("linhas");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<QStringList>("ordem");
    QTest::addColumn<QStringList>("ciclo");
    // A1 = 5; B1 and B2 name each other; C1 reads B2; A2 is outside the cycle.
    const QList<LinhaFormula> folha = {{"A1", "", 5.0}, {"B1", "A1+B2", 1.0}, {"B2", "B1*2", 2.0},
        {"C1", "B2+1", 0.0}, {"A2", "A1+1", 0.0}};
    // From A1 the walk lists A2 B1 (readers of A1), then B2 twice after B1, then B1 after B2
    // and at the end, C1 after B2 and at the end: A2 B1 B2 C1 B1 B2 B1 C1.
    QTest::newRow("dependents of A1 through a cycle: walked, each computation reading the last")
        << folha << "A1"
        << QStringList {"A1=5.0000", "B1=43.0000", "B2=38.0000", "C1=39.0000", "A2=6.0000"}
        << QStringList {"A2", "B1", "B2", "C1", "B1", "B2", "B1", "C1"} << QStringList {"B1", "B2"};
    // Row by row: A1's walk as above (B1 43, B2 38, C1 39); B1 = 5 + 38 = 43 and its walk
    // B2 C1 B1 B1 C1 (86, 87, 91); B2 = 182 and its walk B1 B2 C1 B2 (187, 374, 375); C1 = 375;
    // A2 = 6.
    QTest::newRow("the whole sheet: each row, then the walk of its dependents")
        << folha << ""
        << QStringList {"A1=5.0000", "B1=187.0000", "B2=374.0000", "C1=375.0000", "A2=6.0000"}
        << QStringList {"A2", "B1", "B2", "C1", "B1", "B2", "B1", "C1", "B1", "B2", "C1", "B1",
               "B1", "C1", "B2", "B1", "B2", "C1", "B2", "C1", "A2"}
        << QStringList {"B1", "B2"};
    // A1 = A1+1 starts from the stored 3: the row pass gives 4 and its walk gives 5. A2 = 2*2 = 4.
    // Only A1 is reported as circular.
    QTest::newRow("a row that names itself is computed, then once more by its walk")
        << QList<LinhaFormula> {{"A1", "A1+1", 3.0}, {"A2", "2*2", 0.0}} << ""
        << QStringList {"A1=5.0000", "A2=4.0000"} << QStringList {"A1", "A1", "A2"}
        << QStringList {"A1"};
}

// An empty item selects RecalcularFormulas over the whole sheet. Otherwise only the named item's
// dependents are recalculated.
void TstFormulasPlanilha::ciclo()
{
    QFETCH(QList<LinhaFormula>, linhas);
    QFETCH(QString, item);
    QFETCH(QStringList, esperado);
    QFETCH(QStringList, ordem);
    QFETCH(QStringList, ciclo);
    const ResultadoRecalculo resultado
        = item.isEmpty() ? RecalcularFormulas(linhas) : RecalcularDependentes(linhas, item);
    QCOMPARE(valores(resultado.linhas), esperado);
    QCOMPARE(resultado.recalculados, ordem);
    QCOMPARE(resultado.ciclo, ciclo);
    // The warning lists the cycle's items joined with ", ", for example "B1, B2".
    QCOMPARE(resultado.aviso,
        QStringLiteral("Referência circular entre as fórmulas dos itens %1: seus valores foram "
                       "calculados na ordem da planilha e podem não estar corretos, favor "
                       "corrigir as fórmulas.")
            .arg(ciclo.join(", ")));
}

void TstFormulasPlanilha::renomear_data()
{
    QTest::addColumn<QString>("antigo");
    QTest::addColumn<QString>("novo");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("renomeada");
    QTest::newRow("A1 to C1 in A1+A2") << "A1"
                                       << "C1"
                                       << "A1+A2"
                                       << "C1+A2";
    // Only whole names are replaced. A12 starts with A1 but is left alone.
    QTest::newRow("A12 is another name") << "A1"
                                         << "C1"
                                         << "A12+B1"
                                         << "A12+B1";
    QTest::newRow("BA1 is another name") << "A1"
                                         << "C1"
                                         << "BA1*2"
                                         << "BA1*2";
    // The scan goes on past the untouched A10 and still renames the A1 that follows it.
    QTest::newRow("after a longer name the later A1 is renamed") << "A1"
                                                                 << "A9"
                                                                 << "A10+A1"
                                                                 << "A10+A9";
    // The old name matches in any case, and the rewritten formula comes back upper-cased.
    QTest::newRow("every occurrence, stored upper-cased") << "a1"
                                                          << "a9"
                                                          << "a1*(A1+2)"
                                                          << "A9*(A9+2)";
    // Inserted text is not scanned again, so the A1 inside the new BA1 is not renamed once more.
    QTest::newRow("to a name that holds the old one: no endless renaming") << "A1"
                                                                           << "BA1"
                                                                           << "A1+A2"
                                                                           << "BA1+A2";
    // A formula without the name keeps its original case: "a2+3" is not upper-cased.
    QTest::newRow("a formula without the name keeps its text") << "A1"
                                                               << "C1"
                                                               << "a2+3"
                                                               << "a2+3";
}

void TstFormulasPlanilha::renomear()
{
    QFETCH(QString, antigo);
    QFETCH(QString, novo);
    QFETCH(QString, formula);
    QFETCH(QString, renomeada);
    // X2 has an empty formula and must come back empty, unchanged.
    const QList<LinhaFormula> linhas = {{"X1", formula, 0.0}, {"X2", "", 3.0}};
    QCOMPARE(formulas(RenomearReferencias(linhas, antigo, novo)), QStringList({renomeada, ""}));
}

// Names longer than five characters keep their own dependents, also when they share the first
// five characters.
void TstFormulasPlanilha::nomesLongos()
{
    QList<LinhaFormula> linhas = {{"ENCARGO01", "", 1.0}, {"ENCARGO02", "", 2.0},
        {"X1", "encargo02*10", 0.0}, {"X2", "ENCARGO01+1", 0.0}};
    // Only X2 reads ENCARGO01: X2 = 1+1 = 2. X1 reads ENCARGO02, so it stays at 0 and is not
    // listed.
    ResultadoRecalculo resultado = RecalcularDependentes(linhas, "ENCARGO01");
    QCOMPARE(resultado.recalculados, QStringList {"X2"});
    QCOMPARE(valores(resultado.linhas),
        QStringList({"ENCARGO01=1.0000", "ENCARGO02=2.0000", "X1=0.0000", "X2=2.0000"}));

    // RenomearReferencias rewrites only formulas. X1 becomes "ENCARGO0002*10", so the row's own
    // item and value are set by hand on the next lines.
    linhas = RenomearReferencias(linhas, "ENCARGO02", "ENCARGO0002");
    linhas[1].item = "ENCARGO0002";
    linhas[1].valor = 4.0;
    // X1 = 4*10 = 40, and it is the only row recalculated under the new long name.
    resultado = RecalcularDependentes(linhas, "ENCARGO0002");
    QCOMPARE(resultado.recalculados, QStringList {"X1"});
    QCOMPARE(resultado.linhas[2].formula, QStringLiteral("ENCARGO0002*10"));
    QCOMPARE(resultado.linhas[2].valor, 40.0);
}

// Sheet A1 = 10, A2 = 5, A3 = a1+a2*2 (20), B1 = A3+1 (21); one row was just posted.
void TstFormulasPlanilha::aposGravar_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<LinhaFormula>("gravada");
    QTest::addColumn<LinhaFormula>("antes");
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<QStringList>("formulasEsperadas");
    // A3's formula keeps its lower-case text unless a rename rewrites it.
    const QStringList formulasIniciais = {"", "", "a1+a2*2", "A3+1"};
    // A1 goes from 10 to 20: A3 = 20 + 5*2 = 30, then B1 = 30+1 = 31.
    QTest::newRow("a changed value recomputes the dependents in order")
        << 0 << LinhaFormula {"A1", "", 20.0} << LinhaFormula {"A1", "", 10.0}
        << QStringList {"A1=20.0000", "A2=5.0000", "A3=30.0000", "B1=31.0000"} << formulasIniciais;
    // A3's new formula gives 10*3 = 30, replacing the stale 20, and B1 follows at 31.
    QTest::newRow("a typed formula computes its row, then the dependents")
        << 2 << LinhaFormula {"A3", "A1*3", 20.0} << LinhaFormula {"A3", "a1+a2*2", 20.0}
        << QStringList {"A1=10.0000", "A2=5.0000", "A3=30.0000", "B1=31.0000"}
        << QStringList {"", "", "A1*3", "A3+1"};
    // The value is unchanged, so A3 and B1 keep 20 and 21. A3's formula is rewritten, upper-cased,
    // to read C1.
    QTest::newRow("a renamed item is renamed inside the formulas")
        << 0 << LinhaFormula {"C1", "", 10.0} << LinhaFormula {"A1", "", 10.0}
        << QStringList {"C1=10.0000", "A2=5.0000", "A3=20.0000", "B1=21.0000"}
        << QStringList {"", "", "C1+A2*2", "A3+1"};
    // A3 = 1 + 5*2 = 11 and B1 = 12, read through the new name C1.
    QTest::newRow("renamed and changed: the dependents read the new name")
        << 0 << LinhaFormula {"C1", "", 1.0} << LinhaFormula {"A1", "", 10.0}
        << QStringList {"C1=1.0000", "A2=5.0000", "A3=11.0000", "B1=12.0000"}
        << QStringList {"", "", "C1+A2*2", "A3+1"};
}

void TstFormulasPlanilha::aposGravar()
{
    QFETCH(int, indice);
    QFETCH(LinhaFormula, gravada);
    QFETCH(LinhaFormula, antes);
    QFETCH(QStringList, esperado);
    QFETCH(QStringList, formulasEsperadas);
    QList<LinhaFormula> linhas
        = {{"A1", "", 10.0}, {"A2", "", 5.0}, {"A3", "a1+a2*2", 20.0}, {"B1", "A3+1", 21.0}};
    // The posted row is written into the list before the call. `antes` gives the function the row
    // as it was before posting.
    linhas[indice] = gravada;
    const ResultadoRecalculo resultado = AposGravarLinhaFormula(linhas, indice, antes);
    QCOMPARE(valores(resultado.linhas), esperado);
    QCOMPARE(formulas(resultado.linhas), formulasEsperadas);
    // None of these postings should produce an error.
    QCOMPARE(resultado.erros, QStringList());
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TstFormulasPlanilha)
#include "tst_formulasplanilha.moc"
