/*
 * Checks vosk::SepararTexto, which splits a text on a one-character delimiter with CSV-like
 * quoting, against a table of cases, and checks vosk::IIf. The separarTexto_data rows feed
 * separarTexto through QFETCH, one comparison per row.
 */
#include "core/Texto.h"

#include <QTest>

class TstTexto : public QObject
{
    Q_OBJECT

private slots:
    void separarTexto_data();
    void separarTexto();
    void iif();
};

// The rows pin down the splitting rules. Blanks around an item are dropped, and a blank outside
// quotes also ends an item. Quotes keep blanks and delimiters, and a doubled quote inside quotes
// gives one quote. An unclosed quote runs to the end of the text. Text after a closing quote
// starts a new item, while a quote inside an unquoted item is kept.
void TstTexto::separarTexto_data()
{
    QTest::addColumn<QString>("delimitador");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("itens");

    QTest::newRow("source list") << ";"
                                 << "SINAPI;VOSK;DER" << QStringList {"SINAPI", "VOSK", "DER"};
    QTest::newRow("empty text") << ";"
                                << "" << QStringList {};
    QTest::newRow("blanks only") << ";"
                                 << "   " << QStringList {};
    QTest::newRow("blanks around items dropped") << ";"
                                                 << "  A ; B  " << QStringList {"A", "B"};
    QTest::newRow("blank outside quotes ends an item")
        << ";"
        << "DER MG;VOSK" << QStringList {"DER", "MG", "VOSK"};
    QTest::newRow("quotes keep blanks and delimiters")
        << ";"
        << "\"DER MG\";\"a;b\"" << QStringList {"DER MG", "a;b"};
    QTest::newRow("doubled quote inside quotes")
        << ";"
        << "\"diz \"\"oi\"\"\";x" << QStringList {"diz \"oi\"", "x"};
    // An empty item between two delimiters, or at either end, is kept as "".
    QTest::newRow("empty item between delimiters") << ";"
                                                   << "A;;B" << QStringList {"A", "", "B"};
    QTest::newRow("delimiter at the end") << ";"
                                          << "A;" << QStringList {"A", ""};
    // Unlike "A;", a blank after the trailing delimiter yields no empty item.
    QTest::newRow("delimiter then blank at the end") << ";"
                                                     << "A; " << QStringList {"A"};
    QTest::newRow("leading delimiter") << ";"
                                       << ";A" << QStringList {"", "A"};
    QTest::newRow("unclosed quote runs to the end") << ";"
                                                    << "\"abc;def" << QStringList {"abc;def"};
    QTest::newRow("text after closing quote is a new item")
        << ";"
        << "\"ab\"cd;e" << QStringList {"ab", "cd", "e"};
    QTest::newRow("quote inside an item is kept") << ";"
                                                  << "ab\"cd\";e" << QStringList {"ab\"cd\"", "e"};
    QTest::newRow("comma delimiter") << ","
                                     << "1,2, 3" << QStringList {"1", "2", "3"};
    // The explicit length 5 keeps the NUL inside the QString, so the splitter sees it; "C" after
    // it is not returned.
    QTest::newRow("NUL ends the text")
        << ";" << QString::fromUtf16(u"A;B\0C", 5) << QStringList {"A", "B"};
}

void TstTexto::separarTexto()
{
    QFETCH(QString, delimitador);
    QFETCH(QString, texto);
    QFETCH(QStringList, itens);
    // Only the first character of the delimiter column is passed.
    QCOMPARE(vosk::SepararTexto(delimitador.at(0), texto), itens);
}

void TstTexto::iif()
{
    // IIf yields its second argument when the condition is true and its third when it is false;
    // the result compares equal to a QString.
    QCOMPARE(vosk::IIf(true, "sim", "não"), QStringLiteral("sim"));
    QCOMPARE(vosk::IIf(false, "sim", "não"), QStringLiteral("não"));
}

QTEST_GUILESS_MAIN(TstTexto)
#include "tst_texto.moc"
