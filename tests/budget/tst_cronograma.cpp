// The physical-financial schedule built from a work's budget rows and its stored rows: the
// work grid (rows completed, groups and totals computed, stored rows kept, created and
// removed) and the undertaking grid over the works' periods.

#include "tests/budget/NotacaoPlanilha.h"

#include "client/budget/calc/Cronograma.h"
#include "client/budget/calc/NumeroItem.h"

#include <QTest>

#include <algorithm>

using namespace vosk::budget;

namespace {

// A budget row: "G" or "I", the dotted number, its sale total and its share of the work. Codes
// follow the order of the rows from 1.
LinhaOrcamento linha(int codigo, QChar tipo, const QString &numero, double valor, double parte)
{
    LinhaOrcamento l;
    l.codigo = codigo;
    // NumeroDe parses the dotted text into the number that the grid formatters turn back into
    // text.
    l.numero = NumeroDe(numero);
    l.grupo = tipo == u'G';
    l.totalVenda = valor;
    l.percentual = parte;
    // The description repeats the number text; texto prints the description only when formatting
    // the number yields an empty string, as it does for the total rows.
    l.descricao = numero;
    return l;
}

// A stored period: "percentage/value/percentage of the work/start/duration", "-" for empty.
CronogramaGravado gravado(int orcamento, int periodo, const QString &texto)
{
    CronogramaGravado g;
    g.orcamento = orcamento;
    g.periodo = periodo;
    const QStringList v = texto.split(u'/');
    const auto num = [&v](int i) {
        return v.value(i) == QLatin1String("-") ? std::optional<double>()
                                                : std::optional<double>(v.value(i).toDouble());
    };
    const auto inteiro = [&v](int i) {
        return v.value(i) == QLatin1String("-") ? std::optional<int>()
                                                : std::optional<int>(v.value(i).toInt());
    };
    g.percentual = num(0);
    g.valor = num(1);
    g.percentualObra = num(2);
    g.inicio = inteiro(3);
    g.duracao = inteiro(4);
    return g;
}

QString opcional(const std::optional<double> &x)
{
    // Two decimals, so the comparisons are made on rounded text and not on the raw doubles.
    return x ? QString::number(*x, 'f', 2) : QStringLiteral("-");
}

QString opcional(const std::optional<int> &x)
{
    return x ? QString::number(*x) : QStringLiteral("-");
}

QString celula(const CelulaCronograma &c)
{
    // A cell with every field empty prints as a single "-", which sets an untouched period apart
    // from one printed as "-/0.00/0.00/-/-".
    if (!c.inicio && !c.duracao && !c.valor && !c.percentual && !c.percentualObra)
        return QStringLiteral("-");
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(opcional(c.percentual), opcional(c.valor), opcional(c.percentualObra),
            opcional(c.inicio), opcional(c.duracao));
}

// A grid row as "number kind: period | period | ...", the total rows by their description.
QStringList texto(const QList<LinhaCronograma> &linhas, bool empreendimento)
{
    QStringList t;
    for (const LinhaCronograma &l : linhas) {
        // The work grid and the undertaking grid use different formatters: item 01.001 of work 1
        // prints as "01.001" in the work grid and as "01.01.001" in the undertaking grid.
        QString numero = empreendimento ? FormatarNumeroItemCronograma(l.numero)
                                        : FormatarNumeroItem(l.numero);
        if (numero.isEmpty())
            numero = l.descricao;
        QStringList celulas;
        for (const CelulaCronograma &c : l.periodos)
            celulas << celula(c);
        // Total rows have a null kind, so no kind letter is appended to their description.
        t << numero + (l.tipo.isNull() ? QString() : QStringLiteral(" ") + l.tipo)
                + QStringLiteral(": ") + celulas.join(QStringLiteral(" | "));
    }
    return t;
}

QString gravadoTexto(const CronogramaGravado &g)
{
    // Copies the stored fields into a cell, so a stored row prints in the grid's notation after a
    // "budget.period" prefix such as "5.1".
    CelulaCronograma c;
    c.inicio = g.inicio;
    c.duracao = g.duracao;
    c.valor = g.valor;
    c.percentual = g.percentual;
    c.percentualObra = g.percentualObra;
    return QStringLiteral("%1.%2 %3")
        .arg(QString::number(g.orcamento), QString::number(g.periodo), celula(c));
}

} // namespace

class TstCronograma : public QObject
{
    Q_OBJECT
private slots:
    void obra_data();
    void obra();
    void gravadosDaObra();
    void percentualDigitado_data();
    void percentualDigitado();
    void inicioDuracaoDigitados_data();
    void inicioDuracaoDigitados();
    void empreendimento();
    void empreendimentoAgendado();
    void percentuaisPeriodos_data();
    void percentuaisPeriodos();
    void totaisDeTodoZero_data();
    void totaisDeTodoZero();
    void semPeriodos();
    void gravadoNormalizado_data();
    void gravadoNormalizado();
    void codigoLinhaSeguinte_data();
    void codigoLinhaSeguinte();
};

