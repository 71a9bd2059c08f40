#include "Arredondamento.h"
#include "Numeros.h"

#include <QRandomGenerator>
#include <QString>
#include <QTest>

#include <cmath>

using namespace vosk::precos;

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

} // namespace

class TestArredondamento : public QObject
{
    Q_OBJECT

private slots:
    void igualAoTexto();
    void metadesDaMoeda_data();
    void metadesDaMoeda();
};

void TestArredondamento::igualAoTexto()
{
    // The short path must round exactly as Arredondar and the text do, value for value.
    for (const double v : Valores()) {
        QCOMPARE(R2(v), vosk::Arredondar(v, 2));
        QCOMPARE(R4(v), vosk::Arredondar(v, 4));
        QCOMPARE(MoedaQuatroCasas(v), MoedaPeloTexto(v));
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

QTEST_GUILESS_MAIN(TestArredondamento)
#include "tst_arredondamento.moc"
