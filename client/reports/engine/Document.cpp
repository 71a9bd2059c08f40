/*
 * Holds a laid-out report as pages of primitives measured in millimetres, and draws them on any
 * QPainter. drawPage scales the painter from UnitsPerMm units to device pixels and replays each
 * page's primitives in order. It fills in page-number variables at draw time from the page index
 * and the document's complete flag. texts and allText read the same primitives back as plain text.
 * ShapedTexts keeps shaped glyph runs per font and text, so strings repeated across a job are laid
 * out once.
 */
#include "client/reports/engine/Document.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace vosk::reports {

QSizeF Document::paperSize() const
{
    return pageLayout.fullRect(QPageLayout::Millimeter).size();
}

QString variableText(PageVariable variable, int pageIndex, int pageCount, bool countKnown)
{
    // When countKnown is false the count prints as "?": page index 2 then reads "Página 3 de ?".
    const QString count = countKnown ? QString::number(pageCount) : QStringLiteral("?");
    switch (variable) {
    case PageVariable::PageNumber:
        return QString::number(pageIndex + 1);
    case PageVariable::PageCount:
        return count;
    case PageVariable::PageNoDesc:
        // PageNoDesc leaves the switch and takes the combined "Página n de m" text below.
        break;
    }
    return QStringLiteral("Página %1 de %2").arg(QString::number(pageIndex + 1), count);
}

QStringList Document::texts(int page) const
{
    QStringList out;
    // Only text, variables and rich text with a document contribute, in the page's drawing order.
    // Variables read as they would print.
    for (const Primitive &p : pages.at(size_t(page)).items) {
        if (p.kind == Primitive::Kind::Text)
            out << p.text;
        else if (p.kind == Primitive::Kind::Variable)
            out << variableText(p.variable, page, pageCount(), complete);
        else if (p.kind == Primitive::Kind::Rich && p.document)
            out << p.document->toPlainText();
    }
    return out;
}

QString Document::allText() const
{
    QStringList all;
    for (int i = 0; i < pageCount(); ++i)
        all << texts(i);
    // Each page's lines are joined by newlines, with nothing marking where a page ends.
    return all.join(QLatin1Char('\n'));
}

namespace {

QPen penOf(const Primitive &p)
{
    // No pen flag or an invalid colour draws no outline.
    if (!p.pen || !p.color.isValid())
        return Qt::NoPen;
    QPen pen(p.color);
    pen.setWidthF(p.penWidth * UnitsPerMm);
    // A width of zero or less makes the pen cosmetic, so it is not scaled with the painter.
    pen.setCosmetic(p.penWidth <= 0);
    return pen;
}

QRectF units(const QRectF &mm)
{
    // Converts millimetres to the painter units that drawPage sets up.
    return QRectF(mm.x() * UnitsPerMm, mm.y() * UnitsPerMm, mm.width() * UnitsPerMm,
        mm.height() * UnitsPerMm);
}

} // namespace

// Per font (a report has few), the glyph runs of each text with their line's ascent.
struct ShapedTexts::Cache
{
    struct Shaped
    {
        QList<QGlyphRun> runs;
        double ascent = 0;
    };
    // A plain list searched with QFont equality, each font with its own hash from text to shaped
    // runs.
    std::vector<std::pair<QFont, QHash<QString, Shaped>>> fonts;

    QHash<QString, Shaped> &of(const QFont &font)
    {
        for (auto &[f, texts] : fonts) {
            if (f == font)
                return texts;
        }
        // An unseen font gets a new empty hash at the end of the list.
        fonts.emplace_back(font, QHash<QString, Shaped>());
        return fonts.back().second;
    }
};

ShapedTexts::ShapedTexts()
    : m_cache(std::make_unique<Cache>())
{ }

ShapedTexts::~ShapedTexts() = default;

