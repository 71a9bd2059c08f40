// The contractor file's rows mapped onto the undertaking's columns: tables of cases.

#include "client/budget-io/calc/LimitesOrcamento.h"
#include "client/budget-io/calc/MapeamentoGaruv.h"
#include "core/Decimal.h"
#include "tests/budget-io/ArquivosGaruvTeste.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace vosk::budgetio;

namespace {

// Tests, through Qt data-driven tables, how rows read from the contractor's Obra.dat,
// Orcamento.dat and Cronograma.dat become the undertaking's columns. It covers code translations,
// half-to-even rounding, the choice of the undertaking's code, range refusals, item-number checks
// and renumbering, and the column lists that the mapping functions build. Two helpers search a
// Colunas list of name-value pairs by name. The range tests take a fixed record from garuv_teste,
// overwrite one field, and call ForaDosLimites with the member's name and the row number the
// message should quote.
bool Tem(const Colunas &c, const char *coluna)
{
    for (const auto &[nome, valor] : c) {
        if (nome == QLatin1String(coluna))
            return true;
    }
    return false;
}

// Returns the value of the first column with that name. An absent column gives the string
// "(ausente)", which none of the expected values equals, so a missing column fails its QCOMPARE
// with that text shown.
QVariant Valor(const Colunas &c, const char *coluna)
{
    for (const auto &[nome, valor] : c) {
        if (nome == QLatin1String(coluna))
            return valor;
    }
    return QStringLiteral("(ausente)");
}

} // namespace

// Each *_data slot feeds the slot of the same name. cabecalhoEObra and cronograma take no table
// and check fixed records.
class TstMapeamentoGaruv : public QObject
{
    Q_OBJECT

private slots:
    void unidadeTempo_data();
    void unidadeTempo();
    void indicador_data();
    void indicador();
    void metadePar_data();
    void metadePar();
    void tipoLinha_data();
    void tipoLinha();
    void codigo_data();
    void codigo();
    void codigoValido_data();
    void codigoValido();
    void limites_data();
    void limites();
    void limitesOrcamento_data();
    void limitesOrcamento();
    void renumeracao_data();
    void renumeracao();
    void numeroInteiro_data();
    void numeroInteiro();
    void numerosItem_data();
    void numerosItem();
    void campoGaruv_data();
    void campoGaruv();
    void orcamento_data();
    void orcamento();
    void cabecalhoEObra();
    void cronograma();
};

void TstMapeamentoGaruv::unidadeTempo_data()
{
    QTest::addColumn<QVariant>("codigo");
    QTest::addColumn<QString>("unidade");
    // Only upper-case A, B, C and D translate, to S, Q, M and A. Anything else, whether another
    // letter, lower case, empty or null, falls back to M.
    QTest::newRow("A weeks") << QVariant(QStringLiteral("A")) << "S";
    QTest::newRow("B fortnights") << QVariant(QStringLiteral("B")) << "Q";
    QTest::newRow("C months") << QVariant(QStringLiteral("C")) << "M";
    QTest::newRow("D years") << QVariant(QStringLiteral("D")) << "A";
    QTest::newRow("X unknown") << QVariant(QStringLiteral("X")) << "M";
    QTest::newRow("lower-case b is another value") << QVariant(QStringLiteral("b")) << "M";
    QTest::newRow("empty") << QVariant(QString(QLatin1String(""))) << "M";
    QTest::newRow("null") << QVariant() << "M";
}

void TstMapeamentoGaruv::unidadeTempo()
{
    QFETCH(QVariant, codigo);
    QFETCH(QString, unidade);
    QCOMPARE(UnidadeTempoCronograma(codigo), unidade);
}

void TstMapeamentoGaruv::indicador_data()
{
    QTest::addColumn<QVariant>("indicador");
    QTest::addColumn<QString>("esperado");
    // Only an exact "C" stays C. Every other value, including lower-case "c" and null, becomes A.
    QTest::newRow("calculated") << QVariant(QStringLiteral("C")) << "C";
    QTest::newRow("typed") << QVariant(QStringLiteral("D")) << "A";
    QTest::newRow("lower-case c") << QVariant(QStringLiteral("c")) << "A";
    QTest::newRow("null") << QVariant() << "A";
}

void TstMapeamentoGaruv::indicador()
{
    QFETCH(QVariant, indicador);
    QFETCH(QString, esperado);
    QCOMPARE(IndicadorCalculado(indicador), esperado);
}

void TstMapeamentoGaruv::metadePar_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QVariant>("esperado");
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, 0.5 gives 0 and -2.5 gives
    // -2. Values off the half go to the nearest integer. Results are qint64, and a null stays
    // null.
    QTest::newRow("2.5 goes down to 2") << QVariant(2.5) << QVariant(qint64(2));
    QTest::newRow("3.5 goes up to 4") << QVariant(3.5) << QVariant(qint64(4));
    QTest::newRow("0.5 gives 0") << QVariant(0.5) << QVariant(qint64(0));
    QTest::newRow("-2.5 gives -2") << QVariant(-2.5) << QVariant(qint64(-2));
    QTest::newRow("2.4999 gives 2") << QVariant(2.4999) << QVariant(qint64(2));
    QTest::newRow("2.5001 gives 3") << QVariant(2.5001) << QVariant(qint64(3));
    QTest::newRow("whole stays") << QVariant(7.0) << QVariant(qint64(7));
    QTest::newRow("null stays null") << QVariant() << QVariant();
}

void TstMapeamentoGaruv::metadePar()
{
    QFETCH(QVariant, valor);
    QFETCH(QVariant, esperado);
    QCOMPARE(InteiroMetadePar(valor), esperado);
}

void TstMapeamentoGaruv::tipoLinha_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<QString>("tipo");
    // A level-1 number (its last nine digits are zero) is always a group, G, even with a unit.
    // Deeper numbers are items, I, when the unit has non-blank text, and groups otherwise; three
    // spaces count as no unit.
    QTest::newRow("level 1 without unit") << "01000000000"
                                          << ""
                                          << "G";
    QTest::newRow("level 1 with unit") << "01000000000"
                                       << "m2"
                                       << "G";
    QTest::newRow("level 2 without unit") << "01001000000"
                                          << ""
                                          << "G";
    QTest::newRow("level 2 blank unit") << "01001000000"
                                        << "   "
                                        << "G";
    QTest::newRow("level 2 with unit") << "01001000000"
                                       << "m2"
                                       << "I";
    QTest::newRow("level 4 with unit") << "01001002003"
                                       << "un"
                                       << "I";
    // The short code's first character (a digit) decides nothing.
    QTest::newRow("item whose short code starts with 0") << "02003000000"
                                                         << "m3"
                                                         << "I";
}

