#include "tests/budget/NotacaoPlanilha.h"

#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/TotaisPlanilha.h"

#include <QTest>

using namespace vosk;
using namespace vosk::budget;

namespace {

LinhaOrcamento grupo(const QString &numero)
{
    LinhaOrcamento linha;
    linha.numero = NumeroDe(numero);
    linha.grupo = true;
    return linha;
}

LinhaOrcamento item(const QString &numero, double quantidadeUnico, double custo,
    QChar tipo = ValorPadrao, double percentualCusto = 0)
{
    LinhaOrcamento linha;
    linha.numero = NumeroDe(numero);
    linha.unidade = QStringLiteral("un");
    linha.quantidadeUnico = quantidadeUnico;
    linha.precoCusto = custo;
    linha.tipoValor = tipo;
    linha.percentualCusto = percentualCusto;
    return linha;
}

ObraOrcamento obra(int codigo, std::optional<int> fator, const QList<LinhaOrcamento> &linhas)
{
    ObraOrcamento o;
    o.codigo = codigo;
    o.fator = fator;
    o.linhas = linhas;
    return o;
}

// Per row: item number, share, per-unit cost and sale, total cost and sale.
QStringList linhas(const ObraOrcamento &obra)
{
    QStringList texto;
    for (const LinhaOrcamento &linha : obra.linhas) {
        texto.append(QStringLiteral("%1 %2% unico %3/%4 total %5/%6")
                         .arg(FormatarNumeroItem(linha.numero))
                         .arg(linha.percentual, 0, 'f', 2)
                         .arg(linha.totalCustoUnico, 0, 'f', 2)
                         .arg(linha.totalVendaUnico, 0, 'f', 2)
                         .arg(linha.totalCusto, 0, 'f', 2)
                         .arg(linha.totalVenda, 0, 'f', 2));
    }
    return texto;
}

// The sheet's items priced, then its shares and group totals for that direct cost of one unit.
QStringList totalizada(QList<LinhaOrcamento> planilha, double custoDiretoUnico)
{
    for (LinhaOrcamento &linha : planilha) {
        if (!linha.grupo)
            linha = PrecificarLinhaOrcamento(linha, ContextoPreco());
    }
    ObraOrcamento resultado;
    resultado.linhas = TotalizarGruposOrcamento(planilha, custoDiretoUnico);
    return linhas(resultado);
}

// Per-unit cost and sale, cost and sale, gross direct cost, share.
QString totais(const ObraOrcamento &obra)
{
    return QStringLiteral("unico %1/%2 total %3/%4 bruto %5 %6%")
        .arg(obra.custoDiretoUnico, 0, 'f', 2)
        .arg(obra.faturamentoUnico, 0, 'f', 2)
        .arg(obra.custoDireto, 0, 'f', 2)
        .arg(obra.faturamento, 0, 'f', 2)
        .arg(obra.custoBruto, 0, 'f', 2)
        .arg(obra.percentual, 0, 'f', 2);
}

QString totais(const Orcamento &orcamento)
{
    return QStringLiteral("bruto %1 custo %2 venda %3")
        .arg(orcamento.custoBruto, 0, 'f', 2)
        .arg(orcamento.custoDireto, 0, 'f', 2)
        .arg(orcamento.faturamento, 0, 'f', 2);
}

// BDI 20%. Work 1, multiplier 3, with rounding residues of cost (-0.01) and sale (+0.01):
// 01.001 0.3331 x 10.00 (quantity 0.9993: cost 9.99, sale 11.99; per unit 3.33 / 4.00),
// 01.002.001 2 x 3.33 (cost 19.98, sale 24.00; per unit 6.66 / 8.00),
// 01.002.002 0.3333 x 10.00 (quantity 0.9999: cost 10.00, sale 12.00; per unit 3.33 / 4.00).
// Work 2, multiplier empty (1): 01.001 4 x 25.00 with a BDI of 10% of its own, which the full
// run does not use (every row is sold at the undertaking's 20%), and a '%' row of 10% of the
// gross direct cost.
Orcamento exemplo()
{
    Orcamento orcamento;
    orcamento.bdi = 20;
    ObraOrcamento primeira = obra(1, 3,
        {grupo("01"), item("01.001", 0.3331, 10.00), grupo("01.002"), item("01.002.001", 2, 3.33),
            item("01.002.002", 0.3333, 10.00)});
    primeira.areaConstruida = 10;
    orcamento.obras = {primeira,
        obra(2, std::nullopt,
            {grupo("01"), item("01.001", 4, 25.00), item("01.002", 0, 0, ValorPercentual, 10)})};
    orcamento.obras[1].linhas[1].bdi = 10;
    orcamento.obrasPercentuais = {2};
    return orcamento;
}

} // namespace