void ShapedTexts::draw(
    QPainter &painter, const QFont &font, const QPointF &origin, const QString &text)
{
    // A font's hash holds at most 50000 texts. Reaching that clears the whole hash instead of
    // dropping single entries.
    constexpr qsizetype MaxKept = 50000;
    QHash<QString, Cache::Shaped> &texts = m_cache->of(font);
    auto it = texts.find(text);
    if (it == texts.end()) {
        if (texts.size() >= MaxKept)
            texts.clear();
        // No line width is set, so the whole text is laid out as one line, and its runs are placed
        // from that line's top.
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        Cache::Shaped shaped;
        shaped.ascent = line.isValid() ? line.ascent() : 0;
        shaped.runs = layout.glyphRuns();
        it = texts.insert(text, shaped);
    }
    // The caller gives a baseline but the runs start at the line's top, so the ascent is
    // subtracted: baseline 100 with ascent 30 draws from y 70.
    const QPointF topLeft(origin.x(), origin.y() - it->ascent);
    for (const QGlyphRun &run : std::as_const(it->runs))
        painter.drawGlyphRun(topLeft, run);
}

void drawPage(
    QPainter &painter, const Document &document, int page, double pixelsPerMm, ShapedTexts *shaped)
{
    if (page < 0 || page >= document.pageCount())
        return;
    painter.save();
    // Primitives are converted to UnitsPerMm units below, and this scale turns those units into
    // pixelsPerMm device pixels per millimetre.
    painter.scale(pixelsPerMm / UnitsPerMm, pixelsPerMm / UnitsPerMm);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const Page &p = document.pages[size_t(page)];
    // The font is set only when it differs from the last text's, so runs of text in one font avoid
    // font switches.
    QFont current;
    bool fontSet = false;
    for (const Primitive &item : p.items) {
        switch (item.kind) {
        case Primitive::Kind::Text:
        case Primitive::Kind::Variable: {
            if (!fontSet || !(current == item.font)) {
                painter.setFont(item.font);
                current = item.font;
                fontSet = true;
            }
            painter.setPen(item.color);
            QString text = item.text;
            double x = item.rect.x();
            // A variable's text is known only here, so its width is measured now and x moved for
            // right or centre alignment. A 10 mm text centred in a 40 mm cell starts 15 mm in.
            if (item.kind == Primitive::Kind::Variable) {
                text = variableText(item.variable, page, document.pageCount(), document.complete);
                const double w = QFontMetricsF(item.font).horizontalAdvance(text) / UnitsPerMm;
                if (item.align == Align::Right)
                    x = item.rect.right() - w;
                else if (item.align == Align::Center)
                    x = item.rect.x() + (item.rect.width() - w) / 2;
            }
            const QPointF origin(x * UnitsPerMm, item.baseline * UnitsPerMm);
            // Without a cache, drawText shapes the text again on every call.
            if (shaped)
                shaped->draw(painter, item.font, origin, text);
            else
                painter.drawText(origin, text);
            break;
        }
        case Primitive::Kind::Rect:
        case Primitive::Kind::RoundRect:
        case Primitive::Kind::Ellipse: {
            painter.setPen(penOf(item));
            // An invalid fill colour leaves the shape unfilled.
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            const QRectF r = units(item.rect);
            if (item.kind == Primitive::Kind::Ellipse)
                painter.drawEllipse(r);
            else if (item.kind == Primitive::Kind::RoundRect)
                painter.drawRoundedRect(r, item.radius * UnitsPerMm, item.radius * UnitsPerMm);
            else
                painter.drawRect(r);
            break;
        }
        case Primitive::Kind::Line:
            painter.setPen(penOf(item));
            // The rect holds the two end points as its top-left and bottom-right corners.
            painter.drawLine(QPointF(item.rect.left() * UnitsPerMm, item.rect.top() * UnitsPerMm),
                QPointF(item.rect.right() * UnitsPerMm, item.rect.bottom() * UnitsPerMm));
            break;
        case Primitive::Kind::Image:
            painter.drawImage(units(item.rect), item.image);
            break;
        case Primitive::Kind::Rich:
            if (item.document) {
                // Rich text paints from its own origin, so the painter is moved to the primitive
                // and restored afterwards. The primitive's size is the rectangle handed to
                // drawContents.
                painter.save();
                painter.translate(item.rect.x() * UnitsPerMm, item.rect.y() * UnitsPerMm);
                item.document->drawContents(&painter,
                    QRectF(0, 0, item.rect.width() * UnitsPerMm, item.rect.height() * UnitsPerMm));
                painter.restore();
            }
            break;
        }
    }
    // The caller's transform, hints, pen and font come back, so pages can be drawn one after
    // another on the same painter.
    painter.restore();
}

} // namespace vosk::reports
