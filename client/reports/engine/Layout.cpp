// Lays a report out into pages: the bands of each section in data order, groups opened and
// closed as their keys change, bands grown with their text, kept together or broken between
// lines, page header and footer around the body.

#include "client/reports/engine/DataSource.h"
#include "client/reports/engine/Formatting.h"
#include "client/reports/engine/Report.h"
#include "client/reports/engine/TextMeasure.h"
#include "client/widgets/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>

namespace vosk::reports {

namespace {

// A printed figure: digits with their separators, sign and unit marks, nothing else.
bool isFigure(const QString &content)
{
    // Needs at least one digit: "1.234,50" and "-3 %" pass, while an empty text or one with any
    // letter fails.
    bool digit = false;
    for (const QChar c : content) {
        if (c.isDigit())
            digit = true;
        else if (!QStringLiteral(".,-+% ").contains(c))
            return false;
    }
    return digit;
}

// Tolerance in millimetres for comparing positions, so that rounding never moves a cut or a page
// break.
constexpr double Eps = 1e-6;

// A paint device with the page model's resolution, so rich text is laid out in units.
class UnitDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    // Reports 720 dpi, so that a QTextDocument laid out on this device measures in units (720 to
    // the inch); width and height are large fixed values and the millimetre sizes follow from
    // them.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return int(UnitsPerInch);
        case PdmWidth:
        case PdmHeight:
            return 100000;
        case PdmWidthMM:
        case PdmHeightMM:
            return int(100000 / UnitsPerMm);
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

// A piece of a page: primitives with their y measured from the chunk's top.
struct Chunk
{
    std::vector<Primitive> items;
    double height = 0;
    // Positions between lines of wrapped text, where flow may cut the chunk between pages.
    std::vector<double> breaks; // where the chunk may be cut, ascending
    bool keepTogether = true;
    bool keepWithNext = false;

    Chunk part(double from, double to) const;
};

bool isTextual(const Primitive &p)
{
    return p.kind == Primitive::Kind::Text || p.kind == Primitive::Kind::Variable
        || p.kind == Primitive::Kind::Image || p.kind == Primitive::Kind::Rich;
}

void moveBy(Primitive &p, double dx, double dy)
{
    p.rect.translate(dx, dy);
    p.baseline += dy;
}

// Text, variables, pictures and rich text go whole to the piece their top falls in; with from 0
// and to 30, a text at 29.9 stays and one at 30 goes on. Shapes and vertical rules are clipped to
// the piece. Horizontal rules are kept as they are, and one lying exactly on the lower edge goes
// to the next piece only, so it is not drawn twice.
Chunk Chunk::part(double from, double to) const
{
    Chunk c;
    c.height = to - from;
    c.keepTogether = keepTogether;
    for (const Primitive &p : items) {
        if (isTextual(p)) {
            if (p.rect.top() >= from - Eps && p.rect.top() < to - Eps) {
                c.items.push_back(p);
                moveBy(c.items.back(), 0, -from);
            }
            continue;
        }
        // Shapes and rules are cut at the edges of the piece.
        const double top = std::min(p.rect.top(), p.rect.bottom());
        const double bottom = std::max(p.rect.top(), p.rect.bottom());
        if (bottom < from - Eps || top > to + Eps || (bottom - top < Eps && top >= to - Eps))
            continue;
        Primitive q = p;
        if (p.kind == Primitive::Kind::Line) {
            if (p.rect.height() != 0) {
                q.rect.setTop(std::max(top, from));
                q.rect.setBottom(std::min(bottom, to));
            }
        } else {
            q.rect.setTop(std::max(top, from));
            q.rect.setBottom(std::min(bottom, to));
        }
        moveBy(q, 0, -from);
        c.items.push_back(std::move(q));
    }
    // Only breaks strictly inside the piece are kept, moved to its new top.
    for (double b : breaks) {
        if (b > from + Eps && b < to - Eps)
            c.breaks.push_back(b - from);
    }
    return c;
}

// Thrown by endPage when the progress callback asks to stop, and caught only in run.
struct Cancelled
{ };

// Rich text keeps its layout device for as long as it is drawn: one for the whole program.
QPaintDevice &unitDevice()
{
    // Static, because the QTextDocuments of rich text keep this device after the layout returns,
    // for as long as the Document is drawn.
    static UnitDevice device;
    return device;
}

// One item laid out: its primitives relative to the band, its height after growing.
struct Laid
{
    Item *item = nullptr;
    double top = 0;
    double height = 0;
    // How much taller the item became than its own height: render moves the items below down by
    // it.
    double growth = 0;
    std::vector<Primitive> prims; // y from the item's top
    std::vector<double> lineBottoms; // y from the item's top
};

class LayoutRun
{
public:
    LayoutRun(Report &report, Document &document, const Progress &progress)
        : m_report(report)
        , m_doc(document)
        , m_progress(progress)
    { }

