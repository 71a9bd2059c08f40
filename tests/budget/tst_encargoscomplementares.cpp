/*
 * Checks the functions of EncargosComplementares.h against hand-worked figures. It covers labour
 * hours summed from budget rows across works, and team hours from site-administration rows under
 * the sheet rule and the model rule. It also covers the cost terms derived from hours, periods and
 * prices, the model's day-based transport and meal sums, and the row that carries that sum. Small
 * helpers build rows that hold only the fields these calculations read, and one fixed price set
 * serves most cases. Each data slot feeds its test slot row by row through QFETCH.
 */
#include "tests/budget/NotacaoPlanilha.h"

#include "client/budget/calc/EncargosComplementares.h"

#include <QTest>

using namespace vosk;
using namespace vosk::budget;

namespace {

// Every row gets source VOSK so that its (source, code) pair can match the keys the horasMaoDeObra
// test puts in its lookup maps.
LinhaOrcamento linha(QChar servicoInsumo, int codigo, const QString &unidade, double quantidade)
{
    LinhaOrcamento l;
    l.numero = NumeroDe("01.001");
    l.servicoInsumo = servicoInsumo;
    l.fonte = QStringLiteral("VOSK");
    l.codigoItem = codigo;
    l.unidade = unidade;
    l.quantidade = quantidade;
    return l;
}

// Only unit, quantity and length are set; the expectations in horasEquipe_data come from quantity
// × length × an hour factor that depends on the unit.
LinhaAdminLocal equipe(const QString &unidade, double quantidade, double prazo)
{
    LinhaAdminLocal l;
    l.unidade = unidade;
    l.quantidade = quantidade;
    l.prazo = prazo;
    return l;
}

// CVT 4.50, SS 1,500.00, SO 2,500.00, CR 15.00, CE 120.00, CMS 20.00, CMK 90.00, CCB 150.00.
PrecosEncargosComplementares precos()
{
    // Values fill the fields in declaration order, so they must follow the order in the comment
    // above; the SMC figure in termos_data takes 2500 from the third value and 1500 from the
    // second.
    return {4.50, 1500.00, 2500.00, 15.00, 120.00, 20.00, 90.00, 150.00};
}

} // namespace

class TstEncargosComplementares : public QObject
{
    Q_OBJECT

private slots:
    void horasMaoDeObra_data();
    void horasMaoDeObra();
    void horasEquipe_data();
    void horasEquipe();
    void termos_data();
    void termos();
    void modelo();
    void linhaDaEquipe();
};

// Service VOSK 1 has labour quantities 1.5 and 0.25 in its summary; input VOSK 2 is labour,
// VOSK 3 material.
void TstEncargosComplementares::horasMaoDeObra_data()
{
    QTest::addColumn<QList<LinhaOrcamento>>("linhas");
    QTest::addColumn<double>("horas");
    // A service row multiplies its quantity by the sum of its summary's labour quantities: 2 ×
    // (1.5 + 0.25) = 3.5.
    QTest::newRow("a service counts every labour input of its summary: 2 x 1.75")
        << QList<LinhaOrcamento> {linha('S', 1, "m2", 2)} << 4.0; // 3.5 rounds to 4
    QTest::newRow("a labour input in h adds its quantity; 10.5 alone gives 11")
        << QList<LinhaOrcamento> {linha('I', 2, "h", 10.5)} << 11.0;
    // The hour unit is matched regardless of case.
    QTest::newRow("upper-case H counts") << QList<LinhaOrcamento> {linha('I', 2, "H", 3)} << 3.0;
    // An input adds its quantity only when its type is 'P' and its unit is an hour; here the unit
    // fails, and in the next row the type fails.
    QTest::newRow("the labour input in un adds nothing")
        << QList<LinhaOrcamento> {linha('I', 2, "un", 100)} << 0.0;
    QTest::newRow("a material in h adds nothing")
        << QList<LinhaOrcamento> {linha('I', 3, "h", 100)} << 0.0;
    // A service missing from maoDeObraPorServico contributes 0 instead of failing.
    QTest::newRow("a service the undertaking lacks is skipped")
        << QList<LinhaOrcamento> {linha('S', 9, "m2", 100)} << 0.0;
    QTest::newRow("no labour at all: THH 0") << QList<LinhaOrcamento> {} << 0.0;
    // Rounding is applied once, to the grand total: 3.5 + 10.5 = 14, where rounding each part
    // first would give 4 + 11 = 15; the row in un adds nothing.
    QTest::newRow("everything together: 3.5 + 10.5") << QList<LinhaOrcamento> {
        linha('S', 1, "m2", 2), linha('I', 2, "h", 10.5),
        linha('I', 2, "un", 100)} << 14.0;
}