// Each row gives the budget rows, the work's value, the period count, the stored rows and the
// expected grid text.
void TstCronograma::obra_data()
{
    QTest::addColumn<QList<LinhaOrcamento>>("linhas");
    QTest::addColumn<double>("valorObra");
    QTest::addColumn<int>("periodos");
    QTest::addColumn<QList<CronogramaGravado>>("gravados");
    QTest::addColumn<QStringList>("esperado");

    // Group 01 worth 1000 with two items of 600 and 400, which are 60 % and 40 % of a work worth
    // 1000.
    const QList<LinhaOrcamento> duas {linha(1, u'G', "01", 1000, 100),
        linha(2, u'I', "01.001", 600, 60), linha(3, u'I', "01.002", 400, 40)};
    // With nothing stored, each item is 100 % in period 1 with start 1 and duration 30. Groups
    // show no start or duration, and total rows show no percentage.
    QTest::newRow("sem linhas gravadas: tudo no primeiro período")
        << duas << 1000.0 << 3 << QList<CronogramaGravado> {}
        << QStringList {"01 G: 100.00/1000.00/100.00/-/- | - | -",
               "01.001 I: 100.00/600.00/60.00/1/30 | - | -",
               "01.002 I: 100.00/400.00/40.00/1/30 | - | -",
               "TOTAL SIMPLES ===>>: -/1000.00/100.00/-/- | -/0.00/0.00/-/- | -/0.00/0.00/-/-",
               "TOTAL ACUMULADO ===>>: -/1000.00/100.00/-/- | -/1000.00/100.00/-/- | "
               "-/1000.00/100.00/-/-"};
    // Item 01.001 has 30 % stored in period 1, so it gets 180 (18 % of the work), and the
    // remaining 70 % lands in the last period: 420, or 42 %. The group's period 1 is then 180 +
    // 400 = 580, or 58 %.
    QTest::newRow("30 % no primeiro período: o último completa; início gravado mantido")
        << duas << 1000.0 << 3
        << QList<CronogramaGravado> {gravado(2, 1, "30/600/60/1/30"),
               gravado(3, 1, "100/400/40/5/10")}
        << QStringList {"01 G: 58.00/580.00/58.00/-/- | - | 42.00/420.00/42.00/-/-",
               "01.001 I: 30.00/180.00/18.00/1/30 | - | 70.00/420.00/42.00/1/30",
               "01.002 I: 100.00/400.00/40.00/5/10 | - | -",
               "TOTAL SIMPLES ===>>: -/580.00/58.00/-/- | -/0.00/0.00/-/- | "
               "-/420.00/42.00/-/-",
               "TOTAL ACUMULADO ===>>: -/580.00/58.00/-/- | -/580.00/58.00/-/- | "
               "-/1000.00/100.00/-/-"};
    // Each item is 100 % in its own period. The group's share per period is 333.33 / 1000, which
    // rounds to 33.33, and the last period carries 33.34, so the accumulated total reaches 1000.
    QTest::newRow("grupo em terços: o último período sobe a 33,34")
        << QList<LinhaOrcamento> {linha(1, u'G', "01", 1000, 100),
               linha(2, u'I', "01.001", 333.33, 33.33), linha(3, u'I', "01.002", 333.33, 33.33),
               linha(4, u'I', "01.003", 333.34, 33.34)}
        << 1000.0 << 3
        << QList<CronogramaGravado> {gravado(2, 1, "100/-/-/-/-"), gravado(3, 1, "-/-/-/-/-"),
               gravado(3, 2, "100/-/-/-/-"), gravado(4, 1, "-/-/-/-/-"),
               gravado(4, 3, "100/-/-/-/-")}
        << QStringList {"01 G: 33.33/333.33/33.33/-/- | 33.33/333.33/33.33/-/- | "
                        "33.34/333.34/33.34/-/-",
               "01.001 I: 100.00/333.33/33.33/1/30 | - | -",
               "01.002 I: - | 100.00/333.33/33.33/1/30 | -",
               "01.003 I: - | - | 100.00/333.34/33.34/1/30",
               "TOTAL SIMPLES ===>>: -/333.33/33.33/-/- | -/333.33/33.33/-/- | "
               "-/333.34/33.34/-/-",
               "TOTAL ACUMULADO ===>>: -/333.33/33.33/-/- | -/666.66/66.66/-/- | "
               "-/1000.00/100.00/-/-"};
    // Group 01 totals 300: the 100 of subgroup 01.001 plus the 200 of item 01.002. The level-2
    // item that follows the subgroup is added only to the level-1 group.
    QTest::newRow("item de nível 2 depois de um subgrupo conta só no grupo de nível 1")
        << QList<LinhaOrcamento> {linha(1, u'G', "01", 300, 100),
               linha(2, u'G', "01.001", 100, 33.33), linha(3, u'I', "01.001.001", 100, 33.33),
               linha(4, u'I', "01.002", 200, 66.67)}
        << 300.0 << 1 << QList<CronogramaGravado> {}
        << QStringList {"01 G: 100.00/300.00/100.00/-/-", "01.001 G: 100.00/100.00/33.33/-/-",
               "01.001.001 I: 100.00/100.00/33.33/1/30", "01.002 I: 100.00/200.00/66.67/1/30",
               "TOTAL SIMPLES ===>>: -/300.00/100.00/-/-",
               "TOTAL ACUMULADO ===>>: -/300.00/100.00/-/-"};
    // Item 02 is at level 1, so it does not add to group 01, which stays at 200.
    QTest::newRow("item de nível 1 depois de um grupo não conta nele")
        << QList<LinhaOrcamento> {linha(1, u'G', "01", 200, 66.67),
               linha(2, u'I', "01.001", 200, 66.67), linha(3, u'I', "02", 100, 33.33)}
        << 300.0 << 1 << QList<CronogramaGravado> {}
        << QStringList {"01 G: 100.00/200.00/66.67/-/-", "01.001 I: 100.00/200.00/66.67/1/30",
               "02 I: 100.00/100.00/33.33/1/30", "TOTAL SIMPLES ===>>: -/300.00/100.00/-/-",
               "TOTAL ACUMULADO ===>>: -/300.00/100.00/-/-"};
    // With a work worth 0, the item's share of the work is 0, yet the simple total still puts 100
    // % in the last period.
    QTest::newRow("obra de valor zero: percentuais da obra 0, o total leva 100 ao último período")
        << QList<LinhaOrcamento> {linha(1, u'I', "01", 50, 0)} << 0.0 << 2
        << QList<CronogramaGravado> {}
        << QStringList {"01 I: 100.00/50.00/0.00/1/30 | -",
               "TOTAL SIMPLES ===>>: -/50.00/0.00/-/- | -/0.00/100.00/-/-",
               "TOTAL ACUMULADO ===>>: -/50.00/0.00/-/- | -/50.00/100.00/-/-"};
    // The stored periods 2 and 3 are kept, and period 1 stays empty. The group's period 2 is 240 +
    // 400 = 640, or 64 %.
    QTest::newRow("empreiteira: 40 % no 2º e 60 % no 3º período, sem o 1º gravado, mantidos")
        << duas << 1000.0 << 3
        << QList<CronogramaGravado> {gravado(2, 2, "40/240/24/1/30"),
               gravado(2, 3, "60/360/36/1/30"), gravado(3, 2, "100/400/40/1/30")}
        << QStringList {"01 G: - | 64.00/640.00/64.00/-/- | 36.00/360.00/36.00/-/-",
               "01.001 I: - | 40.00/240.00/24.00/1/30 | 60.00/360.00/36.00/1/30",
               "01.002 I: - | 100.00/400.00/40.00/1/30 | -",
               "TOTAL SIMPLES ===>>: -/0.00/0.00/-/- | -/640.00/64.00/-/- | "
               "-/360.00/36.00/-/-",
               "TOTAL ACUMULADO ===>>: -/0.00/0.00/-/- | -/640.00/64.00/-/- | "
               "-/1000.00/100.00/-/-"};
    // Item 01.001 has 70 + 60 = 130 % stored. The excess of 30 comes off the latest periods, so
    // period 2 drops to 30 % (180) and no period goes below zero.
    QTest::newRow("gravados acima de 100: o excesso sai dos últimos períodos, nunca negativo")
        << duas << 1000.0 << 3
        << QList<CronogramaGravado> {gravado(2, 1, "70/420/42/1/30"),
               gravado(2, 2, "60/360/36/1/30"), gravado(3, 1, "100/400/40/1/30")}
        << QStringList {"01 G: 82.00/820.00/82.00/-/- | 18.00/180.00/18.00/-/- | -",
               "01.001 I: 70.00/420.00/42.00/1/30 | 30.00/180.00/18.00/1/30 | -",
               "01.002 I: 100.00/400.00/40.00/1/30 | - | -",
               "TOTAL SIMPLES ===>>: -/820.00/82.00/-/- | -/180.00/18.00/-/- | "
               "-/0.00/0.00/-/-",
               "TOTAL ACUMULADO ===>>: -/820.00/82.00/-/- | -/1000.00/100.00/-/- | "
               "-/1000.00/100.00/-/-"};
    // The -40 in period 3 reads as nothing, leaving 100 + 40 = 140. The excess of 40 then comes
    // off the latest periods, so period 2 empties.
    QTest::newRow("percentual negativo gravado lê-se como nenhum")
        << duas << 1000.0 << 3
        << QList<CronogramaGravado> {gravado(2, 1, "100/600/60/1/30"),
               gravado(2, 2, "40/240/24/1/30"), gravado(2, 3, "-40/-240/-24/1/30"),
               gravado(3, 1, "100/400/40/1/30")}
        << QStringList {"01 G: 100.00/1000.00/100.00/-/- | - | -",
               "01.001 I: 100.00/600.00/60.00/1/30 | - | -",
               "01.002 I: 100.00/400.00/40.00/1/30 | - | -",
               "TOTAL SIMPLES ===>>: -/1000.00/100.00/-/- | -/0.00/0.00/-/- | "
               "-/0.00/0.00/-/-",
               "TOTAL ACUMULADO ===>>: -/1000.00/100.00/-/- | -/1000.00/100.00/-/- | "
               "-/1000.00/100.00/-/-"};
    // With no groups, the total rows round the item values per month. Month 4 has no value and
    // takes no residue, so the thirds add up in month 3.
    QTest::newRow("terços antes de um mês vazio: o resíduo no último mês com valor")
        << QList<LinhaOrcamento> {linha(1, u'I', "01", 333.33, 33.33),
               linha(2, u'I', "02", 333.33, 33.33), linha(3, u'I', "03", 333.34, 33.34)}
        << 1000.0 << 4
        << QList<CronogramaGravado> {gravado(1, 1, "100/-/-/-/-"), gravado(2, 1, "-/-/-/-/-"),
               gravado(2, 2, "100/-/-/-/-"), gravado(3, 1, "-/-/-/-/-"),
               gravado(3, 3, "100/-/-/-/-")}
        << QStringList {"01 I: 100.00/333.33/33.33/1/30 | - | - | -",
               "02 I: - | 100.00/333.33/33.33/1/30 | - | -",
               "03 I: - | - | 100.00/333.34/33.34/1/30 | -",
               "TOTAL SIMPLES ===>>: -/333.33/33.33/-/- | -/333.33/33.33/-/- | "
               "-/333.34/33.34/-/- | -/0.00/0.00/-/-",
               "TOTAL ACUMULADO ===>>: -/333.33/33.33/-/- | -/666.66/66.66/-/- | "
               "-/1000.00/100.00/-/- | -/1000.00/100.00/-/-"};
    // Group 01 has value 0 and no items. Its 100 % appears in period 2 with value and share 0, the
    // same period as group 02, whose only item is stored wholly in period 2.
    QTest::newRow("grupo de valor zero: 100 % no período do grupo calculado antes")
        << QList<LinhaOrcamento> {linha(1, u'G', "01", 0, 0), linha(2, u'G', "02", 100, 100),
               linha(3, u'I', "02.001", 100, 100)}
        << 100.0 << 2
        << QList<CronogramaGravado> {gravado(3, 1, "-/-/-/-/-"), gravado(3, 2, "100/-/-/-/-")}
        << QStringList {"01 G: - | 100.00/0.00/0.00/-/-", "02 G: - | 100.00/100.00/100.00/-/-",
               "02.001 I: - | 100.00/100.00/100.00/1/30",
               "TOTAL SIMPLES ===>>: -/0.00/0.00/-/- | -/100.00/100.00/-/-",
               "TOTAL ACUMULADO ===>>: -/0.00/0.00/-/- | -/100.00/100.00/-/-"};
}

