// The schedule's time line fields (their validations and messages) and how the two schedule
// grids show their rows: the columns of each view, the colours, the groups-only toggle and the
// order of the total rows.

#include "client/budget/calc/GradeCronograma.h"
#include "client/budget/calc/PeriodosCronograma.h"

#include <QTest>

using namespace vosk::budget;

// Registers the types so they can be used as QTest data columns.
Q_DECLARE_METATYPE(GradeCronograma)
Q_DECLARE_METATYPE(VisaoCronograma)
Q_DECLARE_METATYPE(PeriodoObra)
Q_DECLARE_METATYPE(LinhaCronograma)
Q_DECLARE_METATYPE(EstiloLinhaCronograma)

namespace {

// The collapse filter handed to AlternarGruposCronograma. The work grid goes back to this filter
// when it leaves the groups-only view.
const QString Recolhidos
    = QStringLiteral("(ORCA_IN_IDENTACAO IS NULL) OR (ORCA_IN_IDENTACAO <> 'E')");

// A column as "field width "title" [group] flags": e editable, c centred.
QString textoColuna(const ColunaCronograma &c)
{
    QString t = QStringLiteral("%1 %2 \"%3\"").arg(c.campo, QString::number(c.largura), c.titulo);
    if (!c.grupo.isEmpty())
        t += QStringLiteral(" [%1]").arg(c.grupo);
    if (c.editavel)
        t += QStringLiteral(" e");
    if (c.centralizada)
        t += QStringLiteral(" c");
    return t;
}

// Sets only the budget code, type, level and stored number. Every other field of the row keeps its
// default.
LinhaCronograma linha(std::optional<int> orcamento, QChar tipo, int nivel, const char *numero)
{
    LinhaCronograma l;
    l.orcamento = orcamento;
    l.tipo = tipo;
    l.nivel = nivel;
    l.numero = QLatin1String(numero);
    return l;
}

} // namespace

class TstGradeCronograma : public QObject
{
    Q_OBJECT

private slots:
    void validacoes_data();
    void validacoes();
    void unidadesTempo();
    void colunas_data();
    void colunas();
    void estilos_data();
    void estilos();
    void somenteGrupos_data();
    void somenteGrupos();
    void ordem();
};

// Field: "inicio" (a work's start), "obra" (a work's count), "empreendimento" (the undertaking's
// count, over the works given as start/count pairs).
void TstGradeCronograma::validacoes_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<int>("valor");
    QTest::addColumn<int>("periodos");
    QTest::addColumn<QList<PeriodoObra>>("obras"); // the work being edited first
    QTest::addColumn<QString>("mensagem");

    // The upper bound is the undertaking's periods minus the work's start plus 1. With 6 periods
    // and start 4, that is 6-4+1 = 3.
    const QString periodoObra3 = QStringLiteral("O período da obra deve estar entre 1 e 3!");
    QTest::newRow("start 3 of a 4-period work in 6 periods")
        << "inicio" << 3 << 6 << QList<PeriodoObra> {{1, 4}} << QString();
    // A start of 4 with a 4-period work ends at 4+4-1 = 7, past 6. The message reports the count
    // limit for start 4 (3), not a start limit.
    QTest::newRow("start 4 would end after the undertaking")
        << "inicio" << 4 << 6 << QList<PeriodoObra> {{1, 4}} << periodoObra3;
    QTest::newRow("start 0")
        << "inicio" << 0 << 6 << QList<PeriodoObra> {{1, 4}}
        << QStringLiteral("O início da obra deve estar entre 1 e 6 que é o período da obra.");
    // A start outside 1..6 gets the start message whatever the work's count is.
    QTest::newRow("start after the last period")
        << "inicio" << 7 << 6 << QList<PeriodoObra> {{1, 1}}
        << QStringLiteral("O início da obra deve estar entre 1 e 6 que é o período da obra.");
    QTest::newRow("a work's count ending at the last period")
        << "obra" << 3 << 6 << QList<PeriodoObra> {{4, 1}} << QString();
    QTest::newRow("a work's count ending after it")
        << "obra" << 4 << 6 << QList<PeriodoObra> {{4, 1}} << periodoObra3;
    QTest::newRow("a work's count of 0 (empty)")
        << "obra" << 0 << 6 << QList<PeriodoObra> {{4, 1}} << periodoObra3;
    // With start 1 the limit is 6-1+1 = 6.
    QTest::newRow("a work's count above the undertaking's")
        << "obra" << 7 << 6 << QList<PeriodoObra> {{1, 1}}
        << QStringLiteral("O período da obra deve estar entre 1 e 6!");
    // The works end at periods 2 and 3+3-1 = 5, so 5 covers them all.
    QTest::newRow("the undertaking's count covering every work")
        << "empreendimento" << 5 << 6 << QList<PeriodoObra> {{1, 2}, {3, 3}} << QString();
    // The message names 5, the latest last period among the works.
    QTest::newRow("the undertaking's count below a work's last period")
        << "empreendimento" << 4 << 6 << QList<PeriodoObra> {{1, 2}, {3, 3}}
        << QStringLiteral("O período do empreendimento não deve ser menor que 5 devido a "
                          "existência de obras com esse período!");
    QTest::newRow("the undertaking's count of 0 with works")
        << "empreendimento" << 0 << 6 << QList<PeriodoObra> {{1, 1}}
        << QStringLiteral("O período do empreendimento não deve ser menor que 1!");
    // Only an empty work list lets the undertaking's count be 0.
    QTest::newRow("an undertaking without works accepts 0")
        << "empreendimento" << 0 << 6 << QList<PeriodoObra> {} << QString();
}

