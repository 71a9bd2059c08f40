/*
 * Checks the budget pricing functions as plain calculations, without a window or a server. Each
 * `_data` slot builds a table of rows, and its test slot fetches one row at a time and compares
 * the result. Most cases start from `item`, which gives a row of code 7 numbered 01.001 with every
 * computed figure set to 999, and from `contexto`, which supplies the undertaking's fixed BDI,
 * bases and freight. `figuras` joins the eight computed figures into one string, so a whole priced
 * row is compared in a single QCOMPARE. No state is shared between slots, so they can run in any
 * order.
 */
#include "tests/budget/NotacaoPlanilha.h"

#include "client/budget/calc/Frete.h"
#include "client/budget/calc/PrecoOrcamento.h"

#include <QTest>

using namespace vosk;
using namespace vosk::budget;

// QTest::addColumn and QFETCH can only carry types known to the meta-type system, so these two
// types must be declared for the item and freight-pair tables to compile.
Q_DECLARE_METATYPE(std::optional<vosk::budget::ItemConhecido>)
Q_DECLARE_METATYPE(QList<vosk::budget::InsumosFrete>)

namespace {

// An empty optional prints as "-" rather than "0.0000", so the expected strings tell an empty
// quantity apart from a zero one.
QString texto(const std::optional<double> &valor)
{
    return valor ? QString::number(*valor, 'f', 4) : QStringLiteral("-");
}

// The computed figures: per-unit quantity / quantity, unit cost / sale, per-unit totals,
// totals.
QString figuras(const LinhaOrcamento &linha)
{
    // The first .arg takes two strings and fills %1 and %2; each later .arg(double) then fills the
    // lowest placeholder still left. So 2.5 x 10.00 at 25% reads "q 2.5000/2.5000 preco
    // 10.00/12.50 unico 25.00/31.25 total 25.00/31.25".
    return QStringLiteral("q %1/%2 preco %3/%4 unico %5/%6 total %7/%8")
        .arg(texto(linha.quantidadeUnico), texto(linha.quantidade))
        .arg(linha.precoCusto, 0, 'f', 2)
        .arg(linha.precoVenda, 0, 'f', 2)
        .arg(linha.totalCustoUnico, 0, 'f', 2)
        .arg(linha.totalVendaUnico, 0, 'f', 2)
        .arg(linha.totalCusto, 0, 'f', 2)
        .arg(linha.totalVenda, 0, 'f', 2);
}

// BDI 25%, gross direct cost 100,000.00, local administration 1,500.00 / 800.00 / 300.00,
// complementary charges 1,234.56, and the freight pair of row 7: 20.00 per unit for 35.5 units.
ContextoPreco contexto(int fator)
{
    ContextoPreco c;
    c.bdi = 25;
    c.fator = fator;
    c.custoBruto = 100000;
    // The three local administration totals are what the rows of kinds 1, 2 and 3 take as their
    // cost in preco_data: 1500.00, 800.00 and 300.00.
    c.adminLocal = {1500, 800, 300};
    c.encargosComplementares = 1234.56;
    // The freight is keyed by row code 7, the code `item` gives every row, so a freight row picks
    // up 20.00 per unit for 35.5 units; a row recoded to 8 finds no pair.
    c.fretes.insert(7, {20.00, 35.5});
    return c;
}

// The quantity comes in as a QVariant so a case can pass QVariant() for an empty quantity; the
// expected "-" strings show that this becomes an empty optional.
LinhaOrcamento item(QChar tipo, const QVariant &quantidadeUnico, double custo)
{
    LinhaOrcamento linha;
    linha.codigo = 7;
    linha.numero = NumeroDe("01.001");
    linha.unidade = QStringLiteral("m2");
    linha.tipoValor = tipo;
    linha.quantidadeUnico = Opcional(quantidadeUnico);
    linha.precoCusto = custo;
    // Stale figures of an earlier price: none of them may survive.
    linha.quantidade = 999;
    linha.precoVenda = linha.totalCusto = linha.totalVenda = 999;
    linha.totalCustoUnico = linha.totalVendaUnico = 999;
    return linha;
}

} // namespace

