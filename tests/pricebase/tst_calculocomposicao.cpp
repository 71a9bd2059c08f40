#include "client/pricebase/calc/CalculoComposicao.h"
#include "tests/pricebase/BaseTeste.h"

#include <QSet>
#include <QTest>

using namespace vosk::pricebase;
using namespace teste;

Q_DECLARE_METATYPE(Variante)
Q_DECLARE_METATYPE(TotaisServico)

namespace {

// Inputs of every test (January prices):
// 1 cement (M) 0.85; 2 labourer (P) 10.00; 3 mixer (E) 1.50 with hourly costs 20.00 / 5.00;
// 4 sand (M) 60.00; 7 an input of unknown group 3.00; 8 an input without any price.
// Service 100 (U, January, stored price 14.03): 0.05 sand + 0.5 labourer.
BasePrecos Base()
{
    BasePrecos base = BaseVazia();
    AddInsumo(base, 1, u'M');
    AddPreco(base, 1, Jan, 0.85);
    AddInsumo(base, 2, u'P');
    AddPreco(base, 2, Jan, 10.00);
    AddInsumo(base, 3, u'E');
    AddPreco(base, 3, Jan, 1.50);
    AddCustoHorario(base, 3, Jan, 20.00, 5.00);
    AddInsumo(base, 4, u'M');
    AddPreco(base, 4, Jan, 60.00);
    AddInsumo(base, 7, QChar());
    AddPreco(base, 7, Jan, 3.00);
    AddInsumo(base, 8, u'M');
    AddServico(base, 100, Jan, {LinhaInsumo(4, 0.05), LinhaInsumo(2, 0.5)}, u'U', 0, 14.03);
    return base;
}

ResultadoComposicao Precificar(
    const BasePrecos &base, int codigo, const Periodo &p, Variante variante = Variante::Janela)
{
    return MontarComposicaoAnalitica(
        base, Vosk(codigo), base.servicos[Vosk(codigo)].precos[p], p, variante);
}

const LinhaResumo *Resumo(const ResultadoComposicao &r, int codigo)
{
    for (const LinhaResumo &linha : r.resumo) {
        if (linha.insumo == Vosk(codigo))
            return &linha;
    }
    return nullptr;
}

// Every figure and text of a result, byte for byte (QCOMPARE forgives the last digits).
QByteArray Bytes(const ResultadoComposicao &r)
{
    QByteArray b;
    const auto numeros = [&b](std::initializer_list<double> valores) {
        for (const double v : valores)
            b.append(reinterpret_cast<const char *>(&v), sizeof v);
    };
    const auto custo = [&](const CustoLinha &c) {
        numeros({c.unitario, c.unitarioSemEncargo, c.produtivo, c.improdutivo, c.total,
            c.totalSemEncargo});
    };
    for (const LinhaPrecificada &l : r.linhas) {
        b += TextoItem(l.linha.item).toUtf8() + QString(l.linha.tipo).toUtf8()
            + QString(l.linha.insumo).toUtf8() + QString(l.insumo).toUtf8();
        numeros({l.linha.quantidade, l.linha.produtividade, l.linha.improdutividade, l.custoAdotado,
            l.preco.adotado, l.preco.produtivo, l.preco.improdutivo, double(l.preco.encontrado()),
            double(l.semPreco)});
        custo(l.custo);
    }
    b += '|';
    for (const LinhaResumo &l : r.resumo) {
        b += TextoItem(l.insumo).toUtf8() + QString(l.tipo).toUtf8();
        numeros({l.quantidades.quantidade, l.quantidades.produtiva, l.quantidades.improdutiva,
            l.preco.adotado, double(l.preco.encontrado())});
        custo(l.custo);
    }
    const TotaisServico &t = r.totais;
    numeros({t.equipamento, t.material, t.maodeobra, t.encargoSocial, t.terceiro, t.unitario,
        double(r.semPreco)});
    return b + r.erro.toUtf8();
}

void CompararTotais(
    const TotaisServico &t, double e, double m, double p, double es, double s, double u)
{
    QCOMPARE(t.equipamento, e);
    QCOMPARE(t.material, m);
    QCOMPARE(t.maodeobra, p);
    QCOMPARE(t.encargoSocial, es);
    QCOMPARE(t.terceiro, s);
    QCOMPARE(t.unitario, u);
}

} // namespace