class TstTotaisPlanilha : public QObject
{
    Q_OBJECT

private slots:
    void completo();
    void obrasComPercentual();
    void parcial();
    void percentualParcial_data();
    void percentualParcial();
    void residuoNaPropriaObra();
    void gruposEPercentuais();
    void itemDeNivelUmForaDosGrupos_data();
    void itemDeNivelUmForaDosGrupos();
    void valorInsumo_data();
    void valorInsumo();
    void insumos_data();
    void insumos();
};

// Pass 1 prices the '%' row from the gross direct cost known so far (work 1's 39.97: 4.00);
// pass 2 from the whole (39.97 + 100.00 = 139.97: 14.00). Work 1's totals become
// round2(unit value x 3): cost 39.96 (the -0.01 on 01.002.002, the largest sale among the rows
// with a fractional per-unit quantity), sale 48.00 (the +0.01 on the same row).
void TstTotaisPlanilha::completo()
{
    const Orcamento calculado = CalcularTotaisPlanilha(exemplo(), true);
    QCOMPARE(totais(calculado), QStringLiteral("bruto 139.97 custo 153.96 venda 184.80"));
    const ObraOrcamento &primeira = calculado.obras[0];
    QCOMPARE(
        totais(primeira), QStringLiteral("unico 13.32/16.00 total 39.96/48.00 bruto 39.97 25.95%"));
    QCOMPARE(linhas(primeira),
        QStringList({"01 100.00% unico 13.32/16.00 total 39.96/48.00",
            "01.001 25.00% unico 3.33/4.00 total 9.99/11.99",
            "01.002 75.00% unico 9.99/12.00 total 29.97/36.01",
            "01.002.001 50.00% unico 6.66/8.00 total 19.98/24.00",
            "01.002.002 25.00% unico 3.33/4.00 total 9.99/12.01"}));
    QCOMPARE(primeira.custoMetro2, 1.33);
    QCOMPARE(primeira.precoMetro2, 1.60);
    const ObraOrcamento &segunda = calculado.obras[1];
    QCOMPARE(segunda.fator, std::optional<int>(1));
    QCOMPARE(totais(segunda),
        QStringLiteral("unico 114.00/136.80 total 114.00/136.80 bruto 100.00 74.05%"));
    QCOMPARE(linhas(segunda),
        QStringList({"01 100.00% unico 114.00/136.80 total 114.00/136.80",
            "01.001 87.72% unico 100.00/120.00 total 100.00/120.00",
            "01.002 12.28% unico 14.00/16.80 total 14.00/16.80"}));
    QCOMPARE(segunda.custoMetro2, 0.0);
}

void TstTotaisPlanilha::obrasComPercentual()
{
    Orcamento orcamento = exemplo();
    orcamento.obras[0].linhas.append(item("01.003", 0, 0, ValorPercentual, 5));
    orcamento.obras[1].linhas.append(item("01.003", 0, 0, ValorPercentual, 5));
    QCOMPARE(ObrasComPercentual(orcamento.obras), QList<int>({1, 2}));
    QCOMPARE(ObrasComPercentual({}), QList<int>());
}

