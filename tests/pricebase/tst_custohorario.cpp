/*
 * Checks the hourly cost of an equipment item as CalcularCustoEquipamento derives it from
 * technical data, input prices, a period's charges and interest, and a cost variant. Trator builds
 * the shared tractor and Mes builds the period. Data-driven rows vary the insurance flag, fuel and
 * crew prices and the variant, and check each cost part and both totals. Separate tests cover the
 * two-step rounding, missing data, zero divisors and costs too large for a NUMERIC(18,2) column.
 * Each test makes one call and inspects the result's situation, costs, error text and overflowing
 * field.
 */
#include "client/pricebase/calc/CustoHorario.h"

#include <QTest>

using namespace vosk::pricebase;

// Registers VarianteCusto with the meta-type system, so it can be a QTest column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(VarianteCusto)

namespace {

// Aq 100 000.00, R 20 %, N 5 years, H 2 000 h, K 0.8, U 0.15, P 100 HP.
DadosTecnicosEquipamento Trator(const QString &seguro)
{
    DadosTecnicosEquipamento d;
    d.aquisicao = 100000.0;
    d.residual = 20;
    d.vidaUtil = 5;
    d.horasAno = 2000;
    d.coefManutencao = 0.8;
    d.usoMaterial = 0.15;
    d.potencia = 100.0;
    // Only upper-case "S" adds interest in the window variant; the lower-case row below gets none.
    d.incideSeguro = seguro;
    return d;
}

// encargo and juros are percentages. An encargo of 120 becomes the 2.20 factor on crew in the
// batch row, and a juros of 12 becomes the 12 % interest of the closing rows.
DadosPeriodo Mes(double encargo, double juros)
{
    return {{2024, 1, 1}, true, encargo, juros};
}

} // namespace

class TestCustoHorario : public QObject
{
    Q_OBJECT

private slots:
    void variantes_data();
    void variantes();
    void arredondamentoEmDoisPassos();
    void dadosIncompletosNaoCalculam();
    void divisoesSemResultado_data();
    void divisoesSemResultado();
    void custoAlemDaColuna_data();
    void custoAlemDaColuna();
};

