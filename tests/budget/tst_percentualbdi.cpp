/*
 * Tests the BDI calculations on sheets built in memory: the combined percentage of a sheet, the
 * group subtotals, the undertaking's percentage, row totals, input prices and units, the kind
 * given to a new row, and whether a sheet suits the rule. Rows come from the grupo and item
 * helpers, with numbers written with dots and turned into sheet numbers by NumeroDe. Each
 * data-driven slot pairs a _data table with a body that calls one function per row and compares
 * its result.
 */
#include "tests/budget/NotacaoPlanilha.h"

#include "client/budget/calc/PercentualBDI.h"
#include "client/budget/calc/PlanilhaBDI.h"

#include <QTest>

using namespace vosk;
using namespace vosk::budget;

namespace {

// Builds a group row; by default its kind is blank and its group and percentage are zero, so it
// feeds no factor unless they are given.
LinhaBDI grupo(
    const QString &numero, char tipo = ' ', double grupoIncidencia = 0.0, double percentual = 0.0)
{
    return {NumeroDe(numero), true, QLatin1Char(tipo), grupoIncidencia, percentual};
}

// Builds an item row; unlike grupo, every field must be given.
LinhaBDI item(const QString &numero, char tipo, double grupoIncidencia, double percentual)
{
    return {NumeroDe(numero), false, QLatin1Char(tipo), grupoIncidencia, percentual};
}

// Keeps only each row's percentage, in order, so whole sheets can be compared as plain lists.
QList<double> percentuais(const QList<LinhaBDI> &linhas)
{
    QList<double> valores;
    for (const LinhaBDI &linha : linhas)
        valores.append(linha.percentual);
    return valores;
}

// Sheet of the undertaking example: cost group 1 with 10% and 5%, sale group 2 with 10%.
QList<LinhaBDI> exemploEmpreendimento()
{
    return {grupo("01"), item("01.001", 'C', 1, 10), item("01.002", 'C', 1, 5), grupo("02"),
        item("02.001", 'F', 2, 10)};
}

// The last field, 5.00, is the row's current total; the cases that keep their total expect exactly
// this value.
ValoresLinhaBDI valores(char tipo, const QVariant &precoInsumo, const QVariant &quantidade,
    const QVariant &prazo, const QVariant &percentual)
{
    return {QLatin1Char(tipo), Opcional(precoInsumo), Opcional(quantidade), Opcional(prazo),
        Opcional(percentual), 5.00};
}

} // namespace

// Lets QFETCH carry std::optional<double> as a test column in totalLinha.
Q_DECLARE_METATYPE(std::optional<double>)

class TstPercentualBDI : public QObject
{
    Q_OBJECT

private slots:
    void total_data();
    void total();
    void totalizarGrupos_data();
    void totalizarGrupos();
    void empreendimento();
    void totalLinha_data();
    void totalLinha();
    void insumo();
    void novaLinha();
    void adequada();
};