// Each slot named X_data feeds the rows of X; the slots without a `_data` partner run once.
class TstPrecoOrcamento : public QObject
{
    Q_OBJECT

private slots:
    void preco_data();
    void preco();
    void gravar_data();
    void gravar();
    void digitado_data();
    void digitado();
    void fatorMultiplicador();
    void fatorVazio();
    void codigoDigitado();
    void chaveDigitada_data();
    void chaveDigitada();
    void itemDigitado_data();
    void itemDigitado();
    void paresFaltantes_data();
    void paresFaltantes();
    void custoFrete_data();
    void custoFrete();
    void ladoDoFrete_data();
    void ladoDoFrete();
    void fretesDaObra();
};

void TstPrecoOrcamento::preco_data()
{
    QTest::addColumn<LinhaOrcamento>("linha");
    QTest::addColumn<int>("fator");
    QTest::addColumn<QString>("esperado");
    // The row carries its own BDI of 10%, yet its expected sale price 12.50 is 10.00 x 1.25, the
    // undertaking's rate.
    LinhaOrcamento propria = item(ValorPadrao, 2.5, 10.00);
    propria.bdi = 10;
    // For a '%' row the cost is 5% of the gross direct cost: 100,000.00 x 0.05 = 5000.00, and the
    // sale is 5000.00 x 1.25 = 6250.00.
    LinhaOrcamento percentual = item(ValorPercentual, 3, 10.00);
    percentual.percentualCusto = 5;
    // Code 8 has no entry in the context's freight, so this freight row must keep its own cost and
    // quantity.
    LinhaOrcamento semPar = item(ValorFrete, 2, 10.00);
    semPar.codigo = 8;
    QTest::newRow("V: 2.5 x 10.00 at BDI 25%") << item(ValorPadrao, 2.5,
        10.00) << 1 << "q 2.5000/2.5000 preco 10.00/12.50 unico 25.00/31.25 total 25.00/31.25";
    // The multiplier scales only the work's quantity and the totals: 2.5 x 3 = 7.5, 10.00 x 7.5 =
    // 75.00 and 12.50 x 7.5 = 93.75, while the per-unit figures stay at 25.00/31.25.
    QTest::newRow("V: multiplier 3 makes the work's quantity 7.5") << item(ValorPadrao, 2.5,
        10.00) << 3 << "q 2.5000/7.5000 preco 10.00/12.50 unico 25.00/31.25 total 75.00/93.75";
    QTest::newRow("the totals price a row with its own BDI of 10% at the undertaking's 25%")
        << propria << 1 << "q 2.5000/2.5000 preco 10.00/12.50 unico 25.00/31.25 total 25.00/31.25";
    QTest::newRow("sale price half rounds away from zero: 0.10 x 1.25 = 0.13") << item(ValorPadrao,
        1, 0.10) << 1 << "q 1.0000/1.0000 preco 0.10/0.13 unico 0.10/0.13 total 0.10/0.13";
    // Traced: 0.3333 x 3 = 0.9999; per-unit 10 x 0.3333 = 3.333 gives 3.33 and 12.5 x 0.3333 =
    // 4.16625 gives 4.17; the totals 9.999 and 12.49875 round to 10.00 and 12.50.
    QTest::newRow("quantity of the work to 4 decimals: 0.33335 x 3") << item(ValorPadrao, 0.3333,
        10.00) << 3 << "q 0.3333/0.9999 preco 10.00/12.50 unico 3.33/4.17 total 10.00/12.50";
    QTest::newRow("empty per-unit quantity: empty quantity, totals 0, never stale ones")
        << item(ValorPadrao, QVariant(), 10.00) << 2
        << "q -/- preco 10.00/12.50 unico 0.00/0.00 total 0.00/0.00";
    QTest::newRow("%: 5% of 100,000.00, per-unit quantity 1, sale from the new cost")
        << percentual << 1
        << "q 1.0000/1.0000 preco 5000.00/6250.00 unico 5000.00/6250.00 total 5000.00/6250.00";
    // Kind 1 takes sheet 1's total of 1500.00 as its cost and forces the per-unit quantity to 1.
    // Under multiplier 2 that gives a work quantity of 2, totals of 3000.00 and a sale of 1875.00
    // x 2 = 3750.00.
    QTest::newRow("1: sheet 1's total; quantity 3 x 2 becomes 1 x 2")
        << item(ValorEquipeDirigente, 3, 0) << 2
        << "q 1.0000/2.0000 preco 1500.00/1875.00 unico 1500.00/1875.00 total 3000.00/3750.00";
    QTest::newRow("2: sheet 2's total") << item(ValorManutencaoCanteiro, QVariant(),
        0) << 1 << "q 1.0000/1.0000 preco 800.00/1000.00 unico 800.00/1000.00 total 800.00/1000.00";
    QTest::newRow("3: sheet 3's total") << item(ValorApoioProducao, 5,
        0) << 1 << "q 1.0000/1.0000 preco 300.00/375.00 unico 300.00/375.00 total 300.00/375.00";
    QTest::newRow("E: the charges for a quantity of 1")
        << item(ValorEncargosComplementares, 1, 0) << 1
        << "q 1.0000/1.0000 preco 1234.56/1543.20 unico 1234.56/1543.20 total 1234.56/1543.20";
    // For 'E' the work quantity stays 1 and the per-unit quantity becomes 1/4 = 0.25. That gives
    // per-unit totals of 1234.56 x 0.25 = 308.64 and 1543.20 x 0.25 = 385.80.
    QTest::newRow("E: the multiplier counts once, one unit holds a quarter")
        << item(ValorEncargosComplementares, 1, 0) << 4
        << "q 0.2500/1.0000 preco 1234.56/1543.20 unico 308.64/385.80 total 1234.56/1543.20";
    // The freight row's cost and quantity come from the pair, not from the row: 20.00 x 35.5 =
    // 710.00 cost and 25.00 x 35.5 = 887.50 sale.
    QTest::newRow("F: the pair's freight for the second input's quantity") << item(ValorFrete, 1,
        0) << 1 << "q 35.5000/35.5000 preco 20.00/25.00 unico 710.00/887.50 total 710.00/887.50";
    // The pair's 35.5 is already the quantity for all the works, so multiplier 2 halves the
    // per-unit quantity to 17.75 and leaves the totals unchanged.
    QTest::newRow("F: the quantity already holds the multiplied works") << item(ValorFrete, 1,
        0) << 2 << "q 17.7500/35.5000 preco 20.00/25.00 unico 355.00/443.75 total 710.00/887.50";
    QTest::newRow("F without a pair keeps its cost and quantity")
        << semPar << 2 << "q 2.0000/4.0000 preco 10.00/12.50 unico 20.00/25.00 total 40.00/50.00";
    // Multiplier 0 zeroes the work quantity and the totals, but the per-unit quantity and per-unit
    // totals are still computed.
    QTest::newRow("multiplier 0: the work counts nothing, the per-unit figures stay")
        << item(ValorPadrao, 2, 10.00) << 0
        << "q 2.0000/0.0000 preco 10.00/12.50 unico 20.00/25.00 total 0.00/0.00";
    QTest::newRow("E under multiplier 0") << item(ValorEncargosComplementares, 1,
        0) << 0 << "q 1.0000/0.0000 preco 1234.56/1543.20 unico 1234.56/1543.20 total 0.00/0.00";
}