class TestCalculoComposicao : public QObject
{
    Q_OBJECT

private slots:
    void precosPorPeriodo_data();
    void precosPorPeriodo();
    void custoLinhaInsumo_data();
    void custoLinhaInsumo();
    void precoInsumo_data();
    void precoInsumo();
    void servicoUnitarioCompleto();
    void padraoDner();
    void auxiliarUsadoDuasVezes();
    void periodoAbertoUsaAuxiliarDoPeriodoAnterior();
    void custoHorarioDoUltimoFechadoChegaAoPeriodoAberto();
    void insumosDoAuxiliarSemLinhaNoPeriodoDele();
    void insumoSemPrecoEmPComLinhaNoPeriodoDoAuxiliar();
    void residuo_data();
    void residuo();
    void residuoDeLinhaSemTipo();
    void precoZero_data();
    void precoZero();
    void composicaoVaziaCustaZero();
    void servicoQueUsaASiMesmo_data();
    void servicoQueUsaASiMesmo();
    void umaCacheParaVariasComposicoes();
    void resumoPorFonteECodigo();
    void resumoDeUmaFontePorCodigo_data();
    void resumoDeUmaFontePorCodigo();
    void producaoZero_data();
    void producaoZero();
    void custoAlemDaColuna_data();
    void custoAlemDaColuna();
};

// An item's rows by period: found by period whatever the order they were added in, the last
// value added for a period kept, a period without a row not found (nor added by a look-up).
void TestCalculoComposicao::precosPorPeriodo_data()
{
    QTest::addColumn<QList<int>>("meses"); // added in this order, the price being the month
    QTest::newRow("one period") << QList<int> {3};
    QTest::newRow("added out of order") << QList<int> {5, 1, 3, 2, 4};
    QTest::newRow("a period added again") << QList<int> {2, 1, 2};
}

void TestCalculoComposicao::precosPorPeriodo()
{
    QFETCH(QList<int>, meses);
    PorPeriodo<PrecoInsumo> precos;
    for (qsizetype i = 0; i < meses.size(); ++i)
        precos.insert({2024, meses[i], 1}, {double(meses[i]), double(i)});
    const QSet<int> distintos(meses.cbegin(), meses.cend());
    QCOMPARE(precos.size(), distintos.size());
    for (const int mes : distintos) {
        const Periodo p {2024, mes, 1};
        QVERIFY(precos.contains(p));
        QCOMPARE(precos.constFind(p).key(), p);
        QCOMPARE(precos.value(p).adotado, double(mes));
        QCOMPARE(precos.value(p).previsto, double(meses.lastIndexOf(mes)));
    }
    const Periodo ausente {2024, 6, 1};
    QVERIFY(precos.constFind(ausente) == precos.cend());
    QCOMPARE(std::as_const(precos)[ausente].adotado, 0.0);
    QCOMPARE(precos.size(), distintos.size());
    precos[ausente].adotado = 6;
    QCOMPARE(precos.value(ausente).adotado, 6.0);
    QCOMPARE(precos.size(), distintos.size() + 1);
}

void TestCalculoComposicao::custoLinhaInsumo_data()
{
    QTest::addColumn<QChar>("tipo");
    QTest::addColumn<QChar>("padrao");
    QTest::addColumn<double>("adotado");
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("unitario");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("totalSemEncargo");

    // 120.5 % charges: unit R2(10 x 2.205) = 22.05; total R2(1.5 x 10 x 2.205) = R2(33.075).
    QTest::newRow("labour 10.00, 120.5 %, q 1.5: 33.075 goes up")
        << QChar(u'P') << QChar(u'U') << 10.0 << 1.5 << 22.05 << 33.08 << 15.0;
    // From the exact a x 2.205 = 2.73420, not from the unit cost R2 = 2.73: 3 x 2.7342 = 8.2026.
    QTest::newRow("labour total from the exact charged price, not the rounded unit")
        << QChar(u'P') << QChar(u'U') << 1.24 << 3.0 << 2.73 << 8.20 << 3.72;
    QTest::newRow("labour under standard D costs the same way")
        << QChar(u'P') << QChar(u'D') << 10.0 << 1.5 << 22.05 << 33.08 << 15.0;
    // 12.5 x 0.85 = 10.625.
    QTest::newRow("material, half a cent rounds away from zero")
        << QChar(u'M') << QChar(u'U') << 0.85 << 12.5 << 0.85 << 10.63 << 10.63;
}

void TestCalculoComposicao::custoLinhaInsumo()
{
    QFETCH(QChar, tipo);
    QFETCH(QChar, padrao);
    QFETCH(double, adotado);
    QFETCH(double, q);
    Insumo insumo;
    insumo.tipo = tipo;
    PrecoItem preco;
    preco.insumo = &insumo;
    preco.adotado = adotado;
    const CustoLinha c = CustoLinhaInsumo(preco, padrao, q, 0, 0, 120.5);
    QTEST(c.unitario, "unitario");
    QTEST(c.total, "total");
    QTEST(c.totalSemEncargo, "totalSemEncargo");
    QCOMPARE(c.unitarioSemEncargo, adotado);
}

