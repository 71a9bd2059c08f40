// The computations of the collection's closing and analysis: variations, row colours, prices
// per unit and the analysis report's quote columns.

#include "client/pricebase/calc/AnaliseColeta.h"

#include <QTest>

using namespace vosk::pricebase;

// Registering these types lets them be stored in QVariant-based test data, so `CorFechamento` can
// be a column fetched by QFETCH.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(CorFechamento)

namespace {

const std::optional<double> Vazia;

QString Texto(const std::optional<double> &v)
{
    // Values are shown with two decimals, and an absent value is shown as "(vazia)", which the
    // rows below expect literally.
    return v ? QString::number(*v, 'f', 2) : QStringLiteral("(vazia)");
}

QString Texto(const QList<ColunaCotacao> &colunas)
{
    QStringList partes;
    for (const ColunaCotacao &c : colunas) {
        // Any colour other than blue or red is written as "preto".
        const char *cor = c.cor == CorCotacao::Azul ? "azul"
            : c.cor == CorCotacao::Vermelho         ? "vermelho"
                                                    : "preto";
        partes.append(QStringLiteral("%1|%2|%3|%4")
                          .arg(c.fornecedor, c.unidadeFator, c.preco, QLatin1String(cor)));
    }
    return partes.join(QStringLiteral("; "));
}

CotacaoAnalise Cotacao(int fornecedor, double preco, double fator = 1)
{
    // Each quote gets the supplier number, a name "F" plus that number, the unit "UN", the factor
    // and the price. The factor defaults to 1.
    return {fornecedor, QStringLiteral("F%1").arg(fornecedor), QStringLiteral("UN"), fator, preco};
}

} // namespace

class TstAnaliseColeta : public QObject
{
    Q_OBJECT

private slots:
    void variacoes_data();
    void variacoes();
    void corDaLinha_data();
    void corDaLinha();
    void precoColetadoHistorico_data();
    void precoColetadoHistorico();
    void colunasDasCotacoes_data();
    void colunasDasCotacoes();
};

void TstAnaliseColeta::variacoes_data()
{
    QTest::addColumn<double>("anterior");
    QTest::addColumn<double>("adotado");
    QTest::addColumn<double>("previsto");
    QTest::addColumn<QString>("fechamento");
    QTest::addColumn<QString>("analise");
    // clang-format off
    QTest::newRow("adopted 11.50 over 10.00")          << 10.00 << 11.50 << 0.00  << "15.00"    << "15.00";
    QTest::newRow("adopted wins over calculated")      << 10.00 << 11.50 << 9.00  << "15.00"    << "15.00";
    // With no adopted price the calculated one is used: (9.00 − 10.00) / 10.00 × 100 = −10.00.
    QTest::newRow("adopted 0, calculated 9.00")        << 10.00 << 0.00  << 9.00  << "-10.00"   << "-10.00";
    // A zero previous price leaves both variations empty when an adopted price exists. With
    // nothing adopted, only the closing one is empty and the analysis shows 0.00.
    QTest::newRow("no previous price")                 << 0.00  << 11.50 << 9.00  << "(vazia)"  << "(vazia)";
    QTest::newRow("neither price")                     << 10.00 << 0.00  << 0.00  << "0.00"     << "0.00";
    QTest::newRow("nothing at all")                    << 0.00  << 0.00  << 0.00  << "(vazia)"  << "0.00";
    QTest::newRow("no previous, calculated only")      << 0.00  << 0.00  << 9.00  << "(vazia)"  << "0.00";
    // 0.03 / 0.85 × 100 = 3.529..., shown as 3.53.
    QTest::newRow("cement 0.85 to 0.88")               << 0.85  << 0.00  << 0.88  << "3.53"     << "3.53";
    // 0.01 / 8.00 × 100 = 0.125 exactly, and the expected 0.13 (−0.13 below) shows halves rounding
    // away from zero.
    QTest::newRow("0.125 % rounds away from zero")     << 8.00  << 8.01  << 0.00  << "0.13"     << "0.13";
    QTest::newRow("-0.125 % rounds away from zero")    << 8.00  << 7.99  << 0.00  << "-0.13"    << "-0.13";
    // 1 / 800000 × 100 = 0.000125, which rounds to 0.00.
    QTest::newRow("a cent on 800,000.00")              << 800000.00 << 0.00 << 800001.00 << "0.00" << "0.00";
    // clang-format on
}