void TestCustoHorario::variantes_data()
{
    QTest::addColumn<VarianteCusto>("variante");
    QTest::addColumn<QString>("seguro");
    QTest::addColumn<double>("combAdotado");
    QTest::addColumn<double>("combColetado");
    QTest::addColumn<double>("equipeQtd"); // 0: no crew row
    QTest::addColumn<double>("equipeAdotado");
    QTest::addColumn<double>("equipeColetado");
    QTest::addColumn<double>("encargo");
    QTest::addColumn<double>("juros");
    // The expected interest, material (fuel) and crew costs, in that order.
    QTest::addColumn<double>("j");
    QTest::addColumn<double>("f");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("produtivo");
    QTest::addColumn<double>("improdutivo");

    // Always: D = (100 000 - 20 000) / (5 x 2 000) = 8.00; M = 0.8 x 100 000 / 10 000 = 8.00.
    // F = 100 x 0.15 x 5.00 = 75.00.
    const auto J = VarianteCusto::JanelaInsumos, L = VarianteCusto::Lote,
               F = VarianteCusto::Fechamento;
    // The window variant ignores the 12 % interest when the insurance flag is N, so the interest
    // is 0 and productive is 8 + 0 + 8 + 75 + 0 = 91.
    QTest::newRow("window, no insurance: 8 + 0 + 8 + 75 + 0")
        << J << "N" << 5.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 12.0 << 0.0 << 75.0 << 0.0 << 91.0
        << 0.0;
    // encargo is 120 here, but with no crew row the charges have nothing to multiply.
    QTest::newRow("batch, no insurance: same as the window")
        << L << "N" << 5.0 << 0.0 << 0.0 << 0.0 << 0.0 << 120.0 << 12.0 << 0.0 << 75.0 << 0.0
        << 91.0 << 0.0;
    // J = 6 x 100 000 x 0.025 / (2 x 5 x 2 000) = 0.75.
    QTest::newRow("window, insurance S: interest 0.75, unproductive stays C")
        << J << "S" << 5.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 12.0 << 0.75 << 75.0 << 0.0
        << 91.75 << 0.0;
    QTest::newRow("window, insurance lower-case s counts as not S")
        << J << "s" << 5.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 12.0 << 0.0 << 75.0 << 0.0 << 91.0
        << 0.0;
    // J = R2(100 000 x 0.12 x 1.12^5 / ((1.12^5 - 1) x 2 000) - 8.00) = R2(13.8705 - 8) = 5.87;
    // unproductive D + J + C = 8 + 5.87 + 0.
    QTest::newRow("closing, 12 % interest whatever the insurance flag")
        << F << "N" << 5.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 12.0 << 5.87 << 75.0 << 0.0
        << 96.87 << 13.87;
    // C = 2 x 10.00 = 20.00.
    QTest::newRow("window, crew 2 x 10.00") << J << "N" << 5.0 << 0.0 << 2.0 << 10.0 << 0.0 << 120.0
                                            << 12.0 << 0.0 << 75.0 << 20.0 << 111.0 << 20.0;
    // 8 + 5.87 + 8 + 75 + 20 = 116.87; unproductive 8 + 5.87 + 20 = 33.87.
    QTest::newRow("closing, crew 2 x 10.00 without charges")
        << F << "N" << 5.0 << 0.0 << 2.0 << 10.0 << 0.0 << 120.0 << 12.0 << 5.87 << 75.0 << 20.0
        << 116.87 << 33.87;
    // C = R2(2 x 10.00 x 2.20) = 44.00.
    QTest::newRow("batch, crew 2 x 10.00 with 120 % social charges")
        << L << "N" << 5.0 << 0.0 << 2.0 << 10.0 << 0.0 << 120.0 << 12.0 << 0.0 << 75.0 << 44.0
        << 135.0 << 44.0;
    // When the adopted price is 0, the window variant falls back to the collected price; the batch
    // and closing rows below keep the 0.
    QTest::newRow("window, labour adopted 0 collected 9.00: uses 9.00")
        << J << "N" << 5.0 << 0.0 << 1.0 << 0.0 << 9.0 << 0.0 << 12.0 << 0.0 << 75.0 << 9.0 << 100.0
        << 9.0;
    QTest::newRow("batch, labour adopted 0 collected 9.00: uses 0")
        << L << "N" << 5.0 << 0.0 << 1.0 << 0.0 << 9.0 << 0.0 << 12.0 << 0.0 << 75.0 << 0.0 << 91.0
        << 0.0;
    // Closing: 8 + 5.87 + 8 + 75 + 0.
    QTest::newRow("closing, labour adopted 0 collected 9.00: uses 0")
        << F << "N" << 5.0 << 0.0 << 1.0 << 0.0 << 9.0 << 0.0 << 12.0 << 5.87 << 75.0 << 0.0
        << 96.87 << 13.87;
    // F = 100 x 0.15 x 4.00 = 60.00.
    QTest::newRow("window, fuel adopted 0 collected 4.00: uses 4.00")
        << J << "N" << 0.0 << 4.0 << 0.0 << 0.0 << 0.0 << 0.0 << 12.0 << 0.0 << 60.0 << 0.0 << 76.0
        << 0.0;
    // The batch variant charges no fuel on a 0 adopted price, so productive is only D + M = 8 + 8
    // = 16.
    QTest::newRow("batch, fuel adopted 0 collected 4.00: fuel costs 0")
        << L << "N" << 0.0 << 4.0 << 0.0 << 0.0 << 0.0 << 0.0 << 12.0 << 0.0 << 0.0 << 0.0 << 16.0
        << 0.0;
    // 3 x 3.3333 = 9.9999 kept at 4 decimals, stored 10.00.
    QTest::newRow("window, crew product kept at 4 decimals then stored at cents")
        << J << "N" << 5.0 << 0.0 << 3.0 << 3.3333 << 0.0 << 0.0 << 12.0 << 0.0 << 75.0 << 10.0
        << 101.0 << 10.0;
}

