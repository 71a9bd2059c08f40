// The filters of the collection's closing: the texts built from what the user chose and
// typed, applied to a dataset with the grid's fields, and the messages for bad values.

#include "client/data/ClientDataSet.h"
#include "client/pricebase/calc/FiltroFechamento.h"
#include "core/Erro.h"

#include <QTest>

using namespace vosk;
using namespace vosk::pricebase;

namespace {

// Tests how closing criteria become filter texts: MontarFiltroFechamento returns the grid filter,
// the report filter and a readable description, and the grid text is then applied to an in-memory
// dataset to see which codes remain. The seven rows below carry a group, an optional variation
// (row 6 has none, so its field stays null) and two basket flags. The flags fill CestaBasica and
// inpr_in_cesta_basica. Other cases check the Erro messages for bad values, the defaults
// ValoresPadraoVariacao fills in, and how LerPercentual reads typed percentages.
struct LinhaGrade
{
    int codigo;
    int grupo;
    std::optional<double> variacao;
    const char *cestaBasica; // "*"
    const char *cestaPeriodo; // "#"
};

// Rows of the closing grid, with the fields its filter names.
const LinhaGrade Linhas[] = {
    {1, 11, -20.01, "S", "S"},
    {2, 11, -20.00, "S", "N"},
    {3, 11, 0.00, "N", "N"},
    {4, 21, 20.00, "N", "S"},
    {5, 21, 20.01, "N", "N"},
    {6, 21, std::nullopt, "S", "N"},
    {7, 31, 15.00, "N", "N"},
};

// The codes of the rows the grid filter keeps.
QString Filtrar(const QString &filtro)
{
    // A fresh dataset is built on every call, so a filter set by one case never affects the next.
    data::ClientDataSet ds;
    ds.addField(QStringLiteral("insu_nr_codigo"), packet::FieldType::Integer);
    ds.addField(QStringLiteral("Grupo"), packet::FieldType::Integer);
    // Variacao has two decimal places, so a row value such as -20.01 keeps its cents when compared
    // with a bound of -20.
    ds.addField(
        QStringLiteral("Variacao"), packet::FieldType::Numeric, 0, data::FieldKind::Data, 2);
    ds.addField(QStringLiteral("CestaBasica"), packet::FieldType::String, 1);
    ds.addField(QStringLiteral("inpr_in_cesta_basica"), packet::FieldType::String, 1);
    ds.createDataSet();
    for (const LinhaGrade &l : Linhas) {
        ds.append();
        ds.fieldByName(QStringLiteral("insu_nr_codigo"))->setAsInteger(l.codigo);
        ds.fieldByName(QStringLiteral("Grupo"))->setAsInteger(l.grupo);
        // Without a variation the field is never set, which leaves it null; the cases show such a
        // row matches no comparison, not even "<>".
        if (l.variacao)
            ds.fieldByName(QStringLiteral("Variacao"))->setAsFloat(*l.variacao);
        ds.fieldByName(QStringLiteral("CestaBasica"))->setAsString(QLatin1String(l.cestaBasica));
        ds.fieldByName(QStringLiteral("inpr_in_cesta_basica"))
            ->setAsString(QLatin1String(l.cestaPeriodo));
        ds.post();
    }
    ds.setFilter(filtro);
    // Filtering is switched on only for a non-empty text, so empty criteria keep all seven rows.
    ds.setFiltered(!filtro.isEmpty());
    QStringList codigos;
    for (ds.first(); !ds.eof(); ds.next())
        codigos.append(ds.fieldByName(QStringLiteral("insu_nr_codigo"))->asString());
    return codigos.join(u' ');
}

// Single-value conditions read valor, and the INTERVALO conditions read valor1 and valor2, as the
// cases below show.
CriteriosFechamento Variacao(
    const QString &condicao, const QString &v, const QString &v1 = {}, const QString &v2 = {})
{
    CriteriosFechamento c;
    c.porVariacao = true;
    c.condicao = condicao;
    c.valor = v;
    c.valor1 = v1;
    c.valor2 = v2;
    return c;
}

} // namespace

// Registers the type so QTest::addColumn and QFETCH can carry it in the data tables.
Q_DECLARE_METATYPE(CriteriosFechamento)

class TstFiltroFechamento : public QObject
{
    Q_OBJECT

private slots:
    void filtros_data();
    void filtros();
    void valoresInvalidos_data();
    void valoresInvalidos();
    void valoresPadrao();
    void leituraDePercentuais_data();
    void leituraDePercentuais();
};