void TstMapeamentoGaruv::tipoLinha()
{
    QFETCH(QString, numero);
    QFETCH(QString, unidade);
    QFETCH(QString, tipo);
    QCOMPARE(TipoLinhaOrcamento(numero, unidade), tipo);
}

void TstMapeamentoGaruv::codigo_data()
{
    QTest::addColumn<bool>("existe");
    QTest::addColumn<bool>("previa");
    QTest::addColumn<QVariant>("lacuna");
    QTest::addColumn<qint64>("esperado");
    // The file's own code, 31, is kept when it is free, and kept in a preview even when it is
    // taken. Only a full load of a taken code uses the gap query's answer, and a 0 or null answer
    // there gives 1.
    QTest::newRow("free code, preview") << false << true << QVariant() << qint64(31);
    QTest::newRow("free code, full load") << false << false << QVariant() << qint64(31);
    QTest::newRow("taken code, preview keeps it") << true << true << QVariant(8) << qint64(31);
    QTest::newRow("taken code, full load takes the gap")
        << true << false << QVariant(8) << qint64(8);
    QTest::newRow("gap query gives 0") << true << false << QVariant(0) << qint64(1);
    QTest::newRow("gap query gives nothing") << true << false << QVariant() << qint64(1);
}

void TstMapeamentoGaruv::codigo()
{
    QFETCH(bool, existe);
    QFETCH(bool, previa);
    QFETCH(QVariant, lacuna);
    QFETCH(qint64, esperado);
    QCOMPARE(CodigoEmpreendimentoGaruv(31, existe, previa, lacuna), esperado);
}

void TstMapeamentoGaruv::codigoValido_data()
{
    QTest::addColumn<qint64>("codigo");
    QTest::addColumn<bool>("valido");
    // Valid codes run from 1 to 2147483647, the range of an INTEGER column; 0, negatives and
    // anything larger are invalid.
    QTest::newRow("1") << qint64(1) << true;
    QTest::newRow("the largest INTEGER") << qint64(2147483647) << true;
    QTest::newRow("0") << qint64(0) << false;
    QTest::newRow("negative") << qint64(-5) << false;
    QTest::newRow("past an INTEGER") << qint64(2147483648) << false;
}

void TstMapeamentoGaruv::codigoValido()
{
    QFETCH(qint64, codigo);
    QFETCH(bool, valido);
    QCOMPARE(CodigoEmpreendimentoValido(codigo), valido);
}

