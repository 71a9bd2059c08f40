/*
 * Tests the Brazilian number entry at three levels: normalizarNumeroDigitado turns typed text into
 * a plain form without thousand dots, or nothing when refused; ValidadorNumero tells whether text
 * being typed is acceptable, may still become acceptable, or is invalid; and a DBNumberEdit bound
 * to a field is typed into key by key and then left, which writes the field. Refused text leaves
 * the field null, reports one message through the DataSource and stays in the edit as typed.
 */
#include "client/data/ClientDataSet.h"
#include "client/widgets/DBNumberEdit.h"
#include "client/widgets/DataSource.h"
#include "tests/widgets/DadosTeste.h"

#include <QTest>
#include <QVBoxLayout>

using namespace vosk;
using namespace vosk::widgets;
using data::ClientDataSet;
using packet::FieldType;

// The number edit in the Brazilian form: the typed text, what the field stores, what it shows.
class TstNumero : public QObject
{
    Q_OBJECT
private slots:
    void normalizar_data();
    void normalizar();
    void validador_data();
    void validador();
    void digitado_data();
    void digitado();
};

// '.' is taken only as a thousands dot between digits and ',' as the decimal mark; a leading comma
// gets a 0, a trailing comma and surrounding spaces are dropped, and empty stays empty.
void TstNumero::normalizar_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("decimais");
    QTest::addColumn<QString>("esperado"); // "!" when refused

    QTest::newRow("milhares e decimais") << "1.234,50" << true << "1234,50";
    QTest::newRow("sem milhares") << "1234,5" << true << "1234,5";
    QTest::newRow("ponto só separa milhares") << "1.234" << true << "1234";
    QTest::newRow("negativo") << "-0,5" << true << "-0,5";
    QTest::newRow("vírgula sem inteiros") << ",25" << true << "0,25";
    QTest::newRow("vírgula final") << "12," << true << "12";
    QTest::newRow("espaços em volta") << "  7  " << true << "7";
    QTest::newRow("vazio") << "" << true << "";
    QTest::newRow("inteiro com milhares") << "1.234" << false << "1234";
    // Without decimals any comma refuses the text.
    QTest::newRow("inteiro não aceita decimais") << "12,5" << false << "!";
    QTest::newRow("duas vírgulas") << "1,2,3" << true << "!";
    QTest::newRow("pontos seguidos") << "1..2" << true << "!";
    QTest::newRow("ponto inicial") << ".5" << true << "!";
    QTest::newRow("ponto depois da vírgula") << "1,2.3" << true << "!";
    QTest::newRow("ponto antes da vírgula") << "1.,5" << true << "!";
    QTest::newRow("letras") << "12a" << true << "!";
    QTest::newRow("só o sinal") << "-" << true << "!";
    QTest::newRow("sinal no fim") << "5-" << true << "!";
}

void TstNumero::normalizar()
{
    QFETCH(QString, texto);
    QFETCH(bool, decimais);
    QFETCH(QString, esperado);
    const auto n = normalizarNumeroDigitado(texto, decimais);
    // An empty optional (refused) is turned into "!" to match the data.
    QCOMPARE(n.value_or(QStringLiteral("!")), esperado);
}

// Text that could still become a number while typing ("-", ",", "1.") is Intermediate; a trailing
// comma is Acceptable when decimals are allowed and Invalid when not; empty is Acceptable.
void TstNumero::validador_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("decimais");
    QTest::addColumn<int>("estado");

    const int ok = QValidator::Acceptable, meio = QValidator::Intermediate,
              nao = QValidator::Invalid;
    QTest::newRow("número") << "1.234,5" << true << ok;
    QTest::newRow("sinal a caminho") << "-" << true << meio;
    QTest::newRow("vírgula a caminho") << "," << true << meio;
    QTest::newRow("milhar a caminho") << "1." << true << meio;
    QTest::newRow("vírgula final") << "1," << true << ok;
    QTest::newRow("letra") << "a" << true << nao;
    QTest::newRow("segunda vírgula") << "1,2," << true << nao;
    QTest::newRow("vírgula em inteiro") << "12," << false << nao;
    QTest::newRow("vazio") << "" << false << ok;
}

void TstNumero::validador()
{
    QFETCH(QString, texto);
    QFETCH(bool, decimais);
    QFETCH(int, estado);
    ValidadorNumero v(decimais);
    // The cursor sits at the end of the text, as after typing it.
    int posicao = int(texto.size());
    QCOMPARE(int(v.validate(texto, posicao)), estado);
}