void TstCronograma::obra()
{
    QFETCH(QList<LinhaOrcamento>, linhas);
    QFETCH(double, valorObra);
    QFETCH(int, periodos);
    QFETCH(QList<CronogramaGravado>, gravados);
    QFETCH(QStringList, esperado);
    // The work's code is 1 here; its stored rows are keyed by budget code and period.
    ObraCronograma o;
    o.codigo = 1;
    o.periodos = periodos;
    o.valor = valorObra;
    o.linhas = linhas;
    o.gravados = gravados;
    // Builds the work grid: the budget rows in order followed by the two total rows, each with one
    // cell per period.
    const CronogramaObra r = MontarCronogramaObra(o, u'M');
    QCOMPARE(texto(r.linhas, false), esperado);
    // The stored rows are the grid's: every row and period once.
    QCOMPARE(r.gravados.size(), (linhas.size() + 2) * periodos);
}

// The stored rows after a build: a row kept as it was, the rows of a budget row deleted and of
// periods beyond a reduced count gone, the missing ones created.
void TstCronograma::gravadosDaObra()
{
    // Two periods, one budget row with code 5, and stored rows that mix kept rows, orphaned rows
    // and out-of-range rows.
    ObraCronograma o;
    o.codigo = 1;
    o.periodos = 2;
    o.valor = 100;
    o.linhas = {linha(5, u'I', "01", 100, 100)};
    // Period 3 of code 5 is beyond the count of 2, and code 7 matches no budget row, so both go.
    // The total rows 8888 and 9999 are recomputed for periods 1 and 2, and their rows for periods
    // 3 and 4 are dropped.
    o.gravados = {gravado(5, 1, "40/40/40/2/12"), gravado(5, 2, "60/60/60/1/30"),
        gravado(5, 3, "-/-/-/-/-"), gravado(7, 1, "100/10/10/1/30"), gravado(8888, 3, "-/0/0/-/-"),
        gravado(9999, 4, "-/0/0/-/-")};
    QStringList t;
    for (const CronogramaGravado &g : MontarCronogramaObra(o, u'S').gravados)
        t << gravadoTexto(g);
    // Row 5.1 keeps its stored start 2 and duration 12. The accumulated total runs 40 then 100.
    QCOMPARE(t,
        QStringList({"5.1 40.00/40.00/40.00/2/12", "5.2 60.00/60.00/60.00/1/30",
            "8888.1 -/40.00/40.00/-/-", "8888.2 -/60.00/60.00/-/-", "9999.1 -/40.00/40.00/-/-",
            "9999.2 -/100.00/100.00/-/-"}));
}

