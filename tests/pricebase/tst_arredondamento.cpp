#include "client/pricebase/calc/Arredondamento.h"
#include "client/pricebase/calc/CustoResumo.h"
#include "core/Numeros.h"

#include <QRandomGenerator>
#include <QString>
#include <QTest>

#include <bit>
#include <cmath>
#include <limits>

using namespace vosk::pricebase;

namespace {

// The 4-decimal money precision written out: 15-digit text, then ties to even.
double MoedaPeloTexto(double valor)
{
    return std::rint(QString::number(valor * 10000.0, 'g', 15).toDouble()) / 10000.0;
}

// Products and quotients of the kind pricing rounds: cents times 4-decimal quantities, halves
// among them, their negative mirrors and values near one half.
QList<double> Valores()
{
    QList<double> valores {0.005, 0.015, 1.005, 1.015, 2.675, 33.075, 10.625, 0.12495, 0.12485,
        1.00005, 2.00015, 1e12 + 0.5, 0.0, 1e-9};
    QRandomGenerator gerador(20240101);
    for (int i = 0; i < 200000; ++i) {
        const double centavos = gerador.bounded(1, 10000000) / 100.0;
        const double quantidade = gerador.bounded(1, 1000000) / 10000.0;
        valores.append(centavos * quantidade);
        valores.append(centavos / (quantidade * 1000.0));
    }
    const qsizetype n = valores.size();
    for (qsizetype i = 0; i < n; ++i)
        valores.append(-valores.at(i));
    return valores;
}

// A double written so that every bit shows: QCOMPARE on doubles forgives the last digits.
QString Exato(double valor)
{
    return QString::number(valor, 'g', 17);
}

// R2 with its exact money: the same figure to the bit, and the Decimal read back from it.
void CompararCentavos(double valor)
{
    vosk::Decimal exato {-1, 0};
    QCOMPARE(std::bit_cast<quint64>(R2(valor, exato, "Total")), std::bit_cast<quint64>(R2(valor)));
    QCOMPARE(exato, vosk::Decimal::fromDouble(R2(valor), 2));
}

} // namespace

class TestArredondamento : public QObject
{
    Q_OBJECT

private slots:
    void igualAoTexto();
    void metadesDaMoeda_data();
    void metadesDaMoeda();
    void pertoDaMetade_data();
    void pertoDaMetade();
    void somaEmInteiros();
};

void TestArredondamento::igualAoTexto()
{
    // The short path must round exactly as Arredondar and the text do, value for value.
    for (const double v : Valores()) {
        QCOMPARE(R2(v), vosk::Arredondar(v, 2));
        QCOMPARE(R4(v), vosk::Arredondar(v, 4));
        QCOMPARE(MoedaQuatroCasas(v), MoedaPeloTexto(v));
        CompararCentavos(v);
    }
}

void TestArredondamento::metadesDaMoeda_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<double>("esperado");
    QTest::newRow("0.12495: tie to the even 0.1250") << 0.12495 << 0.125;
    QTest::newRow("0.12485: tie to the even 0.1248") << 0.12485 << 0.1248;
    QTest::newRow("-0.12495: mirror") << -0.12495 << -0.125;
    QTest::newRow("13.87054: not a tie") << 13.87054 << 13.8705;
}

void TestArredondamento::metadesDaMoeda()
{
    QFETCH(double, valor);
    QTEST(MoedaQuatroCasas(valor), "esperado");
}

void TestArredondamento::pertoDaMetade_data()
{
    QTest::addColumn<double>("inteiro");
    const double inteiros[] = {0, 7, 42, 123, 9876, 54321, 999999, 1234567, 87654321, 123456789,
        9999999999.0, 12345678901.0, 999999999999.0, 9999999999998.0};
    for (const double inteiro : inteiros)
        QTest::newRow(qPrintable(QStringLiteral("%1 e meio").arg(inteiro, 0, 'f', 0))) << inteiro;
}

void TestArredondamento::pertoDaMetade()
{
    // Values around a half of the last kept digit, in every decade: on it, a few units of the
    // last place away, and near the edge of half a step of the 15-digit text, where the short
    // path either decides or leaves the value to the text.
    QFETCH(double, inteiro);
    const double metade = inteiro + 0.5;
    const double passo = std::pow(10.0, std::floor(std::log10(metade)) - 14);
    const double desvios[] = {0.0, 0.3, 0.49, 0.5, 0.51, 0.7, 1.0, 3.0};
    for (const double escala : {100.0, 10000.0}) {
        for (const double desvio : desvios) {
            for (const double sinal : {1.0, -1.0}) {
                double v = (metade + sinal * desvio * passo) / escala;
                for (int ulp = 0; ulp < 3; ++ulp, v = std::nextafter(v, 1e300)) {
                    for (const double valor : {v, -v}) {
                        QCOMPARE(Exato(R2(valor)), Exato(vosk::Arredondar(valor, 2)));
                        QCOMPARE(Exato(R4(valor)), Exato(vosk::Arredondar(valor, 4)));
                        QCOMPARE(Exato(MoedaQuatroCasas(valor)), Exato(MoedaPeloTexto(valor)));
                        CompararCentavos(valor);
                    }
                }
            }
        }
    }
}

void TestArredondamento::somaEmInteiros()
{
    // Columns summed in whole ten-thousandths must hold what rounding the column row by row
    // holds, to the bit: random runs of rows of every kind, with the values above, values near
    // and past the bound where the integers stop, zeros of both signs and values that are not
    // numbers.
    QList<double> valores = Valores();
    valores += {1e8, -1e8, 1.0995e8, 2e8, 5e12, 1e20, -0.0, 0.00004, -0.00004, 0.00005,
        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    QRandomGenerator gerador(20241214);
    const QChar tipos[] = {u'M', u'P', u'E'};
    const double multiplicadores[] = {1.0, 1.5, 0.0125, 3.75, -2.0};
    for (int serie = 0; serie < 20000; ++serie) {
        const QChar tipo = tipos[gerador.bounded(3)];
        const QChar padrao = gerador.bounded(2) ? u'U' : u'D';
        const double producao = gerador.bounded(5) == 0 ? 0.0 : gerador.bounded(1, 400) / 100.0;
        QuantidadesResumo esperado;
        SomaQuantidades soma;
        for (int linha = gerador.bounded(1, 30); linha > 0; --linha) {
            const double m = multiplicadores[gerador.bounded(5)];
            const double q = valores.at(gerador.bounded(valores.size()));
            const double produtividade = gerador.bounded(10001) / 10000.0;
            QCOMPARE(soma.Acumular(tipo, padrao, producao, m, q, produtividade, 1 - produtividade),
                AcumularQuantidade(
                    esperado, tipo, padrao, producao, m, q, produtividade, 1 - produtividade));
        }
        const QuantidadesResumo obtido = soma.Valores();
        QCOMPARE(Exato(obtido.quantidade), Exato(esperado.quantidade));
        QCOMPARE(Exato(obtido.produtiva), Exato(esperado.produtiva));
        QCOMPARE(Exato(obtido.improdutiva), Exato(esperado.improdutiva));
    }
}

QTEST_GUILESS_MAIN(TestArredondamento)
#include "tst_arredondamento.moc"