void TestCalculoComposicao::precoInsumo_data()
{
    QTest::addColumn<Variante>("variante");
    QTest::addColumn<bool>("linhaEmP");
    QTest::addColumn<double>("adotadoP");
    QTest::addColumn<double>("previstoP");
    QTest::addColumn<bool>("linhaFechado");
    QTest::addColumn<bool>("pEhUltimoFechado");
    QTest::addColumn<bool>("encontrado");
    QTest::addColumn<double>("adotado");

    // The last closed period's row, when present, adopts 7.00.
    const auto J = Variante::Janela, L = Variante::Lote;
    QTest::newRow("open period without a row: last closed price")
        << J << false << 0.0 << 0.0 << true << false << true << 7.0;
    QTest::newRow("adopted 0, forecast 12.34: the forecast")
        << J << true << 0.0 << 12.34 << true << false << true << 12.34;
    QTest::newRow("adopted and forecast 0: the last closed period's row")
        << J << true << 0.0 << 0.0 << true << false << true << 7.0;
    QTest::newRow("P is the last closed period without a row: no price")
        << J << false << 0.0 << 0.0 << true << true << false << 0.0;
    QTest::newRow("zero row in P, no row in the last closed period: no price")
        << J << true << 0.0 << 0.0 << false << false << false << 0.0;
    QTest::newRow("batch: no fallback to the last closed period")
        << L << false << 0.0 << 0.0 << true << false << false << 0.0;
    QTest::newRow("batch: a zero adopted price stays 0")
        << L << true << 0.0 << 12.34 << true << false << true << 0.0;
}

void TestCalculoComposicao::precoInsumo()
{
    QFETCH(Variante, variante);
    QFETCH(bool, linhaEmP);
    QFETCH(double, adotadoP);
    QFETCH(double, previstoP);
    QFETCH(bool, linhaFechado);
    QFETCH(bool, pEhUltimoFechado);

    BasePrecos base = BaseVazia();
    const Periodo p = pEhUltimoFechado ? Jan : Fev;
    AddInsumo(base, 9, u'M');
    if (linhaEmP)
        AddPreco(base, 9, p, adotadoP, previstoP);
    if (linhaFechado && !pEhUltimoFechado)
        AddPreco(base, 9, Jan, 7.0);
    const PrecoItem preco = BuscarPrecoInsumo(base, Vosk(9), p, variante);
    QTEST(preco.encontrado(), "encontrado");
    QTEST(preco.adotado, "adotado");
}

void TestCalculoComposicao::servicoUnitarioCompleto()
{
    // Service 200 (U, January, 120.5 %): 12.5 cement, 2 labourers, 0.25 mixer, 2 x service 100.
    BasePrecos base = Base();
    AddServico(base, 200, Jan,
        {LinhaInsumo(1, 12.5), LinhaInsumo(2, 2.0), LinhaInsumo(3, 0.25), LinhaServico(100, 2.0)});
    const ResultadoComposicao r = Precificar(base, 200, Jan);
    QVERIFY2(r.erro.isEmpty(), qPrintable(r.erro));
    QVERIFY(!r.semPreco);

    // Synthetic rows: cement R2(12.5 x 0.85) = 10.63; labour R2(2 x 10 x 2.205) = 44.10,
    // without charges 20.00; mixer R2(0.25 x 1.50) = 0.38; service R2(2 x 14.03) = 28.06.
    QCOMPARE(r.linhas.size(), 4);
    QCOMPARE(r.linhas[0].custo.total, 10.63);
    QCOMPARE(r.linhas[1].custo.unitario, 22.05);
    QCOMPARE(r.linhas[1].custo.total, 44.10);
    QCOMPARE(r.linhas[1].custo.totalSemEncargo, 20.0);
    QCOMPARE(r.linhas[2].custo.total, 0.38);
    QCOMPARE(r.linhas[2].custo.produtivo, 20.0);
    QCOMPARE(r.linhas[3].custo.total, 28.06);
    QCOMPARE(r.linhas[3].insumo, QChar(u'O'));
    QCOMPARE(r.linhas[1].insumo, QChar(u'P'));

    // Analytic: labour 2 + 2 x 0.5 = 3, sand 2 x 0.05 = 0.1.
    QCOMPARE(r.resumo.size(), 4);
    QCOMPARE(Resumo(r, 2)->quantidades.quantidade, 3.0);
    QCOMPARE(Resumo(r, 4)->quantidades.quantidade, 0.1);
    // Labour R2(3 x 10 x 2.205) = 66.15 (30.00 + 36.15 charges); sand 6.00; cement 10.63;
    // mixer R2(1.50 x 0.25) = 0.38. Unit 10.63 + 66.15 + 0.38 + 6.00 = 83.16.
    QCOMPARE(Resumo(r, 2)->custo.total, 66.15);
    CompararTotais(r.totais, 0.38, 16.63, 30.0, 36.15, 0.0, 83.16);
}