// A percentage typed in the work grid built over a group of two items and no stored rows.
void TstCronograma::percentualDigitado_data()
{
    // Each row gives the period count, the grid row index (0 is the group), the 1-based period,
    // the typed percentage, the expected refusal and the expected grid.
    QTest::addColumn<int>("periodos");
    QTest::addColumn<int>("indice");
    QTest::addColumn<int>("periodo");
    QTest::addColumn<double>("percentual");
    QTest::addColumn<QString>("recusa");
    QTest::addColumn<QStringList>("esperado"); // empty when refused: the grid as it was

    // Typing 30 in period 1 of item 01.001 moves the remaining 70 to period 3, the last one, which
    // gives the same grid as the stored 30 % in the build test.
    QTest::newRow("30 no primeiro período de um item: o último leva 70")
        << 3 << 1 << 1 << 30.0 << QString()
        << QStringList {"01 G: 58.00/580.00/58.00/-/- | - | 42.00/420.00/42.00/-/-",
               "01.001 I: 30.00/180.00/18.00/1/30 | - | 70.00/420.00/42.00/1/30",
               "01.002 I: 100.00/400.00/40.00/1/30 | - | -",
               "TOTAL SIMPLES ===>>: -/580.00/58.00/-/- | -/0.00/0.00/-/- | "
               "-/420.00/42.00/-/-",
               "TOTAL ACUMULADO ===>>: -/580.00/58.00/-/- | -/580.00/58.00/-/- | "
               "-/1000.00/100.00/-/-"};
    // 50 typed on the group at index 0 spreads to both items: 50 % in period 1, with the other 50
    // % in the last period.
    QTest::newRow("50 num grupo: os itens o seguem")
        << 2 << 0 << 1 << 50.0 << QString()
        << QStringList {"01 G: 50.00/500.00/50.00/-/- | 50.00/500.00/50.00/-/-",
               "01.001 I: 50.00/300.00/30.00/1/30 | 50.00/300.00/30.00/1/30",
               "01.002 I: 50.00/200.00/20.00/1/30 | 50.00/200.00/20.00/1/30",
               "TOTAL SIMPLES ===>>: -/500.00/50.00/-/- | -/500.00/50.00/-/-",
               "TOTAL ACUMULADO ===>>: -/500.00/50.00/-/- | -/1000.00/100.00/-/-"};
    // Item 01.001 already holds 100 % in period 1, so adding 50 in period 2, which is not the last
    // period, would reach 150.
    QTest::newRow("acima de 100 antes do último período")
        << 3 << 1 << 2 << 50.0
        << QStringLiteral("A soma dos percentuais do item/subitem atual não pode ultrapassar 100%")
        << QStringList {};
    QTest::newRow("negativo") << 3 << 1 << 1 << -10.0
                              << QStringLiteral("O percentual não pode ser negativo.")
                              << QStringList {};
    // In the last period the sum must be exactly 100. Item 01.002 already holds 100 in period 1,
    // so 50 in period 3 gives 150.
    QTest::newRow("o último período não fecha 100")
        << 3 << 2 << 3 << 50.0
        << QStringLiteral(
               "A soma dos percentuais do item/subitem atual não pode ser diferente de 100%.")
        << QStringList {};
}

