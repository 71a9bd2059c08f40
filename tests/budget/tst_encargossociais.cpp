/*
 * Checks the social-charge sheet functions of EncargosSociais.h. It covers group totals under two
 * sign rules, deleting a row and totalling again, copying a model, valuing a row from its input,
 * formula evaluation with input lookups and cycle detection, the disabled period, sheet
 * preparation, missing-model warnings and typed signs. A sheet is a flat list: rows without a unit
 * head groups, and the '%' item rows after them feed the group sum until the next group. Helpers
 * build unitless group rows with a stale value, percentage items and input-linked items. valores
 * renders a sheet as item=value strings so whole sheets compare in one QCOMPARE.
 */
#include "tests/budget/NotacaoPlanilha.h"

#include "client/budget/calc/EncargosSociais.h"

#include <QTest>

using namespace vosk;
using namespace vosk::budget;

namespace {

// Group rows get no unit. The 999 lets the tests see that totalling replaces or clears a group's
// value rather than adding to it.
LinhaEncargo grupo(const QString &item, const QString &sinal)
{
    LinhaEncargo l;
    l.item = item;
    l.sinal = sinal;
    l.valor = 999; // a stale sum
    return l;
}

LinhaEncargo item(const QString &item, const QVariant &valor, const QString &formula = QString())
{
    LinhaEncargo l;
    l.item = item;
    l.unidade = QStringLiteral("%");
    l.formula = formula;
    // An item built from an invalid QVariant, such as C2, shows an empty value in valores.
    l.valor = Opcional(valor);
    return l;
}

// Links an item to input VOSK n. The starting formula and value let calcular tell whether the
// input replaced them.
LinhaEncargo doInsumo(const QString &nome, int insumo, const QString &formula, double valor)
{
    LinhaEncargo l = item(nome, valor, formula);
    l.fonte = QStringLiteral("VOSK");
    l.insumo = insumo;
    return l;
}

// "item=value" per row, "item=" for an empty value.
QStringList valores(const QList<LinhaEncargo> &linhas)
{
    QStringList texto;
    for (const LinhaEncargo &l : linhas)
        texto.append(
            l.item + QLatin1Char('=') + (l.valor ? QString::number(*l.valor, 'f', 4) : QString()));
    return texto;
}

// A signed group over 10, 20 and 30, a group without sign over 5, a group signed '-' over 7.
QList<LinhaEncargo> folha()
{
    return {grupo("A", "+"), item("A1", 10), item("A2", 20), item("A3", 30), grupo("B", ""),
        item("B1", 5), grupo("C", "-"), item("C1", 7), item("C2", QVariant())};
}

} // namespace

// The enums must be registered as metatypes to serve as QTest data columns and with QFETCH.
Q_DECLARE_METATYPE(RegraSinal)
Q_DECLARE_METATYPE(PreparoEncargos)

class TstEncargosSociais : public QObject
{
    Q_OBJECT

private slots:
    void totalizar_data();
    void totalizar();
    void excluir();
    void copiarModelo();
    void insumo_data();
    void insumo();
    void calcular();
    void calcularComCiclo();
    void periodoSemEncargos();
    void preparo_data();
    void preparo();
    void avisoSemModelo_data();
    void avisoSemModelo();
    void sinalDigitado_data();
    void sinalDigitado();
};

void TstEncargosSociais::totalizar_data()
{
    QTest::addColumn<RegraSinal>("regra");
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<double>("total");
    // Under SomenteMais only A receives its sum, 10 + 20 + 30 = 60. C loses its 999 and is left
    // out, as is the unsigned B.
    QTest::newRow("undertaking sheet: '+' groups only; the '-' group shows nothing")
        << RegraSinal::SomenteMais
        << QStringList {"A=60.0000", "A1=10.0000", "A2=20.0000", "A3=30.0000", "B=", "B1=5.0000",
               "C=", "C1=7.0000", "C2="}
        << 60.0;
    // QualquerSinal also sums C, reading the empty C2 as 0, so the total is 60 + 7 = 67; B still
    // shows nothing.
    QTest::newRow("model window: every signed group counts, '-' too; an empty value is 0")
        << RegraSinal::QualquerSinal
        << QStringList {"A=60.0000", "A1=10.0000", "A2=20.0000", "A3=30.0000", "B=", "B1=5.0000",
               "C=7.0000", "C1=7.0000", "C2="}
        << 67.0;
}

void TstEncargosSociais::totalizar()
{
    QFETCH(RegraSinal, regra);
    QFETCH(QStringList, esperado);
    QFETCH(double, total);
    const TotaisEncargos totais = TotalizarEncargosSociais(folha(), regra);
    QCOMPARE(valores(totais.linhas), esperado);
    QCOMPARE(totais.total, total);
}

