#include "client/reports/engine/Devices.h"

#include "client/reports/engine/Document.h"
#include "client/reports/engine/PdfFile.h"
#include "client/reports/engine/PreviewDialog.h"
#include "client/reports/engine/Report.h"
#include "core/Erro.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace vosk::reports {

namespace {

ReportDialogs *&installed()
{
    static ReportDialogs *dialogs = nullptr;
    return dialogs;
}

// Pages drawn on any paint device whose page is the document's paper.
template<class NewPage>
void paint(QPainter &painter, const Document &document, int from, int to, double pixelsPerMm,
    NewPage newPage)
{
    ShapedTexts shaped;
    for (int i = from; i <= to; ++i) {
        if (i > from)
            newPage();
        drawPage(painter, document, i, pixelsPerMm, &shaped);
    }
}

bool printToScreen(Report &report)
{
    auto document = std::make_shared<Document>();
    document->pageLayout = report.page;
    document->name = report.documentName;
    PreviewDialog dialog(document, report.AllowPrintToFile, report.printer);
    reportDialogs().preview(dialog, [&] {
        QElapsedTimer shown;
        shown.start();
        report.layoutInto(*document, [&](int pages) {
            // The first page at once, later ones a few times a second, so the window stays
            // alive while a long report is laid out.
            if (pages == 1 || shown.elapsed() > 200) {
                dialog.pagesChanged();
                QApplication::processEvents();
                shown.restart();
            }
            return !dialog.closed();
        });
        dialog.pagesChanged();
    });
    return true;
}

} // namespace

bool ReportDialogs::printSetup(QPrinter &printer, bool allowPrintToFile)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setOption(QAbstractPrintDialog::PrintToFile, allowPrintToFile);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

void ReportDialogs::currentPrinter(QPrinter &)
{ }

QString ReportDialogs::fileName(const QString &deviceType, const QString &suggested)
{
    const bool pdf = deviceType == QLatin1String("PDFFile");
    return QFileDialog::getSaveFileName(QApplication::activeWindow(),
        QStringLiteral("Salvar relatório"), suggested,
        pdf ? QStringLiteral("Documento PDF (*.pdf)")
            : QStringLiteral("Página HTML (*.html *.htm)"));
}

void ReportDialogs::preview(PreviewDialog &dialog, const std::function<void()> &layout)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.showMaximized();
    layout();
    if (!dialog.closed())
        dialog.exec();
}

void setReportDialogs(ReportDialogs *dialogs)
{
    installed() = dialogs;
}

ReportDialogs &reportDialogs()
{
    static ReportDialogs desktop;
    return installed() ? *installed() : desktop;
}

void printDocument(const Document &document, QPrinter &printer)
{
    if (document.pageCount() == 0)
        return;
    printer.setFullPage(true);
    QPageLayout layout = document.pageLayout;
    layout.setMargins(QMarginsF());
    printer.setPageLayout(layout);
    printer.setDocName(document.name);
    int from = 0, to = document.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(0, printer.fromPage() - 1);
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() - 1 : to);
    }
    if (from > to)
        return;
    // A printer writing a PDF file gets it written straight from the pages.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && printer.colorMode() == QPrinter::Color && printer.copyCount() == 1
        && printer.pageOrder() == QPrinter::FirstPageFirst
        && writeDirectPdf(document, printer.outputFileName(), from, to, printer.creator()))
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        throw Erro(QStringLiteral("Não foi possível imprimir: a impressora não está disponível."));
    paint(painter, document, from, to, printer.resolution() / 25.4, [&] { printer.newPage(); });
    painter.end();
}

void writePdf(const Document &document, const QString &fileName)
{
    if (writeDirectPdf(document, fileName, 0, document.pageCount() - 1, QStringLiteral("VOSK")))
        return;
    QPdfWriter writer(fileName);
    QPageLayout layout = document.pageLayout;
    layout.setMargins(QMarginsF());
    writer.setPageLayout(layout);
    writer.setResolution(1200);
    writer.setTitle(document.name);
    writer.setCreator(QStringLiteral("VOSK"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
    paint(painter, document, 0, document.pageCount() - 1, writer.resolution() / 25.4,
        [&] { writer.newPage(); });
    painter.end();
}

bool Report::Print()
{
    if (m_device == QLatin1String("Screen"))
        return printToScreen(*this);
    if (m_device == QLatin1String("Printer")) {
        if (!printer) {
            printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
            if (!ShowPrintDialog)
                reportDialogs().currentPrinter(*printer);
        }
        if (ShowPrintDialog && !reportDialogs().printSetup(*printer, AllowPrintToFile))
            return false;
        printDocument(*layout(), *printer);
        return true;
    }
    QString file = TextFileName;
    if (ShowPrintDialog || file.isEmpty()) {
        file = reportDialogs().fileName(m_device, file);
        if (file.isEmpty())
            return false;
        TextFileName = file;
    }
    const auto document = layout();
    if (m_device == QLatin1String("PDFFile"))
        writePdf(*document, file);
    else
        writeHtml(*document, file);
    return true;
}

} // namespace vosk::reports