void TstCronograma::percentualDigitado()
{
    QFETCH(int, periodos);
    QFETCH(int, indice);
    QFETCH(int, periodo);
    QFETCH(double, percentual);
    QFETCH(QString, recusa);
    QFETCH(QStringList, esperado);
    ObraCronograma o;
    o.codigo = 1;
    o.periodos = periodos;
    o.valor = 1000;
    o.linhas = {linha(1, u'G', "01", 1000, 100), linha(2, u'I', "01.001", 600, 60),
        linha(3, u'I', "01.002", 400, 40)};
    // Built with no stored rows, so every item starts at 100 % in period 1.
    const CronogramaObra antes = MontarCronogramaObra(o, u'M');
    CronogramaObra r = antes;
    // Returns the refusal text, or an empty string when the change is applied in place to r.
    QCOMPARE(AlterarPercentualCronograma(r, indice, periodo, percentual, o.valor, u'M'), recusa);
    // A refusal must leave both the grid rows and the stored rows untouched.
    if (!recusa.isEmpty()) {
        QCOMPARE(r.linhas, antes.linhas);
        QCOMPARE(r.gravados, antes.gravados);
        return;
    }
    QCOMPARE(texto(r.linhas, false), esperado);
    // The stored rows are those a new build gives.
    o.gravados = r.gravados;
    QCOMPARE(MontarCronogramaObra(o, u'M').gravados, r.gravados);
}

void TstCronograma::inicioDuracaoDigitados_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<int>("periodo");
    QTest::addColumn<int>("inicio"); // -1: empty
    QTest::addColumn<QString>("esperado"); // the row's period as the grid shows it

    // Item 01.001 at index 1 has 100 % in period 1 from the build, so the typed start 12 and
    // duration 7 are kept.
    QTest::newRow("num período com percentual fica") << 1 << 1 << 12 << "100.00/600.00/60.00/12/7";
    QTest::newRow("vazio num período com percentual fica vazio")
        << 1 << 1 << -1 << "100.00/600.00/60.00/-/7";
    // Period 2 of the item has no percentage, so both the start and the duration are discarded and
    // the cell stays "-".
    QTest::newRow("num período sem percentual não fica") << 1 << 2 << 3 << "-";
    // On the group row, a start of 0 is stored as empty while the duration 7 is kept.
    QTest::newRow("grupo: início 0 fica vazio") << 0 << 1 << 0 << "100.00/1000.00/100.00/-/7";
}

