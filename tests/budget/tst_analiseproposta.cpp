/*
 * Tests the proposal analysis, which compares proposed prices with a bid. Prices with BDI are
 * rounded to the cent. Services of the analysed sources are measured against a base price, with an
 * upper and a lower test. Each budget row gets marks: the difference tests on items and the
 * share-growth test on groups. The sheet totals then give three pictures, a verdict and the totals
 * panel's texts. All cases share the Limites set below, so every threshold is checked exactly at
 * and just past its limit.
 */
#include "client/budget/calc/AnaliseProposta.h"

#include <QTest>

using namespace vosk::budget;

Q_DECLARE_METATYPE(vosk::budget::MarcaAnalise)

namespace {

// P1 20 %, P2 70 %, T1 10 %, T2 70 %, W 10 %.
const LimitesAnalise Limites {20, 70, 10, 70, 10};

// Short names for the four marks, so that each data row fits on one line.
constexpr auto Ok = MarcaAnalise::Aprovado;
constexpr auto Falha = MarcaAnalise::Reprovado;
constexpr auto Fora = MarcaAnalise::NaoAnalisado;
constexpr auto NA = MarcaAnalise::NaoSeAplica;

// An item row: only the proposed and bid sale totals matter, and the marks it gets are the
// difference tests.
LinhaAnalise item(double proposto, double licitado)
{
    LinhaAnalise l;
    l.item = true;
    l.totalVenda = proposto;
    l.totalVendaLici = licitado;
    return l;
}

// A group row (item left false): only its share of the work and the bid's share are set.
LinhaAnalise grupo(double percentual, double percentualLici)
{
    LinhaAnalise l;
    l.percentual = percentual;
    l.percentualLici = percentualLici;
    return l;
}

} // namespace

class TstAnaliseProposta : public QObject
{
    Q_OBJECT
private slots:
    void precoComBDI_data();
    void precoComBDI();
    void servicos_data();
    void servicos();
    void linhas_data();
    void linhas();
    void totais_data();
    void totais();
};

void TstAnaliseProposta::precoComBDI_data()
{
    QTest::addColumn<double>("preco");
    QTest::addColumn<double>("bdi");
    QTest::addColumn<double>("esperado");
    // 100.00 x 25 % = 25.00, so 125.00.
    QTest::newRow("100.00 at 25%: 125.00") << 100.00 << 25.0 << 125.00;
    QTest::newRow("40.02 at 25%: the half cent goes up (10.005 to 10.01)")
        << 40.02 << 25.0 << 50.03;
    // 0.99 x 0.5 % = 0.00495 goes to 0.0050 at 4 decimals, then to 0.01 at the cent, so 1.00;
    // rounding straight to the cent would give 0.00.
    QTest::newRow("0.99 at 0.5%: 0.00495 takes 4 decimals first (0.0050), then 0.01")
        << 0.99 << 0.5 << 1.00;
    QTest::newRow("no BDI") << 12.34 << 0.0 << 12.34;
}

void TstAnaliseProposta::precoComBDI()
{
    QFETCH(double, preco);
    QFETCH(double, bdi);
    QFETCH(double, esperado);
    QCOMPARE(PrecoComBDI(preco, bdi), esperado);
}

void TstAnaliseProposta::servicos_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<QVariant>("referencia"); // empty: no price in the reference period
    QTest::addColumn<double>("custo");
    QTest::addColumn<QString>("valores"); // base proposed difference
    QTest::addColumn<double>("percentual");
    QTest::addColumn<MarcaAnalise>("marca1");
    QTest::addColumn<MarcaAnalise>("marca2");
    // Undertaking BDI 25 %, bid BDI 10 %: base = reference x 1.10, proposed = cost x 1.25.
    QTest::newRow("DUVAK 10% above its base passes both")
        << "DUVAK" << QVariant(100.0) << 96.80 << "110.00 121.00 11.00" << 10.0 << Ok << Ok;
    QTest::newRow("exactly 20% above passes")
        << "DUVAK" << QVariant(100.0) << 105.60 << "110.00 132.00 22.00" << 20.0 << Ok << Ok;
    // 105.61 x 1.25 = 132.0125, which becomes 132.01; 22.01 / 110 = 20.009 %, shown as 20.01 and
    // just over P1.
    QTest::newRow("20.01% above fails the upper test")
        << "NUVA" << QVariant(100.0) << 105.61 << "110.00 132.01 22.01" << 20.01 << Falha << Ok;
    QTest::newRow("exactly 70% below passes")
        << "DUVAK" << QVariant(100.0) << 26.40 << "110.00 33.00 -77.00" << -70.0 << Ok << Ok;
    // 26.39 x 1.25 = 32.9875, which becomes 32.99; -77.01 / 110 = -70.009 %, just past P2.
    QTest::newRow("70.01% below fails the lower test")
        << "DUVAK" << QVariant(100.0) << 26.39 << "110.00 32.99 -77.01" << -70.01 << Ok << Falha;
    // The VOSK source gets NaoAnalisado on both tests even though it is far out; only DUVAK and
    // NUVA are analysed.
    QTest::newRow("another source is not analysed")
        << "VOSK" << QVariant(100.0) << 500.0 << "110.00 625.00 515.00" << 468.18 << Fora << Fora;
    // With no reference price even the proposed price stays empty, despite the cost of 50.
    QTest::newRow("no price in the period: empty values, difference 0, both pass")
        << "DUVAK" << QVariant() << 50.0 << "- - -" << 0.0 << Ok << Ok;
}