void TstPrecoOrcamento::preco()
{
    QFETCH(LinhaOrcamento, linha);
    QFETCH(int, fator);
    QFETCH(QString, esperado);
    // A fresh context is built for every case from the row's multiplier, so no case sees another
    // case's freight or totals.
    QCOMPARE(figuras(PrecificarLinhaOrcamento(linha, contexto(fator))), esperado);
}

// A quantity or a unit cost typed in a row still being edited: the row's figures follow at
// once (the undertaking's BDI of 25%); the value-kind rules other than '%' wait for the post.
void TstPrecoOrcamento::digitado_data()
{
    QTest::addColumn<LinhaOrcamento>("linha");
    QTest::addColumn<bool>("quantidadeDigitada");
    QTest::addColumn<int>("fator");
    QTest::addColumn<QString>("esperado");
    LinhaOrcamento percentual = item(ValorPercentual, 1, 10.00);
    percentual.percentualCusto = 5;
    LinhaOrcamento propria = item(ValorPadrao, 2, 10.00);
    propria.bdi = 10;
    // A typed quantity gets the same arithmetic as a posted row: 2.5 x 3 = 7.5 with totals
    // 75.00/93.75.
    QTest::newRow("quantity 2,5 under multiplier 3: work quantity 7,5")
        << item(ValorPadrao, 2.5, 10.00) << true << 3
        << "q 2.5000/7.5000 preco 10.00/12.50 unico 25.00/31.25 total 75.00/93.75";
    QTest::newRow("quantity emptied: work quantity empty, totals 0")
        << item(ValorPadrao, QVariant(), 10.00) << true << 3
        << "q -/- preco 10.00/12.50 unico 0.00/0.00 total 0.00/0.00";
    QTest::newRow("quantity to 4 decimals: 0.3333 x 3")
        << item(ValorPadrao, 0.3333, 10.00) << true << 3
        << "q 0.3333/0.9999 preco 10.00/12.50 unico "
           "3.33/4.17 total 10.00/12.50";
    // Since no quantity was typed, the stale 999 work quantity is left alone, but the totals use
    // the per-unit quantity times the multiplier (2 x 2 = 4). The sale price 7.77 x 1.25 = 9.7125
    // rounds to 9.71, and the sale total is 9.71 x 4 = 38.84, which is 0.01 below 9.7125 x 4.
    QTest::newRow("cost typed: the work quantity stays, the totals follow")
        << item(ValorPadrao, 2, 7.77) << false << 2
        << "q 2.0000/999.0000 preco 7.77/9.71 unico 15.54/19.42 total 31.08/38.84";
    QTest::newRow("cost emptied counts 0") << item(ValorPadrao, 2, 0) << false << 1
                                           << "q 2.0000/999.0000 preco 0.00/0.00 unico 0.00/0.00 "
                                              "total 0.00/0.00";
    QTest::newRow("'%' with its quantity typed: 5% of the basis")
        << percentual << true << 1
        << "q 1.0000/1.0000 preco 5000.00/6250.00 unico 5000.00/6250.00 total 5000.00/6250.00";
    // While the row is being edited its own BDI of 10% is not applied, so the sale price is 10.00
    // x 1.25.
    QTest::newRow("a row's own BDI waits for the post: the undertaking's 25% now")
        << propria << true << 1
        << "q 2.0000/2.0000 preco 10.00/12.50 unico 20.00/25.00 total 20.00/25.00";
    // Unlike a posted row of kind 1, the typed quantity 3 and cost 1500.00 are kept: 4500.00 cost
    // and 5625.00 sale.
    QTest::newRow("local administration keeps its typed quantity until posted")
        << item(ValorEquipeDirigente, 3, 1500.00) << true << 1
        << "q 3.0000/3.0000 preco 1500.00/1875.00 unico 4500.00/5625.00 total 4500.00/5625.00";
}

