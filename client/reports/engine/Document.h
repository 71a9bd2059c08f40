#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

namespace vosk::reports {

// Logical units of the page model's fonts and drawing: 720 to the inch, so that a font of
// 8 points is 80 units high whatever the device.
constexpr double UnitsPerInch = 720.0;
constexpr double UnitsPerMm = UnitsPerInch / 25.4;

enum class Align : quint8 { Left, Center, Right, Justify };

// What the page-number variables print; resolved when a page is drawn, once the page count
// is known.
enum class PageVariable : quint8 { PageNumber, PageCount, PageNoDesc };

// One thing drawn on a page. Positions in millimetres from the paper's top-left corner.
struct Primitive
{
    enum class Kind : quint8 { Text, Rect, RoundRect, Ellipse, Line, Image, Variable, Rich };

    Kind kind = Kind::Text;
    QRectF rect; // text: the line's box; line: from topLeft to bottomRight
    QString text;
    QFont font; // in units (pixel size = points x 10)
    double baseline = 0; // text: from the paper's top
    QColor color = Qt::black; // text and pen
    QColor fill; // invalid: not filled
    double penWidth = 0; // mm; 0 with a valid colour: the thinnest line
    bool pen = true;
    double radius = 0; // rounded rectangles, mm
    Align align = Align::Left; // variables: inside rect
    PageVariable variable = PageVariable::PageNumber;
    QImage image;
    std::shared_ptr<QTextDocument> document; // rich text, laid out in units
};

struct Page
{
    std::vector<Primitive> items;
};

// The laid-out report: what every device draws or writes.
class Document
{
public:
    QPageLayout pageLayout;
    QString name;
    std::vector<Page> pages;
    bool complete = false; // the layout ended; the page count is final

    int pageCount() const { return int(pages.size()); }
    QSizeF paperSize() const; // mm, in the layout's orientation

    // The texts of a page in drawing order, variables resolved (tests, the HTML device).
    QStringList texts(int page) const;
    // All texts of all pages, joined by line breaks.
    QString allText() const;
};

// "Página 3 de 12" and the other variables; while the layout is still running the count is
// shown as "?".
QString variableText(PageVariable variable, int pageIndex, int pageCount, bool countKnown);

// The texts of a printed document shaped once: a file or a printer gets the same words and
// figures page after page, and shaping them is the dearest part of drawing.
class ShapedTexts
{
public:
    ShapedTexts();
    ~ShapedTexts();
    // Draws the text with its baseline's left end at `origin` (units), shaped once per font.
    void draw(QPainter &painter, const QFont &font, const QPointF &origin, const QString &text);

private:
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

// Draws a page with the painter, at `pixelsPerMm` device pixels to the millimetre, from the
// painter's current origin; texts through `shaped` when given.
void drawPage(QPainter &painter, const Document &document, int page, double pixelsPerMm,
    ShapedTexts *shaped = nullptr);

} // namespace vosk::reports
