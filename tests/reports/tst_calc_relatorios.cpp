/*
 * Unit tests, run without a GUI, of the pure calculations behind the budget reports: item
 * numbering, number and percentage texts, spreadsheet cells, schedule pivots and pages, Gantt
 * bars, category totals, label layout and the memory of the complementary charges. Most tests are
 * data-driven: each *_data slot adds columns and rows, and the slot of the same name fetches them
 * and compares one function's result. The helpers orcamento, gravado and obraUniforme build budget
 * rows and stored schedule entries. obraUniforme gives each period the same value for its one item
 * and for the simple-total code, so the pivots see a work whose parts agree.
 */
#include "client/reports/calc/CronogramaRelatorio.h"
#include "client/reports/calc/CurvaABC.h"
#include "client/reports/calc/MemoriaEncargos.h"
#include "client/reports/calc/TextosRelatorio.h"

#include <QTest>

using namespace vosk;
using namespace vosk::reports;

using budget::CronogramaGravado;

// Registers ObraPivo with the meta-type system so a QList<ObraPivo> can be a test-data column in
// pivoEmpreendimento_data.
Q_DECLARE_METATYPE(vosk::reports::ObraPivo)

namespace {

// One budget row of the schedule, its description derived from the code: code 7 gives "Linha 7".
LinhaOrcamentoCronograma orcamento(
    int codigo, const QString &item, const QString &tipo, double total)
{
    LinhaOrcamentoCronograma l;
    l.codigo = codigo;
    l.item = item;
    l.descricao = QStringLiteral("Linha %1").arg(codigo);
    l.tipo = tipo;
    l.total = total;
    return l;
}

// Every entry starts on day 1, lasts 30 days and is 100 % executed; pivoObra expects that 30 back
// as the duration of a period stored with a value.
CronogramaGravado gravado(int orcamento, int periodo, double valor, double percentualObra = 0)
{
    CronogramaGravado c;
    c.orcamento = orcamento;
    c.periodo = periodo;
    c.inicio = 1;
    c.duracao = 30;
    c.valor = valor;
    c.percentual = 100;
    c.percentualObra = percentualObra;
    return c;
}

// A work of value `valor` over `periodos` periods from the undertaking period `inicio`, whose
// one item executes `porPeriodo` in each of them (its simple totals too).
ObraPivo obraUniforme(int codigo, int inicio, int periodos, double porPeriodo)
{
    ObraPivo o;
    o.codigo = codigo;
    o.descricao = QStringLiteral("Obra %1").arg(codigo);
    // The work's value is the sum of its periods: three periods of 100 give 300, and the single
    // item's total is the same.
    o.valor = porPeriodo * periodos;
    o.inicio = inicio;
    o.periodos = periodos;
    o.linhas = {orcamento(1, QStringLiteral("01001000000"), QStringLiteral("I"), o.valor)};
    for (int s = 1; s <= periodos; ++s) {
        // Each period stores both the item and the simple-total code with the same value, so a
        // work holds twice `periodos` entries.
        o.gravados << gravado(1, s, porPeriodo)
                   << gravado(budget::CodigoTotalSimples, s, porPeriodo);
    }
    return o;
}

} // namespace

class TstCalcRelatorios : public QObject
{
    Q_OBJECT

private slots:
    void itemPontuado_data();
    void itemPontuado();
    void formatarPercentual_data();
    void formatarPercentual();
    void dataProposta_data();
    void dataProposta();
    void celulasDaLinha_data();
    void celulasDaLinha();
    void textoQuatroDecimais_data();
    void textoQuatroDecimais();
    void custoComEncargo();
    void layoutProdutivo_data();
    void layoutProdutivo();
    void pivoObra();
    void pivoEmpreendimento_data();
    void pivoEmpreendimento();
    void pivoEmpreendimentoCodigosDaObra();
    void periodosIniciais_data();
    void periodosIniciais();
    void tituloPeriodo_data();
    void tituloPeriodo();
    void barra_data();
    void barra();
    void linhaVisivel_data();
    void linhaVisivel();
    void totaisPagina();
    void categorias();
    void legendasCategorias_data();
    void legendasCategorias();
    void memoriaEncargos_data();
    void memoriaEncargos();
};