void TstPrecoOrcamento::digitado()
{
    QFETCH(LinhaOrcamento, linha);
    QFETCH(bool, quantidadeDigitada);
    QFETCH(int, fator);
    QFETCH(QString, esperado);
    // The flag tells the function whether the quantity or the cost was the cell typed; that choice
    // decides whether the work quantity is recomputed.
    QCOMPARE(
        figuras(RecalcularLinhaDigitada(linha, quantidadeDigitada, contexto(fator))), esperado);
}

void TstPrecoOrcamento::gravar_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<bool>("grupo");
    QTest::addColumn<double>("bdi");
    QTest::addColumn<double>("totalVenda");
    // 10.00 x 1.25 = 12.50 per unit, and 12.50 x 2.5 = 31.25.
    QTest::newRow("a level-2 row with a unit is an item") << "01.001"
                                                          << "m2" << false << 0.0 << 31.25;
    // On posting, the row's own BDI applies: 10.00 x 1.10 = 11.00, and 11.00 x 2.5 = 27.50.
    QTest::newRow("a posted row's own BDI of 10% wins over the undertaking's 25%")
        << "01.001"
        << "m2" << false << 10.0 << 27.50;
    QTest::newRow("a level-1 row with a unit is an item too") << "02"
                                                              << "m2" << false << 0.0 << 31.25;
    // Without a unit the row is posted as a group; the total column is compared only for items.
    QTest::newRow("a row without unit becomes a group") << "01.003"
                                                        << "" << true << 0.0 << 0.0;
}

