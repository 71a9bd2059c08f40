// The PDF file written straight from the page model: the same words at the same places as the
// page painted on Qt's PDF writer, in fonts embedded with their glyphs; the painter's file for
// pages this writer leaves to it; a printer's page range; a printer's file Qt draws, put only over
// a regular file.

#include "client/reports/engine/DataSource.h"
#include "client/reports/engine/Devices.h"
#include "client/reports/engine/Document.h"
#include "client/reports/engine/PdfFile.h"
#include "client/reports/engine/Report.h"
#include "core/ArquivoComum.h"
#include "core/Erro.h"
#include "tests/core/TrocaConcorrente.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace vosk::reports;

namespace {

// One word read back from a PDF, with its place as pdftotext gives it.
struct Palavra
{
    QString texto;
    double x, y; // pt, the word's box's top-left corner
};

// Runs a program, waits up to 30 s and returns its standard output as UTF-8. A program that fails
// to start or run yields an empty string.
QString executar(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of a PDF with their places, as pdftotext reads them.
std::vector<Palavra> palavras(const QString &pdf)
{
    // -bbox writes an HTML listing with each word's box, saved next to the PDF as the PDF's name
    // plus ".html".
    executar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, pdf + ".html"});
    QFile f(pdf + ".html");
    f.open(QIODevice::ReadOnly);
    // Captures xMin, yMin and the word's text; the other attributes are skipped.
    static const QRegularExpression palavra(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    std::vector<Palavra> lidas;
    for (const auto &m : palavra.globalMatch(QString::fromUtf8(f.readAll()))) {
        // The painter draws "fi" and "fl" as one glyph where the font has it: the same word.
        QString texto = m.captured(3);
        texto.replace(QChar(0xFB01), QLatin1String("fi"))
            .replace(QChar(0xFB02), QLatin1String("fl"));
        // Words keep the file's order, so the lists from two PDFs compare word by word.
        lidas.push_back({texto, m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return lidas;
}

// The pages painted on Qt's own PDF writer, as a device without a file of its own would.
void pintar(const Document &d, const QString &arquivo)
{
    // The reference file: the painter's output that writeDirectPdf must match.
    QPdfWriter writer(arquivo);
    QPageLayout layout = d.pageLayout;
    // Zero margins, because the document's item positions already count from the paper's edge.
    layout.setMargins(QMarginsF());
    writer.setPageLayout(layout);
    // At 1200 dpi, the scale passed to drawPage is 1200 / 25.4 ≈ 47.2 device dots per millimetre.
    writer.setResolution(1200);
    QPainter painter(&writer);
    for (int i = 0; i < d.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        drawPage(painter, d, i, writer.resolution() / 25.4);
    }
}

// Builds a font from a family and a size in points, bold when asked.
QFont fonte(const char *familia, double pontos, bool negrito = false)
{
    QFont f(QString::fromLatin1(familia));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

} // namespace

class TstPdf : public QObject
{
    Q_OBJECT
private slots:
    void mesmasPalavrasNosMesmosLugares_data();
    void mesmasPalavrasNosMesmosLugares();
    void paginasQueSoOPintorDesenha_data();
    void paginasQueSoOPintorDesenha();
    void impressoraEmArquivoComIntervalo();
    void impressoraDesenhadaPeloQt_data();
    void impressoraDesenhadaPeloQt();
};

void TstPdf::mesmasPalavrasNosMesmosLugares_data()
{
    // Each row holds the text, its font, its alignment, whether it wraps as a memo, and a
    // background colour (invalid for none).
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QFont>("fonte");
    QTest::addColumn<int>("alinhamento");
    QTest::addColumn<bool>("quebra");
    QTest::addColumn<QColor>("fundo");
    // Accented letters and symbols beyond plain ASCII, to exercise glyph mapping and embedding.
    const QString acentos = QStringLiteral(
        "Ação de reparação: MÃE, PÊSSEGO, ÓRGÃO, lingüiça, nº 5, 3ª, 12 m² e 4 m³ — ½ € «x»");
    const QString descricao = QStringLiteral(
        "Concreto estrutural fck = 25 MPa, preparo mecânico com betoneira de 400 l, inclusive "
        "transporte, lançamento e adensamento; em fundações e estruturas de edificações");
    QTest::newRow("acentos em Tahoma")
        << acentos << fonte("Tahoma", 8) << int(Align::Left) << false << QColor();
    QTest::newRow("negrito maior ao centro")
        << acentos << fonte("Tahoma", 11, true) << int(Align::Center) << false << QColor();
    QTest::newRow("figuras à direita em Courier New sobre fundo")
        << QStringLiteral("1.234.567,89  -0,01  100,00%") << fonte("Courier New", 8)
        << int(Align::Right) << false << QColor(230, 230, 230);
    QTest::newRow("descrição que quebra em Courier New negrito")
        << descricao << fonte("Courier New", 8, true) << int(Align::Left) << true << QColor();
    // Justification stretches the gaps between words, so word positions test the spacing too.
    QTest::newRow("texto justificado pequeno")
        << descricao + QLatin1Char(' ') + descricao << fonte("Tahoma", 6) << int(Align::Justify)
        << true << QColor();
}

void TstPdf::mesmasPalavrasNosMesmosLugares()
{
    QFETCH(QString, texto);
    QFETCH(QFont, fonte);
    QFETCH(int, alinhamento);
    QFETCH(bool, quebra);
    QFETCH(QColor, fundo);
    Report r;
    r.pageFooter.height = 5;
    r.pageFooter.addVariable(0, 0, 190, 4, SystemVariable::Kind::PageNoDesc)->align = Align::Center;
    r.summary.height = 20;
    // A frame and a rule around the text, so the page also carries shapes.
    r.summary.addShape(0, 0, 190, 20, QColor(), Qt::black);
    // The wrapping case uses a 120 mm memo, the single-line case a 180 mm text.
    Text *t = quebra ? r.summary.addMemo(5, 2, 120, 4, {}) : r.summary.addText(5, 2, 180, 5, {});
    t->text = texto;
    t->font = fonte;
    t->align = Align(alinhamento);
    t->background = fundo;
    r.summary.addLine(0, 19, 190);
    const auto d = r.layout();

    QTemporaryDir pasta;
    const QString direto = pasta.filePath(QStringLiteral("direto.pdf"));
    const QString pintado = pasta.filePath(QStringLiteral("pintado.pdf"));
    // Writes pages 0 to the last with the direct writer; it must succeed for these pages.
    QVERIFY(writeDirectPdf(*d, direto, 0, d->pageCount() - 1, QStringLiteral("VOSK")));
    pintar(*d, pintado);
    const std::vector<Palavra> esperadas = palavras(pintado), lidas = palavras(direto);
    // Requiring more than three words keeps an empty reading from passing.
    QVERIFY(esperadas.size() > 3);
    QCOMPARE(lidas.size(), esperadas.size());
    for (size_t i = 0; i < lidas.size(); ++i) {
        QCOMPARE(lidas[i].texto, esperadas[i].texto);
        // Each corner coordinate must lie within 0.2 pt; on failure, the message gives the word
        // with its read and expected places.
        QVERIFY2(std::abs(lidas[i].x - esperadas[i].x) < 0.2
                && std::abs(lidas[i].y - esperadas[i].y) < 0.2,
            qPrintable(QStringLiteral("%1 em %2,%3 e não %4,%5")
                           .arg(lidas[i].texto)
                           .arg(lidas[i].x)
                           .arg(lidas[i].y)
                           .arg(esperadas[i].x)
                           .arg(esperadas[i].y)));
    }
    // Every font embedded, with the glyphs used only.
    const QStringList fontes = executar(QStringLiteral("pdffonts"), {direto})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                   .mid(2);
    // pdffonts' first two lines are headings, dropped by mid(2); an empty list would mean no font
    // at all.
    QVERIFY(!fontes.isEmpty());
    for (const QString &linha : fontes) {
        // Each font needs a six-letter subset tag before '+', CID TrueType with Identity-H
        // encoding, and yes under emb, sub and uni: embedded, subset and with a Unicode map.
        QVERIFY2(linha.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+\\S+ +CID "
                                                                  "TrueType +Identity-H +yes +yes "
                                                                  "+yes"))),
            qPrintable(linha));
    }
}

void TstPdf::paginasQueSoOPintorDesenha_data()
{
    // Each case puts on the page something writeDirectPdf leaves to the painter.
    QTest::addColumn<QString>("caso");
    QTest::newRow("figura") << QStringLiteral("figura");
    QTest::newRow("cor translúcida") << QStringLiteral("translucida");
    QTest::newRow("caractere fora da fonte") << QStringLiteral("caractere");
}

void TstPdf::paginasQueSoOPintorDesenha()
{
    QFETCH(QString, caso);
    Report r;
    r.summary.height = 30;
    Text *t = r.summary.addText(0, 0, 150, 5, QStringLiteral("Orçamento da obra"));
    if (caso == QLatin1String("figura")) {
        QImage figura(20, 10, QImage::Format_RGB32);
        figura.fill(Qt::blue);
        r.summary.addImage(0, 10, 20, 10)->image = figura;
    } else if (caso == QLatin1String("translucida")) {
        r.summary.addShape(0, 10, 20, 10, QColor(0, 0, 255, 100));
    } else {
        // Characters outside the font, as the row's name says.
        t->text += QStringLiteral(" \u6F22\u5B57");
    }
    const auto d = r.layout();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("pagina.pdf"));
    // The direct writer refuses the page, returns false and leaves no file behind.
    QVERIFY(!writeDirectPdf(*d, arquivo, 0, 0, {}));
    QVERIFY(!QFile::exists(arquivo));
    // The file device paints it, whole.
    writePdf(*d, arquivo);
    // "-" sends pdftotext's text to standard output.
    QVERIFY(executar(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")})
                .contains(QStringLiteral("Orçamento da obra")));
}

void TstPdf::impressoraEmArquivoComIntervalo()
{
    TableSource fonte {{"n"}};
    for (int i = 1; i <= 300; ++i)
        fonte.addRow({QStringLiteral("Linha número %1").arg(i)});
    Report r;
    r.dataSource = &fonte;
    r.detail.height = 5;
    r.detail.addField(0, 0, 100, 5, QStringLiteral("n"));
    r.pageFooter.height = 5;
    r.pageFooter.addVariable(0, 0, 190, 4, SystemVariable::Kind::PageNoDesc)->align = Align::Right;
    const auto d = r.layout();
    QVERIFY(d->pageCount() >= 5);
    QTemporaryDir pasta;
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFileName(pasta.filePath(QStringLiteral("impressora.pdf")));
    // Only pages 2 and 3, counted from 1, are to be printed.
    impressora.setPrintRange(QPrinter::PageRange);
    impressora.setFromTo(2, 3);
    printDocument(*d, impressora);
    const QString texto
        = executar(QStringLiteral("pdftotext"), {impressora.outputFileName(), QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so splitting on it gives one entry per page.
    const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(paginas.size(), 2);
    // The printed pages keep their own numbers and the whole document's total.
    QVERIFY(paginas[0].contains(QStringLiteral("Página 2 de %1").arg(d->pageCount())));
    QVERIFY(paginas[1].contains(QStringLiteral("Página 3 de %1").arg(d->pageCount())));
    // Page 1's first row is absent; the newline keeps "Linha número 10" and similar rows from
    // matching.
    QVERIFY(!texto.contains(QStringLiteral("Linha número 1\n")));
}

void TstPdf::impressoraDesenhadaPeloQt_data()
{
    // "saida" names the printer's output, and "gravado" says whether the print must succeed.
    QTest::addColumn<QString>("saida"); // in the test's folder
    QTest::addColumn<bool>("gravado");
    QTest::newRow("a regular file, replaced") << "impressora.pdf" << true;
    QTest::newRow("a new name") << "nova.pdf" << true;
    QTest::newRow("a FIFO") << "fila" << false;
    QTest::newRow("a link to a FIFO") << "ligado.pdf" << false;
}

// A printer in grey prints to its PDF file through Qt's painter, not the direct writer: Qt draws
// it in a private folder, and it takes the printer's file only where that is a regular file or
// nothing; a FIFO is refused with the PDF save's message, untouched, and never waited on (Qt's
// own open of the name waited for a reader).
void TstPdf::impressoraDesenhadaPeloQt()
{
    QFETCH(QString, saida);
    QFETCH(bool, gravado);
    TableSource fonte {{"n"}};
    for (int i = 1; i <= 3; ++i)
        fonte.addRow({QStringLiteral("Linha número %1").arg(i)});
    Report r;
    r.dataSource = &fonte;
    r.detail.height = 5;
    r.detail.addField(0, 0, 100, 5, QStringLiteral("n"));
    const auto d = r.layout();
    QTemporaryDir pasta;
    // A regular file with old content, which the first row's print replaces.
    QFile antigo(pasta.filePath(QStringLiteral("impressora.pdf")));
    QVERIFY(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo");
    antigo.close();
    const QString fila = pasta.filePath(QStringLiteral("fila"));
    QCOMPARE(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    // ligado.pdf is a symbolic link to the FIFO.
    QVERIFY(QFile::link(fila, pasta.filePath(QStringLiteral("ligado.pdf"))));
    const QString arquivo = pasta.filePath(saida);
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFileName(arquivo);
    impressora.setColorMode(QPrinter::GrayScale);

    QString erro;
    {
        // Watches the FIFO for up to 20 s while the print runs; it must not have fired by the time
        // the print is done.
        const vosk::teste::Vigia vigia({fila}, std::chrono::seconds(20));
        try {
            printDocument(*d, impressora);
        } catch (const vosk::Erro &e) {
            erro = e.mensagem();
        }
        QVERIFY2(!vigia.disparou(), "the printer waited on the FIFO");
    }
    // The printer's output name is left as it was set.
    QCOMPARE(impressora.outputFileName(), arquivo);
    if (gravado) {
        QCOMPARE(erro, QString());
        QVERIFY(executar(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")})
                    .contains(QStringLiteral("Linha número 3")));
    } else {
        // A FIFO, or a link to one, is refused with the message for the name asked for.
        QCOMPARE(erro, vosk::MensagemDestinoEspecial(arquivo));
    }
    struct stat estado
    { };
    // lstat does not follow links, so this checks that the FIFO itself is still one.
    QCOMPARE(::lstat(QFile::encodeName(fila).constData(), &estado), 0);
    QVERIFY(S_ISFIFO(estado.st_mode));
    // Nothing else may be left in the folder: no temporary file, and nova.pdf only in its own row.
    QStringList esperados {"fila", "impressora.pdf", "ligado.pdf"};
    if (saida == QLatin1String("nova.pdf"))
        esperados << saida;
    // Sorted to match the folder listing's name order.
    esperados.sort();
    QCOMPARE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
        esperados);
}

QTEST_MAIN(TstPdf)
#include "tst_pdf.moc"