// Deleting the row of 20 from a model: the group and the period's percentage lose it.
void TstEncargosSociais::excluir()
{
    // Index 2 is A2. The remaining eight rows are totalled again under QualquerSinal: A drops to
    // 10 + 30 = 40 and the total to 40 + 7 = 47.
    const TotaisEncargos totais = ExcluirLinhaEncargo(folha(), 2, RegraSinal::QualquerSinal);
    QCOMPARE(totais.linhas.size(), 8);
    QCOMPARE(totais.linhas[0].valor, std::optional<double>(40.0));
    QCOMPARE(totais.total, 47.0);
}

// Item, description and sign of every row; unit, formula and value of rows with a unit; never
// the input link.
void TstEncargosSociais::copiarModelo()
{
    // The formula and the 999 given to this unitless group must vanish from the copy. The item
    // keeps '%', 2*3 and 6 but loses its source and input.
    LinhaEncargo g = grupo("A", "+");
    g.formula = QStringLiteral("A1");
    g.descricao = QStringLiteral("Grupo A");
    const LinhaEncargo i = doInsumo("A1", 5, "2*3", 6);
    const QList<LinhaEncargo> copia = CopiarModeloEncargos({g, i});
    LinhaEncargo grupoCopiado;
    grupoCopiado.item = "A";
    grupoCopiado.descricao = "Grupo A";
    grupoCopiado.sinal = "+";
    LinhaEncargo itemCopiado = item("A1", 6, "2*3");
    QCOMPARE(copia, QList<LinhaEncargo>({grupoCopiado, itemCopiado}));
}

void TstEncargosSociais::insumo_data()
{
    QTest::addColumn<bool>("maoDeObra");
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<double>("valor");
    // Labour takes the unit mês and 220 times its price: 10.00 × 220 = 2200.
    QTest::newRow("labour at 10.00: mês and 2200") << true << "mês" << 2200.0;
    QTest::newRow("another input: its unit and price") << false << "kg" << 10.0;
}

void TstEncargosSociais::insumo()
{
    QFETCH(bool, maoDeObra);
    QFETCH(QString, unidade);
    QFETCH(double, valor);
    // The row starts with value 3 and formula A2*2. Both are replaced, and the formula is emptied
    // for either kind of input.
    const LinhaEncargo l = ValorarLinhaPorInsumo(item("A1", 3, "A2*2"), 10.00, "kg", maoDeObra);
    QCOMPARE(l.unidade, unidade);
    QCOMPARE(l.valor, std::optional<double>(valor));
    QCOMPARE(l.formula, QString());
}

// A2's input (VOSK 5, 12.34) is the undertaking's: its formula goes; B1's labour input (10.00)
// is worth 2200.00; B2's input VOSK 7 is not the undertaking's: B2 keeps formula and value.
// A3 = a1+a2*2 = 10 + 24.68; the '+' group A sums 57.02, the '-' group B is not counted.
void TstEncargosSociais::calcular()
{
    // Formulas refer to items regardless of case: a1+a2*2 reads A1 and A2.
    const QList<LinhaEncargo> linhas
        = {grupo("A", "+"), item("A1", 10), doInsumo("A2", 5, "A1*2", 0), item("A3", 0, "a1+a2*2"),
            grupo("B", "-"), doInsumo("B1", 6, "", 0), doInsumo("B2", 7, "A1", 3)};
    QHash<ChaveItem, InsumoEncargo> insumos;
    // Each entry pairs a price with a labour flag. VOSK 7 has no entry, so B2 is left as typed.
    insumos.insert({"VOSK", 5}, {12.34, false});
    insumos.insert({"VOSK", 6}, {10.00, true});
    const ResultadoEncargos r = CalcularPlanilhaEncargos(linhas, insumos);
    QCOMPARE(valores(r.linhas),
        QStringList({"A=57.0200", "A1=10.0000", "A2=12.3400", "A3=34.6800", "B=", "B1=2200.0000",
            "B2=3.0000"}));
    QCOMPARE(r.linhas[2].formula, QString());
    // B2's unchanged 3, where its formula A1 would give 10, shows that the row was not evaluated.
    QCOMPARE(r.linhas[6].formula, QStringLiteral("A1"));
    QCOMPARE(r.total, 57.02);
    QCOMPARE(r.aviso, QString());
}

// C1 = C2+1 and C2 = C1 read each other: row by row with the walk of each row's dependents
// (C1 1, then C2 1, C1 2, C1 2; C2 2, then C1 3, C2 3, C2 3), and the cycle told once.
void TstEncargosSociais::calcularComCiclo()
{
    const QList<LinhaEncargo> linhas
        = {grupo("X", "+"), item("C1", 0, "C2+1"), item("C2", 0, "C1")};
    // No inputs are given, so only the formulas drive the values; X sums 3 + 3 = 6.
    const ResultadoEncargos r = CalcularPlanilhaEncargos(linhas, {});
    QCOMPARE(valores(r.linhas), QStringList({"X=6.0000", "C1=3.0000", "C2=3.0000"}));
    // The cycle lists its items in sheet order, and the warning names them joined by a comma and a
    // space.
    QCOMPARE(r.ciclo, QStringList({"C1", "C2"}));
    QVERIFY(r.aviso.contains(QStringLiteral("C1, C2")));
    QCOMPARE(r.total, 6.0);
}