// The work's fields and those of the second row of a schedule of 6 periods, their figures never
// below 0.
void TstMapeamentoGaruv::limites_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("motivo"); // empty: accepted
    const QString ano = QStringLiteral("obra_nr_ano_ref");
    const QString mes = QStringLiteral("obra_nr_mes_ref");
    const QString periodos = QStringLiteral("obra_nr_periodo_exec");
    // This case is accepted, so the fixture Obra(31) is within every work limit as it stands. Each
    // later row breaks only its own field.
    QTest::newRow("March 2024, 6 periods") << mes << QVariant(3) << QString();
    // Work messages name the member and the column with no row number, because limites() passes 0
    // for Obra.dat.
    QTest::newRow("year -1") << ano << QVariant(-1)
                             << "seu membro Obra.dat traz em obra_nr_ano_ref o valor -1, e o ano "
                                "de referência vai de 1 a 9999.";
    QTest::newRow("year 0") << ano << QVariant(0) << "o valor 0, e o ano de referência";
    QTest::newRow("year 1") << ano << QVariant(1) << QString();
    QTest::newRow("year 9999") << ano << QVariant(9999) << QString();
    QTest::newRow("year 10000") << ano << QVariant(10000) << "o valor 10000, e o ano";
    QTest::newRow("year empty") << ano << QVariant()
                                << "seu membro Obra.dat traz em obra_nr_ano_ref um valor em "
                                   "branco, e o ano de referência vai de 1 a 9999.";
    QTest::newRow("month 0") << mes << QVariant(0) << "o mês de referência vai de 1 a 12.";
    QTest::newRow("month 1") << mes << QVariant(1) << QString();
    QTest::newRow("month 12") << mes << QVariant(12) << QString();
    QTest::newRow("month 13") << mes << QVariant(13)
                              << "seu membro Obra.dat traz em obra_nr_mes_ref o valor 13, e o mês "
                                 "de referência vai de 1 a 12.";
    // The work's schedule length runs from 1 to 999, as the exchange file's does; 32767 is refused
    // by that range.
    QTest::newRow("no periods") << periodos << QVariant(0) << "obra_nr_periodo_exec o valor 0";
    QTest::newRow("999 periods") << periodos << QVariant(999) << QString();
    QTest::newRow("1000 periods") << periodos << QVariant(1000) << "o valor 1000";
    QTest::newRow("32,767 periods")
        << periodos << QVariant(32767)
        << "seu membro Obra.dat traz em obra_nr_periodo_exec o valor 32767, e o prazo de "
           "execução, em períodos do cronograma, vai de 1 a 999.";
    const QString periodo = QStringLiteral("cron_nr_periodo");
    const QString inicio = QStringLiteral("cron_nr_inicio_fisico");
    const QString duracao = QStringLiteral("cron_nr_duracao_fisico");
    QTest::newRow("period 1") << periodo << QVariant(1) << QString();
    QTest::newRow("the last period") << periodo << QVariant(6) << QString();
    // LimitesCronogramaGaruv(6) caps the period at the work's 6 periods, so 7 is refused with that
    // range quoted. Row 2 in the message is the number limites() passes.
    QTest::newRow("a period past the work's")
        << periodo << QVariant(7)
        << "seu membro Cronograma.dat traz na linha 2, em cron_nr_periodo o valor 7, e o "
           "período, no prazo de execução da obra, vai de 1 a 6.";
    QTest::newRow("period 0") << periodo << QVariant(0) << "cron_nr_periodo o valor 0";
    QTest::newRow("period empty") << periodo << QVariant() << "cron_nr_periodo um valor em branco";
    // Starts and durations are rounded before the range check. -0.4 becomes 0 and is allowed,
    // 9999.4 becomes 9999 and is allowed, and 9999.6 becomes 10000 and is refused. The message
    // still quotes the value as read.
    QTest::newRow("start 2.5") << inicio << QVariant(2.5) << QString();
    QTest::newRow("start empty") << inicio << QVariant() << QString();
    QTest::newRow("start -0.4 rounds to 0") << inicio << QVariant(-0.4) << QString();
    QTest::newRow("start -1") << inicio << QVariant(-1.0) << "cron_nr_inicio_fisico o valor -1";
    QTest::newRow("duration 9999.4 rounds to 9999") << duracao << QVariant(9999.4) << QString();
    QTest::newRow("duration 9999.6 rounds past 9999")
        << duracao << QVariant(9999.6)
        << "o valor 9999.6, e a duração dentro do período vai de 0 a 9999.";
    QTest::newRow("duration -1,000,000,000")
        << duracao << QVariant(-1e9)
        << "seu membro Cronograma.dat traz na linha 2, em cron_nr_duracao_fisico o valor "
           "-1000000000, e a duração dentro do período vai de 0 a 9999.";
    // NaN and infinity are refused and named in words ("NaN", "infinito") rather than as numbers.
    QTest::newRow("duration NaN") << duracao << QVariant(std::nan(""))
                                  << "cron_nr_duracao_fisico o valor NaN";
    QTest::newRow("duration infinite")
        << duracao << QVariant(std::numeric_limits<double>::infinity())
        << "cron_nr_duracao_fisico o valor infinito";
    // Figures no budget holds below 0.
    const QString bdi = QStringLiteral("obra_pr_bdi");
    // The BDI floor of 0 is inclusive, and a blank BDI passes. The costs, taxes and billing below
    // share the same 0 floor, each with its own wording.
    QTest::newRow("BDI 0") << bdi << QVariant(0.0) << QString();
    QTest::newRow("BDI empty") << bdi << QVariant() << QString();
    QTest::newRow("BDI -25") << bdi << QVariant(-25.0)
                             << "seu membro Obra.dat traz em obra_pr_bdi o valor -25, e o BDI não "
                                "pode ser menor que 0.";
    QTest::newRow("social charges -80")
        << QStringLiteral("obra_pr_encargo_social") << QVariant(-80.0)
        << "seu membro Obra.dat traz em obra_pr_encargo_social o valor -80, e o percentual de "
           "encargos sociais não pode ser menor que 0.";
    QTest::newRow("direct cost -1000")
        << QStringLiteral("obra_vl_custo_direto") << QVariant(-1000.0)
        << "em obra_vl_custo_direto o valor -1000, e o custo "
           "direto da obra não pode";
    QTest::newRow("indirect cost -0.01") << QStringLiteral("obra_vl_custo_indireto")
                                         << QVariant(-0.01) << "o valor -0.01, e o custo";
    QTest::newRow("taxes -50") << QStringLiteral("obra_vl_imposto") << QVariant(-50.0)
                               << "em obra_vl_imposto o valor -50, e o imposto da obra";
    QTest::newRow("billing -1250")
        << QStringLiteral("obra_vl_faturamento_total") << QVariant(-1250.0)
        << "em obra_vl_faturamento_total o valor -1250, e o faturamento total da obra";
    // In the contractor's schedule, both shares run from 0 to 100 and the value has a 0 floor, so
    // no negative passes here.
    QTest::newRow("a schedule share 50")
        << QStringLiteral("cron_pr_periodo") << QVariant(50.0) << QString();
    QTest::newRow("a schedule share -50")
        << QStringLiteral("cron_pr_periodo") << QVariant(-50.0)
        << "seu membro Cronograma.dat traz na linha 2, em cron_pr_periodo o valor -50, e o "
           "percentual executado no período vai de 0 a 100.";
    QTest::newRow("a schedule share 100")
        << QStringLiteral("cron_pr_periodo") << QVariant(100.0) << QString();
    QTest::newRow("a schedule share 100.01")
        << QStringLiteral("cron_pr_periodo") << QVariant(100.01)
        << "em cron_pr_periodo o valor 100.01, e o percentual executado no período vai de 0 a "
           "100.";
    QTest::newRow("a schedule share of the work 100.5")
        << QStringLiteral("cron_pr_obra") << QVariant(100.5)
        << "em cron_pr_obra o valor 100.5, e o percentual da obra no período vai de 0 a 100.";
    QTest::newRow("a schedule value -50")
        << QStringLiteral("cron_vl_periodo") << QVariant(-50.0)
        << "em cron_vl_periodo o valor -50, e o valor executado no período";
    QTest::newRow("a schedule share of the work -1.5")
        << QStringLiteral("cron_pr_obra") << QVariant(-1.5)
        << "em cron_pr_obra o valor -1.5, e o percentual da obra no período";
}

void TstMapeamentoGaruv::limites()
{
    QFETCH(QString, campo);
    QFETCH(QVariant, valor);
    QFETCH(QString, motivo);
    // The prefix picks the case's member: work fields go in the Obra(31) record and are checked
    // against Obra.dat with row 0, and others go in the first schedule record, quoted as row 2.
    const bool obra = campo.startsWith(QLatin1String("obra_"));
    RegistroGaruv registro = obra ? garuv_teste::Obra(31) : garuv_teste::Cronograma().front();
    registro.insert(campo, valor);
    // Work rows are checked against the work's limits plus its figures. Schedule rows are checked
    // against the limits for a 6-period work plus the schedule figures.
    const QString recusa = obra
        ? ForaDosLimites(
            registro, LimitesObraGaruv() + FigurasObraGaruv(), QStringLiteral("Obra.dat"), 0)
        : ForaDosLimites(registro, LimitesCronogramaGaruv(6) + FigurasCronogramaGaruv(),
            QStringLiteral("Cronograma.dat"), 2);
    if (motivo.isEmpty())
        QCOMPARE(recusa, QString());
    else
        QVERIFY2(recusa.contains(motivo), qPrintable(recusa));
}