void TestCalculoComposicao::padraoDner()
{
    // Standard D, crew production 2.5: 1 labourer and 1 mixer (0.7 productive, 0.3 not).
    BasePrecos base = Base();
    AddServico(base, 300, Jan, {LinhaInsumo(2, 1.0), LinhaInsumo(3, 1.0, 0.7, 0.3)}, u'D', 2.5);
    const ResultadoComposicao r = Precificar(base, 300, Jan);
    QVERIFY2(r.erro.isEmpty(), qPrintable(r.erro));

    // 1 / 2.5 = 0.4; 0.7 x 0.4 = 0.28; 0.3 x 0.4 = 0.12.
    QCOMPARE(Resumo(r, 2)->quantidades.quantidade, 0.4);
    QCOMPARE(Resumo(r, 3)->quantidades.produtiva, 0.28);
    QCOMPARE(Resumo(r, 3)->quantidades.improdutiva, 0.12);
    // Synthetic mixer R2(1 x 0.7 x 20 + 1 x 0.3 x 5) = 15.50.
    QCOMPARE(r.linhas[1].custo.total, 15.5);
    // Labour R2(0.4 x 10 x 2.205) = 8.82 (4.00 + 4.82); mixer R2(20 x 0.28 + 5 x 0.12) = 6.20.
    CompararTotais(r.totais, 6.20, 0.0, 4.0, 4.82, 0.0, 15.02);
}

void TestCalculoComposicao::auxiliarUsadoDuasVezes()
{
    // Service 500: 2 cement; service 400 uses it with 1 and 3: cement 2 x 1 + 2 x 3 = 8.
    BasePrecos base = Base();
    AddServico(base, 500, Jan, {LinhaInsumo(1, 2.0)}, u'U', 0, 1.70);
    AddServico(base, 400, Jan, {LinhaServico(500, 1.0), LinhaServico(500, 3.0)});
    const ResultadoComposicao r = Precificar(base, 400, Jan);
    QCOMPARE(r.resumo.size(), 1);
    QCOMPARE(Resumo(r, 1)->quantidades.quantidade, 8.0);
    // 8 x 0.85 = 6.80.
    CompararTotais(r.totais, 0.0, 6.80, 0.0, 0.0, 0.0, 6.80);
}

void TestCalculoComposicao::periodoAbertoUsaAuxiliarDoPeriodoAnterior()
{
    // A February composition takes service 100's January composition and price (14.03); its
    // inputs, without February rows, take January prices with February's 100 % charges.
    BasePrecos base = Base();
    AddServico(base, 210, Fev, {LinhaServico(100, 1.0)});
    const ResultadoComposicao r = Precificar(base, 210, Fev);
    QCOMPARE(r.linhas[0].custo.total, 14.03);
    // Sand R2(0.05 x 60) = 3.00; labour R2(0.5 x 10 x 2.00) = 10.00 (5.00 + 5.00).
    CompararTotais(r.totais, 0.0, 3.0, 5.0, 5.0, 0.0, 13.0);
}

void TestCalculoComposicao::custoHorarioDoUltimoFechadoChegaAoPeriodoAberto()
{
    // The mixer has neither a February price nor a February equipment record: both the
    // synthetic and the analytic row take January's 20.00 productive cost.
    BasePrecos base = Base();
    AddServico(base, 310, Fev, {LinhaInsumo(3, 1.0, 1.0, 0.0)}, u'D', 1.0);
    const ResultadoComposicao r = Precificar(base, 310, Fev);
    QCOMPARE(r.linhas[0].custo.produtivo, 20.0);
    QCOMPARE(r.linhas[0].custo.total, 20.0);
    QCOMPARE(Resumo(r, 3)->custo.produtivo, 20.0);
    QVERIFY(!r.semPreco);
    CompararTotais(r.totais, 20.0, 0.0, 0.0, 0.0, 0.0, 20.0);
}

