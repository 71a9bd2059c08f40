// What the exchange file may bring, as tables of cases: the schedule and the reference period
// within what a budget holds, numbers within the digits of their NUMERIC columns (both readers),
// and the gap query's answer as the code of a new undertaking.

#include "client/budget-io/ConferenciaPacote.h"
#include "client/budget-io/ImportacaoEmpreendimento.h"
#include "client/budget-io/calc/LimitesOrcamento.h"
#include "core/Decimal.h"
#include "core/Erro.h"
#include "packet/PacketVariant.h"

#include <QTest>

using namespace vosk;
using namespace vosk::budgetio;

// Checks, through Qt data-driven tables, the limits that importing an exchange file puts on the
// values it brings. Each *_data slot declares columns and adds newRow cases, and the slot of the
// same name fetches them and calls one function under test: ForaDosLimitesTabela, ValorNaColuna,
// CodigoLivreDaConsulta or CronogramaSemItem. The range tests build a record that stays within
// every limit except in the case's field, pick the LimiteCampo list for the case's table, and
// expect either an empty refusal or a refusal containing a given fragment. Matching on fragments
// lets a few rows pin a whole message while the rest check only its value and range clause.
class TstLimitesTroca : public QObject
{
    Q_OBJECT

private slots:
    void limites_data();
    void limites();
    void percentuais_data();
    void percentuais();
    void digitosNumeric_data();
    void digitosNumeric();
    void codigoLivre_data();
    void codigoLivre();
    void cronogramaSemItem_data();
    void cronogramaSemItem();
};