// A start and a duration of 7 typed: the row and its stored row as a post leaves them; the
// total rows take nothing.
void TstCronograma::inicioDuracaoDigitados()
{
    QFETCH(int, indice);
    QFETCH(int, periodo);
    QFETCH(int, inicio);
    QFETCH(QString, esperado);
    ObraCronograma o;
    o.codigo = 1;
    o.periodos = 2;
    o.valor = 1000;
    o.linhas = {linha(1, u'G', "01", 1000, 100), linha(2, u'I', "01.001", 600, 60),
        linha(3, u'I', "01.002", 400, 40)};
    CronogramaObra r = MontarCronogramaObra(o, u'M');
    // A negative start in the data row stands for an empty entry.
    const std::optional<int> digitado
        = inicio < 0 ? std::optional<int>() : std::optional<int>(inicio);
    AlterarInicioDuracaoCronograma(r, indice, periodo, digitado, 7);
    QCOMPARE(celula(r.linhas.at(indice).periodos.at(periodo - 1)), esperado);
    // The row's budget code is used to find the stored row with the same code and period.
    const int codigo = *r.linhas.at(indice).orcamento;
    const auto g = std::find_if(r.gravados.cbegin(), r.gravados.cend(),
        [&](const CronogramaGravado &x) { return x.orcamento == codigo && x.periodo == periodo; });
    QVERIFY(g != r.gravados.cend());
    QCOMPARE(gravadoTexto(*g),
        QStringLiteral("%1.%2 %3")
            .arg(QString::number(codigo), QString::number(periodo), esperado));
    // The total rows take nothing.
    const CronogramaObra antes = r;
    // The last grid row is the accumulated total; a start and duration of 5 typed there must
    // change nothing.
    AlterarInicioDuracaoCronograma(r, r.linhas.size() - 1, 1, 5, 5);
    QCOMPARE(r.linhas, antes.linhas);
    QCOMPARE(r.gravados, antes.gravados);
}

// Two works over four periods, the second starting in period 3: their rows fill their own
// columns, works and groups are computed as percentages of the undertaking's value and the
// total rows add both.
void TstCronograma::empreendimento()
{
    // Work A covers periods 1 and 2 of the undertaking, and work B starts at period 3.
    ObraCronograma a;
    a.codigo = 1;
    a.descricao = QStringLiteral("Bloco A");
    a.inicio = 1;
    a.periodos = 2;
    a.valor = 600;
    a.linhas = {linha(1, u'G', "01", 600, 100), linha(2, u'I', "01.001", 600, 100)};
    ObraCronograma b;
    b.codigo = 2;
    b.descricao = QStringLiteral("Bloco B");
    b.inicio = 3;
    b.periodos = 2;
    b.valor = 400;
    // Work B's budget code 1 repeats work A's; stored rows are kept per work, so the codes do not
    // clash.
    b.linhas = {linha(1, u'I', "01", 400, 100)};
    b.gravados = {gravado(1, 1, "50/200/50/1/30"), gravado(1, 2, "50/200/50/1/30")};
    // Four undertaking periods and an undertaking value of 1000. Group rows show shares of that
    // value (work A, 600, is 60 %), while item rows keep their share of their own work.
    const CronogramaEmpreendimento r = MontarCronogramaEmpreendimento({a, b}, 4, 1000, u'M');
    // Work B's item shows 50 % of its own work in each period, while its work row shows 200 / 1000
    // = 20 %.
    QCOMPARE(texto(r.linhas, true),
        QStringList({"01 G: 100.00/600.00/60.00/-/- | - | - | -",
            "01.01 G: 100.00/600.00/60.00/-/- | - | - | -",
            "01.01.001 I: 100.00/600.00/100.00/1/30 | - | - | -",
            "02 G: - | - | 50.00/200.00/20.00/-/- | 50.00/200.00/20.00/-/-",
            "02.01 I: - | - | 50.00/200.00/50.00/1/30 | 50.00/200.00/50.00/1/30",
            "TOTAL SIMPLES ===>>: -/600.00/60.00/-/- | -/0.00/0.00/-/- | -/200.00/20.00/-/- | "
            "-/200.00/20.00/-/-",
            "TOTAL ACUMULADO ===>>: -/600.00/60.00/-/- | -/600.00/60.00/-/- | "
            "-/800.00/80.00/-/- | -/1000.00/100.00/-/-"}));
    // The first work had no stored rows: they are created (its period 1 with the whole value).
    QStringList criados;
    // gravados holds one list per work, in the order the works were given.
    for (const CronogramaGravado &g : r.gravados.at(0))
        criados << gravadoTexto(g);
    QCOMPARE(criados,
        QStringList(
            {"1.1 100.00/600.00/100.00/-/-", "1.2 -", "2.1 100.00/600.00/100.00/1/30", "2.2 -"}));
    // Work B's stored rows already matched the grid, so they come back equal.
    QCOMPARE(r.gravados.at(1), b.gravados);
}

// A row whose stored periods leave period 1 out keeps them in the undertaking grid too, and the
// stored row created for period 1 is empty.
void TstCronograma::empreendimentoAgendado()
{
    ObraCronograma a;
    a.codigo = 1;
    a.periodos = 3;
    a.valor = 600;
    a.linhas = {linha(1, u'I', "01", 600, 100)};
    a.gravados = {gravado(1, 2, "40/240/40/1/30"), gravado(1, 3, "60/360/60/1/30")};
    // The undertaking value equals the single work's value, so the shares are the same in both
    // grids.
    const CronogramaEmpreendimento r = MontarCronogramaEmpreendimento({a}, 3, 600, u'M');
    // Row 0 is the work's row, and row 1 is its item.
    QCOMPARE(texto(r.linhas, true).at(1),
        QStringLiteral("01.01 I: - | 40.00/240.00/40.00/1/30 | 60.00/360.00/60.00/1/30"));
    QStringList gravados;
    for (const CronogramaGravado &g : r.gravados.at(0))
        gravados << gravadoTexto(g);
    // The created row for period 1 has every field empty.
    QCOMPARE(gravados,
        QStringList({"1.1 -", "1.2 40.00/240.00/40.00/1/30", "1.3 60.00/360.00/60.00/1/30"}));
}

