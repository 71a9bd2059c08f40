// The report engine: layouts with groups, subreports and long memos laid out into pages; the
// Brazilian number formats; the PDF and HTML devices; the preview's first page.

#include "client/reports/engine/DataSource.h"
#include "client/reports/engine/Devices.h"
#include "client/reports/engine/Formatting.h"
#include "client/reports/engine/PreviewDialog.h"
#include "client/reports/engine/Report.h"
#include "core/ArquivoComum.h"
#include "core/Decimal.h"
#include "core/Erro.h"
#include "tests/reports/Referencias.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <sys/stat.h>

using namespace vosk;
using namespace vosk::reports;

namespace {

// Parses text into an exact Decimal with `escala` digits after the point and wraps it for a
// TableSource row. The default of 2 suits the currency rows, while dec("-1234567.891", 3) keeps
// the third digit so that the format's rounding is what gets tested.
QVariant dec(const char *texto, int escala = 2)
{
    Decimal d;
    Decimal::fromString(QString::fromLatin1(texto), escala, &d);
    return QVariant::fromValue(d);
}

// Page header, footer with "Página N de M", groups by `grupo` with totals, a detail of fixed
// height, two subreports at one place in the group footer, a memo in the detail.
struct Exemplo
{
    // Main source, one row per item. `grupo` drives the breaks, `valor` the sums and `obs` the
    // memo.
    TableSource linhas {{"grupo", "item", "valor", "obs"}};
    // Feeds the first subreport, shown only in group A's footer.
    TableSource subA {{"texto"}};
    // Feeds the second subreport, shown only in group C's footer.
    TableSource subC {{"texto"}};
    // Feeds the subreport nested in the second subreport's summary.
    TableSource internos {{"texto"}};
    Report r;
    // These point into `r` and are set by the constructor. The footer's beforePrint lambda reads
    // s1 and s2 through `this`, so an Exemplo must stay where it was built.
    Group *grupo = nullptr;
    SubReport *s1 = nullptr, *s2 = nullptr;

    Exemplo()
    {
        // With 10 mm margins the body runs from 20 mm (margin plus the 10 mm header) down to 277
        // mm, the figures the page-break tests check against.
        r.page.setMargins(QMarginsF(10, 10, 10, 10));
        // A fixed print time keeps every layout of this report the same from run to run.
        r.printDateTime = QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5));
        r.pageHeader.height = 10;
        r.pageHeader.addText(0, 0, 100, 5, QStringLiteral("RELATÓRIO DE TESTE"));
        r.pageFooter.height = 10;
        // Right-aligned "Página N de M". The tests expect it as the last text on every page, with
        // the header's title as the first.
        r.pageFooter.addVariable(0, 2, 190, 5, SystemVariable::Kind::PageNoDesc)->align
            = Align::Right;
        r.dataSource = &linhas;