void TstAnaliseProposta::servicos()
{
    QFETCH(QString, fonte);
    QFETCH(QVariant, referencia);
    QFETCH(double, custo);
    QFETCH(QString, valores);
    QFETCH(double, percentual);
    QFETCH(MarcaAnalise, marca1);
    QFETCH(MarcaAnalise, marca2);
    ServicoAnalise s;
    s.fonte = fonte;
    s = PrecificarServicoAnalise(s,
        referencia.isValid() ? std::optional<double>(referencia.toDouble()) : std::nullopt, custo,
        25, 10);
    const auto t = [](const std::optional<double> &v) {
        return v ? QString::number(*v, 'f', 2) : QStringLiteral("-");
    };
    QCOMPARE(t(s.base) + u' ' + t(s.proposto) + u' ' + t(s.diferenca), valores);
    // The percentage and both marks are set here, over the whole list, not by
    // PrecificarServicoAnalise.
    const ServicoAnalise analisado = AnalisarServicos({s}, Limites).constFirst();
    QCOMPARE(analisado.percentual, percentual);
    QCOMPARE(analisado.marca1, marca1);
    QCOMPARE(analisado.marca2, marca2);
}

void TstAnaliseProposta::linhas_data()
{
    QTest::addColumn<LinhaAnalise>("linha");
    QTest::addColumn<double>("diferenca");
    QTest::addColumn<MarcaAnalise>("marca1");
    QTest::addColumn<MarcaAnalise>("marca2");
    QTest::addColumn<MarcaAnalise>("marca3");
    QTest::addColumn<bool>("aprovada"); // the verdict with this row alone
    // An item's difference is its proposed total over its bid total, minus one, in percent: 110 /
    // 100 gives 10 %. The third mark does not apply to items, and the first two do not apply to
    // groups.
    QTest::newRow("item 10% above its bid") << item(110, 100) << 10.0 << Ok << Ok << NA << true;
    QTest::newRow("item exactly 20% above") << item(120, 100) << 20.0 << Ok << Ok << NA << true;
    QTest::newRow("item 25% above fails") << item(125, 100) << 25.0 << Falha << Ok << NA << false;
    QTest::newRow("item exactly 70% below") << item(30, 100) << -70.0 << Ok << Ok << NA << true;
    QTest::newRow("item 71% below fails") << item(29, 100) << -71.0 << Ok << Falha << NA << false;
    QTest::newRow("item without bid total: difference 0")
        << item(50, 0) << 0.0 << Ok << Ok << NA << true;
    QTest::newRow("group share grown exactly 10%")
        << grupo(55, 50) << 0.0 << NA << NA << Ok << true;
    QTest::newRow("group share grown 12% fails")
        << grupo(56, 50) << 0.0 << NA << NA << Falha << false;
    QTest::newRow("group share shrunk passes") << grupo(20, 50) << 0.0 << NA << NA << Ok << true;
    // With a bid share of 0 the growth test gives NaoSeAplica, and the verdict stays approved.
    QTest::newRow("group without bid share: the test does not apply")
        << grupo(30, 0) << 0.0 << NA << NA << NA << true;
}