// Typing 3 as 01.002.001's quantity: the row priced again, then the partial run: work 1's gross
// direct cost 49.95 replaces its 39.97, the sums of work 1 and of work 2 (listed for its '%'
// row) are taken again from their rows; the '%' row follows the new basis 149.95 (15.00).
void TstTotaisPlanilha::parcial()
{
    Orcamento orcamento = CalcularTotaisPlanilha(exemplo(), true);
    LinhaOrcamento &linha = orcamento.obras[0].linhas[3];
    linha.quantidadeUnico = 3;
    linha = PrecificarLinhaOrcamento(linha, ContextoDaObra(orcamento, orcamento.obras[0]));
    const Orcamento calculado = CalcularTotaisPlanilha(orcamento, false, 1);
    QCOMPARE(totais(calculado), QStringLiteral("bruto 149.95 custo 164.95 venda 198.00"));
    QCOMPARE(totais(calculado.obras[0]),
        QStringLiteral("unico 16.65/20.00 total 49.95/60.00 bruto 49.95 30.28%"));
    QCOMPARE(linhas(calculado.obras[0]),
        QStringList({"01 100.00% unico 16.65/20.00 total 49.95/60.00",
            "01.001 20.00% unico 3.33/4.00 total 9.99/11.99",
            "01.002 80.00% unico 13.32/16.00 total 39.96/48.01",
            "01.002.001 60.00% unico 9.99/12.00 total 29.97/36.00",
            "01.002.002 20.00% unico 3.33/4.00 total 9.99/12.01"}));
    QCOMPARE(totais(calculado.obras[1]),
        QStringLiteral("unico 115.00/138.00 total 115.00/138.00 bruto 100.00 69.72%"));
}

// After one row changes, the partial run prices the '%' rows of every listed work from the new
// gross direct cost, to the cent (half away from zero), as a full run would.
void TstTotaisPlanilha::percentualParcial_data()
{
    QTest::addColumn<double>("quantidade"); // the new per-unit quantity of work 1's 01.001
    QTest::addColumn<double>("percentualObra1"); // share of work 1's '%' row (0: none)
    QTest::addColumn<double>("percentualObra2"); // share of work 2's '%' row
    QTest::addColumn<QString>("custos"); // unit costs of the '%' rows, work 1 then work 2
    QTest::addColumn<QString>("totalEmpreendimento"); // gross direct cost, cost, sale

    // Basis: work 1 01.001 q x 100.00, work 2 01.001 1 x 200.00.
    QTest::newRow("a larger basis raises the other work's row")
        << 3.0 << 0.0 << 10.0 << "- 50.00"
        << "bruto 500.00 custo 550.00 venda 660.00";
    QTest::newRow("a smaller basis lowers it") << 1.0 << 0.0 << 10.0 << "- 30.00"
                                               << "bruto 300.00 custo 330.00 venda 396.00";
    QTest::newRow("the row in the changed work itself and in the other")
        << 2.0 << 5.0 << 10.0 << "20.00 40.00"
        << "bruto 400.00 custo 460.00 venda 552.00";
    QTest::newRow("to the cent: 3.33% of 400.00 is 13.32")
        << 2.0 << 3.33 << 3.33 << "13.32 13.32"
        << "bruto 400.00 custo 426.64 venda 511.96";
    QTest::newRow("half a cent goes up: 0.125% of 404.00 is 0.51")
        << 2.04 << 0.0 << 0.125 << "- 0.51"
        << "bruto 404.00 custo 404.51 venda 485.41";
    QTest::newRow("a row emptied: the basis is the other work's alone")
        << 0.0 << 0.0 << 10.0 << "- 20.00"
        << "bruto 200.00 custo 220.00 venda 264.00";
}