// A budget row's code and, on a row with a unit, its quantity and prices (the third row of a
// file); its figures, a group's as an item's, never below 0; the budget row of a schedule row.
void TstMapeamentoGaruv::limitesOrcamento_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<QString>("motivo"); // empty: accepted
    const QString codigo = QStringLiteral("orca_cd_item");
    const QString quantidade = QStringLiteral("orca_qn_quantidade");
    const QString custo = QStringLiteral("orca_vl_preco_custo");
    const QString venda = QStringLiteral("orca_vl_preco_venda");
    const QString m2 = QStringLiteral("m2");
    // The item code runs from 0 to 32767, both ends inclusive. A blank code is refused, and so is
    // -1, whether or not the row has a unit.
    QTest::newRow("code 0") << codigo << QVariant(0) << m2 << QString();
    QTest::newRow("code 32767") << codigo << QVariant(32767) << m2 << QString();
    QTest::newRow("code -1")
        << codigo << QVariant(-1) << m2
        << "seu membro Orcamento.dat traz na linha 3, em orca_cd_item o valor -1, e o código do "
           "item vai de 0 a 32767.";
    QTest::newRow("code -1 on a group")
        << codigo << QVariant(-1) << QString() << "em orca_cd_item o valor -1";
    QTest::newRow("code empty") << codigo << QVariant() << m2 << "orca_cd_item um valor em branco";
    QTest::newRow("quantity 0") << quantidade << QVariant(0.0) << m2 << QString();
    QTest::newRow("quantity 2.5") << quantidade << QVariant(2.5) << m2 << QString();
    // A blank quantity passes, but a value just below 0, -0.0001, is refused.
    QTest::newRow("quantity empty") << quantidade << QVariant() << m2 << QString();
    QTest::newRow("quantity -0.0001")
        << quantidade << QVariant(-0.0001) << m2
        << "seu membro Orcamento.dat traz na linha 3, em orca_qn_quantidade o valor -0.0001, e a "
           "quantidade não pode ser menor que 0.";
    // A group row's quantity and prices are still range-checked, although orcamento() shows that a
    // group row's quantity and prices are not mapped.
    QTest::newRow("quantity -3 on a group")
        << quantidade << QVariant(-3.0) << QString()
        << "em orca_qn_quantidade o valor -3, e a quantidade não pode ser menor que 0.";
    // Quantity has no upper bound in this check, so 1e300 passes; NaN is still refused.
    QTest::newRow("quantity 1e300, left to its column")
        << quantidade << QVariant(1e300) << m2 << QString();
    QTest::newRow("quantity NaN") << quantidade << QVariant(std::nan("")) << m2
                                  << "orca_qn_quantidade o valor NaN";
    QTest::newRow("cost -10") << custo << QVariant(-10.0) << m2
                              << "em orca_vl_preco_custo o valor -10, e o preço de custo não pode "
                                 "ser menor que 0.";
    QTest::newRow("cost -10 on a group")
        << custo << QVariant(-10.0) << QString() << "em orca_vl_preco_custo o valor -10";
    QTest::newRow("sale price -10 on a group")
        << venda << QVariant(-10.0) << QString() << "em orca_vl_preco_venda o valor -10";
    const QString total = QStringLiteral("orca_vl_total");
    // A row's total has a 0 floor on items and on groups alike.
    QTest::newRow("an item's total 625") << total << QVariant(625.0) << m2 << QString();
    QTest::newRow("an item's total -625")
        << total << QVariant(-625.0) << m2
        << "seu membro Orcamento.dat traz na linha 3, em orca_vl_total o valor -625, e o total "
           "do item não pode ser menor que 0.";
    QTest::newRow("a group's total -625")
        << total << QVariant(-625.0) << QString() << "em orca_vl_total o valor -625";
    // The item's share runs from 0 to 100 here, unlike the exchange file's -100..100 for budget
    // rows.
    QTest::newRow("an item's share -10")
        << QStringLiteral("orca_pr_item") << QVariant(-10.0) << m2
        << "em orca_pr_item o valor -10, e o percentual do item no orçamento vai de 0 a 100.";
    QTest::newRow("an item's share 100")
        << QStringLiteral("orca_pr_item") << QVariant(100.0) << m2 << QString();
    QTest::newRow("an item's share 1,000,000")
        << QStringLiteral("orca_pr_item") << QVariant(1e6) << m2
        << "em orca_pr_item o valor 1000000, e o percentual do item no orçamento vai de 0 a 100.";
    QTest::newRow("an item's index -1")
        << QStringLiteral("orca_qn_indice") << QVariant(-1.0) << m2
        << "em orca_qn_indice o valor -1, e o índice do item não pode ser menor que 0.";
    QTest::newRow("an item's index empty")
        << QStringLiteral("orca_qn_indice") << QVariant() << m2 << QString();
    QTest::newRow("sale price -0.01")
        << venda << QVariant(-0.01) << m2
        << "em orca_vl_preco_venda o valor -0.01, e o preço de venda não pode ser menor que 0.";
    // The "cron:" prefix sends the field to a schedule record checked only against
    // LimiteItemCronogramaGaruv. There the budget-row code uses the same 0..32767 range.
    QTest::newRow("schedule row of item 0")
        << QStringLiteral("cron:orca_cd_item") << QVariant(0) << QString() << QString();
    QTest::newRow("schedule row of item -2")
        << QStringLiteral("cron:orca_cd_item") << QVariant(-2) << QString()
        << "seu membro Cronograma.dat traz na linha 2, em orca_cd_item o valor -2, e o código "
           "do item do orçamento vai de 0 a 32767.";
}

void TstMapeamentoGaruv::limitesOrcamento()
{
    QFETCH(QString, campo);
    QFETCH(QVariant, valor);
    QFETCH(QString, unidade);
    QFETCH(QString, motivo);
    QString recusa;
    // "cron:" is five characters, so mid(5) leaves the bare column name.
    if (campo.startsWith(QLatin1String("cron:"))) {
        RegistroGaruv registro = garuv_teste::Cronograma().front();
        registro.insert(campo.mid(5), valor);
        recusa = ForaDosLimites(
            registro, {LimiteItemCronogramaGaruv()}, QStringLiteral("Cronograma.dat"), 2);
    } else {
        // The third fixture record is quoted as row 3 of Orcamento.dat.
        RegistroGaruv registro = garuv_teste::Orcamento()[2];
        // The unit is written before the case's field. LimitesOrcamentoGaruv is told whether the
        // row has a non-empty unit.
        registro.insert(QStringLiteral("orca_sg_unidade"), unidade);
        registro.insert(campo, valor);
        recusa = ForaDosLimites(registro,
            LimitesOrcamentoGaruv(!unidade.isEmpty()) + FigurasOrcamentoGaruv(),
            QStringLiteral("Orcamento.dat"), 3);
    }
    if (motivo.isEmpty())
        QCOMPARE(recusa, QString());
    else
        QVERIFY2(recusa.contains(motivo), qPrintable(recusa));
}

