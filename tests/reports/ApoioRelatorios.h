#pragma once

// What the report tests share: the devices' dialogs answered, a small logo, a text of the
// laid-out report, the rows of a table as text.

#include "client/reports/engine/Devices.h"
#include "client/reports/engine/Document.h"
#include "client/reports/engine/PreviewDialog.h"
#include "packet/Packet.h"
#include "packet/Table.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>

#include <functional>

namespace apoio {

using namespace vosk::reports;

// Answers the devices' dialogs: a file name in a scratch folder, the printer (chosen in its
// dialog or the current one) writing a PDF file, the preview laid out and closed at once.
// `semImpressora` makes the machine one without printers: the current printer has nowhere to
// print, and the print dialog lists nothing to choose but the PDF file it may offer (without
// it, the only answer is "Cancel").
class Dialogos : public ReportDialogs
{
public:
    QString arquivo;
    QString impressao; // the printer's output file
    int perguntasImpressora = 0;
    bool cancelarImpressora = false; // the printer's dialog answered "Cancel"
    int impressoesDiretas = 0; // prints on the current printer, without the dialog
    bool ultimoPermitiaArquivo = true;
    bool semImpressora = false;
    bool dialogoDoQt = false; // the print dialog is the program's own (Qt's), driven by the test
    int previews = 0;
    bool previewOfereciaPdf = true;
    QString texto; // every text of the last preview's pages
    // What the preview's user does once its pages are laid out (the dialog shown meanwhile).
    std::function<void(PreviewDialog &)> naVisualizacao;
    QStringList dispositivosArquivo; // the device of each file name asked for
    QStringList sugestoes; // the name each offered

    bool printSetup(QPrinter &printer, bool permitirArquivo) override
    {
        ++perguntasImpressora;
        ultimoPermitiaArquivo = permitirArquivo;
        if (dialogoDoQt)
            return ReportDialogs::printSetup(printer, permitirArquivo);
        if (semImpressora && !permitirArquivo)
            return false;
        printer.setOutputFileName(impressao);
        return !cancelarImpressora;
    }
    void currentPrinter(QPrinter &printer) override
    {
        ++impressoesDiretas;
        if (semImpressora)
            printer.setOutputFormat(QPrinter::PdfFormat); // as Qt makes it: no file named
        else
            printer.setOutputFileName(impressao);
    }
    QString fileName(const QString &dispositivo, const QString &sugestao) override
    {
        dispositivosArquivo << dispositivo;
        sugestoes << sugestao;
        return arquivo;
    }
    void preview(PreviewDialog &dialog, const std::function<void()> &layout) override
    {
        ++previews;
        layout();
        previewOfereciaPdf = !dialog.btnSalvarPdf()->isHidden();
        texto = dialog.document().allText();
        if (naVisualizacao) {
            dialog.show();
            naVisualizacao(dialog);
            dialog.close();
        }
    }
};

// The file starts as a PDF file does.
inline bool comecaComoPdf(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

inline QByteArray logotipo()
{
    QImage img(64, 20, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "BMP");
    return bytes;
}

// A text primitive of the laid-out report, or nullptr.
inline const Primitive *primitivo(const Document &d, const QString &texto)
{
    for (const Page &p : d.pages) {
        for (const Primitive &item : p.items) {
            if (item.kind == Primitive::Kind::Text && item.text == texto)
                return &item;
        }
    }
    return nullptr;
}

// Each row of a table as "campo=valor|campo=valor..." (names in lower case, in column order).
inline QStringList textosLinhas(const vosk::packet::Table &t)
{
    QStringList linhas;
    for (qsizetype r = 0; r < t.rowCount(); ++r) {
        QStringList valores;
        for (int k = 0; k < t.columnCount(); ++k) {
            valores << t.fields().at(k).name.toLower() + u'=' + vosk::packet::toText(t.value(r, k));
        }
        linhas << valores.join(u'|');
    }
    return linhas;
}

} // namespace apoio

using namespace apoio;