void TestCalculoComposicao::insumosDoAuxiliarSemLinhaNoPeriodoDele()
{
    // Service 600 lends its January composition to February's 610: of its inputs only those
    // with a January row count. Input 11 has a February row only, 8 no row, 99 is unknown.
    BasePrecos base = Base();
    AddInsumo(base, 11, u'M');
    AddPreco(base, 11, Fev, 5.00);
    AddServico(base, 600, Jan,
        {LinhaInsumo(1, 2.0), LinhaInsumo(11, 1.0), LinhaInsumo(8, 1.0), LinhaInsumo(99, 1.0)},
        u'U', 0, 1.70);
    AddServico(base, 610, Fev, {LinhaServico(600, 1.0)});
    const ResultadoComposicao r = Precificar(base, 610, Fev);
    QCOMPARE(r.resumo.size(), 1);
    QCOMPARE(r.resumo[0].insumo, Vosk(1));
    QCOMPARE(r.resumo[0].quantidades.quantidade, 2.0);
}

void TestCalculoComposicao::insumoSemPrecoEmPComLinhaNoPeriodoDoAuxiliar()
{
    // March is open and the last closed period is still January. Input 12 has a February row
    // only: March finds no price for it (nor in January), yet it counts in the composition
    // February lends, as an analytic row without price.
    BasePrecos base = Base();
    const Periodo mar {2024, 3, 1};
    base.periodos[1].fechado = true;
    base.periodos.append({mar, false, 100.0, 12.0});
    AddInsumo(base, 12, u'M');
    AddPreco(base, 12, Fev, 5.00);
    AddServico(base, 620, Fev, {LinhaInsumo(12, 3.0)}, u'U', 0, 15.00);
    AddServico(base, 630, mar, {LinhaServico(620, 1.0)});
    const ResultadoComposicao r = Precificar(base, 630, mar);
    QCOMPARE(r.resumo.size(), 1);
    QCOMPARE(r.resumo[0].insumo, Vosk(12));
    QCOMPARE(r.resumo[0].quantidades.quantidade, 3.0);
    QVERIFY(!r.resumo[0].preco.encontrado());
}

void TestCalculoComposicao::residuo_data()
{
    QTest::addColumn<TotaisServico>("antes");
    QTest::addColumn<TotaisServico>("depois");
    QTest::newRow("labour present: 0.01 to social charges") << TotaisServico {
        3.33, 3.33, 3.33, 0, 0, 10.0} << TotaisServico {3.33, 3.33, 3.33, 0.01, 0, 10.0};
    QTest::newRow("only equipment: 9.99 becomes 10.00")
        << TotaisServico {9.99, 0, 0, 0, 0, 10.0} << TotaisServico {10.0, 0, 0, 0, 0, 10.0};
    QTest::newRow("no labour, subcontracted before material")
        << TotaisServico {0, 1.0, 0, 0, 5.0, 6.5} << TotaisServico {0, 1.0, 0, 0, 5.5, 6.5};
    QTest::newRow("material when labour and subcontracted are 0")
        << TotaisServico {2.0, 1.0, 0, 0, 0, 4.0} << TotaisServico {2.0, 2.0, 0, 0, 0, 4.0};
    QTest::newRow("no residue: nothing moves") << TotaisServico {1.0, 2.0, 3.0, 4.0, 5.0, 15.0}
                                               << TotaisServico {1.0, 2.0, 3.0, 4.0, 5.0, 15.0};
}

void TestCalculoComposicao::residuo()
{
    QFETCH(TotaisServico, antes);
    QFETCH(TotaisServico, depois);
    AplicarResiduo(antes);
    CompararTotais(antes, depois.equipamento, depois.material, depois.maodeobra,
        depois.encargoSocial, depois.terceiro, depois.unitario);
}

void TestCalculoComposicao::residuoDeLinhaSemTipo()
{
    // 1 cement (0.85) and 1 input of unknown group (3.00): the 3.00 reaches material.
    BasePrecos base = Base();
    AddServico(base, 600, Jan, {LinhaInsumo(1, 1.0), LinhaInsumo(7, 1.0)});
    const ResultadoComposicao r = Precificar(base, 600, Jan);
    QCOMPARE(r.linhas[1].insumo, QChar(u'O'));
    CompararTotais(r.totais, 0.0, 3.85, 0.0, 0.0, 0.0, 3.85);
}

