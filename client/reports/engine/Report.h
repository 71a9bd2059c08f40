#pragma once

#include "client/reports/engine/Items.h"

#include <QDateTime>
#include <QPageLayout>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;

namespace vosk::reports {

// A horizontal strip of the layout: its items, its height (mm) and the code run before each
// print. A band grows with its stretching items (memos, rich text, subreports); items below a
// grown one move down with it. A band is kept together on one page unless it is taller than
// a page, when it breaks between lines of its text.
class Band
{
public:
    double height = 0;
    bool visible = true;
    bool keepTogether = true;
    std::function<void(Band &)> beforePrint;
    std::function<void(Band &)> afterPrint;

    template<class T> T *add(double left, double top, double width, double height)
    {
        auto item = std::make_unique<T>();
        item->left = left;
        item->top = top;
        item->width = width;
        item->height = height;
        T *p = item.get();
        adopt(std::move(item));
        return p;
    }

    // A fixed caption.
    Text *addText(double left, double top, double width, double height, const QString &text);
    // A field of the section's data source through a display format.
    Text *addField(double left, double top, double width, double height, const QString &field,
        const QString &displayFormat = {});
    // A field (or, with an empty field, a caption) wrapped on its width and growing with it.
    Text *addMemo(double left, double top, double width, double height, const QString &field);
    Calc *addCalc(double left, double top, double width, double height, Calc::Kind kind,
        const QString &field, Group *resetGroup = nullptr);
    SystemVariable *addVariable(
        double left, double top, double width, double height, SystemVariable::Kind kind);
    Shape *addShape(double left, double top, double width, double height, const QColor &brush,
        const QColor &pen = {});
    Line *addLine(double left, double top, double length, bool vertical = false);
    Image *addImage(double left, double top, double width, double height);
    RichText *addRichText(
        double left, double top, double width, double height, const QString &field);
    SubReport *addSubReport(double left, double top, double width, double height);

    const std::vector<std::unique_ptr<Item>> &items() const { return m_items; }
    Item *item(const QString &name) const;

private:
    void adopt(std::unique_ptr<Item> item);
    std::vector<std::unique_ptr<Item>> m_items;
};

// A break of the rows: a header before the first row of each value of the key and a footer
// after its last one.
class Group
{
public:
    QString field; // the key, when `key` is empty
    std::function<QVariant()> key;
    Band header;
    Band footer;
    bool reprintHeaderOnNewPage = false; // the header again on each page the group continues on
    bool newPage = false; // each value of the key starts a page

    QVariant currentKey(const DataSource &source) const;
};

// The data-driven part of a report or subreport: title, groups (outermost first), detail and
// summary over one data source. Without a data source the detail prints once.
class Section
{
public:
    Section();
    ~Section();
    Section(const Section &) = delete;
    Section &operator=(const Section &) = delete;

    DataSource *dataSource = nullptr;
    Band title;
    Band columnHeader; // of a report: at the top of every page, under the page header
    Band detail;
    Band summary;
    // Each time the section starts printing, before its data source is opened.
    std::function<void()> beforePrint;

    Group &addGroup(const QString &field);
    Group &addGroup(std::function<QVariant()> key);
    const std::vector<std::unique_ptr<Group>> &groups() const { return m_groups; }

    // Title, column header, each group's header and footer, detail and summary, in that order.
    void forEachBand(const std::function<void(Band &)> &f);

private:
    std::vector<std::unique_ptr<Group>> m_groups;
};

// Called after each page is laid out with the pages done so far; false stops the layout.
using Progress = std::function<bool(int pages)>;

// A banded report: page settings, page header and footer around a section, and the output.
//
//     Report r;
//     r.setPaper(QPageSize::A4, QPageLayout::Landscape);
//     r.pageHeader.height = 20;
//     r.pageHeader.addText(0, 0, 100, 5, "RELATÓRIO DE FONTES");
//     r.dataSource = &fontes;                          // a DataSource
//     r.detail.height = 4.5;
//     r.detail.addField(0, 0, 20, 4.5, "font_sg_fonte");
//     r.SetDeviceType("PDFFile");
//     r.TextFileName = "/tmp/fontes.pdf";
//     r.ShowPrintDialog = false;
//     r.Print();
class Report : public Section
{
public:
    Report();
    ~Report();

    QPageLayout page; // A4 portrait, 6.35 mm margins, millimetres
    void setPaper(QPageSize::PageSizeId size, QPageLayout::Orientation orientation);

    Band pageHeader;
    Band pageFooter;
    QString documentName;
    // Printed by the date and time variables; when invalid, the moment Print (or layout) starts.
    QDateTime printDateTime;

    // The output device by name, regardless of case: "Screen", "Printer", "PDFFile",
    // "HTMLFile". An unknown name keeps the device there was.
    const QString &DeviceType() const { return m_device; }
    void SetDeviceType(const QString &name);
    // Set by the windows as the buttons choose it; the print dialog and the preview offer a PDF
    // file in every case (the road to paper on a machine without printers).
    bool AllowPrintToFile = false;
    bool ShowPrintDialog = true;
    QString TextFileName; // the file of the file devices; asked for when empty
    // The printer of the "Printer" device. Reports printed in one run share one, so the print
    // dialog is shown once; a report without one makes its own. Without a printer to print on,
    // the pages go to a PDF file (printJob).
    std::shared_ptr<QPrinter> printer;

    // Lays the report out and sends it to the device. False when the user cancelled (the
    // print dialog, the file name) and nothing was written.
    bool Print();

    // The page model, without a device; `progress` is told of every page.
    std::unique_ptr<Document> layout(const Progress &progress = {});
    void layoutInto(Document &document, const Progress &progress = {});

private:
    QString m_device = QStringLiteral("Screen");
};

} // namespace vosk::reports
