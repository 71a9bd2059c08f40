// What a schedule from a file may hold, as tables of cases: a work's and an undertaking's cells
// (a budget row in a period each) within their bounds or refused naming the figures, and the
// periods a work of an exchange file takes once imported, which its cells are counted over.

#include "client/budget-io/calc/LimitesOrcamento.h"

#include <QTest>

using namespace vosk::budgetio;

class TstTamanhoCronograma : public QObject
{
    Q_OBJECT

private slots:
    void foraDoCronograma_data();
    void foraDoCronograma();
    void periodosObraImportada_data();
    void periodosObraImportada();
    void foraDasLinhasOrcamento_data();
    void foraDasLinhasOrcamento();
};

void TstTamanhoCronograma::foraDoCronograma_data()
{
    QTest::addColumn<bool>("empreendimento");
    QTest::addColumn<qint64>("linhas");
    QTest::addColumn<qint64>("periodos");
    QTest::addColumn<QString>("motivo"); // empty: within the bound

    QTest::newRow("a work of 5,000 rows over 48 months")
        << false << qint64(5000) << qint64(48) << QString();
    QTest::newRow("a work at its bound: 32,768 rows over 8 periods")
        << false << qint64(32768) << qint64(8) << QString();
    QTest::newRow("a work at its bound: 512 rows over 512 periods")
        << false << qint64(512) << qint64(512) << QString();
    QTest::newRow("a work without rows over 999 periods")
        << false << qint64(0) << qint64(999) << QString();
    QTest::newRow("a work just past its bound: 263 rows over 999 periods")
        << false << qint64(263) << qint64(999)
        << "o cronograma da obra 01 teria 262737 células (263 linhas do orçamento em 999 "
           "períodos), e o cronograma de uma obra vai até 262144 células, mais do que um "
           "orçamento real precisa: cada célula, uma linha do orçamento num período, é guardada e "
           "montada sempre que o cronograma é aberto.";
    QTest::newRow("a work of the most rows over the most periods")
        << false << qint64(32768) << qint64(999)
        << "teria 32735232 células (32768 linhas do orçamento em 999 períodos), e o cronograma "
           "de uma obra vai até 262144 células";
    QTest::newRow("an undertaking of eight works of 1,000 rows over 32 months")
        << true << qint64(8000) << qint64(32) << QString();
    QTest::newRow("an undertaking at its bound: 16,384 rows over 16 periods")
        << true << qint64(16384) << qint64(16) << QString();
    QTest::newRow("an undertaking just past its bound: 263 rows over 999 periods")
        << true << qint64(263) << qint64(999)
        << "o cronograma do empreendimento teria 262737 células (263 linhas do orçamento em 999 "
           "períodos), e o cronograma de um empreendimento vai até 262144 células, mais do que um "
           "orçamento real precisa:";
    QTest::newRow("an undertaking of 100,000 rows over 999 periods")
        << true << qint64(100000) << qint64(999) << "teria 99900000 células";
}

void TstTamanhoCronograma::foraDoCronograma()
{
    QFETCH(bool, empreendimento);
    QFETCH(qint64, linhas);
    QFETCH(qint64, periodos);
    QFETCH(QString, motivo);
    const QString recusa = ForaDoCronograma(
        empreendimento ? EscopoCronograma::Empreendimento : EscopoCronograma::Obra,
        empreendimento ? QStringLiteral("do empreendimento") : QStringLiteral("da obra 01"), linhas,
        periodos);
    if (motivo.isEmpty())
        QCOMPARE(recusa, QString());
    else
        QVERIFY2(recusa.contains(motivo), qPrintable(recusa));
}

void TstTamanhoCronograma::foraDasLinhasOrcamento_data()
{
    QTest::addColumn<qint64>("linhas");
    QTest::addColumn<QString>("motivo"); // empty: within the bound

    QTest::newRow("five works of 4,000 rows") << qint64(20000) << QString();
    QTest::newRow("at the bound") << qint64(32768) << QString();
    QTest::newRow("just past it")
        << qint64(32769)
        << "as obras do empreendimento trazem 32769 linhas de orçamento, e um empreendimento vai "
           "até 32768: calculado, ele é gravado de uma só vez, numa só mensagem ao servidor, com "
           "cada linha calculada.";
    QTest::newRow("262,144 rows over one period (a schedule within its bound)")
        << qint64(262144) << "trazem 262144 linhas de orçamento";
}

void TstTamanhoCronograma::foraDasLinhasOrcamento()
{
    QFETCH(qint64, linhas);
    QFETCH(QString, motivo);
    const QString recusa = ForaDasLinhasOrcamento(linhas);
    if (motivo.isEmpty())
        QCOMPARE(recusa, QString());
    else
        QVERIFY2(recusa.contains(motivo), qPrintable(recusa));
}

void TstTamanhoCronograma::periodosObraImportada_data()
{
    QTest::addColumn<QVariant>("inicio");
    QTest::addColumn<QVariant>("periodosObra");
    QTest::addColumn<qint64>("periodos"); // the undertaking's
    QTest::addColumn<qint64>("esperado");

    QTest::newRow("a work that fits keeps its count")
        << QVariant(3) << QVariant(4) << qint64(12) << qint64(4);
    QTest::newRow("a work ending in the last period")
        << QVariant(9) << QVariant(4) << qint64(12) << qint64(4);
    QTest::newRow("a work past the last period takes the undertaking's")
        << QVariant(10) << QVariant(4) << qint64(12) << qint64(12);
    QTest::newRow("a work longer than the undertaking takes the undertaking's")
        << QVariant(1) << QVariant(999) << qint64(12) << qint64(12);
    QTest::newRow("an empty start is period 1")
        << QVariant() << QVariant(12) << qint64(12) << qint64(12);
    QTest::newRow("an empty count takes the undertaking's")
        << QVariant(1) << QVariant() << qint64(999) << qint64(999);
}

void TstTamanhoCronograma::periodosObraImportada()
{
    QFETCH(QVariant, inicio);
    QFETCH(QVariant, periodosObra);
    QFETCH(qint64, periodos);
    QFETCH(qint64, esperado);
    QCOMPARE(PeriodosObraImportada(inicio, periodosObra, periodos), esperado);
}

QTEST_APPLESS_MAIN(TstTamanhoCronograma)
#include "tst_tamanhocronograma.moc"
