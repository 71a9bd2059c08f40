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
    // The print dialog over the printer (printer, page range, copies); `allowPrintToFile` offers
    // printing to a PDF file beside the printers, the one road to paper on a machine without
    // any (the devices always offer it). Its output file is chosen without reading a file and
    // refused when it is a FIFO, a device or a name in /proc, /sys or /dev (prepareFileOutput).
    // False: cancelled.
    virtual bool printSetup(QPrinter &printer, bool allowPrintToFile);
    // A printer that prints without the dialog: it stays the current printer as Qt makes it. On
    // a machine without printers it has nowhere to print, and the pages go to a PDF file named
    // through `fileName`.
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
// One print job of the "Printer" device and of the preview's print button: the pages on the
// printer set up. A printer with nowhere to print (no printer on the machine) writes a PDF file
// instead, asked for through `fileName` ("PDFFile", the document's name in the documents folder
// offered). A printer writing a PDF file writes every job to a file of its own: after each, its
// file becomes the first free name beside it (freeFileName), so the next report of a run
// overwrites nothing. False: the file name was cancelled, nothing printed.
bool printJob(const Document &document, QPrinter &printer);
// The PDF file offered for a document: its name ("/" and "\\" made "-", "Relatório" when it
// has none) + ".pdf" in the documents folder (the home folder when there is none), a name not
// taken (freeFileName).
QString suggestedPdf(const QString &documentName);
// `file` when nothing is there, else the first free "name (2).ext", "name (3).ext" ... beside it
// (a name already ending in " (n)" counts on from n).
QString freeFileName(const QString &file);
// The file devices refuse a FIFO, a device or a file of the system's pseudo folders as their
// file (vosk::EhDestinoComum): writing one would block or destroy it. Throws vosk::Erro.
void requireWritableFile(const QString &fileName);
void writePdf(const Document &document, const QString &fileName);
void writeHtml(const Document &document, const QString &fileName);
QString toHtml(const Document &document);

} // namespace vosk::reports
