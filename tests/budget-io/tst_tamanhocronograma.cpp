// What a schedule from a file may hold, as tables of cases: an undertaking's cells (every work's
// budget rows and two total rows in each of its periods, and the undertaking's grid of a row per
// work, per budget row and its two total rows in each of its periods) within their bound or
// refused naming the figures, the budget rows an undertaking holds, and the periods a work of an
// exchange file takes once imported, which its cells are counted over.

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
    QTest::addColumn<QList<qint64>>("linhas"); // each work's budget rows
    QTest::addColumn<QList<qint64>>("periodosObras"); // each work's periods
    QTest::addColumn<qint64>("periodos"); // the undertaking's
    QTest::addColumn<QString>("motivo"); // empty: within the bound

    using L = QList<qint64>;
    QTest::newRow("a work of 2,000 rows over 48 months (192,240 cells)")
        << L {2000} << L {48} << qint64(48) << QString();
    QTest::newRow("a work of 1,000 rows over 98 weeks (196,490 cells)")
        << L {1000} << L {98} << qint64(98) << QString();
    QTest::newRow("a work at the rows' bound over 15 periods (184,395 cells)")
        << L {6144} << L {15} << qint64(15) << QString();
    QTest::newRow("a work at the rows' bound over 16 periods")
        << L {6144} << L {16} << qint64(16)
        << "o cronograma do empreendimento teria 196688 células: 98336 nas linhas que sua obra "
           "guarda (cada linha do orçamento e as duas linhas de total, em cada período da obra) e "
           "98352 na grade do empreendimento (uma linha por obra, por linha do orçamento e as "
           "duas de total, em cada um de seus 16 períodos); o cronograma de um empreendimento vai "
           "até 196608 células, mais do que um orçamento real precisa: cada uma é guardada e "
           "montada sempre que o cronograma é aberto ou calculado.";
    QTest::newRow("a work of 95 rows over 999 periods (194,805 cells)")
        << L {95} << L {999} << qint64(999) << QString();
    QTest::newRow("a work of 96 rows over 999 periods")
        << L {96} << L {999} << qint64(999)
        << "teria 196803 células: 97902 nas linhas que sua obra guarda";
    // Works without budget rows still store their total rows, and have a row in the grid.
    QTest::newRow("64 works without rows over 999 periods (193,806 cells)")
        << L(64, 0) << L(64, 999) << qint64(999) << QString();
    QTest::newRow("65 works without rows over 999 periods")
        << L(65, 0) << L(65, 999) << qint64(999)
        << "o cronograma do empreendimento teria 196803 células: 129870 nas linhas que cada uma "
           "de suas 65 obras guarda (cada linha do orçamento e as duas linhas de total, em cada "
           "período da obra) e 66933 na grade do empreendimento (uma linha por obra, por linha "
           "do orçamento e as duas de total, em cada um de seus 999 períodos)";
    QTest::newRow("1,000 works without rows over 999 periods")
        << L(1000, 0) << L(1000, 999) << qint64(999) << "teria 2998998 células";
    // A work over fewer periods than the undertaking's stores fewer rows; the grid is over the
    // undertaking's.
    QTest::newRow("two works of 90 rows, over 12 and 999 of 999 periods")
        << L {90, 90} << L {12, 999} << qint64(999)
        << "teria 276828 células: 93012 nas linhas que cada uma de suas 2 obras guarda";
    QTest::newRow("two works of 90 rows over 12 of 999 periods (186,024 cells)")
        << L {90, 90} << L {12, 12} << qint64(999) << QString();
}

void TstTamanhoCronograma::foraDoCronograma()
{
    QFETCH(QList<qint64>, linhas);
    QFETCH(QList<qint64>, periodosObras);
    QFETCH(qint64, periodos);
    QFETCH(QString, motivo);
    QList<ObraCronogramaContada> obras;
    for (qsizetype o = 0; o < linhas.size(); ++o)
        obras.append({linhas[o], periodosObras[o]});
    const QString recusa = ForaDoCronograma(obras, periodos);
    if (motivo.isEmpty())
        QCOMPARE(recusa, QString());
    else
        QVERIFY2(recusa.contains(motivo), qPrintable(recusa));
}

void TstTamanhoCronograma::foraDasLinhasOrcamento_data()
{
    QTest::addColumn<qint64>("linhas");
    QTest::addColumn<QString>("motivo"); // empty: within the bound

    QTest::newRow("four works of 1,500 rows") << qint64(6000) << QString();
    QTest::newRow("at the bound") << qint64(6144) << QString();
    QTest::newRow("just past it")
        << qint64(6145)
        << "as obras do empreendimento trazem 6145 linhas de orçamento, e um empreendimento vai "
           "até 6144: calculado, ele é gravado de uma só vez, numa só mensagem ao servidor, com "
           "cada linha calculada.";
    QTest::newRow("as many as a contractor file's codes once gave")
        << qint64(32768) << "trazem 32768 linhas de orçamento";
    QTest::newRow("262,144 rows, as a former bound let through")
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