        grupo = &r.addGroup(QStringLiteral("grupo"));
        grupo->header.height = 10;
        Text *titulo = grupo->header.addField(0, 0, 100, 5, QStringLiteral("grupo"));
        // Rewrites the field's text before it prints, so group A's header reads "Grupo A", the
        // string the tests search for.
        titulo->onGetText = [](QString &t) { t = QStringLiteral("Grupo ") + t; };
        grupo->footer.height = 10;
        grupo->footer.addText(0, 0, 40, 5, QStringLiteral("Total do grupo"));
        // Given `grupo`, the sum is per group: A gives 6 × 1.234,50 = 7.407,00, B 10 × 0,01 =
        // 0,10, and C -2,00.
        Calc *soma
            = grupo->footer.addCalc(40, 0, 30, 5, Calc::Kind::Sum, QStringLiteral("valor"), grupo);
        soma->displayFormat = QStringLiteral("##,##0.00");
        soma->align = Align::Right;
        // A Count with no field counts the group's rows, and onGetText then makes "6 itens", "10
        // itens" or "1 itens".
        Calc *conta = grupo->footer.addCalc(80, 0, 20, 5, Calc::Kind::Count, QString(), grupo);
        conta->onGetText = [](QString &t) { t += QStringLiteral(" itens"); };
        // s1 and s2 share the same place at y 5. The beforePrint below keeps at most one visible,
        // and a hidden one takes no room.
        s1 = grupo->footer.addSubReport(0, 5, 190, 5);
        s1->section().dataSource = &subA;
        s1->section().title.height = 5;
        s1->section().title.addText(0, 0, 100, 5, QStringLiteral("Subrelatório A"));
        s1->section().detail.height = 5;
        s1->section().detail.addField(5, 0, 100, 5, QStringLiteral("texto"));
        s2 = grupo->footer.addSubReport(0, 5, 190, 5);
        s2->section().dataSource = &subC;
        s2->section().detail.height = 5;
        s2->section().detail.addField(5, 0, 100, 5, QStringLiteral("texto"));
        // Counts subC's rows in s2's summary, printed as "Linhas: 3".
        Calc *subtotal = s2->section().summary.addCalc(5, 0, 40, 5, Calc::Kind::Count, QString());
        subtotal->onGetText = [](QString &t) { t = QStringLiteral("Linhas: ") + t; };
        SubReport *interno = s2->section().summary.addSubReport(10, 5, 100, 4);
        // 9 mm holds the count's 5 mm line plus the nested subreport's 4 mm starting at y 5.
        s2->section().summary.height = 9;
        interno->section().dataSource = &internos;
        interno->section().detail.height = 4;
        interno->section().detail.addField(0, 0, 50, 4, QStringLiteral("texto"));
        // Runs before each group footer prints, and the main source's current `grupo` picks the
        // subreport: "A" shows s1, "C" shows s2, and "B" hides both.
        grupo->footer.beforePrint = [this](Band &) {
            const QString g = linhas.value(QStringLiteral("grupo")).toString();
            s1->visible = g == QLatin1String("A");
            s2->visible = g == QLatin1String("C");
        };

        // A fixed 20 mm detail makes the page arithmetic of gruposQuebrasETotais exact; only the
        // long memo makes a row taller.
        r.detail.height = 20;
        r.detail.addField(0, 0, 60, 5, QStringLiteral("item"));
        r.detail.addField(60, 0, 30, 5, QStringLiteral("valor"), QStringLiteral("##,##0.00"))->align
            = Align::Right;
        // The memo is 5 mm high, but C1's 200-line note grows that row across several pages.
        r.detail.addMemo(100, 0, 90, 5, QStringLiteral("obs"));
        r.summary.height = 10;
        r.summary.addText(0, 0, 40, 5, QStringLiteral("Total geral"));
        // Grand total over all rows: 7.407,00 + 0,10 - 2,00 = 7.405,10, printed once on the last
        // page.
        r.summary.addCalc(40, 0, 30, 5, Calc::Kind::Sum, QStringLiteral("valor"))->displayFormat
            = QStringLiteral("##,##0.00");

        for (int i = 1; i <= 6; ++i)
            linhas.addRow({QStringLiteral("A"), QStringLiteral("A%1").arg(i), dec("1234.5"), {}});
        for (int i = 1; i <= 10; ++i)
            linhas.addRow({QStringLiteral("B"), QStringLiteral("B%1").arg(i), dec("0.01"), {}});
        QStringList memo;
        // Numbers are padded to three digits ("linha 007"), so the lines sort as text in the order
        // written; memoLongoAtravessaPaginas checks this with is_sorted.
        for (int i = 1; i <= 200; ++i)
            memo << QStringLiteral("linha %1").arg(i, 3, 10, QLatin1Char('0'));
        // The only C row, carrying the long memo and a negative value.
        linhas.addRow({QStringLiteral("C"), QStringLiteral("C1"), dec("-2"), memo.join('\n')});
        subA.addRow({QStringLiteral("sub a1")});
        subA.addRow({QStringLiteral("sub a2")});
        for (int i = 1; i <= 3; ++i)
            subC.addRow({QStringLiteral("sub c%1").arg(i)});
        internos.addRow({QStringLiteral("interno 1")});
        internos.addRow({QStringLiteral("interno 2")});
    }
};

// Returns the index of the first page with an item whose whole text equals `texto`
// (QStringList::contains matches elements, not substrings), or -1 when no page has one.
int paginaCom(const Document &d, const QString &texto)
{
    for (int p = 0; p < d.pageCount(); ++p) {
        if (d.texts(p).contains(texto))
            return p;
    }
    return -1;
}