void TstLimitesTroca::limites_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("motivo"); // empty: accepted
    // Single-letter names for the three tables. limites() picks its limit list by comparing
    // against these exact strings, so any other name falls through to the schedule branch.
    const QString e = QStringLiteral("tb_empreendimento");
    const QString o = QStringLiteral("qryEmpreendimentoObra");
    const QString c = QStringLiteral("qryEmpreendimentoObraCronograma");
    const QString periodos = QStringLiteral("empr_nr_periodo_cronograma");
    // empr_nr_periodo_cronograma runs from 1 to 999. Both ends and the values just past them are
    // listed, so a shifted bound fails at least one row.
    QTest::newRow("6 periods") << e << periodos << QVariant(6) << QString();
    QTest::newRow("999 periods") << e << periodos << QVariant(999) << QString();
    // 1000 is one past the top of 1..999. The fragment checks the quoted value and the start of
    // the range clause.
    QTest::newRow("1000 periods") << e << periodos << QVariant(1000) << "o valor 1000, e o prazo";
    // The full message is in this order: the row number passed by limites() (1), the table, the
    // column, the value as read, then the rule with its range. 32767 and -32768 test that the
    // 1..999 range decides, not the width of the integer.
    QTest::newRow("32,767 periods")
        << e << periodos << QVariant(32767)
        << "a linha 1 da tabela tb_empreendimento traz na coluna empr_nr_periodo_cronograma o "
           "valor 32767, e o prazo de execução, em períodos do cronograma, vai de 1 a 999.";
    QTest::newRow("-32,768 periods") << e << periodos << QVariant(-32768) << "o valor -32768";
    QTest::newRow("no periods") << e << periodos << QVariant(0) << "o valor 0, e o prazo";
    // A null QVariant replaces the base record's 6, so the field is blank; for this field a blank
    // is refused with its own wording.
    QTest::newRow("periods empty")
        << e << periodos << QVariant() << "empr_nr_periodo_cronograma um valor em branco";
    // The reference month runs from 1 to 12 and the year from 1 to 9999. Both live in the budget's
    // own table here.
    QTest::newRow("month 13") << e << QStringLiteral("peri_nr_mes") << QVariant(13)
                              << "peri_nr_mes o valor 13, e o mês de referência vai de 1 a 12.";
    QTest::newRow("year 0") << e << QStringLiteral("peri_nr_ano") << QVariant(0)
                            << "o ano de referência vai de 1 a 9999.";
    const QString inicioObra = QStringLiteral("obra_nr_periodo_inicio");
    const QString periodosObra = QStringLiteral("obra_nr_periodo_cronograma");
    // Period 3 is accepted and a blank start is too, while 0 is refused. Of the two blank-start
    // cases, only the work's start passes with nothing in it.
    QTest::newRow("a work from period 3") << o << inicioObra << QVariant(3) << QString();
    QTest::newRow("a work's start empty") << o << inicioObra << QVariant() << QString();
    QTest::newRow("a work's start 0")
        << o << inicioObra << QVariant(0)
        << "a linha 1 da tabela qryEmpreendimentoObra traz na coluna obra_nr_periodo_inicio o "
           "valor 0, e o período inicial da obra vai de 1 a 999.";
    QTest::newRow("a work of 32,767 periods")
        << o << periodosObra << QVariant(32767)
        << "obra_nr_periodo_cronograma o valor 32767, e o prazo da obra, em períodos do "
           "cronograma, vai de 1 a 999.";
    QTest::newRow("a work of -5 periods") << o << periodosObra << QVariant(-5) << "o valor -5";
    // A blank schedule length for a work is accepted, although a blank for the budget's own length
    // is refused.
    QTest::newRow("a work's count empty") << o << periodosObra << QVariant() << QString();
    const QString codigoObra = QStringLiteral("obra_nr_codigo");
    // A work's code runs from 1 to 99, so 100 and 0 are refused, and so is a blank.
    QTest::newRow("work 99") << o << codigoObra << QVariant(99) << QString();
    QTest::newRow("work 100")
        << o << codigoObra << QVariant(100)
        << "a linha 1 da tabela qryEmpreendimentoObra traz na coluna obra_nr_codigo o valor 100, "
           "e o código da obra vai de 1 a 99.";
    QTest::newRow("work 0") << o << codigoObra << QVariant(0) << "o valor 0, e o código da obra";
    QTest::newRow("a work's code empty") << o << codigoObra << QVariant() << "um valor em branco";
    const QString periodo = QStringLiteral("cron_nr_periodo");
    const QString duracao = QStringLiteral("cron_nr_duracao");
    // A schedule period runs from 1 to 999, and a blank is refused; a blank duration or start is
    // allowed.
    QTest::newRow("schedule period 999") << c << periodo << QVariant(999) << QString();
    QTest::newRow("schedule period 0")
        << c << periodo << QVariant(0) << "o período, no prazo da obra, vai de 1 a 999.";
    QTest::newRow("schedule period empty") << c << periodo << QVariant() << "um valor em branco";
    QTest::newRow("duration 9999") << c << duracao << QVariant(9999) << QString();
    QTest::newRow("duration empty") << c << duracao << QVariant() << QString();
    // The " da obra 01" in this message comes from the suffix limites() passes for tables ending
    // in "Cronograma". The duration range is 0..9999, so 0 is valid here, unlike a period.
    QTest::newRow("duration -1,000,000,000")
        << c << duracao << QVariant(-1000000000)
        << "a linha 1 da tabela qryEmpreendimentoObraCronograma da obra 01 traz na coluna "
           "cron_nr_duracao o valor -1000000000, e a duração dentro do período vai de 0 a 9999.";
    // 2147483647 is the largest 32-bit int. It is refused by the 0..9999 range just as the large
    // negative value is.
    QTest::newRow("duration 2,147,483,647")
        << c << duracao << QVariant(2147483647) << "o valor 2147483647, e a duração";
    QTest::newRow("start -1") << c << QStringLiteral("cron_nr_inicio") << QVariant(-1)
                              << "o valor -1, e o início dentro do período vai de 0 a 9999.";
    // Figures no budget holds below 0.
    const QString fator = QStringLiteral("obra_nr_fator_multiplicador");
    QTest::newRow("multiplier 3") << o << fator << QVariant(3) << QString();
    // The multiplier's floor of 0 is inclusive, and a blank multiplier passes.
    QTest::newRow("multiplier 0") << o << fator << QVariant(0) << QString();
    QTest::newRow("multiplier empty") << o << fator << QVariant() << QString();
    QTest::newRow("multiplier -3")
        << o << fator << QVariant(-3)
        << "a linha 1 da tabela qryEmpreendimentoObra traz na coluna obra_nr_fator_multiplicador "
           "o valor -3, e o fator multiplicador da obra não pode ser menor que 0.";
    const QString percentual = QStringLiteral("cron_pr_execucao");
    QTest::newRow("schedule share 100") << c << percentual << QVariant(100.0) << QString();
    QTest::newRow("schedule share 0") << c << percentual << QVariant(0.0) << QString();
    // Decimal {-5000, 2} means -5000 units at scale 2, which is -50.00. The message prints a
    // Decimal with all its decimals, while the doubles below print as -0.01 or 1000000.
    QTest::newRow("schedule share -50")
        << c << percentual << QVariant::fromValue(Decimal {-5000, 2})
        << "a linha 1 da tabela qryEmpreendimentoObraCronograma da obra 01 traz na coluna "
           "cron_pr_execucao o valor -50.00, e o percentual executado no período vai de 0 a 100.";
    QTest::newRow("schedule share -0.01")
        << c << percentual << QVariant(-0.01) << "o valor -0.01, e o percentual executado";
    // 10001 units at scale 2 is 100.01, the smallest Decimal of this scale above 100.
    QTest::newRow("schedule share 100.01")
        << c << percentual << QVariant::fromValue(Decimal {10001, 2})
        << "o valor 100.01, e o percentual executado no período vai de 0 a 100.";
    // The double 1e6 shows in the message as 1000000, not in exponent form.
    QTest::newRow("schedule share 1,000,000")
        << c << percentual << QVariant(1e6) << "o valor 1000000, e o percentual executado";
    // cron_vl_execucao at -625 passes. The item row's figures, taken without a deduction, set no
    // floor on the schedule value.
    QTest::newRow("a deduction's schedule value")
        << c << QStringLiteral("cron_vl_execucao") << QVariant(-625.0) << QString();
}