// Each row types keys into the edit, then checks the field's stored text and the edit's shown text
// through the field's "#,##0.00" display format.
void TstNumero::digitado_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("escala");
    QTest::addColumn<QString>("teclas"); // '#' is the keypad's decimal key
    QTest::addColumn<QString>("armazenado"); // the field's plain text; "null"; "!" refused
    QTest::addColumn<QString>("exibido"); // through "#,##0.00"; refused: as typed

    const int numeric = int(FieldType::Numeric), inteiro = int(FieldType::Integer),
              flutuante = int(FieldType::Float);
    QTest::newRow("milhares e centavos") << numeric << 2 << "1.234,5"
                                         << "1234,50"
                                         << "1.234,50";
    QTest::newRow("tecla decimal do teclado numérico") << numeric << 2 << "12#75"
                                                       << "12,75"
                                                       << "12,75";
    QTest::newRow("ponto como milhar") << numeric << 2 << "1.000"
                                       << "1000,00"
                                       << "1.000,00";
    // Rounding to scale 2 takes the half away from zero: 2,675 becomes 2,68.
    QTest::newRow("arredonda metade para longe do zero") << numeric << 2 << "2,675"
                                                         << "2,68"
                                                         << "2,68";
    // Stored at scale 4, -0,00005 rounds to -0,0001; shown with two decimals it becomes "0,00"
    // with no sign.
    QTest::newRow("negativo") << numeric << 4 << "-0,00005"
                              << "-0,0001"
                              << "0,00";
    QTest::newRow("letras recusadas") << numeric << 2 << "a1b,c5"
                                      << "!"
                                      << "a1b,c5";
    QTest::newRow("segunda vírgula recusada") << numeric << 2 << "1,2,3"
                                              << "!"
                                              << "1,2,3";
    QTest::newRow("vazio é nulo") << numeric << 2 << ""
                                  << "null"
                                  << "";
    QTest::newRow("inteiro recusa decimais") << inteiro << 0 << "12,5"
                                             << "!"
                                             << "12,5";
    // An integer field still shows through the display format, so 1234567 shows as "1.234.567,00".
    QTest::newRow("inteiro com milhares") << inteiro << 0 << "1.234.567"
                                          << "1234567"
                                          << "1.234.567,00";
    QTest::newRow("flutuante") << flutuante << 0 << "0,1"
                               << "0,1"
                               << "0,10";
}

void TstNumero::digitado()
{
    QFETCH(int, tipo);
    QFETCH(int, escala);
    QFETCH(QString, teclas);
    QFETCH(QString, armazenado);
    QFETCH(QString, exibido);

    ClientDataSet ds;
    auto *campo
        = ds.addField(QStringLiteral("valor"), FieldType(tipo), 0, data::FieldKind::Data, escala);
    campo->displayFormat = QStringLiteral("#,##0.00");
    ds.addField(QStringLiteral("outro"), FieldType::String, 10);
    ds.createDataSet();
    DataSource fonte(&ds);
    QWidget janela;
    auto *layout = new QVBoxLayout(&janela);
    auto *edit = new DBNumberEdit(&fonte, QStringLiteral("valor"));
    auto *outro = new DBNumberEdit(&fonte, QStringLiteral("outro"));
    layout->addWidget(edit);
    layout->addWidget(outro);
    QStringList erros;
    connect(&fonte, &DataSource::erro, &fonte, [&erros](const QString &m) { erros << m; });
    QVERIFY(dadosteste::mostrar(janela));
    edit->setFocus();
    for (const QChar c : teclas) {
        // '#' stands for the keypad's decimal key, sent as a period with the keypad modifier,
        // which writes a comma in the stored value.
        if (c == QLatin1Char('#'))
            QTest::keyClick(edit, Qt::Key_Period, Qt::KeypadModifier);
        else
            QTest::keyClick(edit, c.toLatin1());
    }
    // Moving the focus to the other edit is what writes the typed text to the field.
    outro->setFocus();
    if (armazenado == QLatin1String("!")) {
        // Refused whole, with its message; every key typed stays there to be mended.
        QCOMPARE(erros.size(), 1);
        QVERIFY2(
            erros.constFirst().startsWith(QStringLiteral("'%1' não é um valor válido").arg(teclas)),
            qPrintable(erros.constFirst()));
        QVERIFY(campo->isNull());
        QCOMPARE(edit->text(), exibido);
        return;
    }
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'|')));
    // After the post the field is compared as its plain text, or "null" when it holds no value.
    ds.post();
    QCOMPARE(campo->isNull() ? QStringLiteral("null") : campo->asString(), armazenado);
    QCOMPARE(edit->text(), exibido);
}

QTEST_MAIN(TstNumero)
#include "tst_numero.moc"