// Answers the devices' dialogs for the user.
class DialogosDeTeste : public ReportDialogs
{
public:
    // What fileName answers. Left empty, it acts as a cancelled file name in pdfLidoDeVolta.
    QString arquivo;
    int previews = 0;
    // Page count and completeness seen by the timer below; -1 and true remain if the timer never
    // fires.
    int paginasNaPrimeiraVista = -1;
    bool completoNaPrimeiraVista = true;

    // Declines every printer setup.
    bool printSetup(QPrinter &, bool) override { return false; }
    QString fileName(const QString &, const QString &) override { return arquivo; }
    void preview(PreviewDialog &dialog, const std::function<void()> &layout) override
    {
        ++previews;
        // Runs at the first moment the layout lets the window live.
        QTimer::singleShot(0, &dialog, [&] {
            paginasNaPrimeiraVista = dialog.document().pageCount();
            completoNaPrimeiraVista = dialog.document().complete;
        });
        // The timer is queued before the layout starts, so what it records is the document part
        // way through, not the finished one.
        layout();
    }
};

} // namespace

class TstMotor : public QObject
{
    Q_OBJECT
private slots:
    void formatos_data();
    void formatos();
    void formatoTrocadoPorLinha();
    void valorExato_data();
    void valorExato();
    void gruposQuebrasETotais();
    void memoLongoAtravessaPaginas();
    void subrelatorioVisivelPorLinha();
    void dispositivoPorNome();
    void pdfLidoDeVolta();
    void nomeLivreAoLado_data();
    void nomeLivreAoLado();
    void htmlEscapaTexto();
    void rtfSemLeitorProprio();
    void textoRicoComLeitor();
    void textoJustificado();
    void imagensDeBlobEArquivo();
    void arquivoEspecialRecusado_data();
    void arquivoEspecialRecusado();
    void previewMostraPrimeiraPagina();
};

// Each row holds a value, a format and the exact text both formatValue overloads must give, in
// Brazilian style: '.' for thousands and ',' for decimals.
void TstMotor::formatos_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("milhares e centavos") << dec("1234.5") << "##,##0.00"
                                         << "1.234,50";
    QTest::newRow("negativo") << dec("-1234567.891", 3) << "##,##0.00"
                              << "-1.234.567,89";
    QTest::newRow("zero") << dec("0") << "##,##0.00"
                          << "0,00";
    QTest::newRow("de 2 a 4 decimais") << dec("2.1234", 4) << "##,##0.00##"
                                       << "2,1234";
    QTest::newRow("inteiro com zeros") << QVariant(qint64(42)) << "00000"
                                       << "00042";
    // The double 2.675 is taken at 15 digits, 2.67500000000000 as valorExato shows, so it rounds
    // up to 2,68.
    QTest::newRow("real") << QVariant(2.675) << "#,0.00"
                          << "2,68";
    // The '%' is appended without scaling, so 25.5 prints as 25,50%. The optional "##" decimals
    // stay unused because the value has only two.
    QTest::newRow("percentual") << dec("25.5") << "##,##0.00##%"
                                << "25,50%";
    QTest::newRow("sem formato") << dec("10.25") << ""
                                 << "10,25";
    // In date formats "mm" is the month, and "mmmm" below spells it out.
    QTest::newRow("data") << QVariant(QDate(2012, 3, 15)) << "dd/mm/yyyy"
                          << "15/03/2012";
    QTest::newRow("mês por extenso") << QVariant(QDate(2003, 6, 1)) << "mmmm/yyyy"
                                     << "junho/2003";
    // A null value prints as nothing, whatever the format.
    QTest::newRow("nulo") << QVariant() << "##,##0.00"
                          << "";
}

void TstMotor::formatos()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, formato);
    QFETCH(QString, esperado);
    QCOMPARE(formatValue(valor, formato), esperado);
    // The same format pre-parsed as a MascaraNumero must give the same text as the string form.
    QCOMPARE(formatValue(valor, formato, MascaraNumero(formato)), esperado);
}