void TstAnaliseColeta::variacoes()
{
    QFETCH(double, anterior);
    QFETCH(double, adotado);
    QFETCH(double, previsto);
    QFETCH(QString, fechamento);
    QFETCH(QString, analise);
    // Both variations are checked on the same input, since the closing and the analysis differ
    // only where the previous price is zero.
    QCOMPARE(Texto(VariacaoFechamento(anterior, adotado, previsto)), fechamento);
    QCOMPARE(Texto(VariacaoAnalise(anterior, adotado, previsto)), analise);
}

void TstAnaliseColeta::corDaLinha_data()
{
    QTest::addColumn<double>("adotado");
    QTest::addColumn<double>("previsto");
    QTest::addColumn<QString>("coleta");
    QTest::addColumn<CorFechamento>("cor");
    // clang-format off
    QTest::newRow("calculated 0, no adopted: red")   << 0.0  << 0.0  << "C" << CorFechamento::SemPreco;
    QTest::newRow("then adopted: green")             << 12.0 << 0.0  << "C" << CorFechamento::AdotadoPeloUsuario;
    QTest::newRow("indexed: navy")                   << 0.0  << 11.0 << "B" << CorFechamento::Indexado;
    QTest::newRow("indexed and adopted: green")      << 11.0 << 11.0 << "B" << CorFechamento::AdotadoPeloUsuario;
    QTest::newRow("collected: black")                << 0.0  << 0.88 << "A" << CorFechamento::Coletado;
    QTest::newRow("indexed without price: red")      << 0.0  << 0.0  << "B" << CorFechamento::SemPreco;
    // clang-format on
}

void TstAnaliseColeta::corDaLinha()
{
    QFETCH(double, adotado);
    QFETCH(double, previsto);
    QFETCH(QString, coleta);
    QFETCH(CorFechamento, cor);
    QCOMPARE(CorDaLinhaFechamento(adotado, previsto, coleta), cor);
}

void TstAnaliseColeta::precoColetadoHistorico_data()
{
    QTest::addColumn<double>("fatorRelacao");
    QTest::addColumn<double>("fatorInsumo");
    QTest::addColumn<double>("esperado");
    // The quoted 120.00 is divided by the relation factor, for example 120 / 12 = 10. When that
    // factor is 0, the input's factor is used instead: 120 / 12 = 10.
    QTest::newRow("box of 12, relation factor 12") << 12.0 << 1.0 << 10.0;
    QTest::newRow("relation factor 0, input factor 12") << 0.0 << 12.0 << 10.0;
    QTest::newRow("both factors 1") << 1.0 << 1.0 << 120.0;
    QTest::newRow("relation 0, input 1: as quoted") << 0.0 << 1.0 << 120.0;
    // A nonzero relation factor is used even when the input's factor differs: 120 / 4 = 30.
    QTest::newRow("relation factor wins over input's") << 4.0 << 12.0 << 30.0;
}

void TstAnaliseColeta::precoColetadoHistorico()
{
    QFETCH(double, fatorRelacao);
    QFETCH(double, fatorInsumo);
    QFETCH(double, esperado);
    QCOMPARE(PrecoColetadoHistorico(120.0, fatorRelacao, fatorInsumo), esperado);
}