// The first work is the one being edited. Its count feeds the start check and its start feeds the
// count check. `obras` is empty only in an "empreendimento" row, so `at(0)` is never called on an
// empty list.
void TstGradeCronograma::validacoes()
{
    QFETCH(QString, campo);
    QFETCH(int, valor);
    QFETCH(int, periodos);
    QFETCH(QList<PeriodoObra>, obras);
    QFETCH(QString, mensagem);

    QString r;
    if (campo == QLatin1String("inicio"))
        r = ValidarInicioObra(valor, periodos, obras.at(0).periodos);
    else if (campo == QLatin1String("obra"))
        r = ValidarPeriodosObra(valor, periodos, obras.at(0).inicio);
    else
        r = ValidarPeriodosEmpreendimento(valor, obras);
    QCOMPARE(r, mensagem);
}

void TstGradeCronograma::unidadesTempo()
{
    QStringList t;
    for (const UnidadeTempo &u : UnidadesTempo())
        t << QString(u.codigo) + u'=' + u.legenda + u'/'
                + QString::number(SubunidadesPeriodo(u.codigo));
    // The units come back in this order, each with its code, caption and the number of subunits in
    // one period.
    QCOMPARE(t,
        QStringList({"H=Horas/60", "D=Dias/24", "S=Semanas/7", "Q=Quizenas/15", "M=Meses/30",
            "T=Trimestres/3", "E=Semestres/6", "A=Anos/12"}));
}

// Only the description and period columns are listed per row. The item-number and
// unit/value/percent columns are checked in `colunas`.
void TstGradeCronograma::colunas_data()
{
    QTest::addColumn<GradeCronograma>("grade");
    QTest::addColumn<VisaoCronograma>("visao");
    QTest::addColumn<int>("inicio");
    QTest::addColumn<bool>("peloMenu");
    QTest::addColumn<QStringList>("esperado"); // the description, then the periods' columns

    // Titles count from `inicio` (3º, 4º) while the field suffixes still start at 01. The
    // percentages are editable in the work grid.
    QTest::newRow("work grid, percentages: titled by the undertaking's periods")
        << GradeCronograma::Obra << VisaoCronograma::Percentuais << 3 << false
        << QStringList {"orca_tx_descricao 69 \"Descrição do Serviço\"",
               "cron_pr_execucao_01 6 \"3º %\" e", "cron_pr_execucao_02 6 \"4º %\" e"};
    // Each period has five columns under a "Nº Período" group. %, Ini and Dur are editable; Vlr
    // and the work % are not. Opening from the menu narrows the description from 69 to 40.
    QTest::newRow("work grid, detailed from the menu")
        << GradeCronograma::Obra << VisaoCronograma::FisicoFinanceiro << 1 << true
        << QStringList {"orca_tx_descricao 40 \"Descrição do Serviço\"",
               "cron_pr_execucao_01 5 \"%\" [1º Período] e",
               "cron_nr_inicio_01 4 \"Ini\" [1º Período] e",
               "cron_nr_duracao_01 4 \"Dur\" [1º Período] e",
               "cron_vl_execucao_01 12 \"Vlr\" [1º Período]",
               "cron_pr_obra_01 5 \"%\" [1º Período]", "cron_pr_execucao_02 5 \"%\" [2º Período] e",
               "cron_nr_inicio_02 4 \"Ini\" [2º Período] e",
               "cron_nr_duracao_02 4 \"Dur\" [2º Período] e",
               "cron_vl_execucao_02 12 \"Vlr\" [2º Período]",
               "cron_pr_obra_02 5 \"%\" [2º Período]"};
    QTest::newRow("work grid, detailed by a build keeps the description's width")
        << GradeCronograma::Obra << VisaoCronograma::FisicoFinanceiro << 5 << false
        << QStringList {"orca_tx_descricao 69 \"Descrição do Serviço\"",
               "cron_pr_execucao_01 5 \"%\" [5º Período] e",
               "cron_nr_inicio_01 4 \"Ini\" [5º Período] e",
               "cron_nr_duracao_01 4 \"Dur\" [5º Período] e",
               "cron_vl_execucao_01 12 \"Vlr\" [5º Período]",
               "cron_pr_obra_01 5 \"%\" [5º Período]", "cron_pr_execucao_02 5 \"%\" [6º Período] e",
               "cron_nr_inicio_02 4 \"Ini\" [6º Período] e",
               "cron_nr_duracao_02 4 \"Dur\" [6º Período] e",
               "cron_vl_execucao_02 12 \"Vlr\" [6º Período]",
               "cron_pr_obra_02 5 \"%\" [6º Período]"};
    // The undertaking grid titles from 1º whatever `inicio` is, and nothing is editable. Its
    // item-number column is 3 wider (16 against 13), and the description is 3 narrower: 69 becomes
    // 66, and 40 becomes 37 in the next row.
    QTest::newRow("undertaking grid, percentages: its own periods, nothing typed")
        << GradeCronograma::Empreendimento << VisaoCronograma::Percentuais << 3 << false
        << QStringList {"orca_tx_descricao 66 \"Descrição do Serviço\"",
               "cron_pr_execucao_01 6 \"1º %\"", "cron_pr_execucao_02 6 \"2º %\""};
    QTest::newRow("undertaking grid, detailed from the menu")
        << GradeCronograma::Empreendimento << VisaoCronograma::FisicoFinanceiro << 1 << true
        << QStringList {"orca_tx_descricao 37 \"Descrição do Serviço\"",
               "cron_pr_execucao_01 5 \"%\" [1º Período]",
               "cron_nr_inicio_01 4 \"Ini\" [1º Período]",
               "cron_nr_duracao_01 4 \"Dur\" [1º Período]",
               "cron_vl_execucao_01 12 \"Vlr\" [1º Período]",
               "cron_pr_obra_01 5 \"%\" [1º Período]", "cron_pr_execucao_02 5 \"%\" [2º Período]",
               "cron_nr_inicio_02 4 \"Ini\" [2º Período]",
               "cron_nr_duracao_02 4 \"Dur\" [2º Período]",
               "cron_vl_execucao_02 12 \"Vlr\" [2º Período]",
               "cron_pr_obra_02 5 \"%\" [2º Período]"};
}

