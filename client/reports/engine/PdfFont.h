#pragma once

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace vosk::reports::pdf {

// A TrueType font as a PDF file embeds it: texts become glyph numbers, and at the end the font
// is written with the glyphs used only, their widths and the characters they stand for, so a
// reader copies and searches the text.
class EmbeddedFont
{
public:
    // Null when the font cannot be written this way (no TrueType outlines, a style the
    // painter makes up, an effect drawn over the text).
    static std::unique_ptr<EmbeddedFont> of(const QFont &font);

    // The text as a hex string of glyph numbers; false when a character is not in the font.
    bool encode(const QString &text, QByteArray &out);

    // The font's objects, numbered from `firstObject` on (the first is the font itself).
    struct Object
    {
        QByteArray dictionary;
        QByteArray stream; // empty: no stream
        bool compress = false;
    };
    std::vector<Object> objects(int firstObject) const;

private:
    explicit EmbeddedFont(const QRawFont &raw);
    QByteArray name() const;
    QByteArray widths() const;
    QByteArray toUnicode() const;
    QByteArray subset() const;

    QRawFont m_raw;
    std::vector<quint32> m_glyphOf; // by UTF-16 unit; 0xFFFFFFFF: not looked up yet
    std::map<quint32, QChar> m_used; // glyph -> the character it was first used for
};

} // namespace vosk::reports::pdf