// The bid values are the contractor's: posting a row, item or group, keeps them as they were.
void TstPrecoOrcamento::gravar()
{
    QFETCH(QString, numero);
    QFETCH(QString, unidade);
    QFETCH(bool, grupo);
    QFETCH(double, bdi);
    QFETCH(double, totalVenda);
    // The bid figures are set apart from the row's own prices, so the test shows they come back
    // unchanged from posting for items and groups alike.
    LinhaOrcamento linha = item(ValorPadrao, 2.5, 10.00);
    linha.bdi = bdi;
    linha.numero = NumeroDe(numero);
    linha.unidade = unidade;
    linha.fonte = QStringLiteral("VOSK");
    linha.codigoItem = 123;
    linha.precoCustoLici = 9.00;
    linha.precoVendaLici = 11.25;
    linha.totalCustoLici = 22.50;
    linha.totalVendaLici = 28.13;
    const LinhaOrcamento gravada = GravarLinhaOrcamento(linha, contexto(1));
    QCOMPARE(gravada.grupo, grupo);
    QCOMPARE(gravada.precoCustoLici, 9.00);
    QCOMPARE(gravada.precoVendaLici, 11.25);
    QCOMPARE(gravada.totalCustoLici, 22.50);
    QCOMPARE(gravada.totalVendaLici, 28.13);
    // A row posted as a group must lose its source, item code, unit, per-unit quantity and both
    // unit prices.
    if (grupo) {
        QCOMPARE(gravada.fonte, QString());
        QCOMPARE(gravada.codigoItem, 0);
        QCOMPARE(gravada.unidade, QString());
        QCOMPARE(gravada.quantidadeUnico, std::optional<double>());
        QCOMPARE(gravada.precoCusto, 0.0);
        QCOMPARE(gravada.precoVenda, 0.0);
    } else {
        QCOMPARE(gravada.fonte, QStringLiteral("VOSK"));
        QCOMPARE(gravada.totalVenda, totalVenda);
    }
}

// Every row with a unit and a per-unit quantity is priced under the new multiplier and the
// undertaking's BDI; groups and rows without quantity keep their values.
void TstPrecoOrcamento::fatorMultiplicador()
{
    LinhaOrcamento grupo;
    grupo.numero = NumeroDe("01");
    grupo.grupo = true;
    grupo.totalCusto = 77.0;
    LinhaOrcamento semQuantidade = item(ValorPadrao, 0, 10.00);
    LinhaOrcamento vazia = item(ValorPadrao, QVariant(), 10.00);
    LinhaOrcamento propria = item(ValorPadrao, 2.5, 10.00);
    propria.bdi = 10; // the undertaking's 25% prices it all the same
    // Under multiplier 2 the own-BDI row is priced at 25%: work quantity 5, cost 10.00 x 5 = 50.00
    // and sale 12.50 x 5 = 62.50. The kind-1 row reaches 1 x 2 with sheet 1's 1500.00.
    const QList<LinhaOrcamento> linhas = RecalcularFatorMultiplicador(
        {grupo, propria, item(ValorEquipeDirigente, 3, 0), semQuantidade, vazia}, contexto(2));
    // The whole rows are compared, so a group, a zero-quantity row and an empty-quantity row must
    // come back field for field, stale 999 figures included.
    QCOMPARE(linhas[0], grupo);
    QCOMPARE(figuras(linhas[1]),
        QStringLiteral("q 2.5000/5.0000 preco 10.00/12.50 unico 25.00/31.25 total 50.00/62.50"));
    QCOMPARE(figuras(linhas[2]),
        QStringLiteral(
            "q 1.0000/2.0000 preco 1500.00/1875.00 unico 1500.00/1875.00 total 3000.00/3750.00"));
    QCOMPARE(linhas[3], semQuantidade);
    QCOMPARE(linhas[4], vazia);
}

void TstPrecoOrcamento::fatorVazio()
{
    // An empty multiplier counts as 1.
    QCOMPARE(FatorMultiplicador(std::nullopt), 1);
    QCOMPARE(FatorMultiplicador(3), 3);
}

