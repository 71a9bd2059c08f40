#include "client/reports/engine/TextMeasure.h"

#include <cmath>

namespace vosk::reports {

namespace {

constexpr double MmPerUnit = 1.0 / UnitsPerMm;

} // namespace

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
    for (const auto &e : m_entries) {
        if (e->font == unitFont)
            return *e;
    }
    auto e = std::make_unique<Entry>(Entry {unitFont, QFontMetricsF(unitFont), 0});
    e->space = e->metrics.horizontalAdvance(QLatin1Char(' ')) * MmPerUnit;
    m_entries.push_back(std::move(e));
    return *m_entries.back();
}

double TextMeasure::width(const QFont &unitFont, const QString &text)
{
    return entry(unitFont).metrics.horizontalAdvance(text) * MmPerUnit;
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
    Entry &e = entry(unitFont);
    if (e.metrics.horizontalAdvance(text) * MmPerUnit <= width + 1e-6)
        return text;
    double used = 0;
    qsizetype n = 0;
    for (; n < text.size(); ++n) {
        used += e.metrics.horizontalAdvance(text.at(n)) * MmPerUnit;
        if (used > width + 1e-6)
            break;
    }
    return text.left(n);
}

std::vector<TextMeasure::Line> TextMeasure::wrap(
    const QString &text, const QFont &unitFont, double width, bool justified)
{
    Entry &e = entry(unitFont);
    std::vector<Line> lines;
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normal.split(QLatin1Char('\n'));
    const auto measure
        = [&](const QString &s) { return e.metrics.horizontalAdvance(s) * MmPerUnit; };
    for (const QString &paragraph : paragraphs) {
        // Empty words keep runs of blanks inside a line as they were typed.
        const QStringList words = paragraph.split(QLatin1Char(' '));
        if (paragraph.trimmed().isEmpty()) {
            lines.push_back({QString(), 0, false});
            continue;
        }
        QString current;
        double currentWidth = 0;
        const auto flush = [&](bool justify) {
            lines.push_back({current, currentWidth, justify});
            current.clear();
            currentWidth = 0;
        };
        for (QString word : words) {
            if (word.isEmpty() && current.isEmpty())
                continue;
            double w = measure(word);
            if (!current.isEmpty() && currentWidth + e.space + w <= width + 1e-6) {
                current += QLatin1Char(' ') + word;
                currentWidth += e.space + w;
                continue;
            }
            if (!current.isEmpty())
                flush(justified);
            // A word wider than the line is cut into pieces that fit.
            while (w > width + 1e-6 && word.size() > 1) {
                const QString piece = fit(word, unitFont, width);
                const QString head = piece.isEmpty() ? word.left(1) : piece;
                lines.push_back({head, measure(head), false});
                word = word.mid(head.size());
                w = measure(word);
            }
            current = word;
            currentWidth = w;
        }
        flush(false);
    }
    return lines;
}

} // namespace vosk::reports