void TestCalculoComposicao::precoZero_data()
{
    QTest::addColumn<Variante>("variante");
    QTest::addColumn<QChar>("padrao");
    QTest::addColumn<double>("improdutivo");
    QTest::addColumn<bool>("semPreco");
    QTest::addColumn<double>("unitario");
    // Mixer at 1 productive hour per unit, 20.00; unproductive share 0.
    QTest::newRow("D, equipment without unproductive cost: window unpriced")
        << Variante::Janela << QChar(u'D') << 0.0 << true << 0.0;
    QTest::newRow("D, equipment without unproductive cost: batch priced")
        << Variante::Lote << QChar(u'D') << 0.0 << false << 20.0;
    QTest::newRow("D, equipment with both costs: priced")
        << Variante::Janela << QChar(u'D') << 5.0 << false << 20.0;
    // Standard X: no row counts as unpriced; the mixer is still priced by its hours, as under
    // any standard other than U: 1 x 1 / 1 = 1 productive hour x 20.00.
    QTest::newRow("another standard never counts a row as unpriced")
        << Variante::Janela << QChar(u'X') << 0.0 << false << 20.0;
}

void TestCalculoComposicao::precoZero()
{
    QFETCH(Variante, variante);
    QFETCH(QChar, padrao);
    QFETCH(double, improdutivo);
    BasePrecos base = Base();
    AddCustoHorario(base, 3, Jan, 20.0, improdutivo);
    AddServico(base, 320, Jan, {LinhaInsumo(3, 1.0, 1.0, 0.0)}, padrao, 1.0);
    const ResultadoComposicao r = Precificar(base, 320, Jan, variante);
    QTEST(r.semPreco, "semPreco");
    QTEST(r.totais.unitario, "unitario");
}

void TestCalculoComposicao::composicaoVaziaCustaZero()
{
    BasePrecos base = Base();
    AddServico(base, 700, Jan, {LinhaInsumo(8, 1.0), LinhaInsumo(1, 1.0)}, u'U', 0, 99.99);
    // The first row has no price in any period: all six totals are 0.
    const ResultadoComposicao semPreco = Precificar(base, 700, Jan);
    QVERIFY(semPreco.semPreco);
    QVERIFY(semPreco.linhas[0].semPreco);
    CompararTotais(semPreco.totais, 0, 0, 0, 0, 0, 0);

    // A composition left without rows prices to 0, not to its former 99.99.
    base.servicos[Vosk(700)].precos[Jan].composicao.clear();
    const ResultadoComposicao vazia = Precificar(base, 700, Jan);
    QVERIFY(vazia.erro.isEmpty());
    QVERIFY(vazia.resumo.isEmpty());
    CompararTotais(vazia.totais, 0, 0, 0, 0, 0, 0);
}

void TestCalculoComposicao::servicoQueUsaASiMesmo_data()
{
    QTest::addColumn<Variante>("variante");
    QTest::addColumn<bool>("indireto");
    QTest::addColumn<QString>("nomeado");
    QTest::newRow("window, directly") << Variante::Janela << false << "00800/VOSK";
    QTest::newRow("window, through another auxiliary service")
        << Variante::Janela << true << "00800/VOSK";
    QTest::newRow("batch, through another auxiliary service")
        << Variante::Lote << true << "00800/VOSK";
}

void TestCalculoComposicao::servicoQueUsaASiMesmo()
{
    QFETCH(Variante, variante);
    QFETCH(bool, indireto);
    QFETCH(QString, nomeado);
    BasePrecos base = Base();
    if (indireto) {
        AddServico(base, 800, Jan, {LinhaInsumo(1, 1.0), LinhaServico(810, 1.0)}, u'U', 0, 1.0);
        AddServico(base, 810, Jan, {LinhaServico(800, 1.0)}, u'U', 0, 1.0);
    } else {
        AddServico(base, 800, Jan, {LinhaInsumo(1, 1.0), LinhaServico(800, 1.0)}, u'U', 0, 1.0);
    }
    const ResultadoComposicao r = Precificar(base, 800, Jan, variante);
    QVERIFY(r.erro.contains(nomeado));
    QVERIFY(r.erro.contains(QStringLiteral("utiliza a si mesmo")));
}