void TstGradeCronograma::colunas()
{
    QFETCH(GradeCronograma, grade);
    QFETCH(VisaoCronograma, visao);
    QFETCH(int, inicio);
    QFETCH(bool, peloMenu);
    QFETCH(QStringList, esperado);

    // Every case asks for 2 periods.
    const QList<ColunaCronograma> c = ColunasCronograma(grade, visao, 2, inicio, peloMenu);
    QStringList t;
    for (const ColunaCronograma &x : c)
        t << textoColuna(x);
    const bool obra = grade == GradeCronograma::Obra;
    QCOMPARE(t.at(0), QStringLiteral("orca_nr_item %1 \"Nº Item\"").arg(obra ? 13 : 16));
    // Columns 2 to 4 (centred unit, item value and item percent) are the same in every case. They
    // are checked once and removed, so `t.mid(1)` lines up with `esperado`.
    QCOMPARE(t.mid(2, 3),
        QStringList({"orca_sg_unidade 5 \"Unid.\" c", "orca_vl_total_venda 13 \"Vlr Item\"",
            "orca_pr_item 7 \"%\""}));
    t.remove(2, 3);
    QCOMPARE(t.mid(1), esperado);
}

void TstGradeCronograma::estilos_data()
{
    QTest::addColumn<LinhaCronograma>("linha");
    QTest::addColumn<EstiloLinhaCronograma>("estilo");

    // This colour is shared by level-1 groups and the total row. They differ only in which of the
    // two bold flags is set.
    const CorCronograma nivel1 {204, 230, 230};
    // An item row is white whatever its level.
    QTest::newRow("item: white") << linha(1, u'I', 2, "01001000000")
                                 << EstiloLinhaCronograma {CorCronograma {255, 255, 255}};
    QTest::newRow("group of level 1: fixed columns bold")
        << linha(1, u'G', 1, "01000000000") << EstiloLinhaCronograma {nivel1, true, false};
    QTest::newRow("group of level 2") << linha(1, u'G', 2, "01001000000")
                                      << EstiloLinhaCronograma {CorCronograma {226, 241, 241}};
    QTest::newRow("group of level 3") << linha(1, u'G', 3, "01001001000")
                                      << EstiloLinhaCronograma {CorCronograma {242, 249, 249}};
    // A default-constructed style means no colour of its own.
    QTest::newRow("group of level 4 keeps the grid's colour")
        << linha(1, u'G', 4, "0101001001000") << EstiloLinhaCronograma {};
    QTest::newRow("total row: description bold") << linha(CodigoTotalAcumulado, QChar(), 0,
        NumeroTotalAcumulado) << EstiloLinhaCronograma {nivel1, false, true};
}