void TstFiltroFechamento::filtros_data()
{
    QTest::addColumn<CriteriosFechamento>("criterios");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("relatorio");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("linhas");

    // With nothing checked, all three texts are empty and no row is removed.
    QTest::newRow("nothing checked") << CriteriosFechamento {} << ""
                                     << ""
                                     << ""
                                     << "1 2 3 4 5 6 7";

    CriteriosFechamento grupo;
    grupo.porGrupo = true;
    grupo.grupo = 21;
    grupo.textoGrupo = QStringLiteral("Mão de obra civil");
    QTest::newRow("group") << grupo << "(Grupo = 21)"
                           << "(gpin_nr_codigo = 21)"
                           << "([GRUPO DE INSUMO] = Mão de obra civil)"
                           << "4 5 6";
    // The group box is checked but no group is chosen, so no clause is added at all.
    CriteriosFechamento semGrupo = grupo;
    semGrupo.grupo.reset();
    QTest::newRow("group checked but none chosen") << semGrupo << ""
                                                   << ""
                                                   << ""
                                                   << "1 2 3 4 5 6 7";

    // Bounds are inclusive: rows 2 (-20.00) and 4 (20.00) stay, while 1 (-20.01), 5 (20.01) and
    // null row 6 drop.
    QTest::newRow("within -20 and 20, bounds included")
        << Variacao("INTERVALO1", {}, "-20", "20") << "(Variacao >= -20 AND Variacao <= 20)"
        << "(Variacao >= -20 AND Variacao <= 20)"
        << "([VARIAÇÃO] ESTÁ DENTRO DO INTERVALO -20 E 20)"
        << "2 3 4 7";
    // Outside also includes the bounds, so rows 2 and 4 appear in both interval cases.
    QTest::newRow("outside -20 and 20, bounds included")
        << Variacao("INTERVALO2", {}, "-20", "20") << "(Variacao <= -20 OR Variacao >= 20)"
        << "(Variacao <= -20 OR Variacao >= 20)"
        << "([VARIAÇÃO] ESTÁ FORA DO INTERVALO -20 E 20)"
        << "1 2 4 5";
    // If either end of the interval is empty, no variation clause is produced.
    QTest::newRow("interval with one value empty: no clause")
        << Variacao("INTERVALO1", {}, "-20", "") << ""
        << ""
        << ""
        << "1 2 3 4 5 6 7";
    // The comma is read as a decimal point in the filter texts, while the description keeps the
    // text as typed; row 7 (15.00) is below 15.5.
    QTest::newRow("greater or equal, decimal comma")
        << Variacao(">=", "15,5") << "(Variacao >= 15.5)"
        << "(Variacao >= 15.5)"
        << "([VARIAÇÃO] >= 15,5)"
        << "4 5";
    QTest::newRow("equal, blanks around") << Variacao("=", "  0 ") << "(Variacao = 0)"
                                          << "(Variacao = 0)"
                                          << "([VARIAÇÃO] = 0)"
                                          << "3";
    QTest::newRow("different") << Variacao("<>", "15") << "(Variacao <> 15)"
                               << "(Variacao <> 15)"
                               << "([VARIAÇÃO] <> 15)"
                               << "1 2 3 4 5";
    // Filter texts are rounded to two decimals: -20.004 becomes -20, so row 2 (-20.00) is kept
    // along with row 1.
    QTest::newRow("less or equal, point and 3 decimals")
        << Variacao("<=", "-20.004") << "(Variacao <= -20)"
        << "(Variacao <= -20)"
        << "([VARIAÇÃO] <= -20)"
        << "1 2";

    CriteriosFechamento mestre;
    mestre.porStatus = true;
    mestre.status = QStringLiteral("M");
    // Status M filters the grid on CestaBasica but the report on insu_in_cesta_basica.
    QTest::newRow("permanent masters") << mestre << "(CestaBasica = 'S')"
                                       << "(insu_in_cesta_basica = 'S')"
                                       << "([INSUMO MESTRE PERMANENTE] = Sim)"
                                       << "1 2 6";
    CriteriosFechamento periodo = mestre;
    periodo.status = QStringLiteral("P");
    // Status P uses the same column name in both the grid and the report.
    QTest::newRow("masters of the period") << periodo << "(inpr_in_cesta_basica = 'S')"
                                           << "(inpr_in_cesta_basica = 'S')"
                                           << "([INSUMO MESTRE TEMPORÁRIO] = Sim)"
                                           << "1 4";

    CriteriosFechamento tudo = Variacao("INTERVALO2", {}, "-20", "20");
    tudo.porGrupo = true;
    tudo.grupo = 11;
    tudo.textoGrupo = QStringLiteral("Agregados");
    tudo.porStatus = true;
    tudo.status = QStringLiteral("M");
    // Clauses follow the order group, variation, status, joined by AND in the filters and by "e"
    // in the description. Group 11 keeps rows 1, 2 and 3, outside the interval keeps 1 and 2, and
    // flag S keeps both.
    QTest::newRow("all three joined")
        << tudo << "(Grupo = 11) AND (Variacao <= -20 OR Variacao >= 20) AND (CestaBasica = 'S')"
        << "(gpin_nr_codigo = 11) AND (Variacao <= -20 OR Variacao >= 20) AND "
           "(insu_in_cesta_basica = 'S')"
        << "([GRUPO DE INSUMO] = Agregados) e ([VARIAÇÃO] ESTÁ FORA DO INTERVALO -20 E 20) e "
           "([INSUMO MESTRE PERMANENTE] = Sim)"
        << "1 2";
}

