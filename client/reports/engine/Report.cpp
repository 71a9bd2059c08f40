/*
 * Builds the parts of a banded report and keeps the running state the layout reads from them.
 * Bands own their items and hand out typed pointers to them. Sections own their groups and visit
 * every band in a fixed order. Calc items total one field row by row, exactly where the values
 * allow. Image items decode their picture only when its source changes. Report adds the page
 * settings and a device name held in one spelling.
 */
#include "client/reports/engine/Report.h"

#include "client/reports/engine/DataSource.h"
#include "client/reports/engine/Formatting.h"
#include "core/ArquivoComum.h"
#include "core/Decimal.h"
#include "core/Erro.h"

#include <QFile>
#include <QImageReader>

namespace vosk::reports {

// --- Band

void Band::adopt(std::unique_ptr<Item> item)
{
    // The back-pointer lets an item reach its band, while the band keeps sole ownership through
    // the vector.
    item->m_band = this;
    m_items.push_back(std::move(item));
}

// Finds the first item whose name matches regardless of case, or nullptr when none does.
Item *Band::item(const QString &name) const
{
    for (const auto &i : m_items) {
        if (i->name.compare(name, Qt::CaseInsensitive) == 0)
            return i.get();
    }
    return nullptr;
}

Text *Band::addText(double left, double top, double width, double height, const QString &text)
{
    Text *t = add<Text>(left, top, width, height);
    t->text = text;
    return t;
}

Text *Band::addField(double left, double top, double width, double height, const QString &field,
    const QString &displayFormat)
{
    Text *t = add<Text>(left, top, width, height);
    t->field = field;
    t->displayFormat = displayFormat;
    return t;
}

Text *Band::addMemo(double left, double top, double width, double height, const QString &field)
{
    // A memo is a field item that wraps on its width and stretches the band, so an empty field
    // gives a wrapped, growing caption.
    Text *t = addField(left, top, width, height, field);
    t->wordWrap = true;
    t->stretch = true;
    return t;
}

Calc *Band::addCalc(double left, double top, double width, double height, Calc::Kind kind,
    const QString &field, Group *resetGroup)
{
    Calc *c = add<Calc>(left, top, width, height);
    c->kind = kind;
    c->field = field;
    c->resetGroup = resetGroup;
    return c;
}

SystemVariable *Band::addVariable(
    double left, double top, double width, double height, SystemVariable::Kind kind)
{
    SystemVariable *v = add<SystemVariable>(left, top, width, height);
    v->kind = kind;
    return v;
}

Shape *Band::addShape(
    double left, double top, double width, double height, const QColor &brush, const QColor &pen)
{
    Shape *s = add<Shape>(left, top, width, height);
    s->brush = brush;
    s->pen = pen;
    return s;
}

Line *Band::addLine(double left, double top, double length, bool vertical)
{
    // A line lies along one axis only; for example, addLine(0, 10, 50, true) gives width 0 and
    // height 50.
    Line *l = add<Line>(left, top, vertical ? 0 : length, vertical ? length : 0);
    l->vertical = vertical;
    return l;
}

Image *Band::addImage(double left, double top, double width, double height)
{
    return add<Image>(left, top, width, height);
}

RichText *Band::addRichText(
    double left, double top, double width, double height, const QString &field)
{
    RichText *r = add<RichText>(left, top, width, height);
    r->field = field;
    return r;
}

SubReport *Band::addSubReport(double left, double top, double width, double height)
{
    return add<SubReport>(left, top, width, height);
}

// --- Group and Section

QVariant Group::currentKey(const DataSource &source) const
{
    // A key function, when set, wins over the field name.
    return key ? key() : source.value(field);
}

Section::Section() = default;
Section::~Section() = default;

Group &Section::addGroup(const QString &field)
{
    // Groups sit on the heap, so the reference returned stays valid as more groups are added; the
    // first group added is the outermost.
    m_groups.push_back(std::make_unique<Group>());
    m_groups.back()->field = field;
    return *m_groups.back();
}

Group &Section::addGroup(std::function<QVariant()> key)
{
    m_groups.push_back(std::make_unique<Group>());
    m_groups.back()->key = std::move(key);
    return *m_groups.back();
}

void Section::forEachBand(const std::function<void(Band &)> &f)
{
    f(title);
    f(columnHeader);
    // Each group's header is visited before its footer, in the order the groups were added.
    for (const auto &g : m_groups) {
        f(g->header);
        f(g->footer);
    }
    f(detail);
    f(summary);
}

// Each subreport owns a section of its own, with its own data source and bands.
SubReport::SubReport()
    : m_section(std::make_unique<Section>())
{ }

SubReport::~SubReport() = default;

// --- Calc

void Calc::reset()
{
    // Sets every total back to an empty state, which is needed at the start and on each reset
    // group's break.
    m_count = 0;
    m_exact = true;
    m_units = 0;
    m_scale = 0;
    m_sum = 0;
    m_extreme = QVariant();
}

namespace {

bool exactParts(const QVariant &v, qint64 *units, int *scale)
{
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        const Decimal d = v.value<Decimal>();
        *units = d.unidades;
        *scale = d.escala;
        return true;
    }
    // Only Decimal and integer values have exact parts; a double or a string does not.
    if (!isInteger(v))
        return false;
    *units = v.toLongLong();
    *scale = 0;
    return true;
}

} // namespace

