/*
 * Tests the RTF writer and reader. A document holding every rich-text feature is written, checked
 * for 7-bit bytes, read back and compared paragraph by paragraph through descrever, then written
 * again to give identical bytes. Data-driven slots feed hand-written RTF to textoDoRtf and lerRtf
 * to cover unknown groups, escapes, code-page and Unicode characters, and where the last paragraph
 * ends. Most slots also write what they read and read it again, so the writer is checked against
 * the reader's own output.
 */
#include "client/widgets/Rtf.h"

#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

using namespace vosk::widgets;

namespace {

// Sets the family as a one-item list so that descrever can read it back with
// fontFamilies().value(0).
QTextCharFormat formato(const QString &fonte, qreal pontos)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList {fonte});
    f.setFontPointSize(pontos);
    return f;
}

QTextBlockFormat alinhado(Qt::Alignment a)
{
    QTextBlockFormat b;
    b.setAlignment(a);
    return b;
}

// Every feature of the rich-text tool bar, and the characters the texts hold.
void documentoCompleto(QTextDocument &doc)
{
    QTextCursor c(&doc);
    const QTextCharFormat normal = formato(QStringLiteral("Courier New"), 10);
    QTextCharFormat negrito = normal;
    negrito.setFontWeight(QFont::Bold);
    QTextCharFormat italico = normal;
    italico.setFontItalic(true);
    QTextCharFormat sublinhado = normal;
    sublinhado.setFontUnderline(true);
    QTextCharFormat tudo = negrito;
    tudo.setFontItalic(true);
    tudo.setFontUnderline(true);
    // The empty document already has one block, so the first paragraph gets its alignment by
    // setting the format, not by inserting a block.
    c.setBlockFormat(alinhado(Qt::AlignLeft));
    c.insertText(QStringLiteral("Normal, "), normal);
    c.insertText(QStringLiteral("negrito"), negrito);
    c.insertText(QStringLiteral(", "), normal);
    c.insertText(QStringLiteral("itálico"), italico);
    c.insertText(QStringLiteral(", "), normal);
    c.insertText(QStringLiteral("sublinhado"), sublinhado);
    c.insertText(QStringLiteral(" e "), normal);
    c.insertText(QStringLiteral("os três"), tudo);

    // Each insertBlock starts a paragraph with only the given alignment; the character format is
    // passed to every insertText instead.
    c.insertBlock(alinhado(Qt::AlignHCenter));
    QTextCharFormat vermelho = formato(QStringLiteral("DejaVu Sans"), 14);
    vermelho.setForeground(QColor(200, 0, 0));
    c.insertText(QStringLiteral("Centralizado em vermelho, 14 pontos"), vermelho);

    c.insertBlock(alinhado(Qt::AlignRight));
    QTextCharFormat azul = formato(QStringLiteral("Arial"), 8);
    azul.setForeground(QColor(0, 0, 255));
    c.insertText(QStringLiteral("À direita, Arial 8"), azul);

    c.insertBlock(alinhado(Qt::AlignJustify));
    // Mixes accented letters, the euro sign and guillemets, which Windows-1252 holds, with Ω,
    // which it does not, so both kinds of escape get written.
    c.insertText(QStringLiteral("Justificado: ação, coração, pêssego, über, €, «aspas» "
                                "e Ω fora da página 1252"),
        normal);

    c.insertBlock(alinhado(Qt::AlignLeft));
    QTextListFormat marcadores;
    marcadores.setStyle(QTextListFormat::ListDisc);
    marcadores.setIndent(1);
    // Makes the current block the first item of a disc list.
    c.createList(marcadores);
    c.insertText(QStringLiteral("Primeiro marcador"), normal);
    // Called with no format, so the new block keeps the list and becomes its second item.
    c.insertBlock();
    c.insertText(QStringLiteral("Segundo marcador com {chaves} e \\barra"), negrito);

    c.insertBlock(alinhado(Qt::AlignLeft));
    // Takes the new block out of the list if it is still in one, so the paragraphs after the
    // bullets are plain.
    if (QTextList *lista = c.currentList())
        lista->remove(c.block());
    c.insertText(
        QStringLiteral("Tab:\tfim") + QChar(0x2028) + QStringLiteral("nova linha"), normal);
    // Leaves an empty last paragraph, giving eight blocks in all: the bullets are blocks 4 and 5.
    c.insertBlock(alinhado(Qt::AlignLeft));
}