// The numbers the save gives a contractor's budget: a number the file skips closes up, a row
// the save drops (no description, no unit) moves the ones after it up.
void TstMapeamentoGaruv::renumeracao_data()
{
    QTest::addColumn<QStringList>("numeros"); // "-" after a number: a row without text
    QTest::addColumn<QStringList>("mudancas"); // "from > to", in the sheet's order
    QTest::addColumn<QString>("pergunta"); // part of the question; empty: none asked
    QTest::newRow("numbered in sequence")
        << QStringList {"01000000000", "01001000000", "01002000000", "02000000000", "02001000000"}
        << QStringList {} << QString();
    // Within each parent, children are numbered again from 001. 02.003 is the only child of 02, so
    // it becomes 02.001. Changes are given in dotted form with the unused 000 levels dropped.
    QTest::newRow("02.003 with no 02.001 nor 02.002")
        << QStringList {"01000000000", "01001000000", "02000000000", "02003000000"}
        << QStringList {"02.003 > 02.001"}
        << "Os números de item do arquivo OBRA.GRV não seguem a sequência em que a planilha "
           "orçamentária numera seus itens: ao salvar o empreendimento, a planilha será numerada "
           "de novo e 1 item mudará de número (02.003 passará a ser 02.001). A análise da "
           "proposta e os relatórios mostrarão os números novos, e não os da proposta da "
           "contratada. Deseja importar o arquivo assim mesmo?";
    // Closing the gap left by a missing 02 moves 03 to 02, and every number under it follows:
    // 03.001.001 becomes 02.001.001.
    QTest::newRow("a skipped group and its items")
        << QStringList {"01000000000", "01001000000", "03000000000", "03001000000", "03001001000"}
        << QStringList {"03 > 02", "03.001 > 02.001", "03.001.001 > 02.001.001"}
        << "3 itens mudarão de número (03 passará a ser 02, 03.001 passará a ser 02.001, "
           "03.001.001 passará a ser 02.001.001).";
    // The rows arrive as 02, 02.005, 01, 01.002, yet 01.002 comes first among the changes, which
    // follow the sheet's order rather than the file's.
    QTest::newRow("in file order unsorted")
        << QStringList {"02000000000", "02005000000", "01000000000", "01002000000"}
        << QStringList {"01.002 > 01.001", "02.005 > 02.001"} << "2 itens mudarão";
    // The row 01.001 has no text and is dropped, so it yields no change of its own, and 01.002
    // moves up into its number.
    QTest::newRow("a row without text dropped")
        << QStringList {"01000000000", "01001000000-", "01002000000"}
        << QStringList {"01.002 > 01.001"} << "(01.002 passará a ser 01.001)";
    // The question lists at most five changes and counts the rest. With 7 changes it shows five
    // and ends with "e outros 2".
    QTest::newRow("seven changes, five shown")
        << QStringList {"01000000000", "01002000000", "01004000000", "01006000000", "01008000000",
               "01010000000", "01012000000", "01014000000"}
        << QStringList {"01.002 > 01.001", "01.004 > 01.002", "01.006 > 01.003", "01.008 > 01.004",
               "01.010 > 01.005", "01.012 > 01.006", "01.014 > 01.007"}
        << "01.010 passará a ser 01.005 e outros 2).";
    // With no rows there are no changes and no question.
    QTest::newRow("no rows") << QStringList {} << QStringList {} << QString();
}

void TstMapeamentoGaruv::renumeracao()
{
    QFETCH(QStringList, numeros);
    QFETCH(QStringList, mudancas);
    QList<LinhaNumeradaGaruv> linhas;
    for (const QString &n : numeros)
        linhas.append({n.left(11), !n.endsWith(u'-')});
    QFETCH(QString, pergunta);
    const QList<std::pair<QString, QString>> dadas = RenumeracaoGaruv(linhas);
    QStringList textos;
    for (const auto &[de, para] : dadas)
        textos << de + QStringLiteral(" > ") + para;
    QCOMPARE(textos, mudancas);
    // The question is built from the changes alone, and with no changes it is an empty string.
    const QString feita = PerguntaRenumeracaoGaruv(QStringLiteral("OBRA.GRV"), dadas);
    if (pergunta.isEmpty())
        QCOMPARE(feita, QString());
    else
        QVERIFY2(feita.contains(pergunta), qPrintable(feita));
}

void TstMapeamentoGaruv::numeroInteiro_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QVariant>("inteiro"); // null: not a whole number
    const auto decimal = [](qint64 unidades, int escala) {
        return QVariant::fromValue(vosk::Decimal {unidades, escala});
    };
    QTest::newRow("integer") << QVariant(qint64(902)) << QVariant(qint64(902));
    QTest::newRow("negative integer") << QVariant(-3) << QVariant(qint64(-3));
    QTest::newRow("real 902.0") << QVariant(902.0) << QVariant(qint64(902));
    // -0.0 counts as the whole number 0.
    QTest::newRow("real -0.0") << QVariant(-0.0) << QVariant(qint64(0));
    // A fraction, a real beyond the range of qint64 (1e300), NaN and infinity all give no whole
    // number.
    QTest::newRow("real 2.5") << QVariant(2.5) << QVariant();
    QTest::newRow("real 1e300") << QVariant(1e300) << QVariant();
    QTest::newRow("NaN") << QVariant(std::nan("")) << QVariant();
    QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << QVariant();
    // A Decimal is whole when its units divide by 10 to the power of its scale. 300 at scale 2 is
    // 3, while 250 and 1 at scale 2 are not whole. At scale 0, any units are whole.
    QTest::newRow("decimal 3.00") << decimal(300, 2) << QVariant(qint64(3));
    QTest::newRow("decimal -12.0000") << decimal(-120000, 4) << QVariant(qint64(-12));
    QTest::newRow("decimal 2.50") << decimal(250, 2) << QVariant();
    QTest::newRow("decimal 0.01") << decimal(1, 2) << QVariant();
    QTest::newRow("decimal of scale 0") << decimal(7, 0) << QVariant(qint64(7));
    // Text is not converted, even when it reads as a number.
    QTest::newRow("text") << QVariant(QStringLiteral("3")) << QVariant();
    QTest::newRow("null") << QVariant() << QVariant();
}