void Calc::accumulate(const QVariant &fieldValue)
{
    const bool null = !fieldValue.isValid() || fieldValue.isNull();
    // With no field, Count counts every row; with a field, it counts only the rows where that
    // field is not null.
    if (kind == Kind::Count) {
        if (field.isEmpty() || !null)
            ++m_count;
        return;
    }
    // Null values are left out of every kind except Count, so they do not lower an average or a
    // minimum.
    if (null)
        return;
    ++m_count;
    if (kind == Kind::Minimum || kind == Kind::Maximum) {
        const double v = toDouble(fieldValue);
        const double e = toDouble(m_extreme);
        // The extreme is compared as a double but kept as the original value, so a Decimal stays a
        // Decimal.
        if (!m_extreme.isValid() || (kind == Kind::Minimum ? v < e : v > e))
            m_extreme = fieldValue;
        return;
    }
    // The double sum is always kept, so that Average and an inexact Sum can use it.
    m_sum += toDouble(fieldValue);
    qint64 units = 0;
    int scale = 0;
    // Worked example: 1.5 (units 15, scale 1) plus 2 (units 2, scale 0) raises the 2 to 20 and
    // gives units 35 at scale 1, which is 3.5.
    if (m_exact && exactParts(fieldValue, &units, &scale)) {
        // The exact sum at the larger scale of the two.
        while (m_scale < scale) {
            m_units *= 10;
            ++m_scale;
        }
        while (scale < m_scale) {
            units *= 10;
            ++scale;
        }
        m_units += units;
    } else {
        // Once a value without exact parts arrives, the sum stays inexact until reset.
        m_exact = false;
    }
}

QVariant Calc::value() const
{
    switch (kind) {
    case Kind::Count:
        return QVariant(m_count);
    case Kind::Minimum:
    case Kind::Maximum:
        return m_extreme;
    case Kind::Average:
        // With no rows counted, Average gives 0.0 rather than dividing by zero.
        return m_count == 0 ? QVariant(0.0) : QVariant(m_sum / double(m_count));
    case Kind::Sum:
        break;
    }
    // An exact sum at scale 0 comes back as an integer, and otherwise as a Decimal.
    if (m_exact)
        return m_scale == 0 ? QVariant(m_units) : QVariant::fromValue(Decimal {m_units, m_scale});
    return QVariant(m_sum);
}

// --- Image

namespace {

// A picture read from the file judged as it is opened (core's AbrirArquivoComum): a FIFO, a
// device or a file of /proc, swapped in when it may, shows no picture rather than blocking.
QImage fileImage(const QString &fileName)
{
    try {
        const std::unique_ptr<QFile> file = AbrirArquivoComum(fileName);
        return QImageReader(file.get()).read();
    } catch (const Erro &) {
        return {};
    }
}

} // namespace

QImage Image::picture(const QVariant &blob)
{
    if (!field.isEmpty()) {
        const QByteArray bytes = blob.toByteArray();
        if (bytes.isEmpty())
            return {};
        // Comparing data pointers first skips the byte comparison when the blob shares the last
        // one's data; new bytes are decoded once and then reused row after row.
        if (bytes.constData() != m_lastBlob.constData() && bytes != m_lastBlob) {
            m_lastBlob = bytes;
            m_lastPicture = QImage::fromData(bytes);
        }
        return m_lastPicture;
    }
    if (!fileName.isEmpty()) {
        // The file is read only when its name changes, so a failed read is not retried for the
        // same name.
        if (fileName != m_lastFile) {
            m_lastFile = fileName;
            m_lastPicture = fileImage(fileName);
        }
        return m_lastPicture;
    }
    // With neither a field nor a file name, the fixed image is returned.
    return image;
}

// --- Report

Report::Report()
    : page(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 6.35),
        QPageLayout::Millimeter)
{ }

Report::~Report() = default;

void Report::setPaper(QPageSize::PageSizeId size, QPageLayout::Orientation orientation)
{
    // Only the size and orientation change; the margins and units stay as they were.
    page.setPageSize(QPageSize(size));
    page.setOrientation(orientation);
}

void Report::SetDeviceType(const QString &name)
{
    static const char *const names[] = {"Screen", "Printer", "PDFFile", "HTMLFile"};
    for (const char *n : names) {
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            m_device = QLatin1String(n);
    }
}

} // namespace vosk::reports