// Compositions priced one after another with one cache reuse what the earlier ones read of the
// auxiliary services; each must come out as it does alone, also when written over the result
// of the one before (longer, shorter, with an error, or kept by its caller). Service 610's
// January composition is plain, but its February one uses 620, whose January composition
// reaches 610 through 630: expanded for 600 without a cycle, the same rows are a cycle for
// 610. 650 comes first, so 630 is read before 620 is.
void TestCalculoComposicao::umaCacheParaVariasComposicoes()
{
    BasePrecos base = Base();
    AddServico(base, 610, Jan, {LinhaInsumo(1, 1.0)}, u'U', 0, 2.0);
    AddServico(base, 630, Jan, {LinhaInsumo(2, 0.5), LinhaServico(610, 2.0)}, u'U', 0, 3.0);
    AddServico(base, 620, Jan, {LinhaInsumo(4, 0.25), LinhaServico(630, 3.0)}, u'U', 0, 4.0);
    AddServico(base, 600, Fev, {LinhaServico(620, 1.5), LinhaInsumo(1, 2.0)});
    AddServico(base, 610, Fev, {LinhaServico(620, 1.0)});
    AddServico(base, 640, Fev, {LinhaServico(620, 0.5), LinhaServico(630, 2.0)});
    AddServico(base, 650, Fev, {LinhaServico(630, 1.25)});
    AddServico(base, 660, Fev, {});
    CachePrecos cache(base, Fev, Variante::Janela), outra(base, Fev, Variante::Janela);
    ResultadoComposicao reescrito, guardado;
    const QList<int> codigos {650, 600, 640, 610, 660, 600, 650};
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        const int codigo = codigos.at(i);
        const PrecoServico &preco = base.servicos[Vosk(codigo)].precos[Fev];
        const ResultadoComposicao juntos
            = MontarComposicaoAnalitica(base, Vosk(codigo), preco, cache);
        const ResultadoComposicao so = Precificar(base, codigo, Fev);
        QCOMPARE(Bytes(juntos), Bytes(so));
        const QByteArray antes = Bytes(guardado);
        MontarComposicaoAnalitica(base, Vosk(codigo), preco, outra, reescrito);
        QCOMPARE(Bytes(reescrito), Bytes(so));
        QCOMPARE(Bytes(guardado), antes);
        if (i == codigos.size() - 2)
            guardado = reescrito; // shares its lists until the next composition is written
    }
    QVERIFY(
        Precificar(base, 610, Fev).erro.contains(QStringLiteral("00610/VOSK utiliza a si mesmo")));
    QVERIFY(Precificar(base, 600, Fev).erro.isEmpty());
}

// The analytic rows come by source (as text), then code, negative codes first and codes past
// the arrays of ids in their place, whatever order the composition and its auxiliary service
// meet them in.
void TestCalculoComposicao::resumoPorFonteECodigo()
{
    BasePrecos base = Base();
    const QList<ChaveItem> chaves {{QStringLiteral("VOSK"), 9}, {QStringLiteral("SINAPI"), 5},
        {QStringLiteral("ABC"), 70000000}, {QStringLiteral("VOSK"), -3}, {QStringLiteral("ABC"), 2},
        {QStringLiteral("SINAPI"), -8}, {QStringLiteral("VOSK"), 10}};
    QList<LinhaComposicao> auxiliar, composicao;
    for (qsizetype i = 0; i < chaves.size(); ++i) {
        Insumo &insumo = base.insumos[chaves.at(i)];
        insumo.tipo = u'M';
        insumo.precos[Jan] = {1.0 + i, 0};
        LinhaComposicao linha = LinhaInsumo(0, 1.0);
        linha.item = chaves.at(i);
        (i % 2 ? auxiliar : composicao).append(linha);
    }
    AddServico(base, 300, Jan, auxiliar);
    composicao.append(LinhaServico(300, 2.0));
    AddServico(base, 301, Jan, composicao);
    QStringList obtido;
    for (const LinhaResumo &linha : Precificar(base, 301, Jan).resumo)
        obtido.append(TextoItem(linha.insumo));
    QCOMPARE(obtido,
        QStringList({QStringLiteral("00002/ABC"), QStringLiteral("70000000/ABC"),
            QStringLiteral("-0008/SINAPI"), QStringLiteral("00005/SINAPI"),
            QStringLiteral("-0003/VOSK"), QStringLiteral("00009/VOSK"),
            QStringLiteral("00010/VOSK")}));
}

// One source: codes close together are put in order by their span, codes far apart by a
// sort; the same order either way, negative codes first.
void TestCalculoComposicao::resumoDeUmaFontePorCodigo_data()
{
    QTest::addColumn<QList<int>>("codigos");
    QTest::newRow("close together, negative ones among them") << QList<int> {9, -3, 10, 5, 0, -1};
    QTest::newRow("far apart") << QList<int> {70000000, 2, -8, 5000, 64};
    QTest::newRow("one row") << QList<int> {4};
}