void TstCalcRelatorios::itemPontuado_data()
{
    // Items are eleven digits, two for the first level and three for each level below; the rows
    // expect the trailing zero blocks dropped and the rest joined by dots, so 01002005000 gives
    // 01.002.005.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("first level only") << "01000000000"
                                      << "01";
    QTest::newRow("three levels") << "01002005000"
                                  << "01.002.005";
    QTest::newRow("four levels") << "01002005007"
                                 << "01.002.005.007";
    QTest::newRow("second level") << "12003000000"
                                  << "12.003";
    QTest::newRow("empty item") << ""
                                << "";
}

void TstCalcRelatorios::itemPontuado()
{
    QFETCH(QString, item);
    QFETCH(QString, esperado);
    QCOMPARE(ItemPontuado(item), esperado);
}

void TstCalcRelatorios::formatarPercentual_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("esperado");
    // A zero, whether written with decimals or not, prints nothing; the flag S only decides
    // whether a % is appended.
    QTest::newRow("zero with two decimals") << "0,00"
                                            << "S"
                                            << "";
    QTest::newRow("plain zero") << "0"
                                << "N"
                                << "";
    QTest::newRow("percentage with sign") << "12,50"
                                          << "S"
                                          << "12,50%";
    QTest::newRow("value without sign") << "1.234,50"
                                        << "N"
                                        << "1.234,50";
    QTest::newRow("empty with sign") << ""
                                     << "S"
                                     << "";
}

void TstCalcRelatorios::formatarPercentual()
{
    QFETCH(QString, texto);
    QFETCH(QString, flag);
    QFETCH(QString, esperado);
    QCOMPARE(FormatarPercentual(texto, flag), esperado);
}

void TstCalcRelatorios::dataProposta_data()
{
    QTest::addColumn<bool>("bdi");
    QTest::addColumn<bool>("data");
    QTest::addColumn<bool>("convenio");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("nothing asked") << false << false << false << "";
    // With all three asked, the BDI of 25,5 %, the date and the agreement text are joined by
    // single spaces; nothing asked gives an empty string.
    QTest::newRow("all three, trimmed")
        << true << true << true << "BDI: 25,5% 15/03/2012 PEDIDO CONVÊNIO";
    QTest::newRow("date alone") << false << true << false << "15/03/2012";
}

void TstCalcRelatorios::dataProposta()
{
    QFETCH(bool, bdi);
    QFETCH(bool, data);
    QFETCH(bool, convenio);
    QFETCH(QString, esperado);
    QCOMPARE(DataProposta({bdi, data, convenio}, 25.5, QDate(2012, 3, 15)), esperado);
}

void TstCalcRelatorios::celulasDaLinha_data()
{
    QTest::addColumn<bool>("grupo");
    QTest::addColumn<QString>("identacao");
    QTest::addColumn<qint64>("quantidade"); // at scale 4
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<QString>("qtd");
    QTest::addColumn<QString>("preco");
    // Quantities are at scale 4, so 30000 is 3,0000. A group marked "+" prints unit "un", quantity
    // 1,00 and its total as price, while a plain group prints no price.
    QTest::newRow("group printed as one item") << true << "+" << qint64(30000) << "un"
                                               << "1,00"
                                               << "1.500,00";
    QTest::newRow("plain group: no price") << true << "" << qint64(20000) << "m2"
                                           << "2,00"
                                           << "";
    QTest::newRow("item, two decimals") << false << "" << qint64(25000) << "m2"
                                        << "2,50"
                                        << "12,3456";
    QTest::newRow("item, four decimals") << false << "" << qint64(21234) << "m2"
                                         << "2,1234"
                                         << "12,3456";
}

void TstCalcRelatorios::celulasDaLinha()
{
    QFETCH(bool, grupo);
    QFETCH(QString, identacao);
    QFETCH(qint64, quantidade);
    QFETCH(QString, unidade);
    QFETCH(QString, qtd);
    QFETCH(QString, preco);
    LinhaPlanilha l;
    l.grupo = grupo;
    // An empty marker becomes a null QChar, because at(0) must not be called on an empty string.
    l.identacao = identacao.isEmpty() ? QChar() : identacao.at(0);
    l.unidade = QStringLiteral("m2");
    // Every case has unit m2, price 12,3456 and total 1.500,00; only the group flag, the marker
    // and the quantity vary.
    l.quantidade = Decimal {quantidade, 4};
    l.preco = Decimal {123456, 4};
    l.total = Decimal {150000, 2};
    const CelulasPlanilha c = CelulasDaLinha(l);
    QCOMPARE(c.unidade, unidade);
    QCOMPARE(c.quantidade, qtd);
    QCOMPARE(c.preco, preco);
}