// A row of the table, within its limits but for the field of the case.
void TstLimitesTroca::limites()
{
    QFETCH(QString, tabela);
    QFETCH(QString, campo);
    QFETCH(QVariant, valor);
    QFETCH(QString, motivo);
    // Every field these cases find refused when blank holds an in-range value here, so a refusal
    // can only come from the case's field. insert() then overwrites that field or adds it.
    QVariantHash registro {{QStringLiteral("obra_nr_codigo"), 1},
        {QStringLiteral("peri_nr_ano"), 2024}, {QStringLiteral("peri_nr_mes"), 2},
        {QStringLiteral("empr_nr_periodo_cronograma"), 6}, {QStringLiteral("cron_nr_periodo"), 1},
        {QStringLiteral("cron_nr_inicio"), 1}, {QStringLiteral("cron_nr_duracao"), 30}};
    registro.insert(campo, valor);
    // A budget case gets LimitesEmpreendimentoTroca alone. A work case adds the work's figures,
    // and a schedule case adds the figures of an item row in a work without a deduction.
    const QList<LimiteCampo> limites = tabela == QLatin1String("tb_empreendimento")
        ? LimitesEmpreendimentoTroca()
        : tabela == QLatin1String("qryEmpreendimentoObra")
        ? LimitesObraTroca() + FigurasObraTroca()
        : LimitesCronogramaTroca() + FigurasCronogramaTroca(LinhaCronogramaTroca::Item, false);
    // Only schedule tables are placed within a work. The suffix is appended after the table name
    // in the refusal, as the messages above show.
    const QString onde
        = tabela.endsWith(QLatin1String("Cronograma")) ? QStringLiteral(" da obra 01") : QString();
    // Row number 1 is what every message above quotes as "a linha 1".
    const QString recusa = ForaDosLimitesTabela(registro, limites, tabela, 1, onde);
    // An empty expectation requires no refusal at all. Otherwise the refusal must contain the
    // fragment, and the full refusal is printed when it does not.
    if (motivo.isEmpty())
        QCOMPARE(recusa, QString());
    else
        QVERIFY2(recusa.contains(motivo), qPrintable(recusa));
}