void TstTotaisPlanilha::percentualParcial()
{
    QFETCH(double, quantidade);
    QFETCH(double, percentualObra1);
    QFETCH(double, percentualObra2);
    QFETCH(QString, custos);
    QFETCH(QString, totalEmpreendimento);
    Orcamento orcamento;
    orcamento.bdi = 20;
    QList<LinhaOrcamento> primeira {grupo("01"), item("01.001", 2, 100.00)};
    if (percentualObra1 > 0)
        primeira.append(item("01.002", 0, 0, ValorPercentual, percentualObra1));
    orcamento.obras = {obra(1, 1, primeira),
        obra(2, 1,
            {grupo("01"), item("01.001", 1, 200.00),
                item("01.002", 0, 0, ValorPercentual, percentualObra2)})};
    orcamento.obrasPercentuais = ObrasComPercentual(orcamento.obras);
    orcamento = CalcularTotaisPlanilha(orcamento, true);
    LinhaOrcamento &linha = orcamento.obras[0].linhas[1];
    linha.quantidadeUnico = quantidade;
    linha = PrecificarLinhaOrcamento(linha, ContextoDaObra(orcamento, orcamento.obras[0]));
    const Orcamento parcial = CalcularTotaisPlanilha(orcamento, false, 1);
    const auto custoPercentual = [](const ObraOrcamento &o) {
        return o.linhas.size() > 2 ? QString::number(o.linhas[2].precoCusto, 'f', 2)
                                   : QStringLiteral("-");
    };
    QCOMPARE(custoPercentual(parcial.obras[0]) + u' ' + custoPercentual(parcial.obras[1]), custos);
    // The bases of the '%' rows do not count their own rows: the gross direct cost is the other
    // rows' only; a full run from here changes nothing.
    QCOMPARE(totais(parcial), totalEmpreendimento);
    const Orcamento completo = CalcularTotaisPlanilha(parcial, true);
    QCOMPARE(totais(completo), totalEmpreendimento);
    for (int o = 0; o < 2; ++o)
        QCOMPARE(linhas(completo.obras[o]), linhas(parcial.obras[o]));
}

// Work 1's largest fractional row does not take work 2's residue: work 2's own fractional row
// 01.002 does, not work 2's row of the same number as work 1's.
void TstTotaisPlanilha::residuoNaPropriaObra()
{
    Orcamento orcamento;
    orcamento.bdi = 20;
    orcamento.obras = {obra(1, 1, {grupo("01"), item("01.001", 0.5, 1000.00)}),
        obra(2, 3, {grupo("01"), item("01.001", 2, 7.77), item("01.002", 0.3331, 10.00)})};
    const Orcamento calculado = CalcularTotaisPlanilha(orcamento, true);
    QCOMPARE(linhas(calculado.obras[1]).mid(1),
        QStringList({"01.001 82.35% unico 15.54/18.64 total 46.62/55.92",
            "01.002 17.65% unico 3.33/4.00 total 9.99/12.00"}));
    QCOMPARE(calculado.obras[1].faturamento, 67.92);
}

// Three items at 1.00 each: 33.33% each; the first gets 33.34 and its groups the 0.01 too; an
// empty group before the first item takes no residue.
void TstTotaisPlanilha::gruposEPercentuais()
{
    QCOMPARE(totalizada({grupo("01"), grupo("02"), grupo("02.001"), item("02.001.001", 1, 1.00),
                            item("02.001.002", 1, 1.00), item("02.002", 1, 1.00)},
                 3.00),
        QStringList({"01 0.00% unico 0.00/0.00 total 0.00/0.00",
            "02 100.00% unico 3.00/3.00 total 3.00/3.00",
            "02.001 66.67% unico 2.00/2.00 total 2.00/2.00",
            "02.001.001 33.34% unico 1.00/1.00 total 1.00/1.00",
            "02.001.002 33.33% unico 1.00/1.00 total 1.00/1.00",
            "02.002 33.33% unico 1.00/1.00 total 1.00/1.00"}));
}