void TstFiltroFechamento::filtros()
{
    QFETCH(CriteriosFechamento, criterios);
    QFETCH(QString, grade);
    QFETCH(QString, relatorio);
    QFETCH(QString, descricao);
    QFETCH(QString, linhas);
    // One call builds all three texts from the same criteria.
    const FiltroFechamento f = MontarFiltroFechamento(criterios);
    QCOMPARE(f.grade, grade);
    QCOMPARE(f.relatorio, relatorio);
    QCOMPARE(f.descricao, descricao);
    QCOMPARE(Filtrar(f.grade), linhas);
}

void TstFiltroFechamento::valoresInvalidos_data()
{
    QTest::addColumn<CriteriosFechamento>("criterios");
    QTest::addColumn<QString>("mensagem");
    // Text carrying a quote is rejected as a number, so it never reaches a filter text; the
    // message names the field as "valor".
    QTest::newRow("a quote") << Variacao(">=", "20') OR (1=1")
                             << "O valor \"20') OR (1=1\" do campo valor do filtro de variação "
                                "não é um número válido. Digite um percentual como 20 ou -12,5.";
    // An interval end is named "final" in the message.
    QTest::newRow("letters in the interval's end")
        << Variacao("INTERVALO1", {}, "-20", "vinte")
        << "O valor \"vinte\" do campo final do filtro de variação não é um número válido. "
           "Digite um percentual como 20 ou -12,5.";
    // A thousands separator along with a decimal separator is not accepted as a number.
    QTest::newRow("thousands separator and decimals")
        << Variacao("=", "1.000,5")
        << "O valor \"1.000,5\" do campo valor do filtro de variação não é um número válido. "
           "Digite um percentual como 20 ou -12,5.";
    // The condition must be one of the known list, or it is rejected.
    QTest::newRow("unknown condition") << Variacao("LIKE", "20")
                                       << "A condição \"LIKE\" do filtro de variação não é uma "
                                          "das da lista.";
    CriteriosFechamento status;
    status.porStatus = true;
    // An unknown status is reported as typed, with its quote shown in the message.
    status.status = QStringLiteral("X'");
    QTest::newRow("unknown status") << status << "O status \"X'\" do filtro não é um dos da lista.";
}

void TstFiltroFechamento::valoresInvalidos()
{
    QFETCH(CriteriosFechamento, criterios);
    QFETCH(QString, mensagem);
    // If no Erro is thrown, QFAIL ends the case; otherwise the exact message is compared.
    try {
        MontarFiltroFechamento(criterios);
        QFAIL("no message");
    } catch (const Erro &e) {
        QCOMPARE(e.mensagem(), mensagem);
    }
}

void TstFiltroFechamento::valoresPadrao()
{
    // An empty single value is filled with 20.
    CriteriosFechamento c = Variacao(">=", {});
    ValoresPadraoVariacao(c);
    QCOMPARE(c.valor, QStringLiteral("20"));
    // An empty lower end becomes -20, while the typed upper end 35 is left as it is.
    c = Variacao("INTERVALO2", {}, {}, "35");
    ValoresPadraoVariacao(c);
    QCOMPARE(c.valor1, QStringLiteral("-20"));
    QCOMPARE(c.valor2, QStringLiteral("35"));
    QVERIFY(CondicaoDeIntervalo(QStringLiteral("INTERVALO1")));
    QVERIFY(!CondicaoDeIntervalo(QStringLiteral("<>")));
}

void TstFiltroFechamento::leituraDePercentuais_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("lido");
    // Results are printed with two decimals, and "-" means no value was read.
    QTest::newRow("comma") << "-12,5"
                           << "-12.50";
    QTest::newRow("point") << "12.345"
                           << "12.35";
    QTest::newRow("plus sign") << "+7"
                               << "7.00";
    // A separator with no leading digit is read as if a zero came before it.
    QTest::newRow("leading comma") << ",5"
                                   << "0.50";
    QTest::newRow("negative leading point") << "-.25"
                                            << "-0.25";
    // Empty text, more than one separator and exponent notation all give no value.
    QTest::newRow("empty") << ""
                           << "-";
    QTest::newRow("two separators") << "1,2,3"
                                    << "-";
    QTest::newRow("exponent") << "1e3"
                              << "-";
}

void TstFiltroFechamento::leituraDePercentuais()
{
    QFETCH(QString, texto);
    QFETCH(QString, lido);
    const std::optional<double> v = LerPercentual(texto);
    QCOMPARE(v ? QString::number(*v, 'f', 2) : QStringLiteral("-"), lido);
}

QTEST_APPLESS_MAIN(TstFiltroFechamento)
#include "tst_filtrofechamento.moc"
