// The manual collection's save plan (only what the user changed is written, as "M") and the
// current collection date.

#include "client/pricebase/calc/ColetaManual.h"

#include <QTest>

using namespace vosk::pricebase;

namespace {

// Both dates are at 09:00 UTC and differ only by day; `Texto` prints only the day of the month, so
// 5 against 6 is what shows a changed date in the expected strings.
const QDateTime Dia5(QDate(2024, 3, 5), QTime(9, 0), Qt::UTC);
const QDateTime Dia6(QDate(2024, 3, 6), QTime(9, 0), Qt::UTC);

ChaveItem Vosk(int codigo)
{
    return {QStringLiteral("VOSK"), codigo};
}

// Writes the plan as "<type> <code>" per change, joined by "; ". Inserts and alters also get the
// price at two decimals and the day of the month. An empty plan gives "", which is what the
// "nothing" rows expect.
QString Texto(const QList<AlteracaoColeta> &plano)
{
    QStringList partes;
    for (const AlteracaoColeta &a : plano) {
        // Any type other than `Inserir` or `Alterar` is printed as "excluir", so only deletes lose
        // the price and day suffix.
        const char *tipo = a.tipo == TipoAlteracaoColeta::Inserir ? "inserir"
            : a.tipo == TipoAlteracaoColeta::Alterar              ? "alterar"
                                                                  : "excluir";
        partes.append(QStringLiteral("%1 %2").arg(QLatin1String(tipo)).arg(a.insumo.codigo));
        if (a.tipo != TipoAlteracaoColeta::Excluir)
            partes.last() += QStringLiteral(" %1 dia %2")
                                 .arg(QString::number(a.preco, 'f', 2))
                                 .arg(a.data.date().day());
    }
    return partes.join(QStringLiteral("; "));
}

// Stored: VOSK 1 electronic 42.50 on the 5th, VOSK 2 manual 58.00 on the 5th.
QHash<ChaveItem, PrecoArmazenado> Armazenados()
{
    // Only inputs 1 and 2 have stored prices. For inputs 3 and 4 a row can only produce an insert
    // or nothing, never an alter or a delete.
    return {{Vosk(1), {QStringLiteral("E"), Dia5, 42.50}},
        {Vosk(2), {QStringLiteral("M"), Dia5, 58.00}}};
}

// The date defaults to `Dia5`, the stored date. A row then differs from what is stored only by its
// price or its changed flag, unless a date is passed.
LinhaColeta Linha(int codigo, std::optional<double> preco, bool alterada, QDateTime data = Dia5)
{
    return {Vosk(codigo), data, preco, alterada};
}

} // namespace

// Needed so `QList<LinhaColeta>` can be a QTest data column and be fetched with `QFETCH`.
Q_DECLARE_METATYPE(QList<LinhaColeta>)

class TstColetaManual : public QObject
{
    Q_OBJECT

private slots:
    void plano_data();
    void plano();
    void dataCorrente();
};

void TstColetaManual::plano_data()
{
    QTest::addColumn<QList<LinhaColeta>>("linhas");
    QTest::addColumn<QString>("esperado");
    // No row has its changed flag set, so no change is planned, even for input 3 without a price.
    QTest::newRow("nothing changed: the electronic quote stays") << QList<LinhaColeta> {
        Linha(1, 42.50, false), Linha(2, 58.00, false),
        Linha(3, std::nullopt, false)} << "";
    QTest::newRow("only the changed row is written") << QList<LinhaColeta> {Linha(1, 42.50, false),
        Linha(2, 59.00, true)} << "alterar 2 59.00 dia 5";
    QTest::newRow("an electronic quote typed over becomes manual")
        << QList<LinhaColeta> {Linha(1, 43.00, true, Dia6)} << "alterar 1 43.00 dia 6";
    // The row is flagged as changed, but its price and date equal the stored ones, so no write is
    // planned.
    QTest::newRow("typed again as it was: nothing")
        << QList<LinhaColeta> {Linha(1, 42.50, true)} << "";
    QTest::newRow("only the date changed")
        << QList<LinhaColeta> {Linha(2, 58.00, true, Dia6)} << "alterar 2 58.00 dia 6";
    QTest::newRow("a new price is inserted")
        << QList<LinhaColeta> {Linha(3, 5.20, true, Dia6)} << "inserir 3 5.20 dia 6";
    QTest::newRow("erasing a stored price deletes it")
        << QList<LinhaColeta> {Linha(2, std::nullopt, true)} << "excluir 2";
    QTest::newRow("typing 0 deletes it too")
        << QList<LinhaColeta> {Linha(1, 0.0, true)} << "excluir 1";
    // Erasing input 3 and typing 0 on input 4 both plan nothing, because neither has a stored
    // price to delete.
    QTest::newRow("erasing where nothing is stored: nothing")
        << QList<LinhaColeta> {Linha(3, std::nullopt, true), Linha(4, 0.0, true)} << "";
}

void TstColetaManual::plano()
{
    QFETCH(QList<LinhaColeta>, linhas);
    QFETCH(QString, esperado);
    QCOMPARE(Texto(PlanejarGravacaoColeta(Armazenados(), linhas)), esperado);
}

void TstColetaManual::dataCorrente()
{
    const QDateTime hoje(QDate(2024, 3, 10), QTime(14, 0), Qt::UTC);
    DataCorrenteColeta data(hoje);
    // A null date takes the current date, and a given date is kept as it is.
    QCOMPARE(data.paraLinha({}), hoje);
    QCOMPARE(data.paraLinha(Dia5), Dia5);
    // A row posted with the day before: the next row typed without date takes that date.
    const QDateTime ontem = hoje.addDays(-1);
    // Saving a row dated yesterday makes yesterday the current date for the next undated row.
    data.aoGravar(ontem, hoje);
    QCOMPARE(data.paraLinha({}), ontem);
    // A row posted without date: today again.
    data.aoGravar({}, hoje);
    QCOMPARE(data.atual(), hoje);
    data.aoGravar(Dia6, hoje);
    // `reiniciar` brings the current date back to today even after a save dated the 6th.
    data.reiniciar(hoje);
    QCOMPARE(data.atual(), hoje);
}

QTEST_APPLESS_MAIN(TstColetaManual)
#include "tst_coletamanual.moc"