    void run();

private:
    // A group whose header is printed again at the top of every new page, with its section's x and
    // width.
    struct OpenGroup
    {
        Group *group;
        Section *section;
        double x, width;
    };

    void openItemSources(Report &report);

    // pages
    void startPage(bool first);
    void endPage();
    void newPage();
    void place(const Chunk &chunk);
    void put(Chunk chunk);
    void flow(Chunk chunk);

    // sections and bands
    void runSection(Section &section, double x, double width, bool isReport);
    void openGroups(Section &section, size_t from, std::vector<QVariant> &keys, double x,
        double width, std::vector<Calc *> &calcs, bool first);
    void closeGroups(Section &section, size_t from, double x, double width);
    void printBand(Band &band, Section &section, double x, double width, bool keepWithNext);
    std::optional<Chunk> fixedBand(Band &band, Section &section, double x, double width);
    Chunk render(const std::vector<Item *> &items, double bandHeight, double shift,
        Section &section, double x, bool keepTogether);
    Laid layItem(Item &item, Section &section);
    void layText(Text &text, Section &section, Laid &laid);
    std::optional<QFont> fontThatFits(const QFont &given, const QString &content, double width);
    void layRich(RichText &rich, Section &section, Laid &laid);
    QString textOf(Text &text, Section &section);
    DataSource *sourceOf(DataSource *own, Section &section) const
    {
        return own ? own : section.dataSource;
    }