void TstPrecoOrcamento::codigoDigitado()
{
    // The source changes between June and July 2008: rows up to June 2008 get DUVAK, and rows from
    // July 2008 on get VOSK.
    QCOMPARE(FontePorPeriodo(2008, 6), QStringLiteral("DUVAK"));
    QCOMPARE(FontePorPeriodo(2008, 7), QStringLiteral("VOSK"));
    QCOMPARE(FontePorPeriodo(2007, 12), QStringLiteral("DUVAK"));
    QCOMPARE(FontePorPeriodo(2009, 1), QStringLiteral("VOSK"));
    // The third argument is a percentage of charges applied only to labour: 10.00 x (1 + 120/100)
    // = 22.00. The same cost for a non-labour item stays 10.00.
    QCOMPARE(CustoUnitarioDoItem(10.00, true, 120), 22.00);
    QCOMPARE(CustoUnitarioDoItem(10.00, false, 120), 10.00);
    QCOMPARE(CustoUnitarioDoItem(3.33, true, 80.05), 6.0); // 5.9956... to the cent
}

void TstPrecoOrcamento::chaveDigitada_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<QString>("marca");
    QTest::addColumn<int>("ano");
    QTest::addColumn<int>("mes");
    QTest::addColumn<QString>("fonteDaLinha");
    QTest::addColumn<bool>("servico");
    // A source already on the code wins over the period rule, even in January 2008.
    QTest::newRow("own source and mark S kept") << "SINAPI"
                                                << "S" << 2008 << 1 << "SINAPI" << true;
    QTest::newRow("no source before July 2008: DUVAK")
        << QString() << "S" << 2008 << 6 << "DUVAK" << true;
    QTest::newRow("no source from July 2008: VOSK")
        << QString() << "I" << 2008 << 7 << "VOSK" << false;
    // An empty mark counts as a service, the same as "S"; only "I" makes the row an input.
    QTest::newRow("no mark counts as a service")
        << "VOSK" << QString() << 2010 << 3 << "VOSK" << true;
    QTest::newRow("mark I: an input") << "VOSK"
                                      << "I" << 2010 << 3 << "VOSK" << false;
}

void TstPrecoOrcamento::chaveDigitada()
{
    QFETCH(QString, fonte);
    QFETCH(QString, marca);
    QFETCH(int, ano);
    QFETCH(int, mes);
    QFETCH(QString, fonteDaLinha);
    QFETCH(bool, servico);
    const ChaveDigitada chave = ChaveDoCodigoDigitado(fonte, marca, ano, mes);
    QCOMPARE(chave.fonte, fonteDaLinha);
    QCOMPARE(chave.servico, servico);
}

void TstPrecoOrcamento::itemDigitado_data()
{
    using Item = std::optional<ItemConhecido>;
    QTest::addColumn<Item>("proprio");
    QTest::addColumn<Item>("base");
    QTest::addColumn<Item>("esperado");
    // The brace order is description, unit, cost and labour flag, matching what itemDigitado
    // compares.
    const Item cimento = ItemConhecido {"Cimento", "kg", 0.80, false};
    const Item pedreiro = ItemConhecido {"Pedreiro", "h", 10.00, true};
    const Item proprio = ItemConhecido {"Cimento CP II", "sc", 35.50, false};
    QTest::newRow("neither knows the code: nothing") << Item() << Item() << Item();
    QTest::newRow("the base's input at its price") << Item() << cimento << cimento;
    QTest::newRow("the undertaking's own copy wins over the base") << proprio << cimento << proprio;
    // A labour item from the base gets the 120% charges: 10.00 becomes 22.00. Own labour does too:
    // 5.00 becomes 11.00.
    QTest::newRow("labour takes the 120% charges")
        << Item() << pedreiro << Item(ItemConhecido {"Pedreiro", "h", 22.00, true});
    QTest::newRow("own labour takes them too")
        << Item(ItemConhecido {"Servente", "h", 5.00, true}) << Item()
        << Item(ItemConhecido {"Servente", "h", 11.00, true});
    // An empty cost stays empty even though the charges are given, so the row keeps whatever cost
    // it already had.
    QTest::newRow("a base input of unknown group: no cost, the row keeps its own")
        << Item() << Item(ItemConhecido {"Areia", "m3", std::nullopt, false})
        << Item(ItemConhecido {"Areia", "m3", std::nullopt, false});
}

void TstPrecoOrcamento::itemDigitado()
{
    using Item = std::optional<ItemConhecido>;
    QFETCH(Item, proprio);
    QFETCH(Item, base);
    QFETCH(Item, esperado);
    // The charges percentage is fixed at 120 for every case, so the expected costs in the table
    // are the base price x 2.2.
    const Item item = ItemDoCodigoDigitado(proprio, base, 120);
    QCOMPARE(item.has_value(), esperado.has_value());
    if (!item)
        return;
    QCOMPARE(item->descricao, esperado->descricao);
    QCOMPARE(item->unidade, esperado->unidade);
    QCOMPARE(item->custo, esperado->custo);
    QCOMPARE(item->maoDeObra, esperado->maoDeObra);
}