// A text keeps its format read as a mask: a format changed by the band's code for a row is
// the one that row prints with.
void TstMotor::formatoTrocadoPorLinha()
{
    TableSource linhas {{"valor"}};
    for (const char *v : {"1234.5", "7", "-0.25"})
        linhas.addRow({dec(v)});
    Report r;
    r.dataSource = &linhas;
    r.detail.height = 5;
    Text *valor = r.detail.addField(0, 0, 60, 5, QStringLiteral("valor"));
    // Row counter shared by reference with the lambda, which uses it to pick each row's format in
    // turn.
    int linha = 0;
    r.detail.beforePrint = [&](Band &) {
        static const QString formatos[]
            = {QStringLiteral("##,##0.00"), QStringLiteral("00000"), QStringLiteral("0.00;(0.00)")};
        // Row 0 gets "##,##0.00" and prints 1.234,50; row 1 gets "00000" and prints 00007; row 2
        // uses the section after ';' for negatives and prints (0,25).
        valor->displayFormat = formatos[linha++ % 3];
    };
    const auto d = r.layout();
    // Page 0's texts in order, one per row.
    QCOMPARE(d->texts(0), (QStringList {"1.234,50", "00007", "(0,25)"}));
}

void TstMotor::valorExato_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("exato"); // empty: none
    QTest::newRow("decimal as it is") << dec("12.3456", 4) << "12.3456";
    QTest::newRow("integer") << QVariant(qint64(-42)) << "-42";
    QTest::newRow("real by its 15 digits") << QVariant(2.675) << "2.67500000000000";
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("text") << QVariant(QStringLiteral("12")) << "";
}

void TstMotor::valorExato()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, exato);
    // Values toDecimal does not convert (here null and text) give nullopt, which is compared as
    // the empty string.
    const std::optional<Decimal> d = toDecimal(valor);
    QCOMPARE(d ? d->toString() : QString(), exato);
}

void TstMotor::gruposQuebrasETotais()
{
    Exemplo e;
    const auto d = e.r.layout();
    QVERIFY(d->complete);
    const int n = d->pageCount();
    // Page 1: header to 20 mm, A's header and 6 rows of 20 mm to 150, its footer and
    // subreport to 170, B's header to 180 and 4 rows to 260; the body ends at 277 mm, so B's
    // 5th row opens page 2.
    QCOMPARE(paginaCom(*d, QStringLiteral("Grupo A")), 0);
    QCOMPARE(paginaCom(*d, QStringLiteral("B4")), 0);
    QCOMPARE(paginaCom(*d, QStringLiteral("B5")), 1);
    QCOMPARE(paginaCom(*d, QStringLiteral("Grupo C")), 1);
    QCOMPARE(d->texts(0).first(), QStringLiteral("RELATÓRIO DE TESTE"));
    // Exact totals per group and of the report, with their counts.
    const QString tudo = d->allText();
    // In allText a group's sum and its count appear as consecutive lines.
    QVERIFY(tudo.contains(QStringLiteral("7.407,00\n6 itens")));
    QVERIFY(tudo.contains(QStringLiteral("0,10\n10 itens")));
    QVERIFY(tudo.contains(QStringLiteral("-2,00\n1 itens")));
    // n - 1 is the last page's index; the grand total prints only at the report's end.
    QCOMPARE(paginaCom(*d, QStringLiteral("7.405,10")), n - 1);
    QCOMPARE(paginaCom(*d, QStringLiteral("Total geral")), n - 1);
    // M is known only once the layout ends, yet every page's footer must carry the final count.
    for (int p = 0; p < n; ++p) {
        QCOMPARE(d->texts(p).last(), QStringLiteral("Página %1 de %2").arg(p + 1).arg(n));
        QCOMPARE(d->texts(p).first(), QStringLiteral("RELATÓRIO DE TESTE"));
    }
}

void TstMotor::memoLongoAtravessaPaginas()
{
    Exemplo e;
    const auto d = e.r.layout();
    // Every line once, in order, over consecutive pages; nothing below the footer's top.
    QStringList vistas;
    // Page indices of the first and last memo lines; -1 until one is seen.
    int primeira = -1, ultima = -1;
    for (int p = 0; p < d->pageCount(); ++p) {
        for (const Primitive &item : d->pages[size_t(p)].items) {
            // Only memo lines start with "linha "; every other text on the page is skipped.
            if (!item.text.startsWith(QLatin1String("linha ")))
                continue;
            vistas << item.text;
            if (primeira < 0)
                primeira = p;
            ultima = p;
            // 277 is the body's bottom, so no line may run into the footer, and 20 is its top
            // under the page header. The 1e-6 absorbs rounding in millimetre positions.
            QVERIFY2(item.rect.bottom() <= 277 + 1e-6, qPrintable(item.text));
            QVERIFY2(item.rect.top() >= 20 - 1e-6, qPrintable(item.text));
        }
    }
    QCOMPARE(vistas.size(), 200);
    QCOMPARE(vistas.first(), QStringLiteral("linha 001"));
    QCOMPARE(vistas.last(), QStringLiteral("linha 200"));
    QVERIFY(std::is_sorted(vistas.begin(), vistas.end()));
    QCOMPARE(primeira, 1); // starts under group C's header, beside the row's other columns
    // The 200 lines need at least two pages.
    QVERIFY(ultima >= primeira + 1);
    QCOMPARE(paginaCom(*d, QStringLiteral("C1")), 1);
    // The summary comes after the memo ends, on the memo's last page or later.
    QVERIFY(paginaCom(*d, QStringLiteral("Total geral")) >= ultima);
}