void TstGradeCronograma::estilos()
{
    QFETCH(LinhaCronograma, linha);
    QFETCH(EstiloLinhaCronograma, estilo);
    QCOMPARE(EstiloCronograma(linha), estilo);
    // The blue fields are the editable start and execution-percent fields for any period number,
    // including three digits. Value, work-percent and fixed fields are not blue. These checks do
    // not use the data row, so they run once per row.
    QVERIFY(CampoAzulCronograma(QStringLiteral("cron_nr_inicio_03")));
    QVERIFY(CampoAzulCronograma(QStringLiteral("cron_pr_execucao_100")));
    QVERIFY(!CampoAzulCronograma(QStringLiteral("cron_vl_execucao_03")));
    QVERIFY(!CampoAzulCronograma(QStringLiteral("cron_pr_obra_03")));
    QVERIFY(!CampoAzulCronograma(QStringLiteral("orca_pr_item")));
    // The percentages view scrolls only from 7 periods on. The detailed view scrolls even with 1.
    QVERIFY(!RolagemCronograma(6, VisaoCronograma::Percentuais));
    QVERIFY(RolagemCronograma(7, VisaoCronograma::Percentuais));
    QVERIFY(RolagemCronograma(1, VisaoCronograma::FisicoFinanceiro));
}

void TstGradeCronograma::somenteGrupos_data()
{
    QTest::addColumn<GradeCronograma>("grade");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("novo");
    QTest::addColumn<bool>("somenteGrupos");

    // The work grid swaps between the collapse filter and a parenthesised groups filter. The
    // undertaking grid swaps between no filter and an unparenthesised one.
    QTest::newRow("work grid: to the groups")
        << GradeCronograma::Obra << Recolhidos << "(orca_in_item = 'G')" << true;
    QTest::newRow("work grid: back to the collapse filter, not every row")
        << GradeCronograma::Obra << "(orca_in_item = 'G')" << Recolhidos << false;
    QTest::newRow("undertaking grid: to the groups")
        << GradeCronograma::Empreendimento << QString() << "orca_in_item = 'G'" << true;
    QTest::newRow("undertaking grid: back to every row")
        << GradeCronograma::Empreendimento << "orca_in_item = 'G'" << QString() << false;
}

void TstGradeCronograma::somenteGrupos()
{
    QFETCH(GradeCronograma, grade);
    QFETCH(QString, filtro);
    QFETCH(QString, novo);
    QFETCH(bool, somenteGrupos);

    const FiltroCronograma f = AlternarGruposCronograma(grade, filtro, Recolhidos);
    QCOMPARE(f.filtro, novo);
    QCOMPARE(f.somenteGrupos, somenteGrupos);
    // The hint describes what the next press does.
    QCOMPARE(f.dica,
        somenteGrupos ? QStringLiteral("Expande a tabela para exibição dos sub-itens")
                      : QStringLiteral("Resume a tabela para exibição dos itens"));
    // Pressed twice: where it began.
    QCOMPARE(AlternarGruposCronograma(grade, f.filtro, Recolhidos).filtro, filtro);
}

// The total rows sort last whatever the numbers: a work or level-1 counter of 89 or 99 sorts
// above "88888888888" as text.
void TstGradeCronograma::ordem()
{
    // The list is mixed on purpose: totals first, an item numbered 99…, a group numbered 89… and
    // one numbered 01….
    QList<LinhaCronograma> linhas {linha(CodigoTotalAcumulado, QChar(), 0, NumeroTotalAcumulado),
        linha(5, u'I', 2, "9901001000000"),
        linha(CodigoTotalSimples, QChar(), 0, NumeroTotalSimples), linha(4, u'G', 1, "89000000000"),
        linha(3, u'G', 1, "01000000000")};
    std::stable_sort(linhas.begin(), linhas.end(), [](const auto &a, const auto &b) {
        return ChaveOrdemCronograma(a) < ChaveOrdemCronograma(b);
    });
    QList<int> codigos;
    for (const LinhaCronograma &l : linhas)
        codigos << l.orcamento.value_or(0);
    // Ordinary rows sort by number (01, 89, 99), then the simple total, then the accumulated
    // total.
    QCOMPARE(codigos, (QList<int> {3, 4, 5, CodigoTotalSimples, CodigoTotalAcumulado}));
    QCOMPARE(PeriodoEmpreendimento(3, 1), 3);
    QCOMPARE(PeriodoEmpreendimento(0, 2), 2);
}

// Runs the tests without creating any application object.
QTEST_APPLESS_MAIN(TstGradeCronograma)

#include "tst_gradecronograma.moc"