void TstPrecoOrcamento::paresFaltantes_data()
{
    using Pares = QList<InsumosFrete>;
    QTest::addColumn<Pares>("modelo");
    QTest::addColumn<Pares>("planilha");
    QTest::addColumn<Pares>("faltantes");
    // A pair is two (source, code) sides. A pair is missing only if the sheet has no pair with
    // both sides equal and in the same order.
    const InsumosFrete areia {{"VOSK", 10}, {"VOSK", 20}};
    const InsumosFrete brita {{"VOSK", 11}, {"VOSK", 20}};
    const InsumosFrete britaOutraFonte {{"SINAPI", 11}, {"VOSK", 20}};
    const InsumosFrete invertido {{"VOSK", 20}, {"VOSK", 10}};
    const InsumosFrete proprio {{"VOSK", 30}, {"VOSK", 40}};
    // The missing pairs come back in the model's order, each only once, and the sheet's extra
    // pairs are never removed.
    QTest::newRow("an empty sheet takes every pair, in the model's order")
        << Pares {brita, areia} << Pares() << Pares {brita, areia};
    QTest::newRow("a pair the sheet has is not appended again")
        << Pares {areia, brita} << Pares {areia} << Pares {brita};
    QTest::newRow("the sheet's own pairs and the model's gone ones stay")
        << Pares {areia} << Pares {proprio, areia} << Pares();
    QTest::newRow("another source is another pair")
        << Pares {britaOutraFonte} << Pares {brita} << Pares {britaOutraFonte};
    QTest::newRow("the sides swapped are another pair")
        << Pares {invertido} << Pares {areia} << Pares {invertido};
    QTest::newRow("a pair twice in the model is appended once")
        << Pares {areia, brita, areia} << Pares() << Pares {areia, brita};
    QTest::newRow("an empty model appends nothing") << Pares() << Pares {areia} << Pares();
}

void TstPrecoOrcamento::paresFaltantes()
{
    using Pares = QList<InsumosFrete>;
    QFETCH(Pares, modelo);
    QFETCH(Pares, planilha);
    QFETCH(Pares, faltantes);
    QCOMPARE(ParesFaltantes(modelo, planilha), faltantes);
}

void TstPrecoOrcamento::custoFrete_data()
{
    QTest::addColumn<QVariant>("custo1");
    QTest::addColumn<QVariant>("custo2");
    QTest::addColumn<double>("frete");
    QTest::addColumn<QVariant>("freteModelo");
    // The freight is the first cost minus the second: 120.00 - 100.00 = 20.00.
    QTest::newRow("120.00 and 100.00: 20.00")
        << QVariant(120.00) << QVariant(100.00) << 20.00 << QVariant(20.00);
    QTest::newRow("the reverse: a negative freight, kept")
        << QVariant(100.00) << QVariant(120.00) << -20.00 << QVariant(-20.00);
    // A second side of 0, or one without a cost, gives a freight of 0 for pricing, but the model
    // value becomes empty instead of 0.
    QTest::newRow("the second at 0: 0, the model shows nothing")
        << QVariant(120.00) << QVariant(0.0) << 0.0 << QVariant();
    QTest::newRow("a side without cost: 0, the model shows nothing")
        << QVariant(120.00) << QVariant() << 0.0 << QVariant();
}

void TstPrecoOrcamento::custoFrete()
{
    QFETCH(QVariant, custo1);
    QFETCH(QVariant, custo2);
    QFETCH(double, frete);
    QFETCH(QVariant, freteModelo);
    const std::optional<double> c1 = Opcional(custo1);
    const std::optional<double> c2 = Opcional(custo2);
    QCOMPARE(CustoFrete(c1, c2), frete);
    QCOMPARE(CustoFreteModelo(c1, c2), Opcional(freteModelo));
}