void TstCalcRelatorios::textoQuatroDecimais_data()
{
    QTest::addColumn<qint64>("unidades");
    QTest::addColumn<int>("escala");
    QTest::addColumn<QString>("texto");
    // A Decimal is integer units at a scale, so 21234 at scale 4 is 2,1234. Between two and four
    // decimals are printed, with halves rounded away from zero: 123455 at scale 5 is 1,23455 and
    // prints 1,2346.
    QTest::newRow("whole") << qint64(1000) << 0 << "1.000,00";
    QTest::newRow("two decimals kept") << qint64(250) << 2 << "2,50";
    QTest::newRow("third and fourth decimals") << qint64(21234) << 4 << "2,1234";
    QTest::newRow("trailing zero past the second dropped") << qint64(21230) << 4 << "2,123";
    QTest::newRow("half rounds up") << qint64(123455) << 5 << "1,2346";
    QTest::newRow("below half rounds down") << qint64(1234549) << 6 << "1,2345";
    QTest::newRow("negative half away from zero") << qint64(-123455) << 5 << "-1,2346";
    QTest::newRow("negative") << qint64(-12345678) << 4 << "-1.234,5678";
    QTest::newRow("tiny negative") << qint64(-1) << 4 << "-0,0001";
    // A negative that rounds to zero prints no minus sign.
    QTest::newRow("negative rounded to zero") << qint64(-4) << 5 << "0,00";
    QTest::newRow("zero") << qint64(0) << 4 << "0,00";
    QTest::newRow("millions") << qint64(123456789012345) << 4 << "12.345.678.901,2345";
    // Eighteen digits are more than a double holds exactly, so this row only passes when the text
    // is built from the integer units.
    QTest::newRow("beyond a double's digits")
        << qint64(999999999999999999) << 4 << "99.999.999.999.999,9999";
}

void TstCalcRelatorios::textoQuatroDecimais()
{
    QFETCH(qint64, unidades);
    QFETCH(int, escala);
    QFETCH(QString, texto);
    QCOMPARE(TextoQuatroDecimais(Decimal {unidades, escala}), texto);
}

void TstCalcRelatorios::custoComEncargo()
{
    // Labour (P) takes the charge percentage on top of its cost, 10,00 × (1 + 125,5 / 100) =
    // 22,55, while material keeps its cost unchanged.
    QCOMPARE(CustoComEncargo(u'P', 10.00, 125.5), 22.55);
    QCOMPARE(CustoComEncargo(u'M', 10.00, 125.5), 10.00);
}

void TstCalcRelatorios::layoutProdutivo_data()
{
    QTest::addColumn<QString>("padrao");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("produtivo");
    // Equipment is productive in a D service but not in a U one; material in a D service is not,
    // and labour is productive under another standard as well.
    QTest::newRow("U service, equipment") << "U"
                                          << "E" << false;
    QTest::newRow("D service, equipment") << "D"
                                          << "E" << true;
    QTest::newRow("D service, material") << "D"
                                         << "M" << false;
    QTest::newRow("other standard, labour") << "S"
                                            << "P" << true;
}

void TstCalcRelatorios::layoutProdutivo()
{
    QFETCH(QString, padrao);
    QFETCH(QString, tipo);
    QFETCH(bool, produtivo);
    QCOMPARE(LayoutProdutivo(padrao.at(0), tipo.at(0)), produtivo);
}

// Period 1 executed, period 2 stored with value 0, period 3 not stored.
void TstCalcRelatorios::pivoObra()
{
    const QList<LinhaPivo> p = PivoCronogramaObra(
        {orcamento(7, QStringLiteral("01002005000"), QStringLiteral("I"), 300)},
        {gravado(7, 1, 300, 100), gravado(7, 2, 0)}, 3);
    QCOMPARE(p.size(), 1);
    QCOMPARE(p.at(0).item, QStringLiteral("01.002.005"));
    QCOMPARE(p.at(0).periodos.size(), 3);
    QCOMPARE(p.at(0).periodos.at(0).valor, std::optional<double>(300));
    QCOMPARE(p.at(0).periodos.at(0).duracao, std::optional<int>(30));
    QCOMPARE(p.at(0).periodos.at(1).periodo, 2);
    QCOMPARE(p.at(0).periodos.at(1).valor, std::optional<double>(0));
    // A period stored with value 0 keeps that value but has no duration, while a period not stored
    // at all still gets a percentualObra of 0.
    QCOMPARE(p.at(0).periodos.at(1).duracao, std::optional<int>());
    QCOMPARE(p.at(0).periodos.at(2).periodo, 3);
    QCOMPARE(p.at(0).periodos.at(2).percentualObra, std::optional<double>(0));
}