// One fragment reduced to plain values; cor stays empty when no foreground brush is set, so an
// unset colour is not mistaken for black.
struct Trecho
{
    QString texto, fonte;
    qreal pontos;
    int peso;
    bool italico, sublinhado;
    QString cor;
    bool operator==(const Trecho &) const = default;
};

// alinhamento keeps only the horizontal bits; lista is the list style, or 0 when the block is in
// no list.
struct Paragrafo
{
    QList<Trecho> trechos;
    int alinhamento;
    int lista;
    bool operator==(const Paragrafo &) const = default;
};

// Fragments split wherever the character format changes, so equal fragment counts show the formats
// survived as well as the text.
QList<Paragrafo> descrever(const QTextDocument &doc)
{
    QList<Paragrafo> saida;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        Paragrafo p;
        p.alinhamento = int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        // ListDisc is a negative style value, so it cannot be confused with the 0 used for a block
        // outside any list.
        p.lista = b.textList() ? int(b.textList()->format().style()) : 0;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            p.trechos.append({it.fragment().text(), f.fontFamilies().toStringList().value(0),
                f.fontPointSize(), f.fontWeight(), f.fontItalic(), f.fontUnderline(),
                f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name()
                                                            : QString()});
        }
        saida << p;
    }
    return saida;
}

} // namespace

class TstRtf : public QObject
{
    Q_OBJECT
private slots:
    void idaEVolta();
    void gruposDesconhecidosMantemOTexto_data();
    void gruposDesconhecidosMantemOTexto();
    void comoUmEditorGrava();
    void caracteres_data();
    void caracteres();
    void paragrafoFinal_data();
    void paragrafoFinal();
};

void TstRtf::idaEVolta()
{
    QTextDocument original;
    documentoCompleto(original);
    const QByteArray rtf = escreverRtf(original);
    QVERIFY(ehRtf(rtf));
    // Every byte must be below 128, so every non-ASCII character has to be written as an escape.
    for (const char c : rtf)
        QVERIFY2(uchar(c) < 128, "RTF is 7-bit");

    QTextDocument lido;
    lerRtf(rtf, &lido);
    const QList<Paragrafo> antes = descrever(original), depois = descrever(lido);
    QCOMPARE(depois.size(), antes.size());
    // Fields are compared one at a time so a failure names the paragraph, fragment and property
    // that differ.
    for (int i = 0; i < antes.size(); ++i) {
        QCOMPARE(depois.at(i).alinhamento, antes.at(i).alinhamento);
        QCOMPARE(depois.at(i).lista, antes.at(i).lista);
        QCOMPARE(depois.at(i).trechos.size(), antes.at(i).trechos.size());
        for (int k = 0; k < antes.at(i).trechos.size(); ++k) {
            const Trecho &a = antes.at(i).trechos.at(k), &d = depois.at(i).trechos.at(k);
            QCOMPARE(d.texto, a.texto);
            QCOMPARE(d.fonte, a.fonte);
            QCOMPARE(d.pontos, a.pontos);
            QCOMPARE(d.peso, a.peso);
            QCOMPARE(d.italico, a.italico);
            QCOMPARE(d.sublinhado, a.sublinhado);
            QCOMPARE(d.cor, a.cor);
        }
    }
    // The two bullets are one list.
    QTextBlock b = lido.begin();
    // Skips the four aligned paragraphs to reach the first bullet.
    for (int i = 0; i < 4; ++i)
        b = b.next();
    // The same QTextList pointer means the reader joined both bullets into one list rather than
    // opening a list per item.
    QVERIFY(b.textList() && b.textList() == b.next().textList());
    QCOMPARE(lido.toPlainText(), original.toPlainText());
    // Written again, the same bytes.
    QCOMPARE(escreverRtf(lido), rtf);
}