void TstPrecoOrcamento::ladoDoFrete_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<bool>("comBase"); // the caller can ask the price base
    QTest::addColumn<QString>("esperado"); // "description unit cost", or "-" for none
    QTest::addColumn<int>("perguntasBase");

    // An own input is found before the base, and the counter shows the base was not asked at all.
    QTest::newRow("the undertaking's own input, the base never asked")
        << "VOSK" << 2 << true << "Areia própria m3 58.5" << 0;
    // Trailing blanks in the source still find the own input VOSK 2.
    QTest::newRow("the source with blanks is the same input")
        << "VOSK  " << 2 << true << "Areia própria m3 58.5" << 0;
    QTest::newRow("not the undertaking's: the base's price at the reference period")
        << "VOSK" << 3 << true << "Óleo diesel l 5" << 1;
    QTest::newRow("neither knows it: none") << "VOSK" << 9 << true << "-" << 1;
    // The overload without a base callback can only return the undertaking's own inputs.
    QTest::newRow("no base to ask (the budget's copy): none") << "VOSK" << 3 << false << "-" << 0;
    // An empty source or a code of 0 returns nothing before either lookup is tried.
    QTest::newRow("a side without source: none") << "" << 2 << true << "-" << 0;
    QTest::newRow("a side without code: none") << "VOSK" << 0 << true << "-" << 0;
}

void TstPrecoOrcamento::ladoDoFrete()
{
    QFETCH(QString, fonte);
    QFETCH(int, codigo);
    QFETCH(bool, comBase);
    QFETCH(QString, esperado);
    QFETCH(int, perguntasBase);
    // This is the undertaking's own inputs, keyed by source and code; only VOSK 2 is present.
    const QHash<ChaveItem, LadoFrete> proprios
        = {{{"VOSK", 2}, {QStringLiteral("Areia própria"), QStringLiteral("m3"), 58.5}}};
    int perguntas = 0;
    // The callback counts its calls, so each case can check how often the price base was asked,
    // not just what came back.
    const auto base = [&perguntas](const ChaveItem &c) -> std::optional<LadoFrete> {
        ++perguntas;
        if (c == ChaveItem {"VOSK", 3})
            return LadoFrete {QStringLiteral("Óleo diesel"), QStringLiteral("l"), 5};
        return std::nullopt;
    };
    const std::optional<LadoFrete> lado = comBase ? LadoDoFrete({fonte, codigo}, proprios, base)
                                                  : LadoDoFrete({fonte, codigo}, proprios);
    QCOMPARE(lado ? QStringLiteral("%1 %2 %3")
                        .arg(lado->descricao, lado->unidade, QString::number(lado->custo))
                  : QStringLiteral("-"),
        esperado);
    QCOMPARE(perguntas, perguntasBase);
}

// Pairs of works 1 and 2; the undertaking holds 35.5 of VOSK 2 and none of VOSK 4. The first
// pair linked to a row prices it.
void TstPrecoOrcamento::fretesDaObra()
{
    const ChaveItem a {"VOSK", 1}, b {"VOSK", 2}, c {"VOSK", 3}, d {"VOSK", 4};
    // The fields are first side, second side, work, row code, first cost and second cost. For work
    // 1 the test expects the pair for work 2 to be ignored. For row 7 it expects the first listed
    // pair, and not the later VOSK 3/VOSK 2 pair, to set the freight.
    const QList<ParFrete> pares = {{a, b, 1, 7, 120.00, 100.00}, {c, d, 1, 8, 50.00, 45.50},
        {a, b, 2, 7, 120.00, 100.00}, {c, b, 1, 7, 90.00, 100.00}};
    // The holdings map gives the quantity of each pair's second side: row 7 gets the 35.5 held of
    // VOSK 2. Row 8's second side, VOSK 4, is not held, so its quantity is 0.
    const QHash<int, FreteLinha> fretes = FretesDaObra(pares, 1, {{b, 35.5}});
    QCOMPARE(fretes.size(), 2);
    QCOMPARE(fretes.value(7).custo, 20.00);
    QCOMPARE(fretes.value(7).quantidade, 35.5);
    // 50.00 - 45.50 = 4.50.
    QCOMPARE(fretes.value(8).custo, 4.50);
    QCOMPARE(fretes.value(8).quantidade, 0.0);
}

// QTEST_GUILESS_MAIN starts only a core application, which is enough because these functions need
// no widgets.
QTEST_GUILESS_MAIN(TstPrecoOrcamento)
#include "tst_precoorcamento.moc"