void TstAnaliseColeta::colunasDasCotacoes_data()
{
    QTest::addColumn<QList<CotacaoAnalise>>("cotacoes");
    QTest::addColumn<int>("registrado");
    QTest::addColumn<QString>("esperado");
    // Limits 10.00 to 20.00 in every row.
    QTest::newRow("within, below and above the limits")
        << QList<CotacaoAnalise> {Cotacao(1, 9.99), Cotacao(2, 10.00), Cotacao(3, 20.00),
               Cotacao(4, 20.01)}
        << 0
        << "F1|UN/1|9,99|vermelho; F2|UN/1|10,00|preto; F3|UN/1|20,00|preto; "
           "F4|UN/1|20,01|vermelho";
    // The supplier number passed as recorded is blue, even though its 5.00 is below the lower
    // limit.
    QTest::newRow("the recorded supplier is blue even outside") << QList<CotacaoAnalise> {
        Cotacao(1, 5.00), Cotacao(2, 15.00)} << 1 << "F1|UN/1|5,00|azul; F2|UN/1|15,00|preto";
    // With only one quote, 99.00 stays black although it is above the upper limit.
    QTest::newRow("a single quote is never red")
        << QList<CotacaoAnalise> {Cotacao(7, 99.00)} << 0 << "F7|UN/1|99,00|preto";
    // Only five columns are produced. The recorded supplier 6 is the one left out, so no column is
    // blue.
    QTest::newRow("six quotes show the first five")
        << QList<CotacaoAnalise> {Cotacao(1, 11), Cotacao(2, 12), Cotacao(3, 13), Cotacao(4, 14),
               Cotacao(5, 15), Cotacao(6, 16)}
        << 6
        << "F1|UN/1|11,00|preto; F2|UN/1|12,00|preto; F3|UN/1|13,00|preto; "
           "F4|UN/1|14,00|preto; F5|UN/1|15,00|preto";
    // The shown price is per unit, price / factor: 45.00 / 50 = 0.90 and 12345.60 / 0.5 =
    // 24691.20. Both fall outside the limits, so both are red. They are written with a decimal
    // comma and a dot grouping thousands.
    QTest::newRow("a bag of 50 at 45.00 is 0.90; thousands grouped")
        << QList<CotacaoAnalise> {Cotacao(1, 45.00, 50), Cotacao(2, 12345.60, 0.5)} << 0
        << "F1|UN/50|0,90|vermelho; F2|UN/0,5|24.691,20|vermelho";
    // A zero factor leaves the price empty and the colour black, while the other column is still
    // computed.
    QTest::newRow("factor 0 has no price per unit") << QList<CotacaoAnalise> {Cotacao(1, 15.00, 0),
        Cotacao(2, 15.00)} << 0 << "F1|UN/0||preto; F2|UN/1|15,00|preto";
    // 0.25 / 2 = 0.125, shown as 0,13.
    QTest::newRow("price per unit rounds half away from zero")
        << QList<CotacaoAnalise> {Cotacao(1, 0.25, 2)} << 0 << "F1|UN/2|0,13|preto";
    // 10.05 / 0.3333 = 30.153..., shown as 30,15. The factor keeps its four decimals in the unit
    // text.
    QTest::newRow("a 4-decimal factor")
        << QList<CotacaoAnalise> {Cotacao(1, 10.05, 0.3333)} << 0 << "F1|UN/0,3333|30,15|preto";
}

void TstAnaliseColeta::colunasDasCotacoes()
{
    QFETCH(QList<CotacaoAnalise>, cotacoes);
    QFETCH(int, registrado);
    QFETCH(QString, esperado);
    // The limits 10.00 and 20.00 are fixed here for every row.
    QCOMPARE(Texto(ColunasDaAnalise(cotacoes, registrado, 10.00, 20.00)), esperado);
}

// The tests need no QApplication because they only call the computation functions.
QTEST_APPLESS_MAIN(TstAnaliseColeta)
#include "tst_analisecoleta.moc"