void TstCalcRelatorios::pivoEmpreendimento_data()
{
    QTest::addColumn<QList<ObraPivo>>("obras");
    QTest::addColumn<int>("periodos");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QList<double>>("valores");
    QTest::addColumn<QList<double>>("percentuais");
    QTest::addColumn<int>("semCronograma");

    // Percentages are rounded to two places and the last period takes what rounding left: 100 /
    // 300 gives 33,33 twice, then 100 − 66,66 = 33,34.
    QTest::newRow("thirds: the last period takes the residue")
        << QList<ObraPivo> {obraUniforme(1, 1, 3, 100)} << 3 << 300.0
        << QList<double> {100, 100, 100} << QList<double> {33.33, 33.33, 33.34} << 0;
    // Clearing the stored entries leaves the work without a schedule, so values and percentages
    // stay 0 and the work is listed once in obrasSemCronograma.
    ObraPivo semCronograma = obraUniforme(2, 1, 2, 50);
    semCronograma.gravados.clear();
    QTest::newRow("no schedule: no invented 100 %")
        << QList<ObraPivo> {semCronograma} << 2 << 100.0 << QList<double> {0, 0}
        << QList<double> {0, 0} << 1;
    // A value of 0 cannot be divided into shares, so the last period is given the whole 100 %.
    QTest::newRow("undertaking of value 0: the last period takes 100 %, as on screen")
        << QList<ObraPivo> {obraUniforme(1, 1, 2, 0)} << 2 << 0.0 << QList<double> {0, 0}
        << QList<double> {0, 100} << 0;
    // Starting at period 2 for three periods, the work's third period falls on period 4, past the
    // three asked, and is dropped; the last period then keeps 33,33 against the value 300.
    QTest::newRow("a work past the undertaking's periods: its later periods left out")
        << QList<ObraPivo> {obraUniforme(1, 2, 3, 100)} << 3 << 300.0 << QList<double> {0, 100, 100}
        << QList<double> {0, 33.33, 33.33} << 0;
    // Work 1 gives 100 in periods 1 and 2 and work 3 gives 50 in periods 2 and 3, so the sums are
    // 100, 150 and 50 of 300: 33,33, 50 and 16,67 %.
    QTest::newRow("two works side by side")
        << QList<ObraPivo> {obraUniforme(1, 1, 2, 100), obraUniforme(3, 2, 2, 50)} << 3 << 300.0
        << QList<double> {100, 150, 50} << QList<double> {33.33, 50, 16.67} << 0;
}

void TstCalcRelatorios::pivoEmpreendimento()
{
    QFETCH(QList<ObraPivo>, obras);
    QFETCH(int, periodos);
    QFETCH(double, valor);
    QFETCH(QList<double>, valores);
    QFETCH(QList<double>, percentuais);
    QFETCH(int, semCronograma);
    const PivoEmpreendimento p = PivoCronogramaEmpreendimento(obras, periodos, valor);
    QCOMPARE(p.valores, valores);
    QCOMPARE(p.percentuais, percentuais);
    QCOMPARE(p.obrasSemCronograma.size(), semCronograma);
    // Every pivot row spans exactly the undertaking's periods, whatever period its work starts at.
    for (const LinhaPivo &l : p.linhas)
        QCOMPARE(l.periodos.size(), periodos);
}

