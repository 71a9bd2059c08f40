/*
 * Drives the report's output devices. Report::Print picks the preview, a printer or a file by
 * device name, lays the report out into a Document, and hands it to printJob, writePdf or
 * writeHtml. Dialogs go through a replaceable ReportDialogs, so tests can answer for the user.
 * Every paint device gets pages through the one paint helper over drawPage, which shares a
 * ShapedTexts cache across the job. PDF output tries writeDirectPdf first and otherwise draws
 * through Qt, letting a GravacaoArquivo give the result its final name.
 */
#include "client/reports/engine/Devices.h"

#include "client/reports/engine/Document.h"
#include "client/reports/engine/PdfFile.h"
#include "client/reports/engine/PreviewDialog.h"
#include "client/reports/engine/PrintDialogFile.h"
#include "client/reports/engine/Report.h"
#include "client/widgets/ArquivosSemLeitura.h"
#include "core/ArquivoComum.h"
#include "core/Erro.h"
#include "core/GravacaoArquivo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace vosk::reports {

namespace {

// The pointer is not owned. Whoever calls setReportDialogs keeps the dialogs alive while they are
// installed, and nullptr means the desktop's.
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
    // One cache serves the whole range, so text shaped on one page is reused on the pages after
    // it.
    ShapedTexts shaped;
    for (int i = from; i <= to; ++i) {
        // newPage is called only between pages, because the device already holds a first page once
        // the painter has begun.
        if (i > from)
            newPage();
        drawPage(painter, document, i, pixelsPerMm, &shaped);
    }
}

bool printToScreen(Report &report)
{
    // The document is shared with the dialog, which shows pages while layoutInto is still adding
    // them.
    auto document = std::make_shared<Document>();
    document->pageLayout = report.page;
    document->name = report.documentName;
    PreviewDialog dialog(document, report.printer);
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
            // Returning false once the user closes the preview stops the layout early.
            return !dialog.closed();
        });
        // A last refresh shows the final page count, including any pages added since the last
        // throttled update.
        dialog.pagesChanged();
    });
    return true;
}

// A printer of the system, or a PDF file named. Qt gives a machine without printers a PDF
// printer without a file: it has nowhere to print.
bool hasDestination(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat ? !printer.printerName().isEmpty()
                                                            : !printer.outputFileName().isEmpty();
}

} // namespace

QString suggestedPdf(const QString &documentName)
{
    // When the documents location is empty or not a folder, the home folder is used. Slashes are
    // then replaced so the name cannot lead into another folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QDir folder(QFileInfo(documents).isDir() ? documents : QDir::homePath());
    QString name = documentName.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    if (name.isEmpty())
        name = QStringLiteral("Relatório");
    return freeFileName(folder.filePath(name + QStringLiteral(".pdf")));
}

bool ReportDialogs::printSetup(QPrinter &printer, bool allowPrintToFile)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setOption(QAbstractPrintDialog::PrintToFile, allowPrintToFile);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    prepareFileOutput(dialog);
    return dialog.exec() == QDialog::Accepted;
}

void ReportDialogs::currentPrinter(QPrinter &)
{ }

QString ReportDialogs::fileName(const QString &deviceType, const QString &suggested)
{
    const bool pdf = deviceType == QLatin1String("PDFFile");
    return widgets::EscolherArquivoParaSalvar(QApplication::activeWindow(),
        QStringLiteral("Salvar relatório"), suggested,
        pdf ? QStringLiteral("Documento PDF (*.pdf)")
            : QStringLiteral("Página HTML (*.html *.htm)"));
}

void ReportDialogs::preview(PreviewDialog &dialog, const std::function<void()> &layout)
{
    // The dialog is shown modal and maximized before the layout starts, so pages appear as they
    // are made. exec runs only if the user did not close it during the layout.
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
    // When nothing is installed, a desktop instance made on first use answers.
    return installed() ? *installed() : desktop;
}

void printDocument(const Document &document, QPrinter &printer)
{
    // An empty document starts no job at all.
    if (document.pageCount() == 0)
        return;
    // Full page and zero margins: drawPage places everything in millimetres from the paper's
    // corner, so printer margins would shift the drawing.
    printer.setFullPage(true);
    QPageLayout layout = document.pageLayout;
    layout.setMargins(QMarginsF());
    printer.setPageLayout(layout);
    printer.setDocName(document.name);
    int from = 0, to = document.pageCount() - 1;
    // The dialog counts pages from 1 and the document from 0. A range 2 to 5 prints indexes 1 to
    // 4, and a "to" of 0 or past the end becomes the last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(0, printer.fromPage() - 1);
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() - 1 : to);
    }
    // A range starting past the last page leaves from above to, and nothing is printed.
    if (from > to)
        return;
    // A printer writing a PDF file gets it written straight from the pages.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && printer.colorMode() == QPrinter::Color && printer.copyCount() == 1
        && printer.pageOrder() == QPrinter::FirstPageFirst
        && writeDirectPdf(document, printer.outputFileName(), from, to, printer.creator()))
        return;
    // Any other PDF file is drawn by Qt into a private folder first, and then takes its name
    // through a GravacaoArquivo: Qt's own open of the name empties whatever lies there, and waits
    // on a FIFO.
    const QString file
        = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    // The temporary folder must outlive the painting and the copy. It is removed with its file
    // when it leaves scope.
    std::optional<QTemporaryDir> drawn;
    if (!file.isEmpty()) {
        ExigirDestinoComum(file);
        drawn.emplace();
        if (!drawn->isValid())
            throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                           .arg(file, drawn->errorString()));
        // Qt draws into impressao.pdf inside the private folder instead of the chosen name.
        printer.setOutputFileName(drawn->filePath(QStringLiteral("impressao.pdf")));
    }
    // The guard puts the chosen name back on every exit, including the throws below. printJob
    // reads it afterwards to move to the next free name.
    const auto restore = qScopeGuard([&] {
        if (!file.isEmpty())
            printer.setOutputFileName(file);
    });
    QPainter painter;
    if (!painter.begin(&printer))
        throw Erro(QStringLiteral("Não foi possível imprimir: a impressora não está disponível."));
    // Pixels per millimetre come from the printer's dots per inch: 1200 dpi gives 1200 / 25.4 ≈
    // 47.24.
    paint(painter, document, from, to, printer.resolution() / 25.4, [&] { printer.newPage(); });
    painter.end();
    if (file.isEmpty())
        return;
    QFile pdf(printer.outputFileName());
    GravacaoArquivo copy(file);
    // The conditions short-circuit, so commit runs only after every byte was written. The error
    // text comes from the temporary file when it failed, and from the copy otherwise.
    if (!pdf.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly)
        || copy.write(pdf.readAll()) != pdf.size() || !copy.commit())
        throw Erro(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                .arg(file,
                    pdf.error() != QFileDevice::NoError ? pdf.errorString() : copy.errorString()));
}