void TstMapeamentoGaruv::numeroInteiro()
{
    QFETCH(QVariant, valor);
    QFETCH(QVariant, inteiro);
    const std::optional<qint64> n = NumeroInteiro(valor);
    QCOMPARE(n.has_value(), !inteiro.isNull());
    if (n)
        QCOMPARE(*n, inteiro.toLongLong());
}

// The item numbers of Orcamento.dat, in file order: the sheet's own form, none twice, each
// row's group present.
void TstMapeamentoGaruv::numerosItem_data()
{
    QTest::addColumn<QStringList>("numeros"); // "-" for a null value
    QTest::addColumn<QString>("motivo"); // empty: accepted
    QTest::newRow("a sheet of four levels")
        << QStringList {"01000000000", "01001000000", "01001001000", "01001001001", "02000000000"}
        << QString();
    // Order and gaps in the numbering are allowed, as long as each row's group appears somewhere
    // in the member.
    QTest::newRow("in any order, gaps and all")
        << QStringList {"03001000000", "01000000000", "03000000000", "01005000000"} << QString();
    QTest::newRow("no rows") << QStringList {} << QString();
    // The first bad row stops the check. The message explains the required form: 11 digits, with 2
    // for level 1 and 3 for each level below.
    QTest::newRow("display forms")
        << QStringList {"01", "01.001", "02", "02.001"}
        << "seu membro Orcamento.dat traz na linha 1, em orca_nr_item o número de item \"01\", "
           "que não está na forma dos itens do orçamento: 11 algarismos, 2 do primeiro nível e "
           "3 de cada nível abaixo dele, \"000\" nos níveis não usados (01002005000 é o item "
           "01.002.005).";
    QTest::newRow("a display form after good numbers")
        << QStringList {"01000000000", "01.001"}
        << "na linha 2, em orca_nr_item o número de item \"01.001\", que não está na forma";
    // Levels fill from left to right: a level 3 under an unused level 2 (000) is refused.
    QTest::newRow("level 3 used under an unused level 2") << QStringList {"01000000000",
        "01000005000"} << "na linha 2, em orca_nr_item o número de item \"01000005000\"";
    // A level-1 counter of 00 is refused, and so is a 10-digit number.
    QTest::newRow("level-1 counter 00")
        << QStringList {"00000000000"} << "o número de item \"00000000000\"";
    QTest::newRow("10 digits") << QStringList {"0100000000"} << "o número de item \"0100000000\"";
    QTest::newRow("blank") << QStringList {"01000000000", "   "}
                           << "seu membro Orcamento.dat traz na linha 2, em orca_nr_item um "
                              "número de item em branco.";
    // A row of spaces and a null value get the same "em branco" wording.
    QTest::newRow("null") << QStringList {"-"}
                          << "na linha 1, em orca_nr_item um número de item "
                             "em branco.";
    // A repeated number is reported on its second row, and the message names the row that already
    // has it.
    QTest::newRow("a number twice")
        << QStringList {"01000000000", "01001000000", "01001000000"}
        << "seu membro Orcamento.dat traz na linha 3, em orca_nr_item o número de item "
           "01001000000 (01.001), que a linha 2 já traz.";
    // Each row's parent group must be present in the member. The message gives the missing group
    // both raw and dotted.
    QTest::newRow("an item without its group")
        << QStringList {"01000000000", "01001001000"}
        << "seu membro Orcamento.dat traz na linha 2, em orca_nr_item o número de item "
           "01001001000 (01.001.001), e nenhuma linha traz o grupo 01001000000 (01.001) a que "
           "ele pertence.";
    QTest::newRow("a level-2 row without its level-1 group")
        << QStringList {"01000000000", "02001000000"}
        << "o número de item 02001000000 (02.001), e nenhuma linha traz o grupo 02000000000 (02)";
}

void TstMapeamentoGaruv::numerosItem()
{
    QFETCH(QStringList, numeros);
    QFETCH(QString, motivo);
    QList<QVariant> valores;
    // "-" in the table stands for a null QVariant.
    for (const QString &n : numeros)
        valores.append(n == QLatin1String("-") ? QVariant() : QVariant(n));
    const QString recusa = MotivoNumerosItemGaruv(valores);
    if (motivo.isEmpty())
        QCOMPARE(recusa, QString());
    else
        QVERIFY2(recusa.contains(motivo), qPrintable(recusa));
}

void TstMapeamentoGaruv::campoGaruv_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("campo");
    // CampoGaruv names the contractor field a column comes from. An upper-case column name also
    // matches, a derived column names both of its sources, and a column set by the mapping itself
    // gives an empty string.
    QTest::newRow("header description") << "empr_tx_descricao"
                                        << "obra_tx_objeto";
    QTest::newRow("work's address") << "OBRA_TX_ENDERECO"
                                    << "obra_tx_localizacao";
    QTest::newRow("quantity of a budget row") << "orca_qn_quantidade_unico"
                                              << "orca_qn_quantidade";
    QTest::newRow("bid's cost") << "orca_vl_preco_custo_lici"
                                << "orca_vl_preco_custo";
    QTest::newRow("cost total") << "orca_vl_total_custo"
                                << "orca_vl_preco_custo e orca_qn_quantidade";
    QTest::newRow("schedule start") << "cron_nr_inicio"
                                    << "cron_nr_inicio_fisico";
    QTest::newRow("set by the mapping") << "obra_nr_fator_multiplicador"
                                        << "";
}

void TstMapeamentoGaruv::campoGaruv()
{
    QFETCH(QString, coluna);
    QFETCH(QString, campo);
    QCOMPARE(CampoGaruv(coluna), campo);
}

