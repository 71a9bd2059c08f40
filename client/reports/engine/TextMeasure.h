#pragma once

#include "client/reports/engine/Document.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace vosk::reports {

// A character measured and drawn glyph by glyph, its advance the same wherever it stands:
// Latin, Greek and Cyrillic letters, punctuation, currency and letter-like signs (no control,
// combining or formatting characters, nothing that is shaped with its neighbours).
bool plainCharacter(char16_t c);

// A font in the page model's units: its pixel size is its point size times ten, without
// hinting, so a text measures the same on every device.
QFont unitFont(const QFont &font);

// Measures and breaks texts in millimetres, with one metrics object per font.
class TextMeasure
{
public:
    struct Line
    {
        QString text;
        double width = 0; // mm
        bool justify
            = false; // spread to the full width (a justified line not ending its paragraph)
    };

    // The font in units, cached by its description.
    QFont font(const QFont &font);
    double width(const QFont &unitFont, const QString &text);
    double lineHeight(const QFont &unitFont);
    double ascent(const QFont &unitFont);

    // The lines of a text wrapped on `width` mm: paragraphs at line breaks, words at blanks, a
    // word longer than the width cut where it must.
    std::vector<Line> wrap(
        const QString &text, const QFont &unitFont, double width, bool justified);
    // The longest start of a one-line text that fits the width; `fitted` with its width.
    QString fit(const QString &text, const QFont &unitFont, double width);
    Line fitted(const QString &text, const QFont &unitFont, double width);

private:
    struct Entry
    {
        QFont font;
        QFontMetricsF metrics;
        double space;
        QHash<QString, double> widths; // mm, of the texts measured whole
        std::vector<double> advances; // units, by character below 0x0530; < 0: not yet

        double width(QStringView text);
        // The character's advance in units as a layout of the font gives it; < 0 when it
        // has none of its own.
        double advance(QChar c);
    };
    Entry &entry(const QFont &unitFont);
    void wrapParagraph(Entry &e, QStringView paragraph, const QFont &unitFont, double width,
        bool justified, std::vector<Line> &lines);
    // Few fonts per report: searched in order, the shared font data making a hit cheap; the
    // last one found first (a text's height, ascent and lines ask for the same font in turn).
    std::vector<std::unique_ptr<Entry>> m_entries;
    Entry *m_last = nullptr;
    std::vector<std::pair<QFont, QFont>> m_fonts; // as the item gives it, in units
};

} // namespace vosk::reports