void TstMotor::subrelatorioVisivelPorLinha()
{
    Exemplo e;
    const auto d = e.r.layout();
    const QString tudo = d->allText();
    // Group A shows the first subreport, C the second, B neither; the hidden ones take no room.
    QVERIFY(tudo.contains(QStringLiteral("1 itens")));
    // A's count is followed by s1's title and rows and then directly by B's header, so the hidden
    // s2 left nothing in between.
    QVERIFY(tudo.contains(QStringLiteral("6 itens\nSubrelatório A\nsub a1\nsub a2\nGrupo B")));
    // B's count leads straight to C's header, with both subreports hidden.
    QVERIFY(tudo.contains(QStringLiteral("10 itens\nGrupo C")));
    // One inside the other's summary.
    QVERIFY(tudo.contains(QStringLiteral(
        "1 itens\nsub c1\nsub c2\nsub c3\nLinhas: 3\ninterno 1\ninterno 2\nTotal geral")));
    // s1 prints in A's footer only, never in B's or C's.
    QCOMPARE(tudo.count(QStringLiteral("sub a1")), 1);
}

void TstMotor::dispositivoPorNome()
{
    Report r;
    // Screen is the default device.
    QCOMPARE(r.DeviceType(), QStringLiteral("Screen"));
    // Names match regardless of case and come back in their canonical spelling.
    r.SetDeviceType(QStringLiteral("pdffile"));
    QCOMPARE(r.DeviceType(), QStringLiteral("PDFFile"));
    // "Arquivo" is taken as PDFFile.
    r.SetDeviceType(QStringLiteral("Arquivo"));
    QCOMPARE(r.DeviceType(), QStringLiteral("PDFFile"));
    r.SetDeviceType(QStringLiteral("HTMLFILE"));
    QCOMPARE(r.DeviceType(), QStringLiteral("HTMLFile"));
    r.SetDeviceType(QStringLiteral("printer"));
    QCOMPARE(r.DeviceType(), QStringLiteral("Printer"));
}

void TstMotor::pdfLidoDeVolta()
{
    QTemporaryDir pasta;
    Exemplo e;
    e.r.SetDeviceType(QStringLiteral("PDFFile"));
    // With no dialog, the file goes straight to TextFileName.
    e.r.ShowPrintDialog = false;
    e.r.TextFileName = pasta.filePath(QStringLiteral("teste.pdf"));
    QVERIFY(e.r.Print());
    // Compares the written PDF with the stored reference "motor-exemplo".
    VERIFICAR_REFERENCIA(e.r.TextFileName, QStringLiteral("motor-exemplo"));

    // Cancelled file name: nothing written.
    DialogosDeTeste dialogos;
    // fileName now answers the empty `arquivo`, taken as a cancelled name, so Print returns false
    // and writes nothing.
    setReportDialogs(&dialogos);
    Exemplo outro;
    outro.r.SetDeviceType(QStringLiteral("PDFFile"));
    QVERIFY(!outro.r.Print());
    // Uninstalled so later tests do not call into an object that dies at the end of this function.
    setReportDialogs(nullptr);
}