void TstMapeamentoGaruv::orcamento_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<double>("quantidade");
    QTest::addColumn<double>("custo");
    QTest::addColumn<bool>("convertida");
    QTest::addColumn<bool>("quantidades"); // quantities and unit prices copied
    QTest::addColumn<QVariant>("totalCusto"); // null: no cost totals
    QTest::addColumn<QString>("tipo");
    // The cost total is quantity times cost, kept to two decimals: 3 × 1.005 = 3.015, expected as
    // 3.02. The free-text item gives 2 × 10 = 20.
    QTest::newRow("item of a converted composition")
        << "01001000000"
        << "m2" << 3.0 << 1.005 << true << true << QVariant(3.02) << "I";
    QTest::newRow("free-text item")
        << "01002000000"
        << "m3" << 2.0 << 10.0 << false << true << QVariant(20.0) << "I";
    // A group row loses its quantity, prices and cost totals even though the row carries them.
    QTest::newRow("group row: no quantity, prices or cost totals")
        << "01000000000"
        << "" << 5.0 << 10.0 << false << false << QVariant() << "G";
    // A cost price of 0 or a quantity of 0 leaves out the cost-total columns, while the quantity
    // and prices are still copied.
    QTest::newRow("cost price 0: no cost totals")
        << "01003000000"
        << "un" << 4.0 << 0.0 << false << true << QVariant() << "I";
    QTest::newRow("quantity 0: no cost totals")
        << "01004000000"
        << "un" << 0.0 << 7.0 << false << true << QVariant() << "I";
}

void TstMapeamentoGaruv::orcamento()
{
    QFETCH(QString, numero);
    QFETCH(QString, unidade);
    QFETCH(double, quantidade);
    QFETCH(double, custo);
    QFETCH(bool, convertida);
    QFETCH(bool, quantidades);
    QFETCH(QVariant, totalCusto);
    QFETCH(QString, tipo);
    // The sale price is 1.25 times the cost in every case. orca_nr_item_aux and the row's own
    // font_sg_fonte are part of the input for each case.
    const RegistroGaruv linha
        = {{QStringLiteral("orca_cd_item"), 12}, {QStringLiteral("orca_nr_item"), numero},
            {QStringLiteral("font_sg_fonte"), "ANT"}, {QStringLiteral("comp_cd_composicao"), "C-1"},
            {QStringLiteral("orca_tx_descricao"), QStringLiteral("Alvenaria")},
            {QStringLiteral("orca_sg_unidade"), unidade},
            {QStringLiteral("orca_qn_quantidade"), quantidade},
            {QStringLiteral("orca_vl_preco_custo"), custo},
            {QStringLiteral("orca_vl_preco_venda"), custo * 1.25},
            {QStringLiteral("orca_vl_total"), 123.45}, {QStringLiteral("orca_pr_item"), 1.5},
            {QStringLiteral("orca_nr_item_aux"), QStringLiteral("01.001")}};
    // The conversion supplies the source and service code written to font_sg_fonte and
    // serv_nr_codigo. Without one, those columns are absent, even though the row brings its own
    // "ANT".
    const std::optional<ConversaoServico> conversao
        = convertida ? std::optional(ConversaoServico {QStringLiteral("VOSK"), 11}) : std::nullopt;
    // The undertaking's code, 31, goes to empr_nr_codigo as qint64. The work code is set to 1, and
    // orca_cd_item becomes orca_nr_codigo.
    const Colunas c = OrcamentoGaruv(linha, 31, conversao);

    QCOMPARE(Valor(c, "empr_nr_codigo"), QVariant(qint64(31)));
    QCOMPARE(Valor(c, "obra_nr_codigo"), QVariant(1));
    QCOMPARE(Valor(c, "orca_nr_codigo"), QVariant(12));
    QCOMPARE(Valor(c, "orca_nr_item"), QVariant(numero));
    QCOMPARE(Valor(c, "orca_tx_descricao"), QVariant(QStringLiteral("Alvenaria")));
    QCOMPARE(Tem(c, "font_sg_fonte"), convertida);
    QCOMPARE(Tem(c, "serv_nr_codigo"), convertida);
    QCOMPARE(Tem(c, "orca_in_serv_insu"), convertida);
    if (convertida) {
        QCOMPARE(Valor(c, "font_sg_fonte"), QVariant(QStringLiteral("VOSK")));
        QCOMPARE(Valor(c, "serv_nr_codigo"), QVariant(11));
        QCOMPARE(Valor(c, "orca_in_serv_insu"), QVariant(QStringLiteral("S")));
    }
    // The quantity, its "_unico" copy and the four price columns (proposal and "_lici") appear
    // together or not at all.
    QCOMPARE(Tem(c, "orca_qn_quantidade"), quantidades);
    QCOMPARE(Tem(c, "orca_qn_quantidade_unico"), quantidades);
    QCOMPARE(Tem(c, "orca_vl_preco_custo"), quantidades);
    QCOMPARE(Tem(c, "orca_vl_preco_venda"), quantidades);
    QCOMPARE(Tem(c, "orca_vl_preco_custo_lici"), quantidades);
    QCOMPARE(Tem(c, "orca_vl_preco_venda_lici"), quantidades);
    if (quantidades) {
        QCOMPARE(Valor(c, "orca_qn_quantidade_unico").toDouble(), quantidade);
        QCOMPARE(Valor(c, "orca_vl_preco_custo").toDouble(), custo);
        // The contractor's prices are its bid.
        QCOMPARE(Valor(c, "orca_vl_preco_custo_lici").toDouble(), custo);
        QCOMPARE(Valor(c, "orca_vl_preco_venda_lici").toDouble(), custo * 1.25);
    }
    // The three cost-total columns carry the same rounded total, or are all absent.
    QCOMPARE(Tem(c, "orca_vl_total_custo"), !totalCusto.isNull());
    QCOMPARE(Tem(c, "orca_vl_total_custo_unico"), !totalCusto.isNull());
    QCOMPARE(Tem(c, "orca_vl_total_custo_lici"), !totalCusto.isNull());
    if (!totalCusto.isNull()) {
        QCOMPARE(Valor(c, "orca_vl_total_custo").toDouble(), totalCusto.toDouble());
        QCOMPARE(Valor(c, "orca_vl_total_custo_unico").toDouble(), totalCusto.toDouble());
        QCOMPARE(Valor(c, "orca_vl_total_custo_lici").toDouble(), totalCusto.toDouble());
    }
    // The row's total and percentage are kept whatever its kind, as the proposal's and as the
    // bid's.
    QCOMPARE(Valor(c, "orca_vl_total_venda").toDouble(), 123.45);
    QCOMPARE(Valor(c, "orca_vl_total_venda_unico").toDouble(), 123.45);
    QCOMPARE(Valor(c, "orca_pr_item").toDouble(), 1.5);
    QCOMPARE(Valor(c, "orca_vl_total_venda_lici").toDouble(), 123.45);
    QCOMPARE(Valor(c, "orca_pr_item_lici").toDouble(), 1.5);
    // The row kind follows the rule tipoLinha() checks: a level-2 number with a unit is I, and a
    // level-1 number is G.
    QCOMPARE(Valor(c, "orca_in_item"), QVariant(tipo));
}