void TstRtf::gruposDesconhecidosMantemOTexto_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("texto");

    // An unknown group without \* keeps its text, and unknown words such as \baz123 leave nothing
    // behind.
    QTest::newRow("grupo desconhecido mostra o texto") << QByteArray(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\foo visivel }\\pard Ola "
        "{\\bar\\baz123 mundo}\\par}") << "visivel Ola mundo";
    // A group opened with \* is dropped whole when unknown, including the generator name.
    QTest::newRow("destino ignorável some")
        << QByteArray("{\\rtf1{\\*\\segredo nao aparece}A{\\*\\generator Editor 1.0;}B\\par}")
        << "AB";
    // Font, colour, stylesheet and info groups give no text, not even the font name or title.
    QTest::newRow("tabelas e informações não são texto")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\froman{\\*\\panose 02020603}Times;}}"
                      "{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s0 Normal;}}"
                      "{\\info{\\title Titulo}{\\author Alguem}}Corpo\\par}")
        << "Corpo";
    // The space after a parameter ends the control word: \xyz-12, \abc and \qwerty7 each take
    // their following space, leaving "um dois".
    QTest::newRow("palavras desconhecidas com parâmetro")
        << QByteArray("{\\rtf1\\xyz-12 \\abc um \\qwerty7 dois\\par}") << "um dois";
    // The field instruction is hidden and only its result, "site", is shown.
    QTest::newRow("campo mostra o resultado")
        << QByteArray("{\\rtf1 Ver {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt site}}.\\par}")
        << "Ver site.";
    // \bin3 skips the next three raw bytes, here "}}}", so only the fourth brace closes the group
    // and then "b" follows.
    QTest::newRow("binário pulado")
        << QByteArray("{\\rtf1 a{\\*\\blipuid \\bin3 }}}}b\\par}") << "ab";
    // Groups left open at the end still give their text.
    QTest::newRow("grupo não fechado") << QByteArray("{\\rtf1 texto {\\b forte") << "texto forte";
    // Input without the RTF header is read as plain text, and the byte 0xE7 becomes ç.
    QTest::newRow("não é RTF") << QByteArray("linha simples \xe7") << "linha simples ç";
}

void TstRtf::gruposDesconhecidosMantemOTexto()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, texto);
    QCOMPARE(textoDoRtf(rtf), texto);
}