bool printJob(const Document &document, QPrinter &printer)
{
    // With no destination a PDF file is asked for, and cancelling returns false with nothing
    // printed.
    if (!hasDestination(printer)) {
        const QString file
            = reportDialogs().fileName(QStringLiteral("PDFFile"), suggestedPdf(document.name));
        if (file.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
    // The check comes before any page is drawn, so a refused file throws with nothing done.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        requireWritableFile(printer.outputFileName());
    printDocument(document, printer);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        printer.setOutputFileName(freeFileName(printer.outputFileName()));
    return true;
}

QString freeFileName(const QString &file)
{
    if (!QFileInfo::exists(file))
        return file;
    const QFileInfo info(file);
    QString base = info.completeBaseName();
    int n = 2;
    static const QRegularExpression numbered(QStringLiteral("^(.*) \\((\\d{1,6})\\)$"));
    // "report (3).pdf" taken gives base "report" and starts at 4. "(0)" or a plain name starts at
    // 2. A bracket of more than six digits stays part of the base.
    if (const QRegularExpressionMatch m = numbered.match(base); m.hasMatch()) {
        base = m.captured(1);
        n = std::max(2, m.captured(2).toInt() + 1);
    }
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // The loop has no upper bound; it ends at the first name not on disk.
    for (;; ++n) {
        const QString candidate = info.dir().filePath(
            QStringLiteral("%1 (%2)%3").arg(base, QString::number(n), suffix));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

void writePdf(const Document &document, const QString &fileName)
{
    requireWritableFile(fileName);
    // The whole document goes to the direct writer first, and to the Qt route below only when it
    // returns false.
    if (writeDirectPdf(document, fileName, 0, document.pageCount() - 1, QStringLiteral("VOSK")))
        return;
    // Through a GravacaoArquivo, not Qt's own open of the name (which empties what lies there, a
    // FIFO waiting for a reader): what the file replaces is judged as it takes the name.
    GravacaoArquivo file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                       .arg(fileName, file.errorString()));
    QPdfWriter writer(&file);
    QPageLayout layout = document.pageLayout;
    layout.setMargins(QMarginsF());
    writer.setPageLayout(layout);
    // The resolution fixes the device pixels per millimetre handed to drawPage: 1200 / 25.4.
    writer.setResolution(1200);
    writer.setTitle(document.name);
    writer.setCreator(QStringLiteral("VOSK"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
    paint(painter, document, 0, document.pageCount() - 1, writer.resolution() / 25.4,
        [&] { writer.newPage(); });
    painter.end();
    // A failed commit throws with the file's error text.
    if (!file.commit())
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                       .arg(fileName, file.errorString()));
}

bool Report::Print()
{
    // The preview always reports success; closing it is not a cancel.
    if (m_device == QLatin1String("Screen"))
        return printToScreen(*this);
    if (m_device == QLatin1String("Printer")) {
        if (!printer) {
            // The printer is made once and kept on the report. Later Print calls reuse its
            // settings and the file name printJob advanced.
            printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
            if (!ShowPrintDialog)
                reportDialogs().currentPrinter(*printer);
        }
        // The dialog offers a PDF file whatever the report allows its file devices: it is how
        // a machine without printers prints.
        if (ShowPrintDialog && !reportDialogs().printSetup(*printer, true))
            return false;
        return printJob(*layout(), *printer);
    }
    // A chosen name is stored in TextFileName, so a later Print without the dialog writes to it
    // again.
    QString file = TextFileName;
    if (ShowPrintDialog || file.isEmpty()) {
        file = reportDialogs().fileName(m_device, file);
        if (file.isEmpty())
            return false;
        TextFileName = file;
    }
    // Layout runs only after a name is settled, so a cancelled dialog costs no layout.
    const auto document = layout();
    if (m_device == QLatin1String("PDFFile"))
        writePdf(*document, file);
    else
        writeHtml(*document, file);
    return true;
}

} // namespace vosk::reports