void TstEncargosSociais::periodoSemEncargos()
{
    // May 2007 and March 2009 fall inside the period and the months next to them fall outside, so
    // both ends are inclusive.
    QVERIFY(PeriodoSemEncargosSociais(2007, 5));
    QVERIFY(PeriodoSemEncargosSociais(2009, 3));
    QVERIFY(!PeriodoSemEncargosSociais(2007, 4));
    QVERIFY(!PeriodoSemEncargosSociais(2009, 4));
}

void TstEncargosSociais::preparo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("vazia");
    QTest::addColumn<PreparoEncargos>("preparo");
    // Arbitrado empties the sheet whether or not it has rows.
    QTest::newRow("Arbitrado with rows: emptied") << "A" << false << PreparoEncargos::Esvaziar;
    QTest::newRow("Arbitrado already empty: emptied") << "A" << true << PreparoEncargos::Esvaziar;
    QTest::newRow("Calculado empty: the model copied")
        << "C" << true << PreparoEncargos::CopiarModelo;
    QTest::newRow("Calculado with rows: kept, copied only once")
        << "C" << false << PreparoEncargos::Manter;
    // An empty kind is handled like Calculado.
    QTest::newRow("no kind, empty: the model copied as for Calculado")
        << "" << true << PreparoEncargos::CopiarModelo;
}

void TstEncargosSociais::preparo()
{
    QFETCH(QString, tipo);
    QFETCH(bool, vazia);
    QFETCH(PreparoEncargos, preparo);
    QCOMPARE(PreparoDaPlanilhaEncargos(tipo, vazia), preparo);
}

void TstEncargosSociais::avisoSemModelo_data()
{
    // Sheet 1 is the hourly one and sheet 2 the monthly one, as the model names in the warnings
    // show.
    QTest::addColumn<int>("planilha");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("ano");
    QTest::addColumn<int>("mes");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("hourly, Calculado: the model and period named")
        << 1 << "C" << 2024 << 1
        << "Não há \"Modelo de Encargo Social Horista\" no período de referência 01/2024: a "
           "planilha de Encargos Sociais Horistas ficou vazia e o seu percentual calculado será "
           "0%. Cadastre o modelo do período ou volte o tipo de encargo para \"Arbitrado\".";
    // December 2008 lies in the disabled window, yet the monthly sheet gets the ordinary warning:
    // the window text appears only for sheet 1.
    QTest::newRow("monthly, Calculado: the monthly model named")
        << 2 << "C" << 2008 << 12
        << "Não há \"Modelo de Encargo Social Mensalista\" no período de referência 12/2008: a "
           "planilha de Encargos Sociais Mensalistas ficou vazia e o seu percentual calculado será "
           "0%. Cadastre o modelo do período ou volte o tipo de encargo para \"Arbitrado\".";
    // The same period on sheet 1 gets the window explanation instead of the missing-model text.
    QTest::newRow("hourly between May 2007 and March 2009: why there is none")
        << 1 << "C" << 2008 << 12
        << "Entre Maio/2007 e Março/2009 a planilha de Encargos Sociais foi desabilitada dentro "
           "do VOSK, favor voltar o <Tipo de Encargo> para \"Arbitrado\" e construir sua "
           "planilha, se necessário, fora do VOSK!";
    // Only Calculado, or its model period, produces text here.
    QTest::newRow("no kind: nothing to tell") << 1 << "" << 2024 << 1 << "";
    QTest::newRow("Arbitrado: nothing to tell") << 2 << "A" << 2024 << 1 << "";
}

void TstEncargosSociais::avisoSemModelo()
{
    QFETCH(int, planilha);
    QFETCH(QString, tipo);
    QFETCH(int, ano);
    QFETCH(int, mes);
    QFETCH(QString, aviso);
    QCOMPARE(AvisoSemModeloEncargos(planilha, tipo, ano, mes), aviso);
}

void TstEncargosSociais::sinalDigitado_data()
{
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<QString>("sinal");
    QTest::addColumn<QString>("esperado");
    // A row without a unit is a group, and a group typed with no sign or only blanks gets '+'.
    QTest::newRow("a group typed without sign counts") << ""
                                                       << ""
                                                       << "+";
    QTest::newRow("a group of blanks counts") << "  "
                                              << " "
                                              << "+";
    QTest::newRow("a group signed '-' keeps its sign") << ""
                                                       << "-"
                                                       << "-";
    // A unit marks an item row, which gets an empty sign whatever was typed.
    QTest::newRow("an item row gets no sign") << "%"
                                              << ""
                                              << "";
}

void TstEncargosSociais::sinalDigitado()
{
    QFETCH(QString, unidade);
    QFETCH(QString, sinal);
    QFETCH(QString, esperado);
    QCOMPARE(SinalDaLinhaDigitada(unidade, sinal), esperado);
}

QTEST_GUILESS_MAIN(TstEncargosSociais)
#include "tst_encargossociais.moc"