void TstEncargosComplementares::horasMaoDeObra()
{
    QFETCH(QList<LinhaOrcamento>, linhas);
    QFETCH(double, horas);
    DadosHorasMaoDeObra dados;
    // The two labour quantities of service VOSK 1 sum to 1.75, the factor that service rows
    // multiply.
    dados.maoDeObraPorServico.insert({"VOSK", 1}, {1.5, 0.25});
    dados.tipoInsumo.insert({"VOSK", 2}, QLatin1Char('P'));
    // 'M' makes VOSK 3 a non-labour input, so it adds nothing even in h.
    dados.tipoInsumo.insert({"VOSK", 3}, QLatin1Char('M'));
    // The rows go half into each of two works: every work counts.
    ObraOrcamento primeira, segunda;
    // With three rows, the service and the un input fall into the first work and the hour input
    // into the second, so the 14 can only come from summing both works.
    for (int i = 0; i < linhas.size(); ++i)
        (i % 2 ? segunda : primeira).linhas.append(linhas[i]);
    QCOMPARE(CalcularHorasMaoDeObra({primeira, segunda}, dados), horas);
}

void TstEncargosComplementares::horasEquipe_data()
{
    QTest::addColumn<QList<LinhaAdminLocal>>("linhas");
    QTest::addColumn<double>("horas");
    QTest::addColumn<double>("horasModelo");
    // Mês counts 180 hours per month: 2 × 12 × 180 = 4320. The model rule counts nothing for this
    // spelling.
    QTest::newRow("2 persons for 12 months in Mês: 4320 hours")
        << QList<LinhaAdminLocal> {equipe("Mês", 2, 12)} << 4320.0 << 0.0;
    QTest::newRow("the same in vb adds nothing")
        << QList<LinhaAdminLocal> {equipe("vb", 2, 12)} << 0.0 << 0.0;
    // Both rules agree here: 1 × 12 × 180 = 2160 plus 2 × 200 = 400 gives 2560, so for unit H the
    // length itself is hours.
    QTest::newRow("engineer MES 1 x 12 and foreman H 2 x 200: 2560")
        << QList<LinhaAdminLocal> {equipe("MES", 1, 12), equipe("H", 2, 200)} << 2560.0 << 2560.0;
    // The sheet rule still counts lower-case mês; the model rule drops it and keeps only the 400
    // hours in H.
    QTest::newRow("the engineer typed mês: the model counts 400")
        << QList<LinhaAdminLocal> {equipe("mês", 1, 12), equipe("H", 2, 200)} << 2560.0 << 400.0;
    QTest::newRow("quantity 0 adds nothing")
        << QList<LinhaAdminLocal> {equipe("H", 0, 200)} << 0.0 << 0.0;
    // The h unit counts in either case. The sheet rule ignores the term 1 × −50, while the model
    // rule adds it: 400 − 50 = 350.
    QTest::newRow("a negative term: the sheet skips it, the model subtracts")
        << QList<LinhaAdminLocal> {equipe("H", 2, 200), equipe("h", 1, -50)} << 400.0 << 350.0;
    // 0.5 × 3 = 1.5 becomes 2 under both rules.
    QTest::newRow("the sum rounds to a whole number")
        << QList<LinhaAdminLocal> {equipe("H", 0.5, 3)} << 2.0 << 2.0;
}

void TstEncargosComplementares::horasEquipe()
{
    QFETCH(QList<LinhaAdminLocal>, linhas);
    QFETCH(double, horas);
    QFETCH(double, horasModelo);
    QCOMPARE(CalcularHorasEquipe(linhas), horas);
    QCOMPARE(CalcularHorasEquipeModelo(linhas), horasModelo);
}