void TstCronograma::percentuaisPeriodos_data()
{
    // Each row gives the month values, the whole, and the expected rounded percentages.
    QTest::addColumn<QList<double>>("valores");
    QTest::addColumn<double>("todo");
    QTest::addColumn<QList<double>>("esperado");

    // 333.33 / 1000 rounds to 33.33, and three of those leave 0.01, which goes to month 3, the
    // last month with a value; the empty month 4 stays 0.
    QTest::newRow("terços: o resíduo no último mês com valor, não no mês vazio") << QList<double> {
        333.33, 333.33, 333.34, 0} << 1000.0 << QList<double> {33.33, 33.33, 33.34, 0};
    // 0.01 / 200 = 0.005 rounds to 0.01, and 199.98 / 200 = 99.99. The sum of 100.01 is cut back
    // by 0.01 in the last month with a value.
    QTest::newRow("resíduo negativo: sai do último mês com valor")
        << QList<double> {0.01, 0.01, 199.98, 0} << 200.0 << QList<double> {0.01, 0.01, 99.98, 0};
    QTest::newRow("somam 100: como arredondados")
        << QList<double> {250, 750} << 1000.0 << QList<double> {25, 75};
    // The values cover only 200 of 300, so the shares (33.33 each) get no residue to reach 100.
    QTest::newRow("valores que cobrem parte do todo: como estão")
        << QList<double> {100, 100, 0} << 300.0 << QList<double> {33.33, 33.33, 0};
    // With a whole of zero, every period gets 0 except the last, which gets 100, even when an
    // earlier period has a value.
    QTest::newRow("todo zero: o último período leva 100")
        << QList<double> {50, 0} << 0.0 << QList<double> {0, 100};
    QTest::newRow("todo zero sem valores: o último período leva 100")
        << QList<double> {0, 0, 0} << 0.0 << QList<double> {0, 0, 100};
    QTest::newRow("todo zero num só período: 100")
        << QList<double> {0} << 0.0 << QList<double> {100};
    // A negative whole is handled like zero.
    QTest::newRow("todo negativo: como o zero")
        << QList<double> {0, 0} << -10.0 << QList<double> {0, 100};
    QTest::newRow("nenhum período: nenhum percentual")
        << QList<double> {} << 0.0 << QList<double> {};
    // A positive whole with all-zero values gives all zeros; nothing is pushed to the last period.
    QTest::newRow("sem valores: nenhum percentual")
        << QList<double> {0, 0} << 100.0 << QList<double> {0, 0};
}

// The one rounding of a month's share, the work and undertaking grids' and the printed
// schedules'.
void TstCronograma::percentuaisPeriodos()
{
    QFETCH(QList<double>, valores);
    QFETCH(double, todo);
    QFETCH(QList<double>, esperado);
    // The same routine that the grid builds use for their per-period shares.
    QCOMPARE(PercentuaisPeriodos(valores, todo), esperado);
}

void TstCronograma::totaisDeTodoZero_data()
{
    QTest::addColumn<QList<double>>("obras");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QStringList>("totaisObras");
    QTest::addColumn<QStringList>("totaisEmpreendimento");

    QTest::newRow("empreendimento e obra de valor zero: 100 no último período")
        << QList<double> {0} << 0.0
        << QStringList {"TOTAL SIMPLES ===>>: -/0.00/0.00/-/- | -/0.00/100.00/-/-"}
        << QStringList {"TOTAL SIMPLES ===>>: -/0.00/0.00/-/- | -/0.00/100.00/-/-",
               "TOTAL ACUMULADO ===>>: -/0.00/0.00/-/- | -/0.00/100.00/-/-"};
    QTest::newRow("obra de valor zero num empreendimento de valor acima de zero")
        << QList<double> {0, 600} << 600.0
        << QStringList {"TOTAL SIMPLES ===>>: -/0.00/0.00/-/- | -/0.00/100.00/-/-",
               "TOTAL SIMPLES ===>>: -/600.00/100.00/-/- | -/0.00/0.00/-/-"}
        << QStringList {"TOTAL SIMPLES ===>>: -/600.00/100.00/-/- | -/0.00/0.00/-/-",
               "TOTAL ACUMULADO ===>>: -/600.00/100.00/-/- | -/600.00/100.00/-/-"};
    QTest::newRow("valores comuns: como antes")
        << QList<double> {400, 600} << 1000.0
        << QStringList {"TOTAL SIMPLES ===>>: -/400.00/100.00/-/- | -/0.00/0.00/-/-",
               "TOTAL SIMPLES ===>>: -/600.00/100.00/-/- | -/0.00/0.00/-/-"}
        << QStringList {"TOTAL SIMPLES ===>>: -/1000.00/100.00/-/- | -/0.00/0.00/-/-",
               "TOTAL ACUMULADO ===>>: -/1000.00/100.00/-/- | -/1000.00/100.00/-/-"};
}