// Work 12 is the group row 9912 with item "12"; its row with the blocks 01, 002, 005, 007 is
// 12.01.002.005.007.
void TstCalcRelatorios::pivoEmpreendimentoCodigosDaObra()
{
    ObraPivo o = obraUniforme(12, 1, 1, 100);
    o.linhas = {orcamento(1, QStringLiteral("01002005007"), QStringLiteral("I"), 100)};
    const PivoEmpreendimento p = PivoCronogramaEmpreendimento({o}, 1, 100);
    // The work's group row precedes its one item row, and as the only work it holds 100 % of the
    // undertaking's value.
    QCOMPARE(p.linhas.size(), 2);
    QCOMPARE(p.linhas.at(0).codigo, 9912);
    QCOMPARE(p.linhas.at(0).item, QStringLiteral("12"));
    QCOMPARE(p.linhas.at(0).tipo, QStringLiteral("G"));
    QCOMPARE(p.linhas.at(0).percentual, 100.0);
    QCOMPARE(p.linhas.at(1).item, QStringLiteral("12.01.002.005.007"));
}

void TstCalcRelatorios::periodosIniciais_data()
{
    QTest::addColumn<int>("periodos");
    QTest::addColumn<QList<int>>("iniciais");
    // A page holds five periods, starting at 1, 6, 11 and so on; 7 and 10 periods both need two
    // pages, and zero periods still give one page.
    QTest::newRow("5 periods: one page") << 5 << QList<int> {1};
    QTest::newRow("7 periods: two pages") << 7 << QList<int> {1, 6};
    QTest::newRow("10 periods: two pages") << 10 << QList<int> {1, 6};
    QTest::newRow("11 periods: three pages") << 11 << QList<int> {1, 6, 11};
    QTest::newRow("no periods: one page") << 0 << QList<int> {1};
}

void TstCalcRelatorios::periodosIniciais()
{
    QFETCH(int, periodos);
    QFETCH(QList<int>, iniciais);
    QCOMPARE(PeriodosIniciais(periodos), iniciais);
}

void TstCalcRelatorios::tituloPeriodo_data()
{
    QTest::addColumn<int>("periodo");
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<QString>("titulo");
    // Months take the masculine ordinal and weeks the feminine. An unknown unit prints the number
    // before "N/Identificado", and a period past the total of 7 prints nothing.
    QTest::newRow("month") << 3 << "M"
                           << "3º MÊS";
    QTest::newRow("week") << 2 << "S"
                          << "2ª SEMANA";
    QTest::newRow("unknown unit") << 1 << "X"
                                  << "1N/Identificado";
    QTest::newRow("past the last period") << 8 << "M"
                                          << "";
}

void TstCalcRelatorios::tituloPeriodo()
{
    QFETCH(int, periodo);
    QFETCH(QString, unidade);
    QFETCH(QString, titulo);
    QCOMPARE(TituloPeriodo(periodo, 7, unidade.at(0)), titulo);
}

void TstCalcRelatorios::barra_data()
{
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<int>("inicio");
    QTest::addColumn<int>("duracao");
    QTest::addColumn<double>("esquerda");
    QTest::addColumn<double>("largura");
    // The bar of period 1 starts at the left edge of the second column. One day is EscalaPeriodo
    // divided by the unit's days (7 weekly, 24 daily, 30 monthly, 1 annual), so start day 3 shifts
    // the bar by two days.
    const double segunda = OrigemColunaPeriodo + LarguraColunaPeriodo;
    QTest::newRow("weekly, day 3 for 4")
        << "S" << 3 << 4 << segunda + 2 * EscalaPeriodo / 7 << 4 * EscalaPeriodo / 7;
    QTest::newRow("daily divides by 24") << "D" << 1 << 12 << segunda << 12 * EscalaPeriodo / 24;
    QTest::newRow("monthly divides by 30")
        << "M" << 16 << 15 << segunda + 15 * EscalaPeriodo / 30 << 15 * EscalaPeriodo / 30;
    QTest::newRow("annual divides by 1") << "A" << 1 << 1 << segunda << EscalaPeriodo;
    // A zero duration gives a zero width, and start 0 leaves the bar at the column's edge.
    QTest::newRow("no duration: no bar") << "M" << 0 << 0 << segunda << 0.0;
}

void TstCalcRelatorios::barra()
{
    QFETCH(QString, unidade);
    QFETCH(int, inicio);
    QFETCH(int, duracao);
    QFETCH(double, esquerda);
    QFETCH(double, largura);
    const BarraPeriodo b = BarraCronograma(1, inicio, duracao, unidade.at(0));
    QCOMPARE(b.esquerda, esquerda);
    QCOMPARE(b.largura, largura);
}