// The file a printer writing PDF files gives its next print: the name asked for while it is
// free, else the first free "name (n)" beside it.
void TstMotor::nomeLivreAoLado_data()
{
    QTest::addColumn<QStringList>("existentes");
    QTest::addColumn<QString>("pedido");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("free") << QStringList {} << "x.pdf"
                          << "x.pdf";
    QTest::newRow("taken") << QStringList {"x.pdf"} << "x.pdf"
                           << "x (2).pdf";
    QTest::newRow("the next taken too") << QStringList {"x.pdf", "x (2).pdf"} << "x.pdf"
                                        << "x (3).pdf";
    // Asking for a numbered name counts on from its number: with x (3).pdf taken, the answer is x
    // (4).pdf.
    QTest::newRow("counting on from a numbered one")
        << QStringList {"x.pdf", "x (2).pdf", "x (3).pdf"} << "x (3).pdf"
        << "x (4).pdf";
    // The lowest free number wins, so x (2).pdf fills the gap before x (3).pdf.
    QTest::newRow("a gap is filled") << QStringList {"x.pdf", "x (3).pdf"} << "x.pdf"
                                     << "x (2).pdf";
    QTest::newRow("no extension") << QStringList {"x"} << "x"
                                  << "x (2)";
    // Only the last dot starts the extension, so "1.5" stays in the base name.
    QTest::newRow("dots in the name") << QStringList {"Relatório 1.5.pdf"} << "Relatório 1.5.pdf"
                                      << "Relatório 1.5 (2).pdf";
}

void TstMotor::nomeLivreAoLado()
{
    QFETCH(QStringList, existentes);
    QFETCH(QString, pedido);
    QFETCH(QString, esperado);
    QTemporaryDir pasta;
    for (const QString &nome : existentes)
        QVERIFY(QFile(pasta.filePath(nome)).open(QIODevice::WriteOnly));
    // Both sides are full paths in the temporary folder.
    QCOMPARE(freeFileName(pasta.filePath(pedido)), pasta.filePath(esperado));
}

void TstMotor::htmlEscapaTexto()
{
    TableSource fonte {{"nome"}};
    // Markup, an ampersand and quotes, all of which must reach the HTML as entities.
    fonte.addRow({QStringLiteral("<b>Tom & Jerry</b> \"aspas\"")});
    Report r;
    r.documentName = QStringLiteral("A & B");
    r.dataSource = &fonte;
    r.detail.height = 5;
    r.detail.addField(0, 0, 150, 5, QStringLiteral("nome"));
    QTemporaryDir pasta;
    r.SetDeviceType(QStringLiteral("HTMLFile"));
    r.ShowPrintDialog = false;
    r.TextFileName = pasta.filePath(QStringLiteral("teste.html"));
    QVERIFY(r.Print());
    QFile f(r.TextFileName);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    // The field's text is escaped, quotes included, and no raw tag survives.
    QVERIFY(html.contains(QStringLiteral("&lt;b&gt;Tom &amp; Jerry&lt;/b&gt; &quot;aspas&quot;")));
    QVERIFY(!html.contains(QStringLiteral("<b>Tom")));
    // The document name becomes the page title, escaped as well.
    QVERIFY(html.contains(QStringLiteral("<title>A &amp; B</title>")));
}

void TstMotor::rtfSemLeitorProprio()
{
    const QByteArray rtf
        = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
          "\\f0\\fs20 Descri\\'e7\\'e3o\\par Segunda \\b linha\\b0 \\u8364?\\}}";
    // Without a reader of its own, the item reads the RTF with the system's reader.
    TableSource fonte {{"descricao"}};
    // Rows hold bytes; the second is not RTF and prints as it stands.
    fonte.addRow({rtf});
    fonte.addRow({QByteArray("texto simples")});
    Report r;
    r.dataSource = &fonte;
    r.detail.height = 5;
    r.detail.addRichText(0, 0, 80, 5, QStringLiteral("descricao"));
    const auto d = r.layout();
    // The expected texts are what the system reader yields for the RTF above.
    QCOMPARE(d->texts(0), QStringList({"Descrição\nSegunda linha€}", "texto simples"}));
}