// The total rows of the work grids and of the undertaking grid, each work one item over two
// periods: a whole of 0 still executes 100 % by its last period.
void TstCronograma::totaisDeTodoZero()
{
    QFETCH(QList<double>, obras);
    QFETCH(double, valor);
    QFETCH(QStringList, totaisObras);
    QFETCH(QStringList, totaisEmpreendimento);
    QList<ObraCronograma> lista;
    QStringList simples;
    for (qsizetype i = 0; i < obras.size(); ++i) {
        ObraCronograma o;
        o.codigo = int(i) + 1;
        o.periodos = 2;
        o.valor = obras.at(i);
        // The item's share of its work is 100 only when the work has a value; a work worth 0 gets
        // 0.
        o.linhas = {linha(1, u'I', "01", obras.at(i), o.valor > 0 ? 100 : 0)};
        // Index 1 is the simple total row, which follows the single item row.
        simples << texto(MontarCronogramaObra(o, u'M').linhas, false).at(1);
        lista << o;
    }
    QCOMPARE(simples, totaisObras);
    // The last two rows of the undertaking grid are its simple and accumulated totals.
    QCOMPARE(texto(MontarCronogramaEmpreendimento(lista, 2, valor, u'M').linhas, true).last(2),
        totaisEmpreendimento);
}

// A period count of 0 (or an empty one) never divides: the work and the undertaking are built
// over one period.
void TstCronograma::semPeriodos()
{
    ObraCronograma obra;
    obra.codigo = 1;
    // A period count of 0 must not divide: both builds fall back to a single period.
    obra.periodos = 0;
    obra.valor = 300;
    obra.linhas = {linha(1, u'G', "01", 300, 100), linha(2, u'I', "01.001", 300, 100)};
    const CronogramaObra r = MontarCronogramaObra(obra, u'M');
    QCOMPARE(texto(r.linhas, false),
        QStringList({"01 G: 100.00/300.00/100.00/-/-", "01.001 I: 100.00/300.00/100.00/1/30",
            "TOTAL SIMPLES ===>>: -/300.00/100.00/-/-",
            "TOTAL ACUMULADO ===>>: -/300.00/100.00/-/-"}));
    const CronogramaEmpreendimento e = MontarCronogramaEmpreendimento({obra}, 0, 300, u'M');
    // The accumulated total row of the undertaking has exactly one cell.
    QCOMPARE(e.linhas.last().periodos.size(), 1);
    QCOMPARE(texto({e.linhas.last()}, true),
        QStringList({"TOTAL ACUMULADO ===>>: -/300.00/100.00/-/-"}));
}

void TstCronograma::gravadoNormalizado_data()
{
    QTest::addColumn<int>("orcamento");
    QTest::addColumn<QString>("gravado");
    QTest::addColumn<QString>("esperado");

    // Each row gives a budget code, a stored row's text and the text expected after normalizing.
    QTest::newRow("a percentage keeps its values") << 1 << "40/400/40/1/30"
                                                   << "40.00/400.00/40.00/1/30";
    // A 0 % row is stored with every field empty, and its start and duration are discarded with
    // it.
    QTest::newRow("0 % is stored empty") << 1 << "0/0/0/1/30"
                                         << "-";
    QTest::newRow("an empty percentage keeps no start or value") << 1 << "-/0/0/1/30"
                                                                 << "-";
    // 0.004 rounds below half a cent, so it is treated as 0 and the row is emptied.
    QTest::newRow("below half a cent reads as 0") << 1 << "0.004/0/0/1/30"
                                                  << "-";
    // Total rows have no percentage of their own and are left as they are.
    QTest::newRow("a total row is kept as it is") << CodigoTotalSimples << "-/400/40/-/-"
                                                  << "-/400.00/40.00/-/-";
}

void TstCronograma::gravadoNormalizado()
{
    QFETCH(int, orcamento);
    QFETCH(QString, gravado);
    QFETCH(QString, esperado);
    // The global qualifier is needed because the local QString named gravado hides the helper
    // function.
    const CronogramaGravado g = NormalizarGravado(::gravado(orcamento, 1, gravado));
    // section(' ', 1) removes the "budget.period" prefix, leaving only the cell text.
    QCOMPARE(gravadoTexto(g).section(u' ', 1), esperado);
}

// A new budget row's code after the work's largest: never a total row's (8888, 9999), whose
// stored schedule rows would share their key.
void TstCronograma::codigoLinhaSeguinte_data()
{
    QTest::addColumn<int>("maior");
    QTest::addColumn<int>("seguinte");
    // An empty sheet, with largest code 0, starts at 1.
    QTest::newRow("planilha vazia") << 0 << 1;
    QTest::newRow("antes do total simples") << 8886 << 8887;
    // 8887 + 1 would be 8888, the simple total's code, so the result skips to 8889.
    QTest::newRow("o total simples é saltado") << 8887 << 8889;
    // 9998 + 1 would be 9999, the accumulated total's code, so the result skips to 10000.
    QTest::newRow("o total acumulado é saltado") << 9998 << 10000;
    // When the largest code is already a total's code, the result is simply the next value.
    QTest::newRow("uma linha antiga de código 8888") << 8888 << 8889;
    QTest::newRow("uma linha antiga de código 9999") << 9999 << 10000;
}

void TstCronograma::codigoLinhaSeguinte()
{
    QFETCH(int, maior);
    QFETCH(int, seguinte);
    QCOMPARE(CodigoLinhaSeguinte(maior), seguinte);
}

QTEST_MAIN(TstCronograma)
#include "tst_cronograma.moc"