// Runs once per row of variantes_data, with a new price set and tractor for each call.
void TestCustoHorario::variantes()
{
    QFETCH(VarianteCusto, variante);
    QFETCH(QString, seguro);
    QFETCH(double, combAdotado);
    QFETCH(double, combColetado);
    QFETCH(double, equipeQtd);
    QFETCH(double, equipeAdotado);
    QFETCH(double, equipeColetado);
    QFETCH(double, encargo);
    QFETCH(double, juros);

    PrecosEquipamento precos;
    precos.combustivel = PrecoInsumo {combAdotado, combColetado};
    // A crew line is added only for a positive quantity, so equipeQtd 0 means no crew at all
    // rather than a zero-quantity crew.
    if (equipeQtd > 0)
        precos.equipe.append({equipeQtd, PrecoInsumo {equipeAdotado, equipeColetado}});
    const ResultadoCustoEquipamento r
        = CalcularCustoEquipamento(Trator(seguro), precos, Mes(encargo, juros), variante);

    // D and M are 8.00 in every row, because the rows vary only prices, the insurance flag and the
    // period.
    QCOMPARE(r.situacao, ResultadoCustoEquipamento::Situacao::Calculado);
    QCOMPARE(r.custo.depreciacao, 8.0);
    QCOMPARE(r.custo.manutencao, 8.0);
    // QTEST compares against the named column of the current data row.
    QTEST(r.custo.juros, "j");
    QTEST(r.custo.material, "f");
    QTEST(r.custo.pessoal, "c");
    QTEST(r.custo.produtivo, "produtivo");
    QTEST(r.custo.improdutivo, "improdutivo");
}

void TestCustoHorario::arredondamentoEmDoisPassos()
{
    // Aq 1 249.50, no residual, N x H = 10 000: D = 0.12495, first to 4 decimals with ties to
    // even (0.1250), then to cents half away from zero: 0.13 (one step would give 0.12).
    // M = 1 x 1 249.50 / 10 000 likewise 0.13.
    DadosTecnicosEquipamento d = Trator(QStringLiteral("N"));
    // With no residual and N x H still 10 000, D is the acquisition value divided by 10 000.
    d.aquisicao = 1249.50;
    d.residual = 0;
    d.coefManutencao = 1.0;
    // Zero power zeroes the fuel term, so material is 0 whatever the prices are.
    d.potencia = 0.0;
    const ResultadoCustoEquipamento r
        = CalcularCustoEquipamento(d, {}, Mes(0, 12), VarianteCusto::JanelaInsumos);
    QCOMPARE(r.custo.depreciacao, 0.13);
    QCOMPARE(r.custo.manutencao, 0.13);
    QCOMPARE(r.custo.material, 0.0);
    QCOMPARE(r.custo.produtivo, 0.26);
}

// Missing technical data yields SemDados rather than Erro, and the error text stays empty.
void TestCustoHorario::dadosIncompletosNaoCalculam()
{
    DadosTecnicosEquipamento d = Trator(QStringLiteral("N"));
    // The residual is cleared, not set to 0; an empty value is what leads to SemDados.
    d.residual.reset();
    const ResultadoCustoEquipamento r
        = CalcularCustoEquipamento(d, {}, Mes(0, 12), VarianteCusto::JanelaInsumos);
    QCOMPARE(r.situacao, ResultadoCustoEquipamento::Situacao::SemDados);
    QVERIFY(r.erro.isEmpty());

    // An empty acquisition value counts as 0 and still computes.
    DadosTecnicosEquipamento semAquisicao = Trator(QStringLiteral("N"));
    // The residual of 20 % then applies to 0, so D = 0 and M = 0, and productive is only the fuel:
    // 100 x 0.15 x 5.00 = 75.
    semAquisicao.aquisicao.reset();
    PrecosEquipamento precos;
    precos.combustivel = PrecoInsumo {5.0, 0.0};
    const ResultadoCustoEquipamento s
        = CalcularCustoEquipamento(semAquisicao, precos, Mes(0, 12), VarianteCusto::Lote);
    QCOMPARE(s.situacao, ResultadoCustoEquipamento::Situacao::Calculado);
    QCOMPARE(s.custo.produtivo, 75.0);
}