void TstLimitesTroca::percentuais_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<int>("linha"); // a LinhaCronogramaTroca, or -1 for a budget row
    QTest::addColumn<bool>("deducao"); // the work carries a deduction
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("faixa"); // the refusal's range; empty: accepted
    const QString execucao = QStringLiteral("cron_pr_execucao");
    const QString obra = QStringLiteral("cron_pr_obra");
    const QString item = QStringLiteral("orca_pr_item");
    // The enum values are stored as ints because the column is int. o = -1 sends a case to the
    // budget rows' table instead of the schedule's.
    const int i = int(LinhaCronogramaTroca::Item), g = int(LinhaCronogramaTroca::Grupo),
              t = int(LinhaCronogramaTroca::Total), o = -1;
    // d(n) gives n hundredths as a scale-2 Decimal. For example, d(10001) is 100.01 and d(-183) is
    // -1.83.
    const auto d = [](qint64 unidades) { return QVariant::fromValue(Decimal {unidades, 2}); };
    // Typed in the grid: a share of the row's value, never past it.
    QTest::newRow("an item's share of 100") << execucao << i << false << d(10000) << QString();
    QTest::newRow("an item's share of 100.01")
        << execucao << i << false << d(10001)
        << "o percentual executado no período vai de 0 a 100.";
    // A deduction in the work does not widen a typed item share: 100.01, 1,000,000 and -0.01 are
    // all still refused against 0..100.
    QTest::newRow("a deduction's share of 100.01")
        << execucao << i << true << d(10001) << "vai de 0 a 100.";
    QTest::newRow("an item's share of 1,000,000 beside a deduction")
        << execucao << i << true << d(100000000) << "vai de 0 a 100.";
    QTest::newRow("an item's share of -0.01 beside a deduction")
        << execucao << i << true << d(-1) << "vai de 0 a 100.";
    // Computed: the rounding of the parts given to one of them.
    QTest::newRow("a group's share of -1.83 (its residue over 600 periods)")
        << execucao << g << false << d(-183) << QString();
    QTest::newRow("a group's share of 100.01")
        << execucao << g << false << d(10001)
        << "o percentual executado no período vai de -100 a 100.";
    QTest::newRow("a group's share of -100.01")
        << execucao << g << false << d(-10001) << "vai de -100 a 100.";
    // With a deduction in the work, the group's -100..100 range is no longer checked, and 200
    // passes.
    QTest::newRow("a group's share of 200 beside a deduction")
        << execucao << g << true << d(20000) << QString();
    // A row's share of the work (cron_pr_obra) runs from -100 to 100 even on an item row, so -0.80
    // and -50 pass.
    QTest::newRow("a row's share of the work of -0.80 (its BDI above the work's)")
        << obra << i << false << d(-80) << QString();
    QTest::newRow("a row's share of the work of -50")
        << obra << i << false << d(-5000) << QString();
    QTest::newRow("a row's share of the work of 1,000,000")
        << obra << i << false << QVariant(1e6)
        << "o valor 1000000, e o percentual da obra no período vai de -100 a 100.";
    // A total row's share of the work is bounded by 100 inclusive; 101 is refused.
    QTest::newRow("a total row's share of the work of 100")
        << obra << t << false << d(10000) << QString();
    QTest::newRow("a total row's share of the work of 101")
        << obra << t << false << d(10100) << "vai de -100 a 100.";
    QTest::newRow("a total row's share of -150 beside a deduction")
        << obra << t << true << d(-15000) << QString();
    // orca_pr_item uses scale 4: -800 units is -0.0800. Negative residues inside -100..100 are
    // accepted for budget rows.
    QTest::newRow("a budget row's share of -0.08 (the first item's residue)")
        << item << o << false << QVariant::fromValue(Decimal {-800, 4}) << QString();
    // 10000000000 units at scale 4 is 1000000.0000, and the message prints all four decimals.
    QTest::newRow("a budget row's share of 1,000,000")
        << item << o << false << QVariant::fromValue(Decimal {10000000000, 4})
        << "a linha 1 da tabela qryEmpreendimentoObraOrcamento da obra 01 traz na coluna "
           "orca_pr_item o valor 1000000.0000, e o percentual do item no orçamento vai de -100 a "
           "100.";
    QTest::newRow("a budget row's share of 200 beside a deduction")
        << item << o << true << QVariant::fromValue(Decimal {2000000, 4}) << QString();
    // With a deduction, a budget row's share is not checked: both 200 and -100 pass.
    QTest::newRow("a deduction's own share of -100")
        << item << o << true << QVariant::fromValue(Decimal {-1000000, 4}) << QString();
}

// The shares of an exchange file held as this system's budgets hold them: a typed one to its
// row's value, a computed one to what its rounding gives, none in a work with a deduction.
void TstLimitesTroca::percentuais()
{
    QFETCH(QString, campo);
    QFETCH(int, linha);
    QFETCH(bool, deducao);
    QFETCH(QVariant, valor);
    QFETCH(QString, faixa);
    // A negative linha selects the budget rows' figures. Any other value is cast back to
    // LinhaCronogramaTroca for the schedule's figures.
    const QList<LimiteCampo> limites = linha < 0
        ? FigurasOrcamentoTroca(deducao)
        : FigurasCronogramaTroca(LinhaCronogramaTroca(linha), deducao);
    const QString tabela = linha < 0 ? QStringLiteral("qryEmpreendimentoObraOrcamento")
                                     : QStringLiteral("qryEmpreendimentoObraCronograma");
    // The record carries only the case's field. An accepted case therefore also needs every other
    // limit in the list to pass with its field absent.
    const QString recusa
        = ForaDosLimitesTabela({{campo, valor}}, limites, tabela, 1, QStringLiteral(" da obra 01"));
    if (faixa.isEmpty())
        QCOMPARE(recusa, QString());
    else
        QVERIFY2(recusa.contains(faixa), qPrintable(recusa));
}