void TstMotor::textoRicoComLeitor()
{
    // A reader fills the document (the RTF reader of the widgets does); the band grows with it
    // and the PDF carries its text.
    TableSource fonte {{"descricao"}};
    fonte.addRow({QByteArray("{\\rtf1 qualquer}")});
    Report r;
    r.dataSource = &fonte;
    r.detail.height = 5;
    RichText *rico = r.detail.addRichText(0, 0, 80, 5, QStringLiteral("descricao"));
    // The reader ignores the bytes and fills the document with three paragraphs; the layout then
    // uses the height these take.
    rico->reader = [](const QByteArray &, QTextDocument &d) {
        d.setHtml(
            QStringLiteral("<p><b>Descrição</b> complementar</p><p>segunda</p><p>terceira</p>"));
    };
    r.detail.addText(0, 5, 80, 4, QStringLiteral("abaixo"));
    const auto d = r.layout();
    QCOMPARE(d->texts(0), QStringList({"Descrição complementar\nsegunda\nterceira", "abaixo"}));
    // Items come in band order: the rich text first, then the text below it.
    const Primitive &rich = d->pages[0].items[0];
    const Primitive &abaixo = d->pages[0].items[1];
    QVERIFY(rich.rect.height() > 8); // three lines of 8 points
    // The text placed at y 5 in the band is pushed down so it starts no higher than the grown rich
    // text's bottom.
    QVERIFY(abaixo.rect.top() >= rich.rect.bottom() - 0.01);
    QTemporaryDir pasta;
    // The laid-out document is written with writePdf and compared with the "motor-rico" reference.
    writePdf(*d, pasta.filePath(QStringLiteral("rico.pdf")));
    VERIFICAR_REFERENCIA(pasta.filePath(QStringLiteral("rico.pdf")), QStringLiteral("motor-rico"));
}

void TstMotor::textoJustificado()
{
    Report r;
    r.detail.height = 5;
    // A memo with no field takes its text directly. At 60 mm wide, the sentence needs several
    // lines.
    Text *t = r.detail.addMemo(10, 0, 60, 5, QString());
    t->text = QStringLiteral("um texto longo o bastante para ocupar mais de uma linha de sessenta "
                             "milímetros e ver as palavras espalhadas até a margem direita");
    t->align = Align::Justify;
    const auto d = r.layout();
    // Each page item is one word here, since the memo is the report's only content.
    std::vector<const Primitive *> palavras;
    for (const Primitive &p : d->pages[0].items)
        palavras.push_back(&p);
    QVERIFY(palavras.size() > 10);
    // The report sets no margins, and its content starts at 6.35 mm as in imagensDeBlobEArquivo,
    // so the memo spans 16.35 to 76.35 mm.
    const double esquerda = 6.35 + 10, direita = esquerda + 60;
    // Every line but the last of the paragraph ends at the right edge.
    double topo = palavras.front()->rect.top();
    const Primitive *anterior = nullptr;
    int linhas = 0;
    for (const Primitive *p : palavras) {
        // A word lower than the current line's top opens a new line. The word before it must close
        // the previous line at the right edge, and the new word must start at the left edge.
        if (p->rect.top() > topo + 0.01) {
            QVERIFY(std::abs(anterior->rect.right() - direita) < 0.01);
            topo = p->rect.top();
            ++linhas;
            QVERIFY(std::abs(p->rect.left() - esquerda) < 0.01);
        }
        anterior = p;
    }
    QVERIFY(linhas >= 1);
    // The last line stays unstretched, ending more than 1 mm short of the right edge.
    QVERIFY(palavras.back()->rect.right() < direita - 1);
}