// What a word processor's rich edit control stores: bullets with their drawn text, code page
// characters, sizes in half points.
void TstRtf::comoUmEditorGrava()
{
    // \fs20 is in half points (10 pt), \'e7\'e3 are code-page bytes, \cf1 points to the first real
    // colour because the table starts with an empty entry, and the \pntext groups hold the drawn
    // bullet, which must not become text.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fnil"
                           "\\fcharset0 Courier New;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
                           "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                           "\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs20 Descri\\'e7\\'e3o\\b0\\par\r\n"
                           "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0"
                           "{\\pntxtb\\'b7}}\\fi-200\\li200 item \\cf1 um\\cf0\\par\r\n"
                           "{\\pntext\\f1\\'b7\\tab}item dois\\par\r\n"
                           "\\pard\\i fim\\i0\\par\r\n}\r\n";
    QTextDocument doc;
    lerRtf(rtf, &doc);
    // The bullet glyph and tab from \pntext are missing here, and \par gives exactly four blocks.
    QCOMPARE(doc.toPlainText(), QStringLiteral("Descrição\nitem um\nitem dois\nfim"));
    QCOMPARE(doc.blockCount(), 4);
    const QTextBlock titulo = doc.begin();
    QCOMPARE(titulo.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat f = titulo.begin().fragment().charFormat();
    QCOMPARE(f.fontWeight(), int(QFont::Bold));
    // 20 half points read as 10 points.
    QCOMPARE(f.fontPointSize(), 10.0);
    QCOMPARE(f.fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
    const QTextBlock item1 = titulo.next(), item2 = item1.next(), fim = item2.next();
    QVERIFY(item1.textList());
    QCOMPARE(item1.textList(), item2.textList());
    // \pnlvlblt marks a bulleted level, which is read as a disc list.
    QCOMPARE(item1.textList()->format().style(), QTextListFormat::ListDisc);
    // \pard resets the paragraph and ends the list.
    QVERIFY(!fim.textList());
    QCOMPARE(fim.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    auto trecho = item1.begin();
    // The first fragment is "item " in the default colour; \cf1 starts a second fragment.
    ++trecho;
    QCOMPARE(trecho.fragment().text(), QStringLiteral("um"));
    QCOMPARE(trecho.fragment().charFormat().foreground().color(), QColor(255, 0, 0));
    QVERIFY(fim.begin().fragment().charFormat().fontItalic());
}

void TstRtf::caracteres_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("texto");
    // In Windows-1252, 0x80 is the euro sign and 0x96 the en dash.
    QTest::newRow("página 1252") << QByteArray("{\\rtf1\\ansi \\'c0\\'e9\\'80\\'96}")
                                 << QString::fromUtf8("Àé€–");
    QTest::newRow("unicode com substituto")
        << QByteArray("{\\rtf1\\uc1\\u937?\\u-3?}") << QString::fromUtf8("Ω\uFFFD");
    QTest::newRow("unicode sem substituto")
        << QByteArray("{\\rtf1\\uc0\\u937 x}") << QString::fromUtf8("Ωx");
    QTest::newRow("substituto de dois bytes")
        << QByteArray("{\\rtf1\\uc2\\u8364\\'80\\'80x}") << QString::fromUtf8("€x");
    // 65536 - 10179 = 0xD83D and 65536 - 8704 = 0xDE00, a surrogate pair that joins into U+1F600.
    QTest::newRow("par substituto")
        << QByteArray("{\\rtf1\\u-10179?\\u-8704?}") << QString::fromUtf8("\U0001F600");
    // \~ gives a no-break space, \_ a non-breaking hyphen (U+2011), and the optional hyphen \- is
    // dropped.
    QTest::newRow("escapes") << QByteArray("{\\rtf1 a\\{b\\}c\\\\d\\~e\\_f\\-g}")
                             << QString::fromUtf8("a{b}c\\d\u00A0e\u2011fg");
    QTest::newRow("símbolos") << QByteArray("{\\rtf1\\lquote x\\rquote \\emdash\\bullet}")
                              << QString::fromUtf8("‘x’—•");
    // Raw CR and LF in the body are not text.
    QTest::newRow("quebras ignoradas") << QByteArray("{\\rtf1 a\r\nb\nc}") << "abc";
    QTest::newRow("controles não são texto") << QByteArray("{\\rtf1 a\x08"
                                                           "b\\'03c\\u1?d\\'\n3e\\'09f}")
                                             << "abcd3e\tf";
}

void TstRtf::caracteres()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, texto);
    QCOMPARE(textoDoRtf(rtf), texto);
    // Written and read again, the same text.
    QTextDocument doc;
    lerRtf(rtf, &doc);
    // Checks the writer too: writing the read document must give back the same text.
    QCOMPARE(textoDoRtf(escreverRtf(doc)), texto);
}

void TstRtf::paragrafoFinal_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("blocos");
    // A \par ends a paragraph rather than starting a new one, so a trailing \par adds no empty
    // block.
    QTest::newRow("\\par final fecha o último") << QByteArray("{\\rtf1 a\\par}") << 1;
    QTest::newRow("sem \\par final") << QByteArray("{\\rtf1 a\\par b}") << 2;
    // Two \par give "a" and one empty paragraph.
    QTest::newRow("linha em branco no fim") << QByteArray("{\\rtf1 a\\par\\par}") << 2;
    // A QTextDocument always has at least one block, even with no text.
    QTest::newRow("vazio") << QByteArray("{\\rtf1 }") << 1;
    QTest::newRow("\\pard depois do último")
        << QByteArray("{\\rtf1 {\\*\\pn\\pnlvlblt}x\\par\\pard}") << 1;
}

void TstRtf::paragrafoFinal()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, blocos);
    QTextDocument doc;
    lerRtf(rtf, &doc);
    // Every row is then written and read again, keeping the block count and text.
    QCOMPARE(doc.blockCount(), blocos);
    QTextDocument relido;
    lerRtf(escreverRtf(doc), &relido);
    QCOMPARE(relido.blockCount(), blocos);
    QCOMPARE(relido.toPlainText(), doc.toPlainText());
    // Only this row checks that the last paragraph keeps its bullet after the trailing \pard.
    if (QTest::currentDataTag() == QLatin1String("\\pard depois do último"))
        QVERIFY(doc.begin().textList()); // the paragraph keeps the bullet it ended with
}

// The moc include is needed because the test class is declared in this source file.
QTEST_MAIN(TstRtf)
#include "tst_rtf.moc"