void TstCalcRelatorios::linhaVisivel_data()
{
    QTest::addColumn<bool>("empreendimento");
    QTest::addColumn<int>("nivel");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("visivel");
    // In a work schedule, level Item shows groups only and SubItem shows items as well. In the
    // undertaking's schedule, the work's own one-block row is already shown at Obra, its groups
    // appear from Item and its items from SubItem.
    const int obra = int(NivelCronograma::Obra), item = int(NivelCronograma::Item),
              sub = int(NivelCronograma::SubItem);
    QTest::newRow("work schedule, group with Item") << false << item << "G"
                                                    << "01" << true;
    QTest::newRow("work schedule, item with Item") << false << item << "I"
                                                   << "01.001" << false;
    QTest::newRow("work schedule, item with SubItem") << false << sub << "I"
                                                      << "01.001" << true;
    QTest::newRow("undertaking, work row with Obra") << true << obra << "G"
                                                     << "03" << true;
    QTest::newRow("undertaking, group with Obra") << true << obra << "G"
                                                  << "03.01" << false;
    QTest::newRow("undertaking, group with Item") << true << item << "G"
                                                  << "03.01" << true;
    QTest::newRow("undertaking, item with Item") << true << item << "I"
                                                 << "03.01.001" << false;
    QTest::newRow("undertaking, item with SubItem") << true << sub << "I"
                                                    << "03.01.001" << true;
}

void TstCalcRelatorios::linhaVisivel()
{
    QFETCH(bool, empreendimento);
    QFETCH(int, nivel);
    QFETCH(QString, tipo);
    QFETCH(QString, item);
    QFETCH(bool, visivel);
    QCOMPARE(LinhaCronogramaVisivel(empreendimento, NivelCronograma(nivel), tipo, item), visivel);
}

// The page from period 6: its first column's running sums add the five earlier periods.
void TstCalcRelatorios::totaisPagina()
{
    // Values and percentages both add up to 100. The page from period 6 holds columns 6 and 7, so
    // its first running sum is 50 + 20 = 70 and its last running percentage is 100.
    const QList<double> valores {10, 10, 10, 10, 10, 20, 30};
    const QList<double> percentuais {10, 10, 10, 10, 10, 20, 30};
    const QList<TotalColuna> t = TotaisPaginaCronograma(valores, percentuais, 6);
    QCOMPARE(t.size(), 2);
    QCOMPARE(t.at(0).valor, 20.0);
    QCOMPARE(t.at(0).valorAcumulado, 70.0);
    QCOMPARE(t.at(1).percentualAcumulado, 100.0);
    // From period 1 the page holds five columns, the same count PeriodosIniciais puts on each
    // page.
    QCOMPARE(TotaisPaginaCronograma(valores, percentuais, 1).size(), 5);
}

void TstCalcRelatorios::categorias()
{
    // Totals are summed by kind in the order E, M, P, S and a fifth bucket; X lands in the fifth,
    // and the two M rows add up to 60,5.
    const Categorias totais = TotaisCategoriaObra(
        {{u'E', 100}, {u'M', 50.5}, {u'P', 25}, {u'S', 10}, {u'X', 4.5}, {u'M', 10}});
    QCOMPARE(totais, (Categorias {100, 60.5, 25, 10, 4.5}));
    // Each share is its total over 200 as a percentage; a zero base gives an empty Categorias
    // instead of dividing.
    QCOMPARE(PercentuaisCategoria(totais, 200), (Categorias {50, 30.25, 12.5, 5, 2.25}));
    QCOMPARE(PercentuaisCategoria(totais, 0), (Categorias {}));
    QCOMPARE(PercentuaisAcumulados({50, 30, 20}), (QList<double> {50, 80, 100}));
}

