// The budget sheet's rows on a dataset set up as the undertaking window's (filtered on the
// hidden rows, ordered by the item number): the rows the numbering reads, and where a written
// result leaves the cursor.

#include "client/budget/ConjuntosEmpreendimento.h"
#include "client/budget/PlanilhaOrcamento.h"
#include "client/data/ClientDataSet.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "tests/budget/NotacaoPlanilha.h"

#include <QTest>

using namespace vosk;
using namespace vosk::budget;

namespace {

// Rows written as "01.002 G" (an expanded group), "01.002 G+" (collapsed), "01.002.001 Ih" (an
// item hidden under it), "- I" (a null number), "_ I" (an empty number); the codes are 1, 2, 3
// ... in the order written, which is the record order.
void preencher(data::ClientDataSet &ds, const QString &planilha)
{
    ds.addField(tb_empreendimento_obra_orca::orca_nr_codigo, packet::FieldType::Integer);
    ds.addField(tb_empreendimento_obra_orca::orca_nr_item, packet::FieldType::String, 11);
    ds.addField(tb_empreendimento_obra_orca::orca_in_item, packet::FieldType::String, 1);
    ds.addField(tb_empreendimento_obra_orca::orca_in_identacao, packet::FieldType::String, 1);
    ds.addField(tb_empreendimento_obra_orca::orca_tx_descricao, packet::FieldType::String, 60);
    ds.addField(tb_empreendimento_obra_orca::orca_sg_unidade, packet::FieldType::String, 6);
    ds.createDataSet();
    int codigo = 0;
    for (const QString &linha : planilha.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList p = linha.simplified().split(QLatin1Char(' '));
        ds.append();
        ds.fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo)->setAsInteger(++codigo);
        if (p[0] == QLatin1String("_"))
            ds.fieldByName(tb_empreendimento_obra_orca::orca_nr_item)
                ->setAsString(QLatin1String(""));
        else if (p[0] != QLatin1String("-"))
            ds.fieldByName(tb_empreendimento_obra_orca::orca_nr_item)->setAsString(NumeroDe(p[0]));
        const bool grupo = p[1].startsWith(QLatin1Char('G'));
        ds.fieldByName(tb_empreendimento_obra_orca::orca_in_item)
            ->setAsString(grupo ? QStringLiteral("G") : QStringLiteral("I"));
        if (p[1].endsWith(QLatin1Char('h')))
            ds.fieldByName(tb_empreendimento_obra_orca::orca_in_identacao)
                ->setAsString(QStringLiteral("E"));
        else if (grupo)
            ds.fieldByName(tb_empreendimento_obra_orca::orca_in_identacao)
                ->setAsString(
                    p[1].endsWith(QLatin1Char('+')) ? QStringLiteral("+") : QStringLiteral("-"));
        ds.fieldByName(tb_empreendimento_obra_orca::orca_tx_descricao)
            ->setAsString(QStringLiteral("Linha %1").arg(codigo));
        ds.post();
    }
    ds.mergeChangeLog();
    ds.addIndex(
        tb_empreendimento_obra_orca::orca_nr_item, tb_empreendimento_obra_orca::orca_nr_item);
    ds.setIndexName(tb_empreendimento_obra_orca::orca_nr_item);
    ds.setFilter(QLatin1String(FiltroOrcamento));
    ds.setFiltered(true);
}

int codigoAtual(const data::ClientDataSet &ds)
{
    return int(ds.fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo)->asInteger());
}

} // namespace

class TstPlanilhaOrcamento : public QObject
{
    Q_OBJECT
private slots:
    void lerPlanilha_data();
    void lerPlanilha();
    void cursorAposAplicar_data();
    void cursorAposAplicar();
};

// Every row, hidden ones included, in number order: rows without number first (a null before an
// empty text), equal numbers in record order; the same whether a row is being edited (the rows
// are then read through the cursor) or not, and the cursor stays on its row.
void TstPlanilhaOrcamento::lerPlanilha_data()
{
    QTest::addColumn<bool>("editando");
    QTest::newRow("browsing") << false;
    QTest::newRow("a row being edited") << true;
}

void TstPlanilhaOrcamento::lerPlanilha()
{
    QFETCH(bool, editando);
    data::ClientDataSet ds;
    preencher(ds,
        QStringLiteral("01.002 G+; - I; 01 G; _ I; - I; 01.002.001 Ih; 01.001 I; 01.002 I; "
                       "01.002.002 Ih"));
    ds.first();
    const int primeira = codigoAtual(ds);
    if (editando)
        ds.edit();
    QList<int> codigos;
    for (const LinhaPlanilha &l : LerPlanilha(ds))
        codigos << l.id;
    QCOMPARE(codigos, (QList<int> {2, 5, 4, 3, 7, 1, 8, 6, 9}));
    QCOMPARE(ds.recordCount(), 7);
    QCOMPARE(codigoAtual(ds), primeira);
    QVERIFY(!ds.bof());
}

// After a result is written the cursor is on the result's row; on the first row shown when that
// row is hidden or none is given; the same whether any row changed or none did.
void TstPlanilhaOrcamento::cursorAposAplicar_data()
{
    QTest::addColumn<bool>("mudar");
    QTest::addColumn<int>("idAtual");
    QTest::addColumn<int>("esperado");
    QTest::addColumn<bool>("bof");
    for (const bool mudar : {false, true}) {
        const char *como = mudar ? "a number changed" : "nothing changed";
        QTest::addRow("%s, a row further down", como) << mudar << 7 << 7 << false;
        QTest::addRow("%s, the first row", como) << mudar << 1 << 1 << true;
        QTest::addRow("%s, a hidden row", como) << mudar << 4 << 1 << true;
        QTest::addRow("%s, no row", como) << mudar << -1 << 1 << true;
    }
}

void TstPlanilhaOrcamento::cursorAposAplicar()
{
    QFETCH(bool, mudar);
    QFETCH(int, idAtual);
    QFETCH(int, esperado);
    QFETCH(bool, bof);
    data::ClientDataSet ds;
    preencher(
        ds, QStringLiteral("01 G; 01.001 I; 01.002 G+; 01.002.001 Ih; 02 G; 02.001 I; 02.002 I"));
    QVERIFY(IrParaLinha(ds, 6));
    ResultadoPlanilha r {LerPlanilha(ds), QString(), idAtual};
    if (mudar)
        r.linhas.last().numero = NumeroDe(QStringLiteral("02.003"));
    AplicarPlanilha(ds, r);
    QCOMPARE(codigoAtual(ds), esperado);
    QCOMPARE(ds.bof(), bof);
    QCOMPARE(ds.changeCount(), mudar ? 1 : 0);
    QCOMPARE(ds.recordCount(), 6);
}

QTEST_GUILESS_MAIN(TstPlanilhaOrcamento)
#include "tst_planilhaorcamento.moc"