    Report &m_report;
    Document &m_doc;
    const Progress &m_progress;
    TextMeasure m_measure;
    QDateTime m_printTime;
    QSizeF m_paper;
    QMarginsF m_margins;
    // Current position on the page in mm from the paper's top; it only grows until the next page.
    double m_y = 0;
    // Lowest y the body may reach: the bottom margin, less the page footer's height when it is
    // visible.
    double m_limit = 0;
    // Body top after the page header and any reprinted headers; a page with m_y at this point
    // counts as empty.
    double m_bodyTop = 0;
    bool m_firstPage = true;
    // Chunks held because they must stay with whatever follows them, such as group headers.
    std::vector<Chunk> m_pending;
    std::vector<OpenGroup> m_reprint;
    // Each text's font as it was given and in units: the unit font is looked up again only
    // when code changed the text's font (comparing a font with itself is cheap).
    std::unordered_map<const Text *, std::pair<QFont, QFont>> m_unitFonts;
    const QFont &unitFontOf(const Text &text);
};

const QFont &LayoutRun::unitFontOf(const Text &text)
{
    // try_emplace adds an empty entry the first time a text is seen; the unit font is worked out
    // again only then, or when the text's font no longer equals the one remembered.
    const auto [kept, added] = m_unitFonts.try_emplace(&text);
    if (added || !(kept->second.first == text.font))
        kept->second = {text.font, m_measure.font(text.font)};
    return kept->second.second;
}

void LayoutRun::run()
{
    // A fixed print date from the report wins, so every date and time variable shows the same
    // moment.
    m_printTime
        = m_report.printDateTime.isValid() ? m_report.printDateTime : QDateTime::currentDateTime();
    m_doc.pageLayout = m_report.page;
    m_doc.name = m_report.documentName;
    m_doc.pages.clear();
    m_doc.complete = false;
    m_paper = m_doc.paperSize();
    QPageLayout mm = m_report.page;
    // The margins are read in millimetres whatever units the report's page layout uses.
    mm.setUnits(QPageLayout::Millimeter);
    m_margins = mm.margins();
    const double width = m_paper.width() - m_margins.left() - m_margins.right();
    // Order: open item sources, start the first page, run the report section, flush anything still
    // held, and close the last page. A cancel leaves the pages made so far with complete false.
    try {
        openItemSources(m_report);
        startPage(true);
        runSection(m_report, m_margins.left(), width, true);
        for (Chunk &c : std::exchange(m_pending, {}))
            flow(std::move(c));
        endPage();
    } catch (const Cancelled &) {
        return;
    }
    m_doc.complete = true;
}

// Pipelines that items read besides their section's (the company of a header) open when
// the report starts.
void LayoutRun::openItemSources(Report &report)
{
    std::vector<DataSource *> opened;
    std::function<void(Band &)> band = [&](Band &b) {
        for (const auto &item : b.items()) {
            DataSource *source = nullptr;
            if (auto *t = dynamic_cast<Text *>(item.get()))
                source = t->source;
            else if (auto *i = dynamic_cast<Image *>(item.get()))
                source = i->source;
            else if (auto *r = dynamic_cast<RichText *>(item.get()))
                source = r->source;
            else if (auto *s = dynamic_cast<SubReport *>(item.get()))
                s->section().forEachBand(band);
            if (source && std::find(opened.begin(), opened.end(), source) == opened.end()) {
                source->open();
                opened.push_back(source);
            }
        }
    };
    band(report.pageHeader);
    band(report.pageFooter);
    report.forEachBand(band);
}

// --- pages

void LayoutRun::startPage(bool first)
{
    m_doc.pages.emplace_back();
    m_firstPage = first;
    m_y = m_margins.top();
    // The footer's room is kept free even though the footer is drawn only in endPage.
    m_limit = m_paper.height() - m_margins.bottom()
        - (m_report.pageFooter.visible ? m_report.pageFooter.height : 0);
    if (auto header = fixedBand(m_report.pageHeader, m_report, m_margins.left(),
            m_paper.width() - m_margins.left() - m_margins.right())) {
        place(*header);
    }
    m_bodyTop = m_y;
    // The first page gets only the page header; its column header comes from runSection, and no
    // group is open yet.
    if (first)
        return;
    const double width = m_paper.width() - m_margins.left() - m_margins.right();
    if (auto column = fixedBand(m_report.columnHeader, m_report, m_margins.left(), width))
        place(*column);
    for (const OpenGroup &g : std::vector<OpenGroup>(m_reprint)) {
        if (auto header = fixedBand(g.group->header, *g.section, g.x, g.width))
            place(*header);
    }
    // Taken again after the reprinted headers, so a page holding only them still counts as empty
    // for put and flow.
    m_bodyTop = m_y;
}

void LayoutRun::endPage()
{
    const double width = m_paper.width() - m_margins.left() - m_margins.right();
    if (auto footer = fixedBand(m_report.pageFooter, m_report, m_margins.left(), width)) {
        // The footer is pinned to the bottom margin, whatever height the body reached.
        m_y = m_paper.height() - m_margins.bottom() - footer->height;
        place(*footer);
    }
    // The callback gets the number of pages so far; a false answer cancels the run.
    if (m_progress && !m_progress(m_doc.pageCount()))
        throw Cancelled {};
}

void LayoutRun::newPage()
{
    endPage();
    startPage(false);
}

// Chunk y values are relative to the chunk's top, so each primitive is moved down to the current
// position on the page.
void LayoutRun::place(const Chunk &chunk)
{
    auto &items = m_doc.pages.back().items;
    for (const Primitive &p : chunk.items) {
        items.push_back(p);
        moveBy(items.back(), 0, m_y);
    }
    m_y += chunk.height;
}

// Chunks marked keep-with-next wait in m_pending and go out with the next chunk as one run.
// Example: m_y 250, limit 270, body top 30, run of 30 mm. 280 passes 270, the page is not empty,
// and 30 fits in 240, so the whole run starts a new page. A run of 300 mm would not move, and flow
// splits it instead.
void LayoutRun::put(Chunk chunk)
{
    if (chunk.keepWithNext) {
        m_pending.push_back(std::move(chunk));
        return;
    }
    std::vector<Chunk> run = std::exchange(m_pending, {});
    run.push_back(std::move(chunk));
    double total = 0;
    for (const Chunk &c : run)
        total += c.height;
    // What belongs together goes to the next page when it fits there and not here.
    if (m_y + total > m_limit + Eps && m_y > m_bodyTop + Eps && total <= m_limit - m_bodyTop + Eps)
        newPage();
    for (Chunk &c : run)
        flow(std::move(c));
}

// A chunk that fits is placed. Otherwise it may be cut when it is not kept together, is taller
// than a page body, or already stands at the body top. The cut falls at the last break within the
// room: with room 20 and breaks 8, 16 and 24 it falls at 16. The upper part stays, and the rest
// goes on after a new page.
void LayoutRun::flow(Chunk chunk)
{
    for (;;) {
        if (m_y + chunk.height <= m_limit + Eps) {
            place(chunk);
            return;
        }
        const bool atTop = m_y <= m_bodyTop + Eps;
        const bool tooTall = chunk.height > m_limit - m_bodyTop + Eps;
        if (!chunk.keepTogether || tooTall || atTop) {
            const double room = m_limit - m_y;
            double cut = 0;
            for (double b : chunk.breaks) {
                if (b <= room + Eps)
                    cut = b;
            }
            if (cut > Eps) {
                place(chunk.part(0, cut));
                chunk = chunk.part(cut, chunk.height);
                newPage();
                continue;
            }
        }
        // A kept-together chunk that can be cut nowhere goes to the next page; only at the body
        // top is it placed even though it overflows.
        if (!atTop) {
            newPage();
            continue;
        }
        place(chunk); // taller than a page and nowhere to cut: printed as it is
        return;
    }
}

// --- sections

std::vector<Calc *> calcsOf(Section &section)
{
    std::vector<Calc *> calcs;
    section.forEachBand([&](Band &band) {
        for (const auto &item : band.items()) {
            if (auto *c = dynamic_cast<Calc *>(item.get()))
                calcs.push_back(c);
        }
    });
    return calcs;
}

// Order: section code, Calc reset, open the source, title, column header, rows with their groups,
// summary.
void LayoutRun::runSection(Section &section, double x, double width, bool isReport)
{
    if (section.beforePrint)
        section.beforePrint();
    std::vector<Calc *> calcs = calcsOf(section);
    for (Calc *c : calcs)
        c->reset();
    DataSource *source = section.dataSource;
    if (source)
        source->open();
    printBand(section.title, section, x, width, false);
    if (isReport) {
        // The report's own column header is made like the one repeated on later pages, by
        // fixedBand, so it is always kept together; a subreport prints its own as an ordinary
        // band.
        if (auto column = fixedBand(section.columnHeader, section, x, width))
            put(std::move(*column));
    } else {
        printBand(section.columnHeader, section, x, width, false);
    }
    // Each Calc reads its field from its own source or the section's; with no field or no source
    // it gets an invalid value.
    const auto accumulate = [&] {
        for (Calc *c : calcs) {
            DataSource *s = sourceOf(c->source, section);
            c->accumulate(s && !c->field.isEmpty() ? s->value(c->field) : QVariant());
        }
    };
    // Without a data source the detail prints once.
    if (!source) {
        accumulate();
        printBand(section.detail, section, x, width, false);
    } else if (source->first()) {
        const auto &groups = section.groups();
        std::vector<QVariant> keys(groups.size());
        openGroups(section, 0, keys, x, width, calcs, true);
        for (;;) {
            accumulate();
            printBand(section.detail, section, x, width, false);
            if (!source->next())
                break;
            // The first group whose key changed; every group inside it closes too. Example: groups
            // [state, city] with only the city changing give level 1, so the city footer closes
            // and a city header opens.
            size_t level = groups.size();
            for (size_t g = 0; g < groups.size(); ++g) {
                if (groups[g]->currentKey(*source) != keys[g]) {
                    level = g;
                    break;
                }
            }
            if (level == groups.size())
                continue;
            // Stepping back one row lets the closing footers read the group's last row; the next()
            // returns to the new row before the new headers print. Accumulation runs before each
            // detail, so footer sums already include that last row.
            source->prior();
            closeGroups(section, level, x, width);
            source->next();
            openGroups(section, level, keys, x, width, calcs, false);
        }
        // After the last row every group closes, innermost first.
        closeGroups(section, 0, x, width);
    }
    printBand(section.summary, section, x, width, false);
}

void LayoutRun::openGroups(Section &section, size_t from, std::vector<QVariant> &keys, double x,
    double width, std::vector<Calc *> &calcs, bool first)
{
    const auto &groups = section.groups();
    for (size_t g = from; g < groups.size(); ++g) {
        Group &group = *groups[g];
        keys[g] = group.currentKey(*section.dataSource);
        for (Calc *c : calcs) {
            if (c->resetGroup == &group)
                c->reset();
        }
        // A new page for a group happens only in the report's own section, never on the first
        // opening, and never on a page that is still empty. Held chunks are flowed onto the old
        // page before the break.
        if (group.newPage && !first && &section == &m_report && m_y > m_bodyTop + Eps) {
            for (Chunk &c : std::exchange(m_pending, {}))
                flow(std::move(c));
            newPage();
        }
        // Group headers are held with the next chunk, so a header is never left alone at the foot
        // of a page.
        printBand(group.header, section, x, width, true);
        if (group.reprintHeaderOnNewPage)
            m_reprint.push_back({&group, &section, x, width});
    }
}

void LayoutRun::closeGroups(Section &section, size_t from, double x, double width)
{
    const auto &groups = section.groups();
    // Runs from the innermost group outward; the test g-- > from also stops correctly when from is
    // 0, without unsigned wrap-around.
    for (size_t g = groups.size(); g-- > from;) {
        Group &group = *groups[g];
        // The group stops being reprinted before its footer prints, so a page break inside the
        // footer does not repeat its header.
        std::erase_if(m_reprint, [&](const OpenGroup &o) { return o.group == &group; });
        printBand(group.footer, section, x, width, false);
    }
}

// --- bands

void LayoutRun::printBand(Band &band, Section &section, double x, double, bool keepWithNext)
{
    // A band with no items, no height and no code is skipped without running anything.
    if (band.items().empty() && band.height <= 0 && !band.beforePrint)
        return;
    if (band.beforePrint)
        band.beforePrint(band);
    // Band code runs before the visibility test, so it may hide the band for this row. Every
    // item's code runs, hidden items included, because the code may show them again.
    if (!band.visible)
        return;
    std::vector<Item *> items;
    std::vector<SubReport *> subs; // every subreport of the band: hidden ones take no room
    for (const auto &i : band.items()) {
        if (i->beforePrint)
            i->beforePrint(*i);
        if (auto *s = dynamic_cast<SubReport *>(i.get()))
            subs.push_back(s);
        else if (i->visible)
            items.push_back(i.get());
    }
    if (subs.empty()) {
        Chunk c = render(items, band.height, 0, section, x, band.keepTogether);
        c.keepWithNext = keepWithNext;
        put(std::move(c));
    } else {
        std::stable_sort(subs.begin(), subs.end(),
            [](const SubReport *a, const SubReport *b) { return a->top < b->top; });
        const double start = subs.front()->top;
        double end = start;
        std::vector<Item *> head, tail;
        for (SubReport *s : subs)
            end = std::max(end, s->top + s->height);
        for (Item *i : items)
            (i->top < start - Eps ? head : tail).push_back(i);
        Chunk h = render(head, start, 0, section, x, band.keepTogether);
        h.keepWithNext = true;
        put(std::move(h));
        for (SubReport *s : subs) {
            if (s->visible)
                runSection(s->section(), x + s->left, s->width, false);
        }
        const double rest = band.height - end;
        Chunk t = render(tail, std::max(rest, 0.0), end, section, x, band.keepTogether);
        t.keepWithNext = keepWithNext;
        // An empty tail is not printed, but the held head must not wait for a later band, so the
        // held chunks are flowed now.
        if (t.height > Eps || !t.items.empty())
            put(std::move(t));
        else
            for (Chunk &c : std::exchange(m_pending, {}))
                flow(std::move(c));
    }
    if (band.afterPrint)
        band.afterPrint(band);
}

// Same visibility rules as printBand, but subreports are dropped and the chunk is always kept
// together; the caller places it directly, outside put and flow.
std::optional<Chunk> LayoutRun::fixedBand(Band &band, Section &section, double x, double width)
{
    (void)width;
    if (band.items().empty() && band.height <= 0 && !band.beforePrint)
        return std::nullopt;
    if (band.beforePrint)
        band.beforePrint(band);
    if (!band.visible)
        return std::nullopt;
    std::vector<Item *> items;
    for (const auto &i : band.items()) {
        if (i->beforePrint)
            i->beforePrint(*i);
        if (i->visible && !dynamic_cast<SubReport *>(i.get()))
            items.push_back(i.get());
    }
    Chunk c = render(items, band.height, 0, section, x, true);
    if (band.afterPrint)
        band.afterPrint(band);
    return c;
}

Chunk LayoutRun::render(const std::vector<Item *> &items, double bandHeight, double shift,
    Section &section, double x, bool keepTogether)
{
    std::vector<Laid> laid;
    laid.reserve(items.size());
    for (Item *i : items) {
        laid.push_back(layItem(*i, section));
        // A shift raises the items of a band's tail below its subreports; anything above the shift
        // is clamped to the tail's top.
        laid.back().top = std::max(0.0, i->top - shift);
    }
    // Items below a grown one move down with it.
    std::vector<size_t> order(laid.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(
        order.begin(), order.end(), [&](size_t a, size_t b) { return laid[a].top < laid[b].top; });
    std::vector<double> moved(laid.size(), 0);
    double growth = 0;
    // Items are visited by top. Each moves down by the largest moved-plus-growth of any grown item
    // that ends at or above its top. Example: a memo at 0, 5 high, grows 10; a text at 6 moves
    // down 10, and the band grows 10.
    for (size_t oi = 0; oi < order.size(); ++oi) {
        Laid &l = laid[order[oi]];
        double down = 0;
        for (size_t oj = 0; oj < oi; ++oj) {
            const Laid &k = laid[order[oj]];
            if (k.growth > Eps && k.top + k.item->height <= l.top + Eps)
                down = std::max(down, moved[order[oj]] + k.growth);
        }
        moved[order[oi]] = down;
        // Items that stretch with the band follow the growth but never cause it.
        if (!l.item->stretchWithBand)
            growth = std::max(growth, down + l.growth);
    }
    Chunk chunk;
    chunk.height = bandHeight + growth;
    chunk.keepTogether = keepTogether;
    for (size_t i = 0; i < laid.size(); ++i) {
        Laid &l = laid[i];
        const double top = l.top + moved[i];
        if (l.item->stretchWithBand) {
            // A stretching item takes its height plus the band's growth, stopping at the chunk's
            // bottom; vertical rules get a new bottom, horizontal ones are left alone.
            const double newHeight = std::max(0.0, std::min(l.height + growth, chunk.height - top));
            for (Primitive &p : l.prims) {
                if (p.kind == Primitive::Kind::Line && p.rect.height() != 0)
                    p.rect.setBottom(p.rect.top() + newHeight);
                else if (p.kind != Primitive::Kind::Line)
                    p.rect.setHeight(newHeight);
            }
        }
        for (Primitive &p : l.prims) {
            // The section's x is added here, because items are laid out relative to their band.
            moveBy(p, x, top);
            chunk.items.push_back(std::move(p));
        }
        for (double b : l.lineBottoms)
            chunk.breaks.push_back(top + b);
    }
    // A cut may not pass through a line of text or a picture.
    std::sort(chunk.breaks.begin(), chunk.breaks.end());
    // Breaks come only from wrapped, stretched texts; any that would cut through another text,
    // variable, picture or rich text are dropped.
    std::erase_if(chunk.breaks, [&](double b) {
        return std::any_of(chunk.items.begin(), chunk.items.end(), [&](const Primitive &p) {
            return isTextual(p) && p.rect.top() < b - Eps && p.rect.bottom() > b + Eps;
        });
    });
    return chunk;
}

// Primitives are made with x relative to the band and y from the item's top. Kinds other than
// text, shape, line, image and rich text (a subreport) produce nothing.
Laid LayoutRun::layItem(Item &item, Section &section)
{
    Laid laid;
    laid.item = &item;
    laid.height = item.height;
    if (auto *text = dynamic_cast<Text *>(&item)) {
        layText(*text, section, laid);
    } else if (auto *shape = dynamic_cast<Shape *>(&item)) {
        Primitive p;
        p.kind = shape->kind == Shape::Kind::Ellipse ? Primitive::Kind::Ellipse
            : shape->kind == Shape::Kind::RoundRect  ? Primitive::Kind::RoundRect
                                                     : Primitive::Kind::Rect;
        p.rect = QRectF(item.left, 0, item.width, item.height);
        p.fill = shape->brush;
        p.pen = shape->pen.isValid();
        p.color = shape->pen;
        p.penWidth = shape->penWidth;
        p.radius = shape->radius;
        laid.prims.push_back(std::move(p));
    } else if (auto *line = dynamic_cast<Line *>(&item)) {
        Primitive p;
        p.kind = Primitive::Kind::Line;
        p.rect = line->vertical ? QRectF(item.left, 0, 0, item.height)
                                : QRectF(item.left, 0, item.width, 0);
        p.color = line->color;
        p.penWidth = line->penWidth;
        laid.prims.push_back(std::move(p));
    } else if (auto *image = dynamic_cast<Image *>(&item)) {
        DataSource *s = sourceOf(image->source, section);
        const QImage picture
            = image->picture(!image->field.isEmpty() && s ? s->value(image->field) : QVariant());
        if (!picture.isNull()) {
            QSizeF size = picture.size();
            if (image->stretch)
                size.scale(item.width, item.height,
                    image->keepAspectRatio ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
            else
                size = QSizeF(picture.width() * 25.4 / 96.0, picture.height() * 25.4 / 96.0);
            const double dx = image->center ? (item.width - size.width()) / 2 : 0;
            const double dy = image->center ? (item.height - size.height()) / 2 : 0;
            Primitive p;
            p.kind = Primitive::Kind::Image;
            p.rect = QRectF(item.left + dx, dy, size.width(), size.height());
            p.image = picture;
            laid.prims.push_back(std::move(p));
        }
    } else if (auto *rich = dynamic_cast<RichText *>(&item)) {
        layRich(*rich, section, laid);
    }
    return laid;
}

QString LayoutRun::textOf(Text &text, Section &section)
{
    QString s;
    // A Calc prints its accumulated value; blank-when-zero empties a zero.
    if (auto *calc = dynamic_cast<Calc *>(&text)) {
        const QVariant v = calc->value();
        s = text.blankWhenZero && isZero(v) ? QString()
                                            : formatValue(v, text.displayFormat, text.numberMask());
    } else if (auto *var = dynamic_cast<SystemVariable *>(&text)) {
        const QString format = text.displayFormat;
        switch (var->kind) {
        case SystemVariable::Kind::PrintDate:
            s = formatValue(m_printTime.date(), format);
            break;
        case SystemVariable::Kind::PrintTime:
            s = formatValue(m_printTime.time(), format);
            break;
        // Only the date-time kind reaches this case, because layText turns the page variables into
        // Variable primitives before asking for text.
        default:
            s = formatValue(m_printTime, format);
            break;
        }
    } else if (!text.field.isEmpty()) {
        DataSource *source = sourceOf(text.source, section);
        if (source) {
            // With no format and no blank-when-zero, the source's own text is used, and the value
            // is never read.
            if (text.displayFormat.isEmpty() && !text.blankWhenZero) {
                s = source->text(text.field);
            } else {
                const QVariant v = source->value(text.field);
                s = text.blankWhenZero && isZero(v) ? QString()
                    : text.displayFormat.isEmpty()
                    ? source->text(text.field)
                    : formatValue(v, text.displayFormat, text.numberMask());
            }
        }
    } else {
        s = text.text;
    }
    // onGetText runs last and sees every result, an empty one too, so it can also fill in blanks.
    if (text.onGetText)
        text.onGetText(s);
    return s;
}

// The largest of the given font's smaller sizes (steps of 5 %, down to a third) at which the
// whole text fits the width.
std::optional<QFont> LayoutRun::fontThatFits(
    const QFont &given, const QString &content, double width)
{
    // Tries 95 % down to 35 % of the given size in steps of 5 %: a 10 pt font tries 9.5, 9 and so
    // on down to 3.5 pt. A font set in pixels has no point size and gets nothing.
    if (given.pointSizeF() <= 0)
        return std::nullopt;
    for (int step = 19; step >= 7; --step) {
        QFont smaller = given;
        smaller.setPointSizeF(given.pointSizeF() * step / 20.0);
        const QFont unit = m_measure.font(smaller);
        if (m_measure.width(unit, content) <= width + Eps)
            return unit;
    }
    return std::nullopt;
}

void LayoutRun::layText(Text &text, Section &section, Laid &laid)
{
    const QFont font = unitFontOf(text);
    // The background fills the item's own height, not the height after growing.
    if (text.background.isValid()) {
        Primitive b;
        b.kind = Primitive::Kind::Rect;
        b.rect = QRectF(text.left, 0, text.width, text.height);
        b.fill = text.background;
        b.pen = false;
        laid.prims.push_back(std::move(b));
    }
    const double lineHeight = m_measure.lineHeight(font);
    const double ascent = m_measure.ascent(font);
    if (auto *var = dynamic_cast<SystemVariable *>(&text)) {
        if (var->kind == SystemVariable::Kind::PageNumber
            || var->kind == SystemVariable::Kind::PageCount
            || var->kind == SystemVariable::Kind::PageNoDesc) {
            Primitive p;
            p.kind = Primitive::Kind::Variable;
            p.variable = var->kind == SystemVariable::Kind::PageNumber ? PageVariable::PageNumber
                : var->kind == SystemVariable::Kind::PageCount         ? PageVariable::PageCount
                                                                       : PageVariable::PageNoDesc;
            p.rect = QRectF(text.left, 0, text.width, lineHeight);
            p.baseline = ascent;
            p.font = font;
            p.color = text.color;
            p.align = text.align;
            laid.prims.push_back(std::move(p));
            return;
        }
    }
    const QString content = textOf(text, section);
    // Empty text leaves only the background, if any.
    if (content.isEmpty())
        return;
    std::vector<TextMeasure::Line> lines;
    QFont lineFont = font;
    if (text.wordWrap) {
        lines = m_measure.wrap(content, font, text.width, text.align == Align::Justify);
    } else {
        QString one = content;
        // Without word wrap, line breaks become spaces and the text is cut to the box's width by
        // fitted.
        one.replace(QLatin1String("\r\n"), QLatin1String(" "))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines.push_back(m_measure.fitted(one, font, text.width));
        // Only right-aligned figures that were cut try a smaller font; when none fits, the cut
        // line stays.
        if (lines.back().text.size() < one.size() && text.align == Align::Right && isFigure(one)) {
            // A figure is never cut (a cut figure reads as another value): one wider than its
            // box prints smaller, whole.
            const std::optional<QFont> smaller = fontThatFits(text.font, one, text.width);
            if (smaller) {
                lineFont = *smaller;
                lines.back() = m_measure.fitted(one, lineFont, text.width);
            }
        }
    }
    size_t shown = lines.size();
    if (text.stretch) {
        // Example: 3 lines of 4 mm in a 10 mm box make the item 12 mm, and the band grows 2.
        laid.height = std::max(text.height, double(lines.size()) * lineHeight);
        laid.growth = laid.height - text.height;
    } else if (text.wordWrap) {
        // Wrapped text that does not stretch shows only the lines that fit, at least one: a 10 mm
        // box with 4 mm lines shows 2.
        shown = std::min(shown, size_t(std::max(1.0, std::floor(text.height / lineHeight + Eps))));
    }
    for (size_t i = 0; i < shown; ++i) {
        const TextMeasure::Line &line = lines[i];
        const double top = double(i) * lineHeight;
        // Each line of wrapped, stretched text offers a cut below it, empty lines included.
        if (text.wordWrap && text.stretch)
            laid.lineBottoms.push_back(top + lineHeight);
        if (line.text.isEmpty())
            continue;
        Primitive p;
        p.kind = Primitive::Kind::Text;
        p.font = lineFont;
        p.color = text.color;
        p.baseline = top + ascent;
        // Each word becomes its own primitive, and the room left is shared equally between the
        // gaps: width 50 with three words of 10 gives gaps of 10. A single word gets no gap.
        if (line.justify) {
            const QStringList words = line.text.split(QLatin1Char(' '));
            double used = 0;
            std::vector<double> widths;
            for (const QString &w : words) {
                widths.push_back(m_measure.width(font, w));
                used += widths.back();
            }
            const double gap
                = words.size() > 1 ? (text.width - used) / double(words.size() - 1) : 0;
            double at = text.left;
            for (qsizetype w = 0; w < words.size(); ++w) {
                Primitive word = p;
                word.text = words[w];
                word.rect = QRectF(at, top, widths[size_t(w)], lineHeight);
                laid.prims.push_back(std::move(word));
                at += widths[size_t(w)] + gap;
            }
            continue;
        }
        double at = text.left;
        // Right and centre alignment use the measured width of the line.
        if (text.align == Align::Right)
            at = text.left + text.width - line.width;
        else if (text.align == Align::Center)
            at = text.left + (text.width - line.width) / 2;
        p.text = line.text;
        p.rect = QRectF(at, top, line.width, lineHeight);
        laid.prims.push_back(std::move(p));
    }
}

void LayoutRun::layRich(RichText &rich, Section &section, Laid &laid)
{
    QByteArray rtf = rich.rtf;
    if (!rich.field.isEmpty()) {
        DataSource *s = sourceOf(rich.source, section);
        const QVariant v = s ? s->value(rich.field) : QVariant();
        // A string field is taken as Latin-1 bytes; anything else is read as a byte array.
        rtf = v.metaType().id() == QMetaType::QString ? v.toString().toLatin1() : v.toByteArray();
    }
    if (rtf.isEmpty())
        return;
    auto document = std::make_shared<QTextDocument>();
    document->documentLayout()->setPaintDevice(&unitDevice());
    document->setDefaultFont(rich.font);
    if (rich.reader)
        rich.reader(rtf, *document);
    else
        widgets::lerRtf(rtf, document.get());
    // The margin is cleared and the width set after reading, so that the reader's settings cannot
    // change the size measured here. The width is given in units and the height converted back to
    // millimetres.
    document->setDocumentMargin(0);
    document->setTextWidth(rich.width * UnitsPerMm);
    const double height = document->size().height() / UnitsPerMm;
    if (rich.stretch) {
        laid.height = std::max(rich.height, height);
        laid.growth = laid.height - rich.height;
    }
    Primitive p;
    p.kind = Primitive::Kind::Rich;
    // A rich text that does not stretch keeps its own height, even when its text is taller.
    p.rect = QRectF(rich.left, 0, rich.width, rich.stretch ? laid.height : rich.height);
    p.document = std::move(document);
    laid.prims.push_back(std::move(p));
}

} // namespace

// Lays the report out into a new Document; a cancelled run still returns it, with complete false.
std::unique_ptr<Document> Report::layout(const Progress &progress)
{
    auto document = std::make_unique<Document>();
    layoutInto(*document, progress);
    return document;
}

// Reuses the given document; the run clears its pages first.
void Report::layoutInto(Document &document, const Progress &progress)
{
    LayoutRun(*this, document, progress).run();
}

} // namespace vosk::reports