void TstAnaliseProposta::linhas()
{
    QFETCH(LinhaAnalise, linha);
    QFETCH(double, diferenca);
    QFETCH(MarcaAnalise, marca1);
    QFETCH(MarcaAnalise, marca2);
    QFETCH(MarcaAnalise, marca3);
    QFETCH(bool, aprovada);
    // A one-row sheet, so the verdict compared below depends on this row's marks alone.
    const AnalisePlanilha a = AnalisarPlanilha({linha}, Limites);
    const LinhaAnalise &l = a.linhas.constFirst();
    QCOMPARE(l.diferenca, diferenca);
    QCOMPARE(l.marca1, marca1);
    QCOMPARE(l.marca2, marca2);
    QCOMPARE(l.marca3, marca3);
    QCOMPARE(a.resultado.situacaoFinal, aprovada);
}

void TstAnaliseProposta::totais_data()
{
    QTest::addColumn<QList<LinhaAnalise>>("linhas");
    QTest::addColumn<QString>("esperado"); // TL TP D, then the three pictures (1 pass, 0 fail)
    QTest::addColumn<QString>("painel"); // the totals panel's three texts
    // Only items count in the totals: 100 + 200 = 300 bid and 105 + 210 = 315 proposed, a
    // difference of 5 %. The group's 100 is left out.
    QTest::newRow("5% above in all: every picture passes")
        << QList<LinhaAnalise> {grupo(100, 100), item(105, 100), item(210, 200)}
        << "300.00 315.00 5.00 111"
        << "300,00 | 315,00 | 5,00%";
    QTest::newRow("exactly 10% above passes the first picture")
        << QList<LinhaAnalise> {item(110, 100)} << "100.00 110.00 10.00 111"
        << "100,00 | 110,00 | 10,00%";
    QTest::newRow("15% above fails the first picture, the rows pass")
        << QList<LinhaAnalise> {item(115, 100)} << "100.00 115.00 15.00 011"
        << "100,00 | 115,00 | 15,00%";
    QTest::newRow("exactly 70% below passes the second")
        << QList<LinhaAnalise> {item(30, 100)} << "100.00 30.00 -70.00 111"
        << "100,00 | 30,00 | -70,00%";
    // The totals pass both first pictures, but the group's 20 % growth makes the final one fail.
    QTest::newRow("a failing group turns the verdict")
        << QList<LinhaAnalise> {grupo(60, 50), item(100, 100)} << "100.00 100.00 0.00 110"
        << "100,00 | 100,00 | 0,00%";
    // The unbid item adds its 5 to the proposed total only: 105 against 100.
    QTest::newRow("an item without bid still counts in the proposed total")
        << QList<LinhaAnalise> {item(100, 100), item(5, 0)} << "100.00 105.00 5.00 111"
        << "100,00 | 105,00 | 5,00%";
    QTest::newRow("thousands grouped with a dot")
        << QList<LinhaAnalise> {item(1100, 1000)} << "1000.00 1100.00 10.00 111"
        << "1.000,00 | 1.100,00 | 10,00%";
    // With no bid total every picture fails, and the panel shows bare zeros instead of formatted
    // amounts.
    QTest::newRow("no bid totals: every picture fails although every row passed")
        << QList<LinhaAnalise> {item(100, 0)} << "0.00 100.00 0.00 000"
        << "0 | 0 | 0";
    QTest::newRow("no rows at all") << QList<LinhaAnalise> {} << "0.00 0.00 0.00 000"
                                    << "0 | 0 | 0";
}

void TstAnaliseProposta::totais()
{
    QFETCH(QList<LinhaAnalise>, linhas);
    QFETCH(QString, esperado);
    QFETCH(QString, painel);
    const ResultadoAnalise r = AnalisarPlanilha(linhas, Limites).resultado;
    // The first two pictures are printed only when there are totals; imagemFinal is compared as it
    // comes.
    const QString obtido = QStringLiteral("%1 %2 %3 %4%5%6")
                               .arg(r.totalLicitado, 0, 'f', 2)
                               .arg(r.totalProposto, 0, 'f', 2)
                               .arg(r.diferenca, 0, 'f', 2)
                               .arg(int(r.comTotais && r.total1))
                               .arg(int(r.comTotais && r.total2))
                               .arg(int(r.imagemFinal()));
    QCOMPARE(obtido, esperado);
    const TextosTotaisAnalise t = TextosTotais(r);
    // The panel uses a dot for thousands and a comma for decimals, as in "1.000,00".
    QCOMPARE(QStringList({t.licitado, t.proposto, t.diferenca}).join(" | "), painel);
}

QTEST_GUILESS_MAIN(TstAnaliseProposta)
#include "tst_analiseproposta.moc"