// A level-1 item after a group's block belongs to no group: the group carries its own items
// only, and the item its share of the work.
// A level-1 row with a unit is an item of no group; the rows under an item are its block, never
// the block of the group before it, at any level.
void TstTotaisPlanilha::itemDeNivelUmForaDosGrupos_data()
{
    QTest::addColumn<QList<LinhaOrcamento>>("planilha");
    QTest::addColumn<double>("custoDiretoUnico");
    QTest::addColumn<QStringList>("esperadas");
    QTest::newRow("itens de nível 1 depois de um grupo")
        << QList<LinhaOrcamento>(
               {grupo("01"), item("01.001", 1, 2.00), item("02", 1, 1.00), item("03", 1, 1.00)})
        << 4.00
        << QStringList({"01 50.00% unico 2.00/2.00 total 2.00/2.00",
               "01.001 50.00% unico 2.00/2.00 total 2.00/2.00",
               "02 25.00% unico 1.00/1.00 total 1.00/1.00",
               "03 25.00% unico 1.00/1.00 total 1.00/1.00"});
    // The row typed under the new group 03, numbered under the item 02: not group 01's.
    QTest::newRow("linha sob um item de nível 1")
        << QList<LinhaOrcamento>({grupo("01"), item("01.001", 10, 50.00), item("01.002", 2, 300.00),
               item("02", 10, 20.00), item("02.001", 1, 61.47)})
        << 1361.47
        << QStringList({"01 80.80% unico 1100.00/1100.00 total 1100.00/1100.00",
               "01.001 36.73% unico 500.00/500.00 total 500.00/500.00",
               "01.002 44.07% unico 600.00/600.00 total 600.00/600.00",
               "02 14.69% unico 200.00/200.00 total 200.00/200.00",
               "02.001 4.51% unico 61.47/61.47 total 61.47/61.47"});
    QTest::newRow("linha sob um item de nível 2")
        << QList<LinhaOrcamento>({grupo("01"), grupo("01.001"), item("01.001.001", 1, 3.00),
               item("01.002", 1, 5.00), item("01.002.001", 1, 2.00)})
        << 10.00
        << QStringList({"01 100.00% unico 10.00/10.00 total 10.00/10.00",
               "01.001 30.00% unico 3.00/3.00 total 3.00/3.00",
               "01.001.001 30.00% unico 3.00/3.00 total 3.00/3.00",
               "01.002 50.00% unico 5.00/5.00 total 5.00/5.00",
               "01.002.001 20.00% unico 2.00/2.00 total 2.00/2.00"});
}

void TstTotaisPlanilha::itemDeNivelUmForaDosGrupos()
{
    QFETCH(QList<LinhaOrcamento>, planilha);
    QFETCH(double, custoDiretoUnico);
    QFETCH(QStringList, esperadas);
    QCOMPARE(totalizada(planilha, custoDiretoUnico), esperadas);
}

void TstTotaisPlanilha::valorInsumo_data()
{
    QTest::addColumn<InsumoOrcamento>("insumo");
    QTest::addColumn<double>("total");
    InsumoOrcamento maoDeObra {"VOSK", 1, QLatin1Char('P'), 3, 10.00};
    InsumoOrcamento equipamento {"VOSK", 2, QLatin1Char('E'), 1, 0, 2, 50.00, 1, 20.00};
    InsumoOrcamento material {"VOSK", 3, QLatin1Char('M'), 2.5, 3.33};
    QTest::newRow("labour 3 x 10.00 with 100% charges: 60.00") << maoDeObra << 60.00;
    QTest::newRow("equipment 2 h at 50.00 and 1 h at 20.00: 120.00") << equipamento << 120.00;
    QTest::newRow("material 2.5 x 3.33 rounds to 8.33") << material << 8.33;
}

void TstTotaisPlanilha::valorInsumo()
{
    QFETCH(InsumoOrcamento, insumo);
    QFETCH(double, total);
    QCOMPARE(ValorTotalInsumo(insumo, 100), total);
}