void TstPercentualBDI::total_data()
{
    QTest::addColumn<QList<LinhaBDI>>("linhas");
    QTest::addColumn<double>("bdi");
    QTest::newRow("cost groups 5% and 3%, sale group 10%: 20.17") << QList<LinhaBDI> {grupo("01"),
        item("01.001", 'C', 1, 5), item("01.002", 'C', 2, 3), grupo("02"),
        item("02.001", 'F', 3, 10)} << 20.17; // (1.05 x 1.03 / 0.90 - 1) x 100 = 20.1666...
    // Cost groups multiply: 1.05 x 1.03 = 1.0815, giving 8.15.
    QTest::newRow("only cost groups 1 (5%) and 2 (3%): 8.15")
        << QList<LinhaBDI> {item("01", 'C', 1, 5), item("02", 'C', 2, 3)} << 8.15;
    // Rows of kind N and rows in group 0 are ignored, so the result equals the previous case.
    QTest::newRow("kind N and group 0 do not count") << QList<LinhaBDI> {item("01", 'C', 1, 5),
        item("02", 'C', 2, 3), item("03", 'N', 1, 50), item("04", 'C', 0, 20)}
                                                     << 8.15;
    // Percentages of one group add before multiplying: 2 + 3 gives 1.05, not 1.02 x 1.03.
    QTest::newRow("two rows of one group act as one factor 1.05")
        << QList<LinhaBDI> {item("01", 'C', 1, 2), item("02", 'C', 1, 3)} << 5.0;
    // A sale sum of 100% would divide by zero, so only the cost factor 1.10 remains, giving 10.
    QTest::newRow("sale groups reaching 100%: (PC - 1) x 100")
        << QList<LinhaBDI> {item("01", 'C', 1, 10), item("02", 'F', 2, 100)} << 10.0;
    // Cost group 1 sums to 15% and sale group 2 divides by 0.90: 1.15 / 0.90 = 1.2778, so 27.78.
    QTest::newRow("undertaking example: 27.78") << exemploEmpreendimento() << 27.78;
    QTest::newRow("group numbers halve to even: 2.5 joins 2, 3.5 joins 4") << QList<LinhaBDI> {
        item("01", 'C', 2.5, 10), item("02", 'C', 2, 5), item("03", 'C', 3.5, 10),
        item("04", 'C', 4, 5)} << 32.25; // 1.15 x 1.15
    // Only the items' 10 + 5 count; the group's own 15 is not added to them.
    QTest::newRow("a group row carrying its counted items is not counted again")
        << QList<LinhaBDI> {grupo("01", 'C', 1, 15), item("01.001", 'C', 1, 10),
               item("01.002", 'C', 1, 5)}
        << 15.0;
    // With no counted item below it, the group's 15 takes their place.
    QTest::newRow("a group row counts for items that do not") << QList<LinhaBDI> {
        grupo("01", 'C', 1, 15), item("01.001", 'N', 0, 10),
        item("01.002", 'N', 0, 5)} << 15.0;
    // Both groups carry 4, yet only the deeper 01.001 counts, so the result is 4 and not 8.16.
    QTest::newRow("nested group rows: only the innermost counted one") << QList<LinhaBDI> {
        grupo("01", 'C', 1, 4), grupo("01.001", 'C', 1, 4),
        item("01.001.001", 'N', 0, 4)} << 4.0;
    // No rows give no factor and a BDI of 0.
    QTest::newRow("empty sheet") << QList<LinhaBDI>() << 0.0;
}

void TstPercentualBDI::total()
{
    QFETCH(QList<LinhaBDI>, linhas);
    QFETCH(double, bdi);
    // The expected figures have two decimals, so this comparison of doubles passes only when the
    // result is rounded to them.
    QCOMPARE(CalcularTotalBDI(linhas), bdi);
}

void TstPercentualBDI::totalizarGrupos_data()
{
    QTest::addColumn<QList<LinhaBDI>>("linhas");
    QTest::addColumn<QList<double>>("esperado");
    // Groups sum only item rows: 01 gets 1 + 2 + 3 + 4 = 10, 01.001 gets 1 + 2 + 3 = 6, 01.001.002
    // gets 2 + 3 = 5, and group 02 drops its 99 for its one item's 10.
    QTest::newRow("level-1 group sums every line of its block, levels 3 and 4 too")
        << QList<LinhaBDI> {grupo("01"), grupo("01.001"), item("01.001.001", 'C', 1, 1),
               grupo("01.001.002"), item("01.001.002.001", 'C', 1, 2),
               item("01.001.002.002", 'C', 1, 3), item("01.002", 'C', 1, 4),
               grupo("02", 'C', 0, 99), item("02.001", 'F', 2, 10)}
        << QList<double> {10, 6, 1, 5, 2, 3, 4, 10, 10};
    // The level-4 group keeps its 7 and adds nothing to the groups above it, which carry only the
    // item's 2.
    QTest::newRow("a level-4 group is left alone") << QList<LinhaBDI> {grupo("01"), grupo("01.001"),
        grupo("01.001.001"), grupo("01.001.001.001", 'C', 0, 7), item("01.001.001.002", 'C', 1, 2)}
                                                   << QList<double> {2, 2, 2, 7, 2};
    // 0.33333 + 0.33333 = 0.66666 is rounded to 0.6667, while the items keep their five decimals.
    QTest::newRow("sums rounded to 4 decimals") << QList<LinhaBDI> {grupo("01"),
        item("01.001", 'C', 1, 0.33333), item("01.002", 'C', 1, 0.33333)}
                                                << QList<double> {0.6667, 0.33333, 0.33333};
}

void TstPercentualBDI::totalizarGrupos()
{
    QFETCH(QList<LinhaBDI>, linhas);
    QFETCH(QList<double>, esperado);
    QCOMPARE(percentuais(TotalizarGruposBDI(linhas)), esperado);
}

void TstPercentualBDI::empreendimento()
{
    QList<LinhaBDI> linhas = exemploEmpreendimento();
    linhas[0] = grupo("01", 'C', 1, 80); // stale group sum: recomputed to 15 and not counted
    // With kind C the percentage comes from the sheet, and the 12.5 passed in is not used.
    QCOMPARE(PercentualBDIEmpreendimento(QLatin1Char('C'), 12.5, linhas), 27.78);
    // With kind A the 12.5 passed in comes back as it is.
    QCOMPARE(PercentualBDIEmpreendimento(QLatin1Char('A'), 12.5, linhas), 12.5);
}

