#include "client/reports/engine/TextMeasure.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <cmath>

namespace vosk::reports {

namespace {

constexpr double MmPerUnit = 1.0 / UnitsPerMm;
// Shaping a text is the dearest step of a layout; the same words and figures come back row
// after row, so their widths are kept, up to this many per font.
constexpr qsizetype MaxKeptWidths = 50000;

constexpr char16_t PlainBelow = 0x0530;

// A character that starts a ligature in common fonts ("fi", "fl", "ff"): such a text is
// measured whole.
bool startsLigature(QStringView text, qsizetype i)
{
    if (text.at(i) != QLatin1Char('f') || i + 1 >= text.size())
        return false;
    const QChar next = text.at(i + 1);
    return next == QLatin1Char('f') || next == QLatin1Char('i') || next == QLatin1Char('l');
}

} // namespace

bool plainCharacter(char16_t c)
{
    if (c < 0x20 || c == 0xAD || (c >= 0x7F && c < 0xA0))
        return false;
    return c < 0x0300 || (c >= 0x0370 && c < 0x0530) || (c >= 0x1E00 && c < 0x1F00)
        || (c >= 0x2010 && c < 0x2028) || (c >= 0x2030 && c < 0x205F) || (c >= 0x20A0 && c < 0x20D0)
        || (c >= 0x2100 && c < 0x2200);
}

QFont unitFont(const QFont &font)
{
    QFont f(font);
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    f.setPixelSize(std::max(1, int(std::lround(points * 10))));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

QFont TextMeasure::font(const QFont &font)
{
    for (const auto &[given, scaled] : m_fonts) {
        if (given == font)
            return scaled;
    }
    m_fonts.emplace_back(font, unitFont(font));
    return m_fonts.back().second;
}

TextMeasure::Entry &TextMeasure::entry(const QFont &unitFont)
{
    if (m_last && m_last->font == unitFont)
        return *m_last;
    for (const auto &e : m_entries) {
        if (e->font == unitFont)
            return *(m_last = e.get());
    }
    auto e = std::make_unique<Entry>(
        Entry {unitFont, QFontMetricsF(unitFont), 0, {}, std::vector<double>(PlainBelow, -1)});
    e->space = e->metrics.horizontalAdvance(QLatin1Char(' ')) * MmPerUnit;
    m_entries.push_back(std::move(e));
    return *(m_last = m_entries.back().get());
}

double TextMeasure::Entry::advance(QChar c)
{
    double &kept = advances[c.unicode()];
    if (kept < 0) {
        // Followed by a letter, as in a text: the glyph's advance from its neighbour's place.
        QTextLayout layout(QString(c) + QLatin1Char('x'), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        const QList<QPointF> at = runs.size() == 1 ? runs.front().positions() : QList<QPointF>();
        kept = at.size() == 2 ? at[1].x() - at[0].x() : -2;
    }
    return kept;
}

// A text of plain characters is the sum of its characters' advances, exactly as a layout adds
// them up (sixty-fourths of a unit); others are laid out whole, and kept.
double TextMeasure::Entry::width(QStringView text)
{
    double units = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const double a = c < PlainBelow && plainCharacter(c) && !startsLigature(text, i)
            ? advance(text.at(i))
            : -1;
        if (a < 0) {
            units = -1;
            break;
        }
        units += a;
    }
    if (units >= 0)
        return units * MmPerUnit;
    const QString whole = text.toString();
    const auto kept = widths.constFind(whole);
    if (kept != widths.constEnd())
        return kept.value();
    if (widths.size() >= MaxKeptWidths)
        widths.clear();
    const double w = metrics.horizontalAdvance(whole) * MmPerUnit;
    widths.insert(whole, w);
    return w;
}

double TextMeasure::width(const QFont &unitFont, const QString &text)
{
    return entry(unitFont).width(text);
}

double TextMeasure::lineHeight(const QFont &unitFont)
{
    return entry(unitFont).metrics.height() * MmPerUnit;
}

double TextMeasure::ascent(const QFont &unitFont)
{
    return entry(unitFont).metrics.ascent() * MmPerUnit;
}

QString TextMeasure::fit(const QString &text, const QFont &unitFont, double width)
{
    return fitted(text, unitFont, width).text;
}

TextMeasure::Line TextMeasure::fitted(const QString &text, const QFont &unitFont, double width)
{
    Entry &e = entry(unitFont);
    const double whole = e.width(text);
    if (whole <= width + 1e-6)
        return {text, whole, false};
    double used = 0;
    qsizetype n = 0;
    for (; n < text.size(); ++n) {
        const char16_t c = text.at(n).unicode();
        const double a = c < PlainBelow && plainCharacter(c) ? e.advance(text.at(n)) : -1;
        used += (a >= 0 ? a : e.metrics.horizontalAdvance(text.at(n))) * MmPerUnit;
        if (used > width + 1e-6)
            break;
    }
    const QString piece = text.left(n);
    return {piece, e.width(piece), false};
}

// Lines and words are kept as places in the text, each line copied out once when it is done.
std::vector<TextMeasure::Line> TextMeasure::wrap(
    const QString &text, const QFont &unitFont, double width, bool justified)
{
    Entry &e = entry(unitFont);
    std::vector<Line> lines;
    QString normal = text;
    if (normal.contains(QLatin1Char('\r')))
        normal.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringView all(normal);
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = all.indexOf(QLatin1Char('\n'), from);
        const QStringView paragraph = all.mid(from, (end < 0 ? all.size() : end) - from);
        wrapParagraph(e, paragraph, unitFont, width, justified, lines);
        if (end < 0)
            break;
        from = end + 1;
    }
    return lines;
}

void TextMeasure::wrapParagraph(Entry &e, QStringView paragraph, const QFont &unitFont,
    double width, bool justified, std::vector<Line> &lines)
{
    if (paragraph.trimmed().isEmpty()) {
        lines.push_back({QString(), 0, false});
        return;
    }
    // The line so far: paragraph[start, end), its words joined by the blanks typed between
    // them (empty words keep runs of blanks inside a line).
    qsizetype start = 0, end = 0;
    bool empty = true;
    double lineWidth = 0;
    const auto flush = [&](bool justify) {
        lines.push_back(
            {empty ? QString() : paragraph.mid(start, end - start).toString(), lineWidth, justify});
        empty = true;
        lineWidth = 0;
    };
    qsizetype at = 0;
    for (;;) {
        const qsizetype blank = paragraph.indexOf(QLatin1Char(' '), at);
        const qsizetype wordEnd = blank < 0 ? paragraph.size() : blank;
        QStringView word = paragraph.mid(at, wordEnd - at);
        if (!(word.isEmpty() && empty)) {
            double w = e.width(word);
            if (!empty && lineWidth + e.space + w <= width + 1e-6) {
                end = wordEnd;
                lineWidth += e.space + w;
            } else {
                if (!empty)
                    flush(justified);
                qsizetype wordStart = at;
                // A word wider than the line is cut into lengths that fit.
                while (w > width + 1e-6 && word.size() > 1) {
                    const QString fitting = fit(word.toString(), unitFont, width);
                    const qsizetype n = fitting.isEmpty() ? 1 : fitting.size();
                    const QStringView head = word.left(n);
                    lines.push_back({head.toString(), e.width(head), false});
                    word = word.mid(n);
                    wordStart += n;
                    w = e.width(word);
                }
                start = wordStart;
                end = wordEnd;
                empty = word.isEmpty();
                lineWidth = w;
            }
        }
        if (blank < 0)
            break;
        at = blank + 1;
    }
    flush(false);
}

} // namespace vosk::reports