void TstTotaisPlanilha::insumos_data()
{
    QTest::addColumn<QList<InsumoOrcamento>>("entrada");
    QTest::addColumn<double>("custoDireto");
    QTest::addColumn<QList<double>>("percentuais");
    QTest::addColumn<TotaisCategoria>("categorias");
    const InsumoOrcamento um {"VOSK", 1, QLatin1Char('M'), 1, 1.00};
    QTest::newRow("three shares of 33.33: the walk's first (the last input) takes 33.34")
        << QList<InsumoOrcamento> {um, um, um} << 3.00 << QList<double> {33.33, 33.33, 33.34}
        << TotaisCategoria {0, 3.00, 0, 0, 0, 0, 3.00};
    QTest::newRow("labour splits into cost and charges, the rest of the direct cost is other, "
                  "the residue to the largest share")
        << QList<InsumoOrcamento> {{"VOSK", 1, QLatin1Char('P'), 3, 10.00},
               {"VOSK", 2, QLatin1Char('S'), 1, 20.00}, {"VOSK", 3, QLatin1Char('X'), 1, 10.00}}
        << 100.00 << QList<double> {70.00, 20.00, 10.00}
        << TotaisCategoria {0, 0, 30.00, 30.00, 20.00, 20.00, 90.00};
    QTest::newRow("a share above 100 is stored as 100")
        << QList<InsumoOrcamento> {{"VOSK", 1, QLatin1Char('M'), 1, 120.00},
               {"VOSK", 2, QLatin1Char('M'), 1, -20.00}}
        << 100.00 << QList<double> {100.00, -20.00}
        << TotaisCategoria {0, 100.00, 0, 0, 0, 0, 100.00};
    // A static source's service keeps its published cost (the direct cost) while its inputs
    // take the reference period's prices: 40.00 of inputs in 20.00 of direct cost.
    QTest::newRow("inputs past the direct cost, the residue would sink the largest share "
                  "below 0: each keeps its own")
        << QList<InsumoOrcamento> {{"VOSK", 1, QLatin1Char('M'), 1, 10.00},
               {"VOSK", 2, QLatin1Char('M'), 1, 10.00}, {"VOSK", 3, QLatin1Char('M'), 1, 10.00},
               {"VOSK", 4, QLatin1Char('M'), 1, 10.00}}
        << 20.00 << QList<double> {50.00, 50.00, 50.00, 50.00}
        << TotaisCategoria {0, 40.00, 0, 0, 0, -20.00, 40.00};
    QTest::newRow("inputs past the direct cost, the largest share taking the residue stays "
                  "positive")
        << QList<InsumoOrcamento> {{"VOSK", 1, QLatin1Char('M'), 1, 20.00},
               {"VOSK", 2, QLatin1Char('M'), 1, 5.00}}
        << 20.00 << QList<double> {75.00, 25.00}
        << TotaisCategoria {0, 25.00, 0, 0, 0, -5.00, 25.00};
    QTest::newRow("no direct cost: shares 0") << QList<InsumoOrcamento> {
        um} << 0.0 << QList<double> {0.0} << TotaisCategoria {0, 1.00, 0, 0, 0, -1.00, 1.00};
}

void TstTotaisPlanilha::insumos()
{
    QFETCH(QList<InsumoOrcamento>, entrada);
    QFETCH(double, custoDireto);
    QFETCH(QList<double>, percentuais);
    QFETCH(TotaisCategoria, categorias);
    const ResultadoInsumos resultado = TotalizarInsumos(entrada, custoDireto, 100);
    QList<double> obtidos;
    for (const InsumoOrcamento &insumo : resultado.insumos)
        obtidos.append(insumo.percentual);
    QCOMPARE(obtidos, percentuais);
    QCOMPARE(resultado.categorias, categorias);
}

QTEST_GUILESS_MAIN(TstTotaisPlanilha)
#include "tst_totaisplanilha.moc"