// The undertaking's total value is 184.80; a row linked to an input reads the input's price
// (labour 10.00 a month: 2,200.00), its group number plays no part.
void TstPercentualBDI::totalLinha_data()
{
    QTest::addColumn<ValoresLinhaBDI>("linha");
    QTest::addColumn<std::optional<double>>("total");
    // 10% of 184.80 is 18.48.
    QTest::newRow("F: 10% of the total value")
        << valores('F', QVariant(), QVariant(), QVariant(), 10) << std::optional(18.48);
    QTest::newRow("F without a percentage: no total")
        << valores('F', QVariant(), QVariant(), QVariant(), QVariant()) << std::optional<double>();
    // 2,200.00 x 2 x 12 = 52,800.00; the 1.5% plays no part.
    QTest::newRow("C with an input: price x quantity x term")
        << valores('C', 2200.00, 2, 12, 1.5) << std::optional(52800.00);
    // A missing term counts as zero, so the product is 0 and not the kept 5.00.
    QTest::newRow("C with an input, no term: 0")
        << valores('C', 2200.00, 2, QVariant(), 1.5) << std::optional(0.0);
    QTest::newRow("C without an input keeps its total")
        << valores('C', QVariant(), 2, 12, 1.5) << std::optional(5.00);
    // Kind N keeps its total even with an input price, a quantity and a term.
    QTest::newRow("N keeps its total") << valores('N', 2200.00, 2, 12, 10) << std::optional(5.00);
}

void TstPercentualBDI::totalLinha()
{
    QFETCH(ValoresLinhaBDI, linha);
    QFETCH(std::optional<double>, total);
    QCOMPARE(TotalLinhaBDI(linha, 184.80), total);
    // The list form gives one total per row, in the same order, matching the single-row result.
    QCOMPARE(
        CalcularTotaisBDI({linha, linha}, 184.80), QList<std::optional<double>>({total, total}));
}

void TstPercentualBDI::insumo()
{
    // With the flag set, the input is priced at 220 times its price: 10.00 becomes 2,200.00;
    // without it, the price is unchanged.
    QCOMPARE(PrecoInsumoBDI(10.00, true), 2200.00);
    QCOMPARE(PrecoInsumoBDI(10.00, false), 10.00);
    // The same flag turns the unit into "mês"; without it, the unit stays.
    QCOMPARE(UnidadeDoInsumo("kg", true), QStringLiteral("mês"));
    QCOMPARE(UnidadeDoInsumo("kg", false), QStringLiteral("kg"));
}

void TstPercentualBDI::novaLinha()
{
    const QList<LinhaBDI> linhas = {grupo("01", 'F'), grupo("02", 'N'), grupo("02.001", 'C')};
    // A new row takes the kind of the innermost group above its number: 01.003 falls under 01,
    // which is F.
    QCOMPARE(TipoNovaLinhaBDI(linhas, NumeroDe("01.003")), QLatin1Char('F'));
    QCOMPARE(TipoNovaLinhaBDI(linhas, NumeroDe("02.002")), QLatin1Char('N'));
    // 02.001.001 takes C from 02.001, not N from 02.
    QCOMPARE(TipoNovaLinhaBDI(linhas, NumeroDe("02.001.001")), QLatin1Char('C'));
    // With no group above it, or on an empty sheet, the kind is C.
    QCOMPARE(TipoNovaLinhaBDI(linhas, NumeroDe("03")), QLatin1Char('C'));
    QCOMPARE(TipoNovaLinhaBDI({}, NumeroDe("01")), QLatin1Char('C'));
}

// Group numbers of 0.5 or less round to 0: the sheet does not suit the rule; 0.51 does.
void TstPercentualBDI::adequada()
{
    QVERIFY(!PlanilhaBDIAdequada({item("01", 'C', 0.5, 5), item("02", 'C', 0.25, 5)}));
    QVERIFY(PlanilhaBDIAdequada({item("01", 'C', 0.5, 5), item("02", 'C', 0.51, 5)}));
    // An empty sheet does not suit the rule either.
    QVERIFY(!PlanilhaBDIAdequada({}));
}

// Runs the slots with a core application only, with no GUI.
QTEST_GUILESS_MAIN(TstPercentualBDI)
#include "tst_percentualbdi.moc"