// Each row makes a divisor zero. A life of 0 or 0 hours a year makes N x H zero. The closing
// variant at 0 % interest gives (1 + 0)^5 - 1 = 0 in its capital-recovery denominator.
void TestCustoHorario::divisoesSemResultado_data()
{
    QTest::addColumn<int>("vida");
    QTest::addColumn<int>("horas");
    QTest::addColumn<double>("juros");
    QTest::addColumn<VarianteCusto>("variante");
    QTest::newRow("life 0") << 0 << 2000 << 12.0 << VarianteCusto::JanelaInsumos;
    QTest::newRow("hours per year 0") << 5 << 0 << 12.0 << VarianteCusto::Lote;
    QTest::newRow("closing with interest 0") << 5 << 2000 << 0.0 << VarianteCusto::Fechamento;
}

void TestCustoHorario::divisoesSemResultado()
{
    QFETCH(int, vida);
    QFETCH(int, horas);
    QFETCH(double, juros);
    QFETCH(VarianteCusto, variante);
    DadosTecnicosEquipamento d = Trator(QStringLiteral("N"));
    d.vidaUtil = vida;
    d.horasAno = horas;
    const ResultadoCustoEquipamento r = CalcularCustoEquipamento(d, {}, Mes(0, juros), variante);
    // A zero divisor is reported as Erro with a non-empty message, never as a computed cost.
    QCOMPARE(r.situacao, ResultadoCustoEquipamento::Situacao::Erro);
    QVERIFY(!r.erro.isEmpty());
}

void TestCustoHorario::custoAlemDaColuna_data()
{
    QTest::addColumn<double>("aquisicao");
    QTest::addColumn<double>("combustivel");
    QTest::addColumn<VarianteCusto>("variante");
    QTest::addColumn<QString>("campo"); // empty: it fits
    // 10 000 hours of life, no residual nor maintenance: D = Aq / 10 000; M = fuel (1 HP x 1).
    // NUMERIC(18,2) holds 18 digits: 9.999.999.999.999.999,99 at most.
    QTest::newRow("each cost fits, their productive sum does not")
        << 6e19 << 6e15 << VarianteCusto::Lote << "Custo Produtivo";
    QTest::newRow("the same when closing")
        << 6e19 << 6e15 << VarianteCusto::Fechamento << "Custo Produtivo";
    // D = 1e22 / 10 000 = 1e18, so the first cost already passes its own column.
    QTest::newRow("the depreciation past its column")
        << 1e22 << 0.0 << VarianteCusto::JanelaInsumos << QStringLiteral("Depreciação");
    // 4e15 + 4e15 = 8e15 stays under the limit, so the result is Calculado.
    QTest::newRow("at the column's edge") << 4e19 << 4e15 << VarianteCusto::Lote << "";
}

// A cost past what NUMERIC(18,2) holds is reported with its column, never summed into a
// wrapped figure.
void TestCustoHorario::custoAlemDaColuna()
{
    QFETCH(double, aquisicao);
    QFETCH(double, combustivel);
    QFETCH(VarianteCusto, variante);
    QFETCH(QString, campo);
    DadosTecnicosEquipamento d = Trator(QStringLiteral("N"));
    d.aquisicao = aquisicao;
    d.residual = 0;
    d.coefManutencao = 0.0;
    d.usoMaterial = 1.0;
    d.potencia = 1.0;
    PrecosEquipamento precos;
    precos.combustivel = PrecoInsumo {combustivel, 0.0};
    const ResultadoCustoEquipamento r = CalcularCustoEquipamento(d, precos, Mes(0, 12), variante);
    // An empty field name in the row means the figures must fit.
    if (campo.isEmpty()) {
        QCOMPARE(r.situacao, ResultadoCustoEquipamento::Situacao::Calculado);
        QVERIFY(!r.foraDaColuna);
        QCOMPARE(r.custo.produtivo, 8e15);
        return;
    }
    QCOMPARE(r.situacao, ResultadoCustoEquipamento::Situacao::Erro);
    QVERIFY(r.foraDaColuna);
    // foraDaColuna names the first column that overflowed, and the error text quotes that same
    // name.
    QCOMPARE(r.foraDaColuna->campo, campo);
    QVERIFY2(r.erro.contains(QStringLiteral("passa do maior que o campo '%1'").arg(campo)),
        qPrintable(r.erro));
}

// Runs the test without a GUI application, since no widget is involved.
QTEST_GUILESS_MAIN(TestCustoHorario)
#include "tst_custohorario.moc"