void TstMapeamentoGaruv::cabecalhoEObra()
{
    const RegistroGaruv obra = garuv_teste::Obra(31);
    // A fixed time, so empr_dt_cadastro can be compared exactly.
    const QDateTime agora(QDate(2024, 5, 6), QTime(7, 8, 9));
    // The code passed in, 40, replaces the file's 31 in empr_nr_codigo here and in the work row.
    const Colunas c = CabecalhoGaruv(obra, 40, agora);
    // Copied values come from the Obra(31) fixture. The period unit and the calculated indicator
    // go through the translations tested above, the three calculation flags are N, the import flag
    // is S, and totals the file does not give are 0.0.
    const QList<std::pair<const char *, QVariant>> cabecalho = {
        {"empr_nr_codigo", qint64(40)},
        {"empr_tx_descricao", QStringLiteral("Escola Nova")},
        {"empr_nr_codigo_empresa", 1},
        {"empr_nm_responsavel", QStringLiteral("Bia Souza")},
        {"empr_tx_operador", QStringLiteral("Bia Souza")},
        {"empr_in_encargo_social", QStringLiteral("C")},
        {"empr_pr_encargo_social", 118.4},
        {"empr_pr_encargo_social_lici", 118.4},
        {"empr_in_bdi", QStringLiteral("A")},
        {"empr_pr_bdi", 25.0},
        {"empr_pr_bdi_lici", 25.0},
        {"empr_vl_custo_direto", 1000.0},
        {"empr_vl_admin_obra", 200.0},
        {"empr_vl_encargo_fiscal", 50.0},
        {"empr_vl_faturamento", 1250.0},
        {"peri_nr_ano", 2024},
        {"peri_nr_mes", 3},
        {"peri_nr_ordem", 1},
        {"empr_tx_observacao", QStringLiteral("Proposta da contratada")},
        {"empr_in_periodo_cronograma", QStringLiteral("Q")},
        {"empr_nr_periodo_cronograma", 6},
        {"empr_in_imported", QStringLiteral("S")},
        {"empr_in_calculo_automatico", QStringLiteral("N")},
        {"empr_in_calculo_refeicao", QStringLiteral("N")},
        {"empr_in_calculo_transporte", QStringLiteral("N")},
        {"empr_dt_cadastro", agora},
        {"empr_vl_admin_central", 0.0},
        {"empr_vl_lucro", 0.0},
        {"empr_vl_total_outros", 0.0},
    };
    // Only the listed columns are checked; other columns in c may exist without failing the test.
    for (const auto &[coluna, valor] : cabecalho)
        QCOMPARE(Valor(c, coluna), valor);

    // The single work gets code 1, start period 1 and multiplier 1. Its direct cost is written
    // both as the work's cost and as the "_unico" copy.
    const Colunas o = ObraGaruv(obra, 40);
    const QList<std::pair<const char *, QVariant>> trabalho = {
        {"empr_nr_codigo", qint64(40)},
        {"obra_nr_codigo", 1},
        {"obra_tx_descricao", QStringLiteral("Escola Nova")},
        {"obra_tx_endereco", QStringLiteral("Rua das Flores, 10")},
        {"obra_tx_municipio", QStringLiteral("Varonde")},
        {"obra_sg_estado", QStringLiteral("BV")},
        {"obra_nr_periodo_inicio", 1},
        {"obra_nr_periodo_cronograma", 6},
        {"obra_vl_custo_direto_unico", 1000.0},
        {"obra_vl_custo_direto", 1000.0},
        {"obra_vl_admin_obra", 200.0},
        {"obra_vl_encargo_fiscal", 50.0},
        {"obra_vl_faturamento", 1250.0},
        {"obra_tx_observacao", QStringLiteral("Proposta da contratada")},
        {"obra_vl_lucro", 0.0},
        {"obra_vl_total_terceiro", 0.0},
        {"obra_nr_fator_multiplicador", 1},
    };
    for (const auto &[coluna, valor] : trabalho)
        QCOMPARE(Valor(o, coluna), valor);
}

void TstMapeamentoGaruv::cronograma()
{
    // The start of 2.5 and the duration of 3.5 are both exact halves, so the half-to-even rounding
    // is visible in the result.
    const RegistroGaruv linha = {{QStringLiteral("obra_cd_obra"), 31},
        {QStringLiteral("orca_cd_item"), 12}, {QStringLiteral("cron_nr_periodo"), 3},
        {QStringLiteral("cron_pr_periodo"), 25.0}, {QStringLiteral("cron_vl_periodo"), 310.5},
        {QStringLiteral("cron_pr_obra"), 2.5}, {QStringLiteral("cron_nr_inicio_fisico"), 2.5},
        {QStringLiteral("cron_nr_duracao_fisico"), 3.5}};
    const Colunas c = CronogramaGaruv(linha, 31);
    // The start of 2.5 rounds down to 2 and the duration of 3.5 rounds up to 4, each to the even
    // neighbour, as qint64. The period share and value are renamed to the cron_*_execucao columns.
    const QList<std::pair<const char *, QVariant>> esperado = {
        {"empr_nr_codigo", qint64(31)},
        {"obra_nr_codigo", 1},
        {"orca_nr_codigo", 12},
        {"cron_nr_periodo", 3},
        {"cron_nr_inicio", qint64(2)},
        {"cron_nr_duracao", qint64(4)},
        {"cron_pr_execucao", 25.0},
        {"cron_vl_execucao", 310.5},
        {"cron_pr_obra", 2.5},
    };
    // The size check keeps the mapping from adding columns: obra_cd_obra is not carried over, and
    // the work code is set to 1.
    QCOMPARE(c.size(), esperado.size());
    for (const auto &[coluna, valor] : esperado)
        QCOMPARE(Valor(c, coluna), valor);
}

// Runs the slots in declaration order without a GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstMapeamentoGaruv)
#include "tst_mapeamentogaruv.moc"