void TstLimitesTroca::digitosNumeric_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("escala"); // of the NUMERIC(18, escala) column
    QTest::addColumn<QString>("guardado"); // empty: refused
    // Builds a Decimal from raw units and a scale. For example, (12345, 2) is 123.45.
    const auto decimal = [](qint64 unidades, int escala) {
        return QVariant::fromValue(Decimal {unidades, escala});
    };
    // 999,999,999,999,999,999 units has 18 digits. At scale 2 that is 16 before the point and 2
    // after, as the stored text shows.
    QTest::newRow("18 digits at the column's scale")
        << decimal(999'999'999'999'999'999, 2) << 2 << QStringLiteral("9999999999999999.99");
    // 10^18 units has 19 digits. It fits a qint64 easily but not the column, so it is refused.
    QTest::newRow("19 digits at the column's scale")
        << decimal(1'000'000'000'000'000'000, 2) << 2 << QString();
    QTest::newRow("19 digits, negative")
        << decimal(-1'000'000'000'000'000'000, 2) << 2 << QString();
    // The largest qint64 has 19 digits and is refused by the digit count, not by overflow.
    QTest::newRow("the largest 64-bit units")
        << decimal(9'223'372'036'854'775'807, 2) << 2 << QString();
    // At scale 4, the same 18 digits give 14 before the point: -99999999999999.9999.
    QTest::newRow("18 digits, negative")
        << decimal(-999'999'999'999'999'999, 4) << 4 << QStringLiteral("-99999999999999.9999");
    // 10^17 units at scale 2 fits in 18 digits. Widening to scale 4 multiplies it by 100, giving
    // 10^19, which has 20 digits, so the value is refused.
    QTest::newRow("two decimals widened to four past 18 digits")
        << decimal(100'000'000'000'000'000, 2) << 4 << QString();
    // 5e16 has 17 whole digits. With the column's 2 decimals that makes 19, one too many.
    QTest::newRow("a contractor's real of 19 digits with its decimals")
        << QVariant(5e16) << 2 << QString();
    // 1e15 has 16 whole digits plus 2 decimals, which makes 18. It is stored with ".00".
    QTest::newRow("a contractor's real of 18 digits with its decimals")
        << QVariant(1e15) << 2 << QStringLiteral("1000000000000000.00");
    // 10^16 has 17 digits; with 2 decimals added it needs 19 and is refused.
    QTest::newRow("a whole number of 17 digits and 2 decimals")
        << QVariant(qlonglong(10'000'000'000'000'000)) << 2 << QString();
    // The largest 16-digit integer plus ".00" fills exactly 18 digits.
    QTest::newRow("a whole number of 16 digits and 2 decimals")
        << QVariant(qlonglong(9'999'999'999'999'999)) << 2 << QStringLiteral("9999999999999999.00");
}

// A NUMERIC(18,2) or (18,4) column holds 18 digits, decimals included, whatever the 64-bit units
// would hold.
void TstLimitesTroca::digitosNumeric()
{
    QFETCH(QVariant, valor);
    QFETCH(int, escala);
    QFETCH(QString, guardado);
    // A NUMERIC column given only a name, a type and the case's scale. The cases treat its width
    // as 18 digits.
    packet::FieldDef coluna;
    coluna.name = QStringLiteral("orca_vl_total_venda");
    coluna.type = packet::FieldType::Numeric;
    coluna.scale = escala;
    const std::optional<packet::Value> v = ValorNaColuna(valor, coluna);
    // A refusal is an empty optional. If a value was stored anyway, its text becomes the failure
    // message.
    if (guardado.isEmpty())
        QVERIFY2(!v, qPrintable(v ? packet::toText(*v) : QString()));
    else {
        QVERIFY(v);
        // The text is compared exactly, so the trailing zeros of the scale (".00") must be there.
        QCOMPARE(packet::toText(*v), guardado);
    }
}

void TstLimitesTroca::codigoLivre_data()
{
    QTest::addColumn<QVariant>("resposta");
    QTest::addColumn<qint64>("codigo"); // 0: no code free
    QTest::newRow("the gap") << QVariant(qlonglong(8)) << qint64(8);
    QTest::newRow("code 1") << QVariant(qlonglong(1)) << qint64(1);
    // 2147483647 is the largest code accepted; 2147483648 is refused below.
    QTest::newRow("the largest") << QVariant(qlonglong(2147483647)) << qint64(2147483647);
    // A null answer means the gap query found no free code. A 0 answer, or one past the column's
    // range, is treated the same way.
    QTest::newRow("none: every code taken") << QVariant() << qint64(0);
    QTest::newRow("0") << QVariant(qlonglong(0)) << qint64(0);
    QTest::newRow("past the column") << QVariant(qlonglong(2147483648)) << qint64(0);
}

void TstLimitesTroca::codigoLivre()
{
    QFETCH(QVariant, resposta);
    QFETCH(qint64, codigo);
    // A code found must equal the row's value and be positive. A row expecting 0 passes only if
    // the call throws Erro: a returned 0 would match QCOMPARE and then fail QVERIFY.
    try {
        QCOMPARE(CodigoLivreDaConsulta(resposta), codigo);
        QVERIFY(codigo > 0);
    } catch (const Erro &e) {
        QCOMPARE(codigo, qint64(0));
        // The exact message is checked, including the thousands separators in 2.147.483.647.
        QCOMPARE(e.mensagem(),
            QStringLiteral("Não há código livre para um novo empreendimento: os códigos de 1 a "
                           "2.147.483.647 estão todos em uso."));
    }
}

void TstLimitesTroca::cronogramaSemItem_data()
{
    using Itens = QList<std::optional<qint64>>;
    QTest::addColumn<QList<qint64>>("itens"); // the budget rows' codes
    QTest::addColumn<Itens>("cronograma"); // the schedule rows' budget rows
    QTest::addColumn<bool>("totais");
    QTest::addColumn<qsizetype>("linha"); // the first row refused; -1: none
    // A blank budget row on a schedule row.
    const std::optional<qint64> branco;
    // linha is the zero-based index of the first refused schedule row. In {2, 77, 3}, only 77 is
    // missing from {1, 2, 3}, so the answer is 1.
    QTest::newRow("every row of a budget row")
        << QList<qint64> {1, 2, 3} << Itens {2, 2, 3, 1} << false << qsizetype(-1);
    QTest::newRow("a budget row the budget lacks")
        << QList<qint64> {1, 2, 3} << Itens {2, 77, 3} << false << qsizetype(1);
    QTest::newRow("a blank budget row")
        << QList<qint64> {1, 2} << Itens {1, branco} << false << qsizetype(1);
    // With no budget rows, the very first schedule row is refused (index 0). With no schedule
    // rows, nothing is refused (-1).
    QTest::newRow("schedule rows of an empty budget")
        << QList<qint64> {} << Itens {1} << false << qsizetype(0);
    QTest::newRow("no schedule rows") << QList<qint64> {} << Itens {} << false << qsizetype(-1);
    // With totais set, schedule rows coded 8888 and 9999 pass without a matching budget row.
    QTest::newRow("the total rows of a stored schedule")
        << QList<qint64> {1} << Itens {1, 8888, 9999} << true << qsizetype(-1);
    // Without totais, 8888 is just a missing budget row and is refused at index 1.
    QTest::newRow("total rows in a contractor's schedule")
        << QList<qint64> {1} << Itens {1, 8888} << false << qsizetype(1);
    // A budget row really coded 8888 passes through ordinary membership, with totais off.
    QTest::newRow("a code 8888 of its budget")
        << QList<qint64> {8888} << Itens {8888} << false << qsizetype(-1);
    // Only the two total codes are exempt: 8887 is refused even with totais set.
    QTest::newRow("a total row's neighbour")
        << QList<qint64> {1} << Itens {1, 8887} << true << qsizetype(1);
}

// The schedule rows of no budget row of their work are found, the stored schedule's total rows
// standing on their own.
void TstLimitesTroca::cronogramaSemItem()
{
    QFETCH(QList<qint64>, itens);
    QFETCH(QList<std::optional<qint64>>, cronograma);
    QFETCH(bool, totais);
    QFETCH(qsizetype, linha);
    // The budget codes become a QSet, so a repeated code counts once.
    QCOMPARE(
        CronogramaSemItem(QSet<qint64>(itens.cbegin(), itens.cend()), cronograma, totais), linha);
}

// Runs the slots in declaration order under a QCoreApplication. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstLimitesTroca)
#include "tst_limitestroca.moc"