void TstMotor::imagensDeBlobEArquivo()
{
    QTemporaryDir pasta;
    // A 2:1 picture of 200 × 100 px, so a 40 × 40 box shows it at 40 × 20.
    QImage figura(200, 100, QImage::Format_RGB32);
    figura.fill(Qt::blue);
    const QString jpeg = pasta.filePath(QStringLiteral("SV-DUVAK-000012-01.jpg"));
    QVERIFY(figura.save(jpeg, "JPEG"));
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    figura.save(&b, "PNG");
    TableSource fonte {{"logo"}};
    // The same picture as PNG bytes in a field, the blob case.
    fonte.addRow({png});
    Report r;
    r.dataSource = &fonte;
    r.detail.height = 40;
    r.detail.addImage(0, 0, 40, 40)->field = QStringLiteral("logo");
    Image *arquivo = r.detail.addImage(50, 0, 40, 40);
    arquivo->fileName = jpeg;
    // Centred, the 20 mm-high picture sits (40 - 20) / 2 = 10 mm down in its box.
    arquivo->center = true;
    // A name that does not exist produces no picture and no error.
    r.detail.addImage(100, 0, 40, 40)->fileName = pasta.filePath(QStringLiteral("falta.jpg"));
    // a FIFO where the picture should be is not opened (it would block until written to)
    const QString fila = pasta.filePath(QStringLiteral("SV-DUVAK-000013-01.jpg"));
    // mkfifo returns 0 on success.
    QCOMPARE(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    r.detail.addImage(150, 0, 40, 40)->fileName = fila;
    const auto d = r.layout();
    std::vector<QRectF> caixas;
    for (const Primitive &p : d->pages[0].items) {
        if (p.kind == Primitive::Kind::Image)
            caixas.push_back(p.rect);
    }
    // Both scaled into their boxes keeping their proportions; a missing file or a FIFO shows
    // nothing.
    QCOMPARE(int(caixas.size()), 2);
    // The uncentred picture keeps its box's top-left corner: the 6.35 mm margin plus the box's 0.
    QCOMPARE(caixas[0], QRectF(6.35, 6.35, 40, 20));
    // Box at x 50, with the centred picture 10 mm down.
    QCOMPARE(caixas[1], QRectF(6.35 + 50, 6.35 + 10, 40, 20));
}

// A file device never writes into a FIFO (the write would wait for a reader for good) nor
// replaces one: the print is refused with its reason.
void TstMotor::arquivoEspecialRecusado_data()
{
    QTest::addColumn<QString>("dispositivo");
    QTest::addColumn<QString>("nome"); // in the test's folder
    // A FIFO named like a PDF; the HTML row below writes into the same FIFO.
    QTest::newRow("PDF into a FIFO") << "PDFFile"
                                     << "fila.pdf";
    QTest::newRow("HTML into a FIFO") << "HTMLFile"
                                      << "fila.pdf";
    // Writes through a symbolic link to the FIFO.
    QTest::newRow("HTML into a link to a FIFO") << "HTMLFile"
                                                << "ligado.html";
}

void TstMotor::arquivoEspecialRecusado()
{
    QFETCH(QString, dispositivo);
    QFETCH(QString, nome);
    QTemporaryDir pasta;
    const QString fila = pasta.filePath(QStringLiteral("fila.pdf"));
    QCOMPARE(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    // The link exists for every row; only the row naming it goes through it.
    QVERIFY(QFile::link(fila, pasta.filePath(QStringLiteral("ligado.html"))));
    Exemplo e;
    e.r.SetDeviceType(dispositivo);
    e.r.ShowPrintDialog = false;
    e.r.TextFileName = pasta.filePath(nome);
    QString erro;
    try {
        // A refused print throws vosk::Erro. If Print returns normally, erro stays empty and the
        // comparison below fails.
        e.r.Print();
    } catch (const vosk::Erro &x) {
        erro = x.mensagem();
    }
    // The message names the path given, which in the link case is the link's own path.
    QCOMPARE(erro, vosk::MensagemDestinoEspecial(pasta.filePath(nome)));
    struct stat estado
    { };
    // Called on the FIFO's own path, not on the link.
    QCOMPARE(::stat(QFile::encodeName(fila).constData(), &estado), 0);
    QVERIFY(S_ISFIFO(estado.st_mode)); // still a FIFO, not replaced
}

void TstMotor::previewMostraPrimeiraPagina()
{
    DialogosDeTeste dialogos;
    setReportDialogs(&dialogos);
    TableSource fonte {{"n"}};
    // 2000 rows of 5 mm make a layout long enough to still be running when the preview's timer
    // fires.
    for (int i = 0; i < 2000; ++i)
        fonte.addRow({QVariant(qint64(i))});
    Report r;
    r.dataSource = &fonte;
    r.detail.height = 5;
    r.detail.addField(0, 0, 50, 5, QStringLiteral("n"), QStringLiteral("##,##0"));
    // The Screen device goes through the dialogs' preview.
    r.SetDeviceType(QStringLiteral("Screen"));
    QVERIFY(r.Print());
    setReportDialogs(nullptr);
    QCOMPARE(dialogos.previews, 1);
    QVERIFY(dialogos.paginasNaPrimeiraVista >= 1);
    // The first view came before the layout was done: the preview shows the first page without
    // waiting for the rest.
    QVERIFY(!dialogos.completoNaPrimeiraVista);
}

QTEST_MAIN(TstMotor)
#include "tst_motor.moc"
