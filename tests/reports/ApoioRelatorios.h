#pragma once

// What the report tests share: the devices' dialogs answered, a small logo, a text of the
// laid-out report, the rows of a table as text.

#include "client/reports/engine/Devices.h"
#include "client/reports/engine/Document.h"
#include "client/reports/engine/PreviewDialog.h"
#include "packet/Packet.h"
#include "packet/Table.h"

#include <QBuffer>
#include <QImage>
#include <QPrinter>
#include <QPushButton>

#include <functional>

namespace apoio {

using namespace vosk::reports;

// Answers the devices' dialogs: a file name in a scratch folder, the printer (chosen in its
// dialog or the current one) writing a PDF file, the preview laid out and closed at once.
class Dialogos : public ReportDialogs
{
public:
    QString arquivo;
    QString impressao; // the printer's output file
    int perguntasImpressora = 0;
    bool cancelarImpressora = false; // the printer's dialog answered "Cancel"
    int impressoesDiretas = 0; // prints on the current printer, without the dialog
    bool ultimoPermitiaArquivo = true;
    int previews = 0;
    bool previewOfereciaPdf = true;

    bool printSetup(QPrinter &printer, bool permitirArquivo) override
    {
        ++perguntasImpressora;
        ultimoPermitiaArquivo = permitirArquivo;
        printer.setOutputFileName(impressao);
        return !cancelarImpressora;
    }
    void currentPrinter(QPrinter &printer) override
    {
        ++impressoesDiretas;
        printer.setOutputFileName(impressao);
    }
    QString fileName(const QString &, const QString &) override { return arquivo; }
    void preview(PreviewDialog &dialog, const std::function<void()> &layout) override
    {
        ++previews;
        layout();
        previewOfereciaPdf = !dialog.btnSalvarPdf()->isHidden();
    }
};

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