void TstCalcRelatorios::legendasCategorias_data()
{
    QTest::addColumn<QList<double>>("textos");
    QTest::addColumn<QList<double>>("esquerdas");
    QTest::addColumn<QList<double>>("larguras");
    QTest::addColumn<double>("escala");
    // Each row gives five text widths on a line of 250 mm, whose fifth is 50; when every text fits
    // its fifth, all five widths are 50.
    QTest::newRow("every text fits its fifth: equal shares")
        << QList<double> {40, 30, 30, 30, 20} << QList<double> {0, 50, 100, 150, 200}
        << QList<double> {50, 50, 50, 50, 50} << 1.0;
    // When one text passes its fifth, the spare 250 − 200 = 50 mm is shared evenly, so each width
    // is its text plus 10.
    QTest::newRow("a long figure: each as wide as its text, the rest spread")
        << QList<double> {70, 30, 40, 40, 20} << QList<double> {0, 80, 120, 170, 220}
        << QList<double> {80, 40, 50, 50, 30} << 1.0;
    // When the texts together pass 250, the scale is 250 over their sum, 250 / 500 = 0,5, and each
    // width is its text scaled, leaving no spare.
    QTest::newRow("wider than the line together: the font scaled down")
        << QList<double> {100, 100, 100, 100, 100} << QList<double> {0, 50, 100, 150, 200}
        << QList<double> {50, 50, 50, 50, 50} << 0.5;
    QTest::newRow("wider than the line, unequal: scaled to fit")
        << QList<double> {200, 100, 100, 50, 50} << QList<double> {0, 100, 150, 200, 225}
        << QList<double> {100, 50, 50, 25, 25} << 0.5;
}

// The summary's five category labels on a line of 250 mm: each text whole.
void TstCalcRelatorios::legendasCategorias()
{
    QFETCH(QList<double>, textos);
    QFETCH(QList<double>, esquerdas);
    QFETCH(QList<double>, larguras);
    QFETCH(double, escala);
    const LinhaLegendas l = DistribuirLegendas(textos, 250);
    QCOMPARE(l.esquerdas, esquerdas);
    QCOMPARE(l.larguras, larguras);
    QCOMPARE(l.escala, escala);
}

void TstCalcRelatorios::memoriaEncargos_data()
{
    QTest::addColumn<double>("horas");
    QTest::addColumn<int>("periodos");
    QTest::addColumn<double>("cesta");
    // The rows place the threshold at 39,5 workers of 220 hours each: 8.690 / 220 = 39,5 makes the
    // basket due, 39,5 × 40 = 1.580, while 8.687,8 gives 39,49 and no basket.
    QTest::newRow("1.000 hours, no basket") << 1000.0 << 1 << 0.0;
    QTest::newRow("exactly 39,5 workers: the basket is due") << 8690.0 << 1 << 1580.0;
    QTest::newRow("39,49 workers: no basket") << 8687.8 << 1 << 0.0;
    QTest::newRow("no periods: no workers") << 1000.0 << 0 << 0.0;
    QTest::newRow("no hours: zeros") << 0.0 << 1 << 0.0;
}

// CVT 4,00, SO 10,00, SS 6,00 give SMC 8,80, CDP 8,00, PEP 0,00268 and, for 1.000 hours, TVT
// 906,41; the memory's terms are the budget's own.
void TstCalcRelatorios::memoriaEncargos()
{
    QFETCH(double, horas);
    QFETCH(int, periodos);
    QFETCH(double, cesta);
    budget::PrecosEncargosComplementares precos;
    precos.transporte = 4;
    precos.salarioProfissional = 10;
    precos.salarioServente = 6;
    precos.refeicao = 12;
    precos.cestaBasica = 40;
    const MemoriaEncargos m = CalcularMemoriaEncargos(horas, periodos, precos);
    QCOMPARE(m.salarioMedio, 8.80);
    QCOMPARE(m.custoDiarioPassagem, 8.00);
    // The hourly fare is the daily fare divided by the average wage, 8,00 / 8,8.
    QCOMPARE(m.custoHorarioPassagem, 8.00 / 8.8);
    QCOMPARE(std::round(m.participacaoEmpregado * 100000) / 100000, 0.00268);
    QCOMPARE(m.totalCesta, cesta);
    // The memory's total and transport term are checked against the budget's own calculation, so
    // the report cannot print different figures from the budget.
    const budget::TermosEncargosComplementares t
        = budget::CalcularEncargosComplementares(horas, periodos, precos);
    QCOMPARE(m.total, t.total);
    QCOMPARE(m.totalTransporte, t.transporte);
    if (horas == 1000.0)
        QCOMPARE(m.totalTransporte, 906.41);
    // With no hours, every term must come to zero.
    if (horas == 0)
        QCOMPARE(m.total, 0.0);
}

// Runs the test class under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstCalcRelatorios)
#include "tst_calc_relatorios.moc"
