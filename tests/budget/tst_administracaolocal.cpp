/*
 * Tests the local-administration calculations, each a free function over plain rows. Row totals
 * are summed up into every group above them, and each row's total is quantity times term times
 * unit value. A row can be priced from a base item, with labour charges added. Further cases cover
 * which inputs a labour row accepts by unit, when the supplementary charges are re-priced, and
 * which row marks are valid. The helpers in the anonymous namespace build rows and render results
 * so that each data row reads as numbers.
 */
#include "tests/budget/NotacaoPlanilha.h"

#include "client/budget/calc/AdministracaoLocal.h"
#include "client/budget/calc/NumeroItem.h"

#include <QTest>

using namespace vosk;
using namespace vosk::budget;

namespace {

// The 999 is never in any expected sum, so the totalization replaces a group's total rather than
// adding to it.
LinhaAdminLocal grupo(const QString &numero)
{
    LinhaAdminLocal l;
    l.numero = NumeroDe(numero);
    l.total = 999; // a stale sum
    return l;
}

// Differs from grupo only by a unit and a total of its own; these totals are the figures the
// groups sum.
LinhaAdminLocal item(const QString &numero, double total)
{
    LinhaAdminLocal l;
    l.numero = NumeroDe(numero);
    l.unidade = QStringLiteral("mês");
    l.total = total;
    return l;
}

// Each figure goes through Opcional, so a case can leave one of them empty by passing QVariant(),
// as the empty-term row does.
LinhaAdminLocal valores(const QVariant &quantidade, const QVariant &prazo, const QVariant &valor)
{
    LinhaAdminLocal l = item("01.001", 0);
    l.quantidade = Opcional(quantidade);
    l.prazo = Opcional(prazo);
    l.valorUnitario = Opcional(valor);
    return l;
}

// Renders each row as "number=total" with two decimals, in input order, so a whole result is
// checked with one list comparison.
QStringList totais(const QList<LinhaAdminLocal> &linhas)
{
    QStringList texto;
    for (const LinhaAdminLocal &l : linhas)
        texto.append(
            FormatarNumeroItem(l.numero) + QLatin1Char('=') + QString::number(l.total, 'f', 2));
    return texto;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<ItemBaseAdminLocal>)

class TstAdministracaoLocal : public QObject
{
    Q_OBJECT

private slots:
    void totalizar_data();
    void totalizar();
    void totalLinha_data();
    void totalLinha();
    void precificar_data();
    void precificar();
    void aceitaInsumo();
    void repreciaEncargos_data();
    void repreciaEncargos();
    void marca_data();
    void marca();
};

void TstAdministracaoLocal::totalizar_data()
{
    QTest::addColumn<QList<LinhaAdminLocal>>("linhas");
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<double>("total");
    // 01 gets 100.00 + 50.00 = 150.00: only items are counted, so 01.002's own sum is not added a
    // second time.
    QTest::newRow("01.002 sums 50.00, 01 every item: 150.00")
        << QList<LinhaAdminLocal> {grupo("01"), item("01.001", 100.00), grupo("01.002"),
               item("01.002.001", 50.00)}
        << QStringList {"01=150.00", "01.001=100.00", "01.002=50.00", "01.002.001=50.00"} << 150.00;
    QTest::newRow("a group in the middle: 01.001 10.00, 01 15.00")
        << QList<LinhaAdminLocal> {grupo("01"), grupo("01.001"), item("01.001.001", 10.00),
               item("01.002", 5.00)}
        << QStringList {"01=15.00", "01.001=10.00", "01.001.001=10.00", "01.002=5.00"} << 15.00;
    QTest::newRow("level-4 rows count up to every group; two level-1 blocks")
        << QList<LinhaAdminLocal> {grupo("01"), grupo("01.001"), grupo("01.001.001"),
               item("01.001.001.001", 1.25), grupo("02"), item("02.001", 2.50)}
        << QStringList {"01=1.25", "01.001=1.25", "01.001.001=1.25", "01.001.001.001=1.25",
               "02=2.50", "02.001=2.50"}
        << 3.75;
}

void TstAdministracaoLocal::totalizar()
{
    QFETCH(QList<LinhaAdminLocal>, linhas);
    QFETCH(QStringList, esperado);
    QFETCH(double, total);
    // Returns the rows with their totals filled in and, separately, the grand total that is
    // compared next.
    const TotaisAdminLocal resultado = TotalizarGruposAdminLocal(linhas);
    QCOMPARE(totais(resultado.linhas), esperado);
    QCOMPARE(resultado.total, total);
}

void TstAdministracaoLocal::totalLinha_data()
{
    QTest::addColumn<LinhaAdminLocal>("linha");
    QTest::addColumn<double>("empreendimento");
    QTest::addColumn<double>("modelo");
    // 2 x 12 x 1,234.56 = 29,629.44.
    QTest::newRow("2 x 12 months x 1,234.56") << valores(2, 12, 1234.56) << 29629.44 << 29629.44;
    // 0.3333 x 1 x 10.00 = 3.333, kept to the cent as 3.33.
    QTest::newRow("rounded to the cent: 0.3333 x 1 x 10.00")
        << valores(0.3333, 1, 10.00) << 3.33 << 3.33;
    QTest::newRow("an empty term: 0") << valores(2, QVariant(), 10.00) << 0.0 << 0.0;
    QTest::newRow("quantity 0: 0 with unit cost and term set")
        << valores(0, 12, 10.00) << 0.0 << 0.0;
    // 1 x 2 x -5.00 = -10.00 for the undertaking; the model's total floors it at 0.
    QTest::newRow("a negative cost: the model gives 0") << valores(1, 2, -5.00) << -10.00 << 0.0;
}

void TstAdministracaoLocal::totalLinha()
{
    QFETCH(LinhaAdminLocal, linha);
    QFETCH(double, empreendimento);
    QFETCH(double, modelo);
    QCOMPARE(TotalLinhaAdminLocal(linha), empreendimento);
    QCOMPARE(TotalLinhaModeloAdminLocal(linha), modelo);
}

// Each case prices the same row (quantity 2, term 1, unit value 7.00, total 14.00) against one
// base item, with 80 % labour charges.
void TstAdministracaoLocal::precificar_data()
{
    QTest::addColumn<QChar>("insumoServico");
    QTest::addColumn<std::optional<ItemBaseAdminLocal>>("base");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<double>("valorUnitario");
    QTest::addColumn<double>("total");
    const ItemBaseAdminLocal engenheiro {"Engenheiro", "mês", 1000.00, QLatin1Char('P')};
    const ItemBaseAdminLocal container {"Container", "mês", 450.00, QLatin1Char('M')};
    const ItemBaseAdminLocal semGrupo {"Sem grupo", "un", 450.00, std::nullopt};
    const ItemBaseAdminLocal servico {"Vigilância", "mês", 3210.50, QLatin1Char('P')};
    // Group P is labour: 1,000.00 x (1 + 80/100) = 1,800.00, and 2 x 1 x 1,800.00 = 3,600.00.
    QTest::newRow("labour at 1,000.00 with 80% monthly charges: 1,800.00")
        << QChar('I') << std::optional(engenheiro) << "Engenheiro" << 1800.00 << 3600.00;
    QTest::newRow("another input: its adopted price")
        << QChar('I') << std::optional(container) << "Container" << 450.00 << 900.00;
    QTest::newRow("an input whose group is not found: 0")
        << QChar('I') << std::optional(semGrupo) << "Sem grupo" << 0.0 << 0.0;
    // The row is marked S, so the base price is taken as it is, although the item's group is P.
    QTest::newRow("a service row: the service's price, no labour charges")
        << QChar('S') << std::optional(servico) << "Vigilância" << 3210.50 << 6421.00;
    // With no base item the description, the unit value and the total all stay as they were.
    QTest::newRow("nothing found: the row keeps its values")
        << QChar('I') << std::optional<ItemBaseAdminLocal>() << "antes" << 7.00 << 14.00;
}

void TstAdministracaoLocal::precificar()
{
    QFETCH(QChar, insumoServico);
    QFETCH(std::optional<ItemBaseAdminLocal>, base);
    QFETCH(QString, descricao);
    QFETCH(double, valorUnitario);
    QFETCH(double, total);
    // 2 x 1 x 7.00 = 14.00, the same as the total set below, so an unchanged row stays consistent.
    LinhaAdminLocal linha = valores(2, 1, 7.00);
    linha.insumoServico = insumoServico;
    linha.descricao = QStringLiteral("antes");
    linha.total = 14.00;
    const LinhaAdminLocal precificada = PrecificarLinhaAdminLocal(linha, base, 80);
    QCOMPARE(precificada.descricao, descricao);
    QCOMPARE(precificada.valorUnitario, std::optional<double>(valorUnitario));
    QCOMPARE(precificada.total, total);
}

void TstAdministracaoLocal::aceitaInsumo()
{
    const QChar maoDeObra = QLatin1Char('P');
    // For labour, DIA is refused, while "mês", " h " and "Mes" pass: surrounding blanks and the
    // letter case do not matter. Any other group, or no group at all, accepts any unit.
    QVERIFY(!AceitaInsumoAdminLocal(maoDeObra, "DIA"));
    QVERIFY(AceitaInsumoAdminLocal(maoDeObra, "mês"));
    QVERIFY(AceitaInsumoAdminLocal(maoDeObra, " h "));
    QVERIFY(AceitaInsumoAdminLocal(maoDeObra, "Mes"));
    QVERIFY(AceitaInsumoAdminLocal(QLatin1Char('M'), "DIA"));
    QVERIFY(AceitaInsumoAdminLocal(std::nullopt, "DIA"));
}

void TstAdministracaoLocal::repreciaEncargos_data()
{
    QTest::addColumn<int>("planilha");
    QTest::addColumn<bool>("excluida");
    QTest::addColumn<QString>("tipoValor");
    QTest::addColumn<bool>("reprecia");
    // Only sheet 1 re-prices. There, a posted charges row (kind E, blanks trimmed) does not
    // trigger it again, but any deletion does. An empty kind counts like V.
    QTest::newRow("sheet 1, a team row posted") << 1 << false << "V" << true;
    QTest::newRow("sheet 1, a row without kind posted") << 1 << false << QString() << true;
    QTest::newRow("sheet 1, a charges row posted: not again") << 1 << false << "E" << false;
    QTest::newRow("sheet 1, a charges row with blanks") << 1 << false << " E " << false;
    QTest::newRow("sheet 1, a row deleted") << 1 << true << "V" << true;
    QTest::newRow("sheet 1, the charges row deleted") << 1 << true << "E" << true;
    QTest::newRow("sheet 2 never") << 2 << false << "V" << false;
    QTest::newRow("sheet 3, a row deleted") << 3 << true << "V" << false;
}

void TstAdministracaoLocal::repreciaEncargos()
{
    QFETCH(int, planilha);
    QFETCH(bool, excluida);
    QFETCH(QString, tipoValor);
    QFETCH(bool, reprecia);
    QCOMPARE(RepreciaEncargosComplementares(planilha, excluida, tipoValor), reprecia);
}

void TstAdministracaoLocal::marca_data()
{
    QTest::addColumn<QString>("marca");
    QTest::addColumn<bool>("valida");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("blanks only") << "  " << true;
    QTest::newRow("I: an input") << "I" << true;
    QTest::newRow("S: a service") << "S" << true;
    QTest::newRow("lower case s") << "s" << true;
    QTest::newRow("blanks around") << " i " << true;
    QTest::newRow("another letter") << "X" << false;
    QTest::newRow("two letters") << "IS" << false;
    QTest::newRow("a digit") << "1" << false;
}

void TstAdministracaoLocal::marca()
{
    QFETCH(QString, marca);
    QFETCH(bool, valida);
    QCOMPARE(MarcaAdminLocalValida(marca), valida);
}

QTEST_GUILESS_MAIN(TstAdministracaoLocal)
#include "tst_administracaolocal.moc"
