#pragma once

#include <QString>

#include <functional>

class QPrinter;

namespace vosk::reports {

class Document;
class PreviewDialog;

// The dialogs the output devices show. Tests put their own in place (setReportDialogs) to
// answer for the user; the program uses the desktop's.
class ReportDialogs
{
public:
    virtual ~ReportDialogs() = default;
    // The print dialog over the printer (printer, page range, copies); print to a file is
    // offered only when allowed. False: cancelled.
    virtual bool printSetup(QPrinter &printer, bool allowPrintToFile);
    // A printer that prints without the dialog: it stays the current printer as Qt makes it.
    virtual void currentPrinter(QPrinter &printer);
    // The file a file device ("PDFFile", "HTMLFile") writes; empty: cancelled.
    virtual QString fileName(const QString &deviceType, const QString &suggested);
    // The preview: shown while `layout` lays the pages out, then until the user closes it.
    virtual void preview(PreviewDialog &dialog, const std::function<void()> &layout);
};

// Replaces the dialogs; nullptr restores the desktop's.
void setReportDialogs(ReportDialogs *dialogs);
ReportDialogs &reportDialogs();

// The devices' work on a laid-out document. The file writers throw vosk::Erro when the file
// cannot be written.
void printDocument(const Document &document, QPrinter &printer);
void writePdf(const Document &document, const QString &fileName);
void writeHtml(const Document &document, const QString &fileName);
QString toHtml(const Document &document);

} // namespace vosk::reports