void TestCalculoComposicao::resumoDeUmaFontePorCodigo()
{
    QFETCH(QList<int>, codigos);
    BasePrecos base = Base();
    QList<LinhaComposicao> auxiliar, composicao;
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        Insumo &insumo = base.insumos[Vosk(codigos.at(i))];
        insumo.tipo = u'M';
        insumo.precos[Jan] = {1.0 + i, 0};
        (i % 2 ? auxiliar : composicao).append(LinhaInsumo(codigos.at(i), 1.0));
    }
    AddServico(base, 300, Jan, auxiliar);
    composicao.append(LinhaServico(300, 2.0));
    AddServico(base, 301, Jan, composicao);
    QList<int> obtido;
    for (const LinhaResumo &linha : Precificar(base, 301, Jan).resumo)
        obtido.append(linha.insumo.codigo);
    QList<int> esperado = codigos;
    std::sort(esperado.begin(), esperado.end());
    QCOMPARE(obtido, esperado);
}

void TestCalculoComposicao::producaoZero_data()
{
    QTest::addColumn<bool>("auxiliar");
    QTest::addColumn<QString>("nomeado");
    QTest::newRow("the service itself") << false << "00900/VOSK";
    QTest::newRow("an auxiliary service it expands") << true << "00910/VOSK";
}

void TestCalculoComposicao::producaoZero()
{
    QFETCH(bool, auxiliar);
    QFETCH(QString, nomeado);
    BasePrecos base = Base();
    AddServico(base, 910, Jan, {LinhaInsumo(2, 1.0)}, u'D', 0.0, 5.0);
    if (auxiliar)
        AddServico(base, 900, Jan, {LinhaServico(910, 1.0)});
    else
        AddServico(base, 900, Jan, {LinhaInsumo(1, 1.0), LinhaInsumo(2, 1.0)}, u'D', 0.0);
    const ResultadoComposicao r = Precificar(base, 900, Jan);
    QVERIFY(r.erro.contains(nomeado));
    QVERIFY(r.erro.contains(QStringLiteral("produção da equipe igual a zero")));

    // Under standard D without labour or equipment no division is needed.
    AddServico(base, 920, Jan, {LinhaInsumo(1, 2.0)}, u'D', 0.0);
    const ResultadoComposicao material = Precificar(base, 920, Jan);
    QVERIFY(material.erro.isEmpty());
    QCOMPARE(material.totais.material, 1.70);
}

void TestCalculoComposicao::custoAlemDaColuna_data()
{
    QTest::addColumn<double>("preco"); // of two materials, 11 and 12
    QTest::addColumn<double>("quantidade"); // of each
    QTest::addColumn<int>("linhas"); // how many of the two the composition uses
    QTest::addColumn<QString>("campo"); // empty: it fits
    // NUMERIC(18,2) holds 18 digits: 9.999.999.999.999.999,99 at most.
    QTest::newRow("a row's total past NUMERIC(18,2)") << 9e15 << 2.0 << 1 << "Total c/ Encargos";
    QTest::newRow("each row fits, their sum does not") << 6e15 << 1.0 << 2 << "Custo Unitário";
    QTest::newRow("a negative sum past the column") << -6e15 << 1.0 << 2 << "Custo Unitário";
    QTest::newRow("at the column's edge") << 4.9999e15 << 1.0 << 2 << "";
}

// A cost past what its column holds stops the pricing of the composition, naming the service
// and the column; nothing of it is given to be stored.
void TestCalculoComposicao::custoAlemDaColuna()
{
    QFETCH(double, preco);
    QFETCH(double, quantidade);
    QFETCH(int, linhas);
    QFETCH(QString, campo);
    BasePrecos base = Base();
    QList<LinhaComposicao> composicao;
    for (int codigo = 11; codigo < 11 + linhas; ++codigo) {
        AddInsumo(base, codigo, u'M');
        AddPreco(base, codigo, Jan, preco);
        composicao.append(LinhaInsumo(codigo, quantidade));
    }
    AddServico(base, 950, Jan, composicao);
    for (const Variante variante : {Variante::Janela, Variante::Lote}) {
        const ResultadoComposicao r = Precificar(base, 950, Jan, variante);
        if (campo.isEmpty()) {
            QVERIFY(r.erro.isEmpty());
            QCOMPARE(r.totais.material, preco * quantidade * linhas);
            QCOMPARE(r.totais.unitario, preco * quantidade * linhas);
            continue;
        }
        QVERIFY(r.foraDaColuna);
        QCOMPARE(r.foraDaColuna->campo, campo);
        QVERIFY2(r.erro.contains(QStringLiteral("00950/VOSK")), qPrintable(r.erro));
        QVERIFY2(r.erro.contains(QStringLiteral("passa do maior que o campo '%1'").arg(campo)),
            qPrintable(r.erro));
        QVERIFY(r.resumo.isEmpty());
        QCOMPARE(r.totais.unitario, 0.0);
    }
}

QTEST_GUILESS_MAIN(TestCalculoComposicao)
#include "tst_calculocomposicao.moc"