void TstEncargosComplementares::termos_data()
{
    QTest::addColumn<double>("horas");
    QTest::addColumn<int>("periodos");
    QTest::addColumn<PrecosEncargosComplementares>("entrada");
    QTest::addColumn<TermosEncargosComplementares>("esperado");
    // SMC = 0.7 x 2500 + 0.3 x 1500 = 2200.00; NTC = 10000 / 220 = 45.45: the basket is due.
    QTest::newRow("10,000 h in one period: the six terms")
        << 10000.0 << 1 << precos()
        << TermosEncargosComplementares {2200.00, 10000.0 / 220, 3526.66, 14488.64, 338.79, 909.09,
               4090.91, 6818.18, 30172.27};
    // Cutting the fare to 1.00 and raising both salaries to 5000 pushes the employee's deduction
    // above the fare cost, so the transport term goes negative and still enters the total.
    PrecosEncargosComplementares altos = precos();
    altos.transporte = 1.00;
    altos.salarioServente = altos.salarioProfissional = 5000.00;
    QTest::newRow("the employee's share above the fares: a negative transport term, kept")
        << 1000.0 << 6 << altos
        << TermosEncargosComplementares {
               5000.00, 1000.0 / 1320, -1295.59, 1448.86, 33.88, 90.91, 409.09, 0, 687.15};
    // 8690 / 220 = 39.5 exactly, and the basket is due. In the next row 8687 hours give about
    // 39.486 workers and the basket drops to 0.
    QTest::newRow("exactly 39.5 workers: the basket is due")
        << 8690.0 << 1 << precos()
        << TermosEncargosComplementares {
               2200.00, 39.5, 3064.66, 12590.63, 294.41, 790.00, 3555.00, 5925.00, 26219.70};
    QTest::newRow("39.49 workers: no basket")
        << 8687.0 << 1 << precos()
        << TermosEncargosComplementares {
               2200.00, 8687.0 / 220, 3063.61, 12586.28, 294.31, 789.73, 3553.77, 0, 20287.70};
    // Zero periods yield 0 workers instead of a division by zero, yet the hour-based terms still
    // follow from the 3000 hours.
    QTest::newRow("a schedule without periods: no workers, no basket, no division by zero")
        << 3000.0 << 0 << precos()
        << TermosEncargosComplementares {
               2200.00, 0, 1058.00, 4346.59, 101.64, 272.73, 1227.27, 0, 7006.23};
    // The average salary depends only on the prices, so it stays 2200 when every other term is 0.
    QTest::newRow("no hours: every term 0")
        << 0.0 << 1 << precos() << TermosEncargosComplementares {2200.00, 0, 0, 0, 0, 0, 0, 0, 0};
}

void TstEncargosComplementares::termos()
{
    QFETCH(double, horas);
    QFETCH(int, periodos);
    QFETCH(PrecosEncargosComplementares, entrada);
    QFETCH(TermosEncargosComplementares, esperado);
    const TermosEncargosComplementares t = CalcularEncargosComplementares(horas, periodos, entrada);
    QCOMPARE(t.salarioMedio, esperado.salarioMedio);
    QCOMPARE(t.trabalhadores, esperado.trabalhadores);
    QCOMPARE(t.transporte, esperado.transporte);
    QCOMPARE(t.refeicao, esperado.refeicao);
    QCOMPARE(t.exames, esperado.exames);
    QCOMPARE(t.seguro, esperado.seguro);
    QCOMPARE(t.epi, esperado.epi);
    QCOMPARE(t.cestaBasica, esperado.cestaBasica);
    QCOMPARE(t.total, esperado.total);
    // CestaBasicaDevida must agree with the full calculation: the basket is due exactly when its
    // term is positive.
    QCOMPARE(CestaBasicaDevida(horas, periodos), esperado.cestaBasica > 0);
}

// 2560 hours: 291 days; transport 291 x 4.50 x 2 = 2619.00, meals 291 x 15.00 = 4365.00.
void TstEncargosComplementares::modelo()
{
    // The 2560 hours are the team total from horasEquipe. The expected total is transport plus
    // meals: 2619 + 4365 = 6984.
    const EncargosComplementaresModelo e = CalcularEncargosComplementaresModelo(2560, 4.50, 15.00);
    QCOMPARE(e.dias, 291.0);
    QCOMPARE(e.transporte, 2619.00);
    QCOMPARE(e.refeicao, 4365.00);
    QCOMPARE(e.total, 6984.00);
    // The 400-hour model total from horasEquipe gives 45 days.
    QCOMPARE(CalcularEncargosComplementaresModelo(400, 4.50, 15.00).dias, 45.0);
}

void TstEncargosComplementares::linhaDaEquipe()
{
    // Quantity 3, length 7 and type 'E' are set so the test can show that quantity and length are
    // overwritten.
    LinhaAdminLocal l = equipe("un", 3, 7);
    l.tipoValor = QLatin1Char('E');
    // The row collapses to one unit for one period, priced at the given sum, so its total equals
    // that sum.
    l = LinhaEncargosComplementares(l, 6984.00);
    QCOMPARE(l.quantidade, std::optional<double>(1.0));
    QCOMPARE(l.prazo, std::optional<double>(1.0));
    QCOMPARE(l.valorUnitario, std::optional<double>(6984.00));
    QCOMPARE(l.total, 6984.00);
}

QTEST_GUILESS_MAIN(TstEncargosComplementares)
#include "tst_encargoscomplementares.moc"
